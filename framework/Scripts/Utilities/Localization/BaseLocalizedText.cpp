/*
 * Ties a text label to the language-change event. Awake finds the label, adopts its text as the
 * key and registers a listener; each later event passes the stored key through
 * SetTextWithLocalization again. The listener id in listener_ is the only link to the service, and
 * both OnDestroy and the destructor release it through StopListening.
 */
#include "framework/Scripts/Utilities/Localization/BaseLocalizedText.h"

#include "framework/Scripts/Utilities/Localization/LocalizationService.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"

namespace Utilities {

using Tovarin::Scripts::Utilities::LocalizationService;

// listener_ is left at 0 in the copy; sharing the id would let the copy's destruction unregister
// the original.
BaseLocalizedText::BaseLocalizedText(const BaseLocalizedText& other)
    : Platform::Component(other), txtText(other.txtText), lastKey(other.lastKey) {}

BaseLocalizedText::~BaseLocalizedText() {
    StopListening();
}

void BaseLocalizedText::OnCloned(const Platform::CloneMap& map) {
    txtText = map.Remap(txtText);
}

void BaseLocalizedText::Awake() {
    if (!txtText) txtText = GetComponent<Platform::Text>();
    // Runs before the label is read, so an override can still change the label or its text.
    BeforeSetLocalization();
    const std::string current = txtText ? txtText->GetText() : std::string();
    SetTextWithLocalization(current, Platform::Color::Clear());
    if (auto* service = LocalizationService::Instance()) {
        // The callback holds a handle instead of this, because a language change already walking
        // its list can still call it after removal.
        Platform::Handle<BaseLocalizedText> self(this);
        listener_ = service->AddOnLanguageChange([self] {
            if (auto* text = self.Get()) text->SetTextWithLocalization(text->lastKey, {0, 0, 0, 0});
        });
    }
}

void BaseLocalizedText::OnDestroy() {
    StopListening();
}

void BaseLocalizedText::StopListening() {
    if (listener_ == 0) return;
    // Ids are unique across services, so a newer service ignores an id it never gave.
    if (auto* service = LocalizationService::Instance()) service->RemoveOnLanguageChange(listener_);
    // Zero means not registered, which makes a second call do nothing.
    listener_ = 0;
}

void BaseLocalizedText::SetTextWithLocalization(const std::string& key, Platform::Color colorCode) {
    if (auto* label = txtText.Get()) {
        label->SetText(key);
        const float squares = colorCode.r * colorCode.r + colorCode.g * colorCode.g +
                              colorCode.b * colorCode.b + colorCode.a * colorCode.a;
        // Alpha counts too: opaque black sums to 1 and is applied, while {0, 0, 0, 0} is skipped.
        if (squares >= 1e-10f) label->SetColor(colorCode);
    }
    // Stored even without a label. During a language change key refers to lastKey itself, and the
    // self-assignment leaves it intact.
    lastKey = key;
}

RP_REGISTRATION(Foundation, BaseLocalizedText) {
    registry.Add<BaseLocalizedText>("BaseLocalizedText", "Utilities.BaseLocalizedText")
        .Base<Platform::Component>()
        .Field("txtText", &BaseLocalizedText::txtText)
        .Field("lastKey", &BaseLocalizedText::lastKey);
    Platform::PrefabReferences::Register<BaseLocalizedText>("BaseLocalizedText");
}

}  // namespace Utilities
