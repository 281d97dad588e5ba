/*
 * Builds the two lookup maps, template handle and item length by object name, from the configured
 * template list.
 */
#include "framework/Scripts/UIModule/Adapter/MultipleTemplatesParams.h"

#include <string>

#include "platform/core/Errors.h"
#include "platform/engine/GameObject.h"

namespace Tovarin::Scripts::UIModule::Adapter {

void MultipleTemplatesParams::Initialize(float defaultItemSize, bool vertical) {
    ItemTemplates.clear();
    ItemSizes.clear();
    for (std::size_t i = 0; i < itemTemplates.size(); ++i) {
        Platform::RectTransform* t = itemTemplates[i].Get();
        if (!t)
            throw Platform::InvalidOperationError("Item template " + std::to_string(i) +
                                                  " is missing");
        const Platform::Vector2 size = t->Size();
        const std::string name = t->GetGameObject()->Name();
        // Written as a negated comparison so that a NaN size is rejected along with zero and
        // negative ones.
        if (!(size.x > 0) || !(size.y > 0))
            throw Platform::InvalidOperationError("Item template '" + name +
                                                  "' has no width or height");
        ItemTemplates[name] = itemTemplates[i];
        // A 200 x 80 template gives 80 in a vertical list and 200 in a horizontal one.
        ItemSizes[name] =
            templateControlsDefaultItemSize ? (vertical ? size.y : size.x) : defaultItemSize;
    }
    // Set last: a throw above leaves the flag as it was, and a repeated call starts again from
    // empty maps.
    initialized_ = true;
}

}  // namespace Tovarin::Scripts::UIModule::Adapter
