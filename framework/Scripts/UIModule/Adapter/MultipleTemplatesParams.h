#pragma once
// MultipleTemplatesParams: the cell templates of a MultipleTemplatesListAdapter.
//   itemTemplates                    the templates (set up like the list's single itemPrefab:
//                                    usually inactive children of the content).
//   templateControlsDefaultItemSize  true: an item is as long as its template's rectangle
//                                    (its height in a vertical list, its width in a horizontal
//                                    one); false: every item gets the list's defaultItemSize.
//   ItemTemplates / ItemSizes        filled by Initialize, keyed by template object name; of two
//                                    templates with one name the later wins.
// Initialize throws InvalidOperationError for a template that is gone or whose rectangle has no
// width or height (a cell could never be seen), naming it. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/ui/RectTransform.h"

namespace Tovarin::Scripts::UIModule::Adapter {

class MultipleTemplatesParams {
public:
    void Initialize(float defaultItemSize, bool vertical = true);
    bool IsInitialized() const { return initialized_; }

    std::vector<Platform::Handle<Platform::RectTransform>> itemTemplates;
    bool templateControlsDefaultItemSize = true;
    std::map<std::string, Platform::Handle<Platform::RectTransform>> ItemTemplates;
    std::map<std::string, float> ItemSizes;

private:
    bool initialized_ = false;
};

}  // namespace Tovarin::Scripts::UIModule::Adapter
