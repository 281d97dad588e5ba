// The coin flight of a granted currency, in the booted project with the real screen manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Installers/FeatureSignalInstaller.h"
#include "features/Vesperin/Scripts/LocalData/FeatureLocalDataInstaller.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "features/Vesperin/Scripts/Services/FeatureRewardAnimationHooks.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "platform/engine/GameObject.h"
#include "platform/host/EngineHost.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace Vesperin::Scripts;

// The arguments of one PlayAnimation call, kept for checking after the grant. The rectangles are
// borrowed pointers and belong to their game objects.
struct Flight {
    Platform::RectTransform* start;
    int min, max;
    float time;
    Platform::RectTransform* target;
    std::string item;
    float punch;
};

// Stands in for the real animation and only records. Its coroutine awaits nothing, so it finishes
// without needing further frames.
struct RecordingFlight : Services::IFeatureFlyingRewardAnimation {
    Platform::Task<> PlayAnimation(Platform::RectTransform* start, int min, int max, float time,
                                   Platform::RectTransform* target, std::string item,
                                   float punch) override {
        flights.push_back(Flight{start, min, max, time, target, std::move(item), punch});
        co_return;
    }
    std::vector<Flight> flights;
};

// A counter whose icon is the rectangle of its own object, so a recorded target can be compared
// directly with the object the test created. That object needs a RectTransform as well as this
// component.
class TestCounter : public Platform::Component, public Services::IFeatureCurrencyCounter {
public:
    std::string CurrencyKey() const override { return key; }
    Platform::RectTransform* CurrencyIcon() const override {
        return GetGameObject()->GetComponent<Platform::RectTransform>();
    }
    std::string key;
};

// Grants coins three times and follows both the balance and the recorded flights. Only the first
// grant has a start rectangle, so the balance goes 25, 30, 35 while the number of flights stays at
// one.
TEST(FeatureCoinFlightTest, GrantedCoinsFlyToTheFirstActiveCounterOfTheirCurrency) {
    auto flight = std::make_shared<RecordingFlight>();
    Platform::EngineHostOptions options = Tovarin::Scripts::FrameworkHostOptions();
    options.classLists.push_back(RegisterFeatureClasses);
    options.installers.push_back(Installers::FeatureSignalInstaller::Install);
    options.installers.push_back(LocalData::FeatureLocalDataInstaller::Install);
    // The container is bound to the same instance that the test holds, which is how the test can
    // read the calls made by code that resolves the interface.
    options.installers.push_back([flight](Platform::DiContainer& c) {
        c.Bind<Services::IFeatureFlyingRewardAnimation>().FromInstance(flight).AsCached();
    });
    Platform::EngineHost host(options);
    host.RunFrames(1);
    auto& c = host.Container();
    // The two currencies have different flying objects, so picking the wrong row would show up as
    // fly/gem in the recorded item. The Coin maximum of 999 leaves plenty of room for the 35 coins
    // granted below.
    c.Resolve<Blueprints::FeatureCurrencyBlueprint>()->Deserialize(
        "Id,Name,IconAddressable,Max,FlyingObject\nCoin,Coin,,999,fly/coin\nGem,Gem,,9,fly/gem\n");

    auto* canvasObject = Platform::GameObject::Create("Canvas");
    auto* canvas =
        canvasObject
            ->AddComponent<Tovarin::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas>();
    // The counters and the button are created under this canvas, and the screen manager is told
    // that it is the root.
    c.Resolve<Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager>()->SetRootUICanvas(
        canvas);
    // Builds a counter under the canvas and returns its rectangle for later comparison. The key is
    // set before the active state is applied, so a hidden counter still carries its currency.
    auto counter = [&](const char* name, const char* key, bool active) {
        auto* object = Platform::GameObject::Create(name, canvasObject->GetTransform());
        object->AddComponent<Platform::RectTransform>();
        object->AddComponent<TestCounter>()->key = key;
        object->SetActive(active);
        return object->GetComponent<Platform::RectTransform>();
    };
    // The order matters: the hidden counter has the right currency but is inactive, and the next
    // is active but counts gems. A search that skipped either check would stop at one of these
    // before reaching Coins.
    counter("HiddenCoins", "Coin", false);
    counter("Gems", "Gem", true);
    auto* coins = counter("Coins", "Coin", true);
    auto* button = Platform::GameObject::Create("Claim", canvasObject->GetTransform());
    auto* start = button->AddComponent<Platform::RectTransform>();

    auto inventory = c.Resolve<Models::FeatureInventoryDataControllerData>();
    Rewards::FeatureAddCurrencyExecutor executor(inventory);
    executor.ReceiveReward(Rewards::RewardRecord("Coin", "add_currency", 25), start);
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 25);
    // Asserted because the next line takes a reference to the first flight, which must exist.
    ASSERT_EQ(flight->flights.size(), 1u);
    const Flight& f = flight->flights[0];
    EXPECT_EQ(f.start, start);
    EXPECT_EQ(f.target, coins);
    EXPECT_EQ(f.min, 6);
    EXPECT_EQ(f.max, 10);
    // The float comparison allows for rounding, as 0.3 has no exact binary form.
    EXPECT_FLOAT_EQ(f.time, 1.0f);
    EXPECT_FLOAT_EQ(f.punch, 0.3f);
    EXPECT_EQ(f.item, "fly/coin");

    // No start rectangle, or a source without one: the coins are granted, nothing flies.
    executor.ReceiveReward(Rewards::RewardRecord("Coin", "add_currency", 5), nullptr);
    auto* plain = Platform::GameObject::Create("NoRect");
    // This grant goes through the handler, which is given a source object instead of a rectangle.
    // Its executor is a new one but shares the inventory, so its 5 coins add to the same balance.
    Rewards::FeatureRewardHandler handler(
        {std::make_shared<Rewards::FeatureAddCurrencyExecutor>(inventory)}, nullptr);
    handler.AddRewards({std::make_shared<Rewards::RewardRecord>("Coin", "add_currency", 5)}, plain);
    EXPECT_EQ(inventory->GetCurrencyValue("Coin"), 35);
    EXPECT_EQ(flight->flights.size(), 1u);
}

}  // namespace
