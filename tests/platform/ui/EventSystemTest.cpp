/*
 * Follows a simulated pointer from the raycast through the event system to button clicks. The
 * fixture lays two buttons partly over each other and counts the clicks of each, so a test can
 * tell which one was hit, or that neither was. Tests then change one thing, such as a canvas
 * group, a sorting order or an active flag, and tap the same spot again. Since the counters run on
 * through a test, later expectations include earlier clicks.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"

using namespace Platform;
using UiTest::UiFixture;

namespace {

class Clicks : public UiFixture {
protected:
    // These initialisers run after the UiFixture base is built, so the canvas is there for
    // MakeButton. The 50-unit shift leaves a strip at the left where Below alone can be hit.
    Button* below = MakeButton("Below", {0, 0}, {400, 200});
    Button* above = MakeButton("Above", {50, 0}, {400, 200});  // drawn later: on top
    int belowClicks = 0, aboveClicks = 0;
    void SetUp() override {
        below->onClick.AddListener([this] { ++belowClicks; });
        above->onClick.AddListener([this] { ++aboveClicks; });
    }
    // A screen point 20 pixels right of Below's centre, inside both buttons.
    Vector2 Overlap() {
        return Screen(below->GetComponent<RectTransform>()).Center() + Vector2(20, 0);
    }
};

TEST_F(Clicks, TheTopMostButtonGetsTheClickAndTheOneBelowDoesNot) {
    Tap(Overlap());
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // Where only the lower one lies, it gets the click.
    Vector2 leftEdge = Screen(below->GetComponent<RectTransform>()).Position() + Vector2(5, 50);
    Tap(leftEdge);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(Clicks, CanvasGroupsDecideWhatBlocksAndWhatClicks) {
    auto* group = above->GetGameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(Overlap());
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(belowClicks, 1);  // the click went through

    group->blocksRaycasts = true;
    group->interactable = false;  // still in the way, but no click
    Tap(Overlap());
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(belowClicks, 1);
    // The button reports Disabled although just the group was changed.
    EXPECT_EQ(above->CurrentState(), SelectionState::Disabled);
}

TEST_F(Clicks, AHigherSortingOrderCanvasIsOnTopWhateverItsAge) {
    Canvas* popup = MakeCanvas("Popup", 10);
    canvas->sortingOrder = 0;
    Button* front = MakeButton("Front", {0, 0}, {1000, 1000}, popup->GetTransform());
    int frontClicks = 0;
    front->onClick.AddListener([&] { ++frontClicks; });
    // The order is changed after creation and counts from the next tap, so it is not fixed when
    // the canvas is made.
    popup->sortingOrder = -1;  // now below the first canvas
    Tap(Overlap());
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(frontClicks, 0);
    popup->sortingOrder = 10;
    Tap(Overlap());
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(Clicks, ReleasingElsewhereOrPressingNothingGivesNoClick) {
    // Press and release are given in separate frames so that the held state can be seen between
    // them.
    pointer.Press(Overlap());
    app->RunFrame();
    EXPECT_EQ(above->CurrentState(), SelectionState::Pressed);
    // A click needs the release over the pressed button; letting go elsewhere just returns it to
    // Normal.
    pointer.Release({5, 5});  // outside both buttons
    app->RunFrame();
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(above->CurrentState(), SelectionState::Normal);
    Tap({5, 5});
    EXPECT_EQ(aboveClicks + belowClicks, 0);
}

TEST_F(Clicks, PointerOverUiAndSwitchingTheEventSystemOff) {
    pointer.MoveTo(Overlap());
    app->RunFrame();
    EXPECT_TRUE(input.IsPointerOverUi());
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_EQ(events->CurrentHovered(), above->GetGameObject());
    pointer.MoveTo({5, 5});
    app->RunFrame();
    EXPECT_FALSE(input.IsPointerOverUi());

    // A press in progress when the object goes inactive ends without a click.
    pointer.Press(Overlap());
    app->RunFrame();
    // The object switched off is the event system's own; the buttons stay active.
    events->GetGameObject()->SetActive(false);
    pointer.Release(Overlap());
    app->RunFrame();
    Tap(Overlap());
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_FALSE(input.IsPointerOverUi());
    EXPECT_EQ(EventSystem::Current(), nullptr);

    events->GetGameObject()->SetActive(true);
    Tap(Overlap());
    // Exactly one: the press cut short earlier is not made up for after switching back on.
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(Clicks, DisabledCanvasesAndObjectsAreNotHit) {
    // Taken once at the start, so each tap uses the same point whatever is switched off.
    Vector2 at = Overlap();
    above->GetGameObject()->SetActive(false);
    Tap(at);
    EXPECT_EQ(belowClicks, 1);
    canvas->SetEnabled(false);
    Tap(at);
    EXPECT_EQ(belowClicks, 1);
    // The disabled canvas gives no hits at all, which is more than a hit without a click.
    EXPECT_TRUE(ui.Raycast(at).empty());
}

}  // namespace
