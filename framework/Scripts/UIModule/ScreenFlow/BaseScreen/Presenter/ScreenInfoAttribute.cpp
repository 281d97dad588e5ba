/*
 * Resolves a presenter class to its view key by climbing the registered base chain and stopping at
 * the first record met; the one-argument form does the same against the shared registry instance.
 */
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"

#include "platform/core/RegistryLookup.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

std::optional<ScreenInfo> FindScreenInfo(std::type_index presenterClass) {
    return FindScreenInfo(Platform::Registry::Instance(), presenterClass);
}

std::optional<ScreenInfo> FindScreenInfo(const Platform::Registry& registry,
                                         std::type_index presenterClass) {
    for (const Platform::ClassInfo* c = registry.Find(presenterClass); c; c = c->Base()) {
        // The popup record is tried first at each level, so a class carrying both kinds counts as
        // a popup, yet a screen record on a subclass still beats a popup record on its base.
        if (const auto* popup = c->GetMeta<PopupInfoAttribute>(false))
            return ScreenInfo{popup->AssetScreenPath, true, popup->IsOverlay()};
        if (const auto* screen = c->GetMeta<ScreenInfoAttribute>(false))
            return ScreenInfo{screen->AssetScreenPath, false, false};
    }
    return std::nullopt;
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
