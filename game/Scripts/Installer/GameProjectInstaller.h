#pragma once
// GameProjectInstaller: installs everything that lives for the whole run into the project
// container, once, at start. A component of the project's own object (the prefab
// "Prefabs/GameProjectContext", kept across scene loads), which also holds the toast and the
// scene fade it hands over.
//
// InstallBindings, in this order:
//    1 SignalDeclarationInstaller (declares nothing)
//    2 TovarinInstaller (the framework)
//    3 FeaturesInstaller, given featureToastController
//    4 QuestInstaller, then TimeMarkInstaller (TimeMarkService)
//    5 the screen manager keeps the back key (Escape on a desktop): a press closes the top
//      screen, or asks whether to quit on the last one
//    6 GameDataState to its interfaces and itself (cached, eager), then the screen capture
//      service (cached)
//    7 SoundServices to its interfaces and itself (cached, eager)
//    8 SceneTransitionService: this object's sceneTransitionService (cached, eager), given the
//      "MiscParam" table and the bus
//    9 SkeletonSkinService (single, eager)
//   10 every rewarded ad handed to an ad service counts one "watch_ad" toward quests
//   11 the analytics tracker's name map (in the first event factory's record, the very one the
//      tracker holds) becomes the game's nine names: the ad revenue event goes out as
//      "ad_impression_ignore_admob", its members under the revenue names, a level win as
//      "checkpoint"; with no event factory bound the installation fails
//   12 TransactionInstaller (the shop's cost kinds and FeatureTransactionService)
// The UI event system is the project object's own EventSystem, so scenes carry none.
//
// Later services bind at their place in this list (marked in InstallBindings): the play-time
// counter after the time marks, the connection check after the fade.
#include <memory>

#include "platform/di/Installer.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class Registry;
}
namespace Vesperin::Scripts::Services {
class FeatureToastController;
}
namespace Game::Scripts::Gameplay::Services {
class SceneTransitionService;
}

namespace Game::Scripts::Installer {

class SignalDeclarationInstaller : public Platform::Installer {
public:
    void InstallBindings(Platform::DiContainer&) override {}
};

class GameProjectInstaller : public Platform::Component, public Platform::Installer {
public:
    // The project object's prefab, placed by the program before the project container starts.
    static constexpr const char* PrefabKey = "Prefabs/GameProjectContext";

    void InstallBindings(Platform::DiContainer& container) override;

    Platform::Handle<Vesperin::Scripts::Services::FeatureToastController> featureToastController;
    Platform::Handle<Gameplay::Services::SceneTransitionService> sceneTransitionService;
    std::shared_ptr<Platform::SignalBus> signalBus;

    static void Register(Platform::Registry& registry);

private:
    void OnRewardedAdsCall();
};

}  // namespace Game::Scripts::Installer
