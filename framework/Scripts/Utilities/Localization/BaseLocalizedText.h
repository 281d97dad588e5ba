#pragma once
// BaseLocalizedText: a label that shows a key through the localisation hook and shows it again
// when the language changes.
//
// Created (Awake): txtText defaults to the Text on the same object; BeforeSetLocalization()
// runs; the label's own text becomes the key, with its colour untouched; then it listens to
// the language changes of LocalizationService::Instance() (none alive: it listens to nothing).
// A language change sets lastKey again with transparent black, so text and colour stay.
// SetTextWithLocalization(key, colour): the label shows the key itself (the hook does not
// translate) and takes the colour unless it is transparent black (sum of the squares of the
// four channels below 1e-10); lastKey = key. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
}

namespace Utilities {

class BaseLocalizedText : public Platform::Component {
public:
    BaseLocalizedText() = default;
    BaseLocalizedText(const BaseLocalizedText& other);
    ~BaseLocalizedText() override;

    void SetTextWithLocalization(const std::string& key, Platform::Color colorCode);
    const std::string& LastKey() const { return lastKey; }

    Platform::Handle<Platform::Text> txtText;
    std::string lastKey;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;
    virtual void BeforeSetLocalization() {}

private:
    void StopListening();
    int listener_ = 0;
};

}  // namespace Utilities
