/*
 * Checks small UI helpers one by one: the scale match for a screen size, safe-area anchors, camera
 * stacking and layout sizes from text. The pure functions are called directly. The components are
 * built on a local Application and driven by activating objects, running frames or calling their
 * layout methods, after which anchors, registered cameras, sizes and console lines are compared.
 */
#include <gtest/gtest.h>

#include "framework/Scripts/UIModule/Utilities/CameraStacker.h"
#include "framework/Scripts/UIModule/Utilities/ScaleScreenRatio.h"
#include "framework/Scripts/UIModule/Utilities/UILayoutElement/FollowLayoutElementPreferredSize.h"
#include "framework/Scripts/UIModule/Utilities/UIStuff/SafeArea.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace Platform;
using Tovarin::Scripts::UIModule::Utilities::CameraStacker;
using Tovarin::Scripts::UIModule::Utilities::ScaleScreenRatio;
using UIModule::Utilities::UIStuff::SafeArea;

// Width / height is 0.5625, 0.45, 1.78 and 2.22 in turn. No single threshold gives these results,
// since 0.5625 matches height and 1.78 does not: portrait and landscape have separate limits.
TEST(ScaleScreenRatio, MatchesHeightOnlyAtOrAboveTheStandardRatio) {
    struct Case {
        int w, h;
        float match;
    };
    for (Case c :
         {Case{1080, 1920, 1}, Case{1080, 2400, 0}, Case{1920, 1080, 0}, Case{2400, 1080, 1}})
        EXPECT_EQ(ScaleScreenRatio::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST(SafeArea, AnchorsFollowTheSafeAreaOnlyWhenItChanges) {
    Application app;
    UiSystem& ui = UiSystem::Install(app);
    ui.SetScreenSize(1080, 2400);
    // The last two numbers are width and height, so the area spans y from 100 to 2300. On 2400
    // pixels that is 100 / 2400 = 0.0417 and 2300 / 2400 = 0.9583, the anchors expected below.
    ui.SetSafeArea(Rect{0, 100, 1080, 2200});

    GameObject* go = GameObject::Create("Panel");
    auto* rect = go->AddComponent<RectTransform>();
    auto* safe = go->AddComponent<SafeArea>();
    app.RunFrame();
    EXPECT_NEAR(rect->AnchorMin().x, 0, 1e-4);
    EXPECT_NEAR(rect->AnchorMin().y, 0.0417, 1e-4);
    EXPECT_NEAR(rect->AnchorMax().x, 1, 1e-4);
    EXPECT_NEAR(rect->AnchorMax().y, 0.9583, 1e-4);

    // A value the component would not choose itself: if it survives the next frame, the anchors
    // were not written again.
    rect->SetAnchorMin({0.2f, 0.2f});
    app.RunFrame();
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.2f) << "same safe area: anchors left alone";

    safe->conformY = false;
    // One pixel more is enough to count as a change. Without it the component would not reapply
    // and the new conformY would have no effect on the anchors.
    ui.SetSafeArea(Rect{0, 100, 1080, 2201});
    app.RunFrame();
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1);
}

TEST(SafeArea, WithoutARectTransformTheObjectIsReportedAndDestroyed) {
    Application app;
    UiSystem::Install(app);
    ConsoleCapture console;
    GameObject* go = GameObject::Create("Bare");
    // Taken while the object is alive, because the raw pointer may not be used to ask about it
    // after the destruction.
    ObjectHandle handle(go);
    go->AddComponent<SafeArea>();
    app.RunFrame();
    EXPECT_TRUE(console.Contains("Cannot apply safe area - no RectTransform found on Bare"));
    EXPECT_FALSE(handle.IsAlive());
}

