/*
 * Checks the signal types and how they are made known to the bus and to the class registry. One
 * test installs the bus and the feature signals into a bare container, asks which types are
 * declared and sends one signal through. The others construct signals directly to pin down their
 * default values and stored arguments, and read a field by name through a registry filled for that
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "features/Vesperin/Scripts/StateMachine/IFeatureGameState.h"
#include "platform/core/RegistryLookup.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"
#include "platform/di/SignalBusInstaller.h"

using namespace Vesperin::Scripts::Signals;

namespace {

// The enter signal carries a state object, so the test needs a concrete one; it has nothing to do
// on enter or exit.
struct IdleState : Vesperin::Scripts::StateMachine::IFeatureGameState {
    void Enter() override {}
    void Exit() override {}
};

TEST(FeatureSignalsTest, InstallerDeclaresTheFeatureSignalsButTheOnesOwnedElsewhere) {
    Platform::DiContainer container;
    // The bus goes into the container first, as the feature installer then declares its signals on
    // it.
    Platform::SignalBusInstaller::Install(container);
    Vesperin::Scripts::Installers::FeatureSignalInstaller::Install(container);
    auto bus = container.Resolve<Platform::SignalBus>();

    EXPECT_TRUE(bus->IsDeclared<FeatureTutorialCompletionSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureOnNotEnoughCurrencySignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureOnUpdateCurrencySignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureLevelStartedSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureLevelEndedSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureLevelSkippedSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureOnRemoveAdsSucceedSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureOnUpdateBannerStateSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeaturePreProcessButtonClickSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeaturePostProcessButtonClickSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureManuallyPreloadSignal>());
    EXPECT_TRUE(bus->IsDeclared<FeatureManuallyChangeStateSignal>());
    // The deep-link installer and the state-machine installers declare these.
    EXPECT_FALSE(bus->IsDeclared<FeatureDeepLinkActiveSignal>());
    EXPECT_FALSE(bus->IsDeclared<FeatureOnStateEnterSignal>());
    EXPECT_FALSE(bus->IsDeclared<FeatureOnStateExitSignal>());

    // A second run is harmless.
    Vesperin::Scripts::Installers::FeatureSignalInstaller::Install(container);
    // The subscription is made after the second install. A single 7 in the list shows that the
    // repeated declaration neither dropped the signal nor delivered it twice.
    std::vector<int> levels;
    bus->Subscribe<FeatureLevelStartedSignal>(
        [&](const FeatureLevelStartedSignal& s) { levels.push_back(s.Level); });
    bus->Fire(FeatureLevelStartedSignal(7));
    EXPECT_EQ(levels, std::vector<int>{7});
}

TEST(FeatureSignalsTest, DefaultsAreEmptyNeverAbsent) {
    FeatureManuallyPreloadSignal preload;
    // Text and lists start out empty, so a receiver can loop over them without a check first.
    EXPECT_EQ(preload.TargetScene, "");
    EXPECT_TRUE(preload.ListGameObject.empty() && preload.ListTextures.empty() &&
                preload.ListSprite.empty() && preload.ListScriptableObject.empty() &&
                preload.ListTextAssets.empty() && preload.ListAudioClips.empty());

    FeatureLevelEndedSignal ended;
    // These members can lack a value, unlike the lists above, so a receiver has to test has_value
    // before reading them.
    EXPECT_FALSE(ended.CurrentIdToValue.has_value());

    FeatureManuallyChangeStateSignal change;
    // A default signal names no target state; IsValid is the way to tell that NextStateType was
    // not filled in.
    EXPECT_FALSE(change.NextStateType.IsValid());
    EXPECT_FALSE(change.Model.has_value());

    auto state = std::make_shared<IdleState>();
    FeatureOnStateEnterSignal enter(state);
    // The signal hands back the very same state object, compared here by pointer.
    EXPECT_EQ(enter.FeatureGameState(), state);
    // Amount is the signed change and FinalValue the balance after it, so this stands for a loss
    // of 5 that took 15 down to 10.
    FeatureOnUpdateCurrencySignal currency("Coin", -5, 10);
    EXPECT_EQ(currency.Id, "Coin");
    EXPECT_EQ(currency.Amount, -5);
    EXPECT_EQ(currency.FinalValue, 10);
}

TEST(FeatureSignalsTest, SignalClassesAreRegisteredWithTheirMembers) {
    // A registry of its own means that the lookups below can succeed just through the call on the
    // next line.
    Platform::Registry registry;
    Vesperin::Scripts::RegisterFeatureClasses(registry);
    // The full name joins the namespaces with dots, not with the C++ double colon. FindByName
    // further down takes the bare class name.
    const auto* info =
        registry.FindByFullName("Vesperin.Scripts.Signals.FeatureOnUpdateCurrencySignal");
    ASSERT_NE(info, nullptr);
    FeatureOnUpdateCurrencySignal signal("Gem", 3, 9);
    // The field is read through its registered name and the object's address, so this fails if
    // FinalValue is registered wrongly or not at all.
    EXPECT_EQ(registry.GetFieldAs<int>(&signal, "FinalValue"), 9);
    EXPECT_NE(registry.FindByName("FeatureManuallyPreloadSignal"), nullptr);
}

}  // namespace
