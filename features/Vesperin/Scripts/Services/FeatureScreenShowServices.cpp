/*
 * Runs the hooks that belong to a screen when it is shown, matching them by class name and not by
 * type identity. Initialize only subscribes; the matching happens in the signal handler, on each
 * signal. The registration at the end makes the hook interface and its base class known to the
 * registry.
 */
#include "features/Vesperin/Scripts/Services/FeatureScreenShowServices.h"

#include <string>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Vesperin::Scripts::Services {

namespace {

std::string ShortName(std::type_index type) {
    if (const auto* info = Platform::Registry::Instance().Find(type)) return info->ShortName();
    // An unregistered Game::ShopPresenter becomes ShopPresenter; for a template, the arguments are
    // cut off as well.
    std::string name = Platform::Registry::TypeDisplayName(type);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    if (auto angle = name.find('<'); angle != std::string::npos) name = name.substr(0, angle);
    return name;
}

}  // namespace

void FeatureScreenShowServices::Initialize() {
    using Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenShowSignal;
    signalBus_->Subscribe<ScreenShowSignal>([this](const ScreenShowSignal& signal) {
        if (!signal.ScreenPresenter) return;
        // Taking typeid of a reference to the object gives its concrete class; the pointer's type
        // would give only the interface.
        const auto& presenter = *signal.ScreenPresenter;
        const std::string shown = ShortName(std::type_index(typeid(presenter)));
        for (const auto& hook : screenShows_) {
            // The loop goes on after a match, so several hooks may serve one presenter. Classes
            // with the same short name in different namespaces match too.
            if (ShortName(hook->ScreenPresenter()) == shown) hook->OnProcessScreenShow();
        }
    });
}

RP_REGISTRATION(Features, FeatureBaseScreenShow) {
    registry.AddInterface<IFeatureScreenShow>("IFeatureScreenShow",
                                              "Vesperin.Scripts.Services.IFeatureScreenShow");
    registry
        .Add<FeatureBaseScreenShow>("FeatureBaseScreenShow",
                                    "Vesperin.Scripts.Services.FeatureBaseScreenShow")
        .Interface<IFeatureScreenShow>();
}

}  // namespace Vesperin::Scripts::Services
