/*
 * Fills the project container and joins services that do not know each other. InstallBindings runs
 * the module installers, binds the game's own services, and then resolves the signal bus and the
 * analytics factories, which must be bound by then. Rewarded ads reach the quests through it:
 * RewardedAdCalledSignal comes in on the bus and OnRewardedAdsCall sends a quest signal out on the
 * same bus. The callbacks left behind reach components through handles, so they do nothing once
 * the component is destroyed.
 */
#include "game/Scripts/Installer/GameProjectInstaller.h"

#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEventFactory.h"
#include "features/Vesperin/Scripts/Installers/FeaturesInstaller.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "features/Vesperin/Scripts/Services/ScreenCapture/FeatureScreenCaptureService.h"
#include "framework/Scripts/Installer/TovarinInstaller.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Gameplay/Services/SceneTransitionService.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/Installer/TimeInstaller.h"
#include "game/Scripts/UI/ConnectionLostPopup.h"
#include "game/Scripts/UserData/GameDataState.h"
#include "modules/QuestModule/Installers/QuestInstaller.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "modules/Shop/TransactionInstaller.h"
#include "modules/TimeMarker/TimeMarkInstaller.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/PrefabReferences.h"
#include "services/Core/AdsServices/AdsSignals.h"

namespace Game::Scripts::Installer {

void GameProjectInstaller::InstallBindings(Platform::DiContainer& container) {
    SignalDeclarationInstaller signals;
    container.Install(signals);
    Tovarin::Scripts::TovarinInstaller::Install(container);
    Vesperin::Scripts::Installers::FeaturesInstaller features(featureToastController.Get());
    container.Install(features);
    // TimeInstaller resolves TimeMarkService at once, so TimeMarkInstaller has to run before it.
    // It also takes the quest manager if one is bound, which is why the quests come first: without
    // it a new day would reset no quest.
    QuestModule::Installers::QuestInstaller::Install(container);
    TimeMarker::TimeMarkInstaller::Install(container);
    TimeInstaller::Install(container);

    // Kept active (and not switched off as a scene object): its per-frame back key is the
    // game's back button.
    if (auto manager =
            container.TryResolve<Tovarin::Scripts::UIModule::ScreenFlow::Managers::ScreenManager>())
        manager->EnableBackToClose(true);

    container.BindInterfacesAndSelfTo<UserData::GameDataState>().AsCached().NonLazy();
    container.Bind<Vesperin::Scripts::Services::ScreenCapture::FeatureScreenCaptureService>()
        .AsCached();
    container.BindInterfacesAndSelfTo<Gameplay::Services::SoundServices>().AsCached().NonLazy();
    // With the field unset the fade is not bound at all, so this installer then offers no
    // SceneTransitionService to resolve.
    if (auto* fade = sceneTransitionService.Get()) {
        Platform::Handle<Gameplay::Services::SceneTransitionService> handle(fade);
        // The factory may run after this method, so it asks the handle again and gives an empty
        // pointer if the component is gone. Construct passes the dependencies by hand, since the
        // container does not create the component. The pointer returned has an empty owner: it is
        // not null, yet dropping it deletes nothing, and a weak_ptr made from it is expired from
        // the start.
        container.Bind<Gameplay::Services::SceneTransitionService>()
            .FromFactory([handle](Platform::DiContainer& c) {
                auto* service = handle.Get();
                if (!service) return std::shared_ptr<Gameplay::Services::SceneTransitionService>();
                service->Construct(c.Resolve<Blueprints::MiscParamBlueprint>(),
                                   c.Resolve<Platform::SignalBus>());
                // The component lives on the project object; the container only points at it.
                return std::shared_ptr<Gameplay::Services::SceneTransitionService>(
                    std::shared_ptr<void>(), service);
            })
            .AsCached()
            .NonLazy();
    }
    container.BindInterfacesAndSelfTo<UI::CheckInternetService>().AsSingle().NonLazy();
    container.Bind<Gameplay::Skin::SkeletonSkinService>().AsSingle().NonLazy();

    // Kept in a member because OnRewardedAdsCall fires on it; it is set before the subscription,
    // so the handler has a bus to use.
    signalBus = container.Resolve<Platform::SignalBus>();
    Platform::Handle<GameProjectInstaller> self(this);
    signalBus->Subscribe<Core::AdsServices::RewardedAdCalledSignal>([self] {
        if (auto* installer = self.Get()) installer->OnRewardedAdsCall();
    });
    // The analytics tracker's own names, in the very map the tracker holds.
    auto factories =
        container.ResolveAll<Vesperin::Scripts::Analytics::IFeatureBaseAnalyticEventFactory>();
    // Calling front() on an empty vector is undefined, so this test comes first. A throw here
    // leaves the bindings above made and the shop not installed.
    if (factories.empty())
        throw Platform::InvalidOperationError("No analytics event factory is bound");
    auto analyticsMap = factories.front()->FireBaseAnalyticsEventCustomizationConfig();
    analyticsMap->CustomEventKeys.clear();
    // The first entry spells out std::pair so that the type of the list can be deduced; the others
    // take that type.
    for (auto [name, sent] : {std::pair{"AdsRevenueEvent", "ad_impression_ignore_admob"},
                              {"AdsRevenueSourceId", "ad_platform"},
                              {"AdNetwork", "ad_source"},
                              {"AdUnit", "ad_unit_name"},
                              {"AdFormat", "ad_format"},
                              {"Placement", "placement"},
                              {"Currency", "currency"},
                              {"Revenue", "value"},
                              {"LevelWinEvent", "checkpoint"}})
        analyticsMap->CustomEventKeys[name] = sent;
    Shop::TransactionInstaller::Install(container);
}

void GameProjectInstaller::OnRewardedAdsCall() {
    signalBus->Fire(QuestModule::Signals::TrackingQuestSignal("watch_ad", "", 1));
}

// signalBus is not listed as a field, as InstallBindings sets it at run time.
void GameProjectInstaller::Register(Platform::Registry& registry) {
    registry
        .Add<GameProjectInstaller>("GameProjectInstaller",
                                   "Game.Scripts.Installer.GameProjectInstaller")
        .Base<Platform::Component>()
        .Field("featureToastController", &GameProjectInstaller::featureToastController)
        .Field("sceneTransitionService", &GameProjectInstaller::sceneTransitionService);
}

RP_REGISTER_CLASS(Game, GameProjectInstaller)

}  // namespace Game::Scripts::Installer