// Activating a stacker registers it, so the helper builds each object inactive and sets the role
// and order first.
TEST(CameraStacker, OneBasePerSceneAndOnlyTheBaseUpdates) {
    Application app;
    auto make = [](const char* name, bool base, int order) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<Camera>();
        auto* s = go->AddComponent<CameraStacker>();
        s->isBaseCameraStack = base;
        s->orderInCameraStack = order;
        return s;
    };
    CameraStacker* ui = make("UI", false, 2);
    CameraStacker* fx = make("FX", false, 1);
    CameraStacker* base = make("Base", true, 0);
    ui->GetGameObject()->SetActive(true);
    fx->GetGameObject()->SetActive(true);
    base->GetGameObject()->SetActive(true);
    ASSERT_EQ(CameraStacker::BaseCamera(), base);
    // Sorted by orderInCameraStack and not by activation: `ui` came first but has order 2, so `fx`
    // with order 1 precedes it. The base is not part of the list.
    EXPECT_EQ(CameraStacker::CameraStackers(), (std::vector<CameraStacker*>{fx, ui}));

    ConsoleCapture console;
    CameraStacker* second = make("Second", true, 0);
    second->GetGameObject()->SetActive(true);
    EXPECT_TRUE(console.Contains("Have 2 camera base on scene"));
    // The most recently activated base takes the place of the earlier one, with the console line
    // as the only complaint.
    EXPECT_EQ(CameraStacker::BaseCamera(), second);

    try {
        ui->UpdateCameraStack();
        // Reached only when nothing was thrown; the exception from the line above skips it.
        FAIL();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Camera stack should be updated by the base camera!");
    }
    second->GetGameObject()->SetActive(false);
    // The first base is still active but does not move back into the role. The list of stackers
    // empties too, though `ui` and `fx` were never switched off.
    EXPECT_EQ(CameraStacker::BaseCamera(), nullptr);
    EXPECT_TRUE(CameraStacker::CameraStackers().empty());
}

// The arguments are the size, the minimum and the maximum. A maximum of 0 means no cap, and 5 is
// raised to the minimum of 10.
TEST(LayoutElements, LimitWithoutAnUpperBoundWhenMaxIsZero) {
    using Tovarin::Scripts::UIModule::Utilities::UILayoutElement::LimitSize;
    EXPECT_EQ(LimitSize(500, 10, 0), 500);
    EXPECT_EQ(LimitSize(500, 10, 300), 300);
    EXPECT_EQ(LimitSize(5, 10, 300), 10);
}

TEST(LayoutElements, TextLayoutElementTakesTheLabelsPreferredSizeWithinItsLimits) {
    using Tovarin::Scripts::UIModule::Utilities::UILayoutElement::TextLayoutElement;
    Application app;
    UiSystem::Install(app);
    GameObject* go = GameObject::Create("Label");
    // Kept inactive until the label and the fit options are in place, so the element first becomes
    // active fully set up.
    go->SetActive(false);
    auto* rect = go->AddComponent<RectTransform>();
    auto* label = go->AddComponent<Text>();
    label->SetText("A label that is fairly long");
    label->SetFontSize(40);
    auto* fit = go->AddComponent<TextLayoutElement>();
    fit->text = Handle<Text>(label);
    fit->fitWidth = true;
    fit->fitHeight = true;
    fit->minValue = {10, 10};
    go->SetActive(true);
    ASSERT_TRUE(fit->IsValid());
    float preferred = label->PreferredWidth();
    // The cap of 100 set further down proves something only if the text is wider than that.
    ASSERT_GT(preferred, 100);
    fit->SetLayoutHorizontal();
    fit->SetLayoutVertical();
    EXPECT_NEAR(rect->Size().x, preferred, 0.5);
    EXPECT_NEAR(rect->Size().y, label->PreferredHeight(), 0.5);

    // The width is compared with the label's preferred width before the limits apply, so a new
    // limit takes effect when the label's size changes.
    fit->maxValue = {100, 0};
    fit->SetLayoutHorizontal();
    EXPECT_NEAR(rect->Size().x, preferred, 0.5);
    label->SetText("Another label, longer than the first one");
    fit->SetLayoutHorizontal();
    EXPECT_NEAR(rect->Size().x, 100, 0.5) << "capped by maxValue.x";
}
