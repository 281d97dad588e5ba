/*
 * Follows a currency change from the inventory to the counter on screen. AddCurrency changes the
 * balance and leads to an update signal; the view reacts by colouring its label, counting to the
 * new value and pulsing its icon. The fixture owns the application whose frames drive these
 * tweens, so the tests decide how much time passes between two looks at the label. Creation,
 * destruction and a view that was never injected are covered too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureCurrencyView.h"
#include "features/Vesperin/Scripts/Models/FeatureInventoryDataControllerData.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/Text.h"
#include "tests/features/data/FeatureDataFixture.h"

namespace {

using Vesperin::Scripts::Models::FeatureInventoryDataControllerData;
using Vesperin::Scripts::MVP::FeatureCurrencyView;
using Vesperin::Scripts::Signals::FeatureOnUpdateCurrencySignal;

class CurrencyViewTest : public FeatureDataTest::FeatureDataFixture {
protected:
    CurrencyViewTest() {
        // The tweens are tied to the same app that Frames advances, so the counting and the pulse
        // move with the test's own frames.
        Platform::InstallTweens(app);
        Launch();
        inventory = Get<FeatureInventoryDataControllerData>();
    }

    // Builds the counter with its icon and label as children. With inject set to false the view
    // has its fields but neither bus nor inventory.
    FeatureCurrencyView* MakeCounter(bool inject = true) {
        auto* root = Platform::GameObject::Create("CoinCounter");
        icon = Platform::GameObject::Create("Icon", root->GetTransform());
        label = Platform::GameObject::Create("Value", root->GetTransform())
                    ->AddComponent<Platform::Text>();
        // A light grey that differs from the green and red of a change and from plain white, so a
        // return to the label's own colour can be recognised.
        label->color = Platform::Color(0.9f, 0.9f, 0.9f, 1);
        auto* view = root->AddComponent<FeatureCurrencyView>();
        view->currencyId = "Coin";
        view->currencyValueText = label;
        view->currencyIcon = icon;
        // An ordinary method despite its name. It is called after the fields are set, because it
        // needs currencyId and the label to show the balance.
        if (inject) view->Constructor(Container().Resolve<Platform::SignalBus>(), inventory);
        return view;
    }
    void Frames(int n) {
        // An eighth of a second has an exact binary form, so the frame times add up without
        // rounding: 5 frames are 0.625 s.
        for (int i = 0; i < n; ++i) app.RunFrame(0.125);
    }

    Platform::Application app;
    std::shared_ptr<FeatureInventoryDataControllerData> inventory;
    Platform::GameObject* icon = nullptr;
    Platform::Text* label = nullptr;
};

TEST_F(CurrencyViewTest, ShowsTheBalanceAndCountsAnUpdateToItsFinalValue) {
    // GetResult completes the change before the view is made, so 40 is its starting balance and
    // not an update to animate.
    inventory->AddCurrency(40, "Coin").GetResult();
    auto* view = MakeCounter();
    EXPECT_EQ(label->GetText(), "40");
    EXPECT_EQ(view->CurrencyKey(), "Coin");

    inventory->AddCurrency(80, "Coin").GetResult();  // 40 -> 120 over 1.5 s
    // The colour changes as soon as the signal arrives; no frame has run yet.
    EXPECT_EQ(label->color, Platform::Color(0, 1, 0, 1)) << "a gain";
    Frames(5);  // 0.625 s: the count part way, the icon on its way down from 1.2
    const int halfway = std::stoi(label->GetText());
    EXPECT_GT(halfway, 40);
    EXPECT_LT(halfway, 120);
    EXPECT_GT(icon->GetTransform()->LocalScale().x, 1.0f) << "the icon pulses";
    // 13 frames in total make 1.625 s, just past the 1.5 s of the count, so number, colour and
    // scale have settled.
    Frames(8);
    EXPECT_EQ(label->GetText(), "120");
    EXPECT_EQ(label->color, Platform::Color(0.9f, 0.9f, 0.9f, 1)) << "back to its own colour";
    EXPECT_FLOAT_EQ(icon->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(CurrencyViewTest, ASecondQuickUpdateRestartsTheCountFromItsOwnStart) {
    inventory->AddCurrency(500, "Coin").GetResult();
    MakeCounter();
    inventory->AddCurrency(100, "Coin").GetResult();  // 500 -> 600
    // After 0.25 s the first count is still running when the second change arrives.
    Frames(2);
    inventory->AddCurrency(-300, "Coin").GetResult();  // 600 -> 300, counted from 600
    EXPECT_EQ(label->color, Platform::Color(1, 0, 0, 1)) << "the second amount is a loss";
    // A tiny frame lets the new count write its first number while hardly moving: 300 over 1.5 s
    // is about 0.02 here, well within the tolerance of 2. Reading 600 shows that it starts from
    // the balance before the second change, not from the number then on the label.
    app.RunFrame(0.0001);
    EXPECT_NEAR(std::stoi(label->GetText()), 600, 2);
    Frames(13);
    EXPECT_EQ(label->GetText(), "300");
}

TEST_F(CurrencyViewTest, UpdatesOfAnotherCurrencyChangeNothing) {
    MakeCounter();
    inventory->AddCurrency(20, "Gem").GetResult();
    Frames(2);
    // The label shows the Coin balance, which is 0 after a fresh launch. The Gem signal reaches
    // the same bus, so the view has to compare the id before it reacts.
    EXPECT_EQ(label->GetText(), "0");
    EXPECT_EQ(label->color, Platform::Color(0.9f, 0.9f, 0.9f, 1));
}

TEST_F(CurrencyViewTest, DestroyingUnsubscribesAndAnUninjectedCounterOnlyLogs) {
    auto bus = Container().Resolve<Platform::SignalBus>();
    // The fixture's own objects may be subscribed as well, so the test compares with this count
    // and does not expect 1.
    const auto before = bus->SubscriberCount<FeatureOnUpdateCurrencySignal>();
    auto* view = MakeCounter();
    EXPECT_EQ(bus->SubscriberCount<FeatureOnUpdateCurrencySignal>(), before + 1);
    // Destroyed immediately, because no frame runs before the next check.
    Platform::Object::DestroyImmediate(view->GetGameObject());
    EXPECT_EQ(bus->SubscriberCount<FeatureOnUpdateCurrencySignal>(), before);

    // Capturing starts after the injected view is gone, so the error found below belongs to the
    // uninjected one.
    Platform::ConsoleCapture console;
    auto* lonely = MakeCounter(false);
    // Without a bus there is nothing to unsubscribe from, and destroying the view must not fail;
    // the last console line is an error that names the object.
    Platform::Object::DestroyImmediate(lonely->GetGameObject());
    ASSERT_FALSE(console.Lines().empty());
    EXPECT_EQ(console.Lines().back().level, Platform::ConsoleLevel::Error);
    EXPECT_EQ(console.Lines().back().text, "Please inject for GameObject: CoinCounter - null");
}

}  // namespace
