/*
 * Checks where rectangles end up, from the canvas scale through anchors to the layout groups.
 * Expected values are worked out by hand from sizes, padding and spacing, and compared with the
 * screen rectangles the UI reports. Tests change a size or a setting and read the result straight
 * away, without running a frame. Screen rectangles are in pixels with y growing downwards, while
 * anchors and offsets are in canvas units with y growing upwards.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;
using UiTest::UiFixture;

namespace {

// The tolerance allows for expected values written as rounded thirds, such as 66.6667.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

// Match 0 takes the width ratio and match 1 the height ratio to 1080x1920: 2400 / 1920 = 1.25 and
// 1080 / 1920 = 0.5625. Between them the logarithms are blended, so 0.5 gives the square root of 1
// * 1.25, about 1.118.
TEST(CanvasScaler, ScalesFromTheReferenceResolution) {
    struct Case {
        float w, h, match, scale;
    } cases[] = {
        {540, 960, 0, 0.5f},
        {1080, 1920, 0, 1},
        {1080, 2400, 0, 1},
        {1080, 2400, 1, 1.25f},
        {1920, 1080, 1, 0.5625f},
        {1080, 2400, 0.5f, 1.118034f},  // the logarithmic mean of 1 and 1.25
    };
    CanvasScaler scaler;
    for (const auto& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.w, c.h), c.scale, 1e-5f)
            << c.w << "x" << c.h << " " << c.match;
    }
    // In this mode the screen size has no say and the factor comes back as it was set.
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_EQ(scaler.ScaleFor(540, 960), 2);
}

class RectLayout : public UiFixture {};

TEST_F(RectLayout, AnchoredRectanglesFollowTheScreenAtTwoSizes) {
    // A panel stretched with margins, a corner badge, and a bar centred at the panel's bottom.
    RectTransform* panel = Box("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // Offsets run from the anchors to the lower left and upper right corners, so a margin is
    // positive here and negative in the next call.
    panel->SetOffsetMin({40, 100});
    panel->SetOffsetMax({-40, -100});
    // Anchors and pivot share the top right corner, so the offset is the gap to it: at half scale
    // x is 540 - 10 - 100 = 430.
    RectTransform* badge = Box("Badge", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    // Hangs on the panel, not the screen: at 540x960 the panel ends at 910, and 25 of gap and 40
    // of height put the bar's top at 845.
    RectTransform* bar =
        Box("Bar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {400, 80}, panel->GetTransform());
    struct Case {
        int w, h;
        Rect panel, badge, bar;
    } cases[] = {
        // 0.5 px per unit; canvas 1080x1920 units.
        {540, 960, {20, 50, 500, 860}, {430, 10, 100, 50}, {170, 845, 200, 40}},
        // 1 px per unit; canvas 1080x2400 units (width matched, taller screen).
        {1080, 2400, {40, 100, 1000, 2200}, {860, 20, 200, 100}, {340, 2170, 400, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ui.SetScreenSize(c.w, c.h);
        ExpectRect(Screen(panel), c.panel);
        ExpectRect(Screen(badge), c.badge);
        ExpectRect(Screen(bar), c.bar);
    }
    // Offsets are kept in canvas units, so two changes of screen size leave them as they were set.
    EXPECT_EQ(panel->OffsetMin(), Vector2(40, 100));
    EXPECT_EQ(panel->OffsetMax(), Vector2(-40, -100));
    // The Transform carries the pivot's place, so world corners agree with the rectangle.
    auto corners = bar->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their difference is the bar's size. The last
    // screen tried shows one pixel per unit.
    EXPECT_NEAR(corners[2].x - corners[0].x, 400, 1e-3f);
    EXPECT_NEAR(corners[2].y - corners[0].y, 80, 1e-3f);
}

TEST_F(RectLayout, SafeAreaIsTheWholeScreenUnlessADeviceSetsOne) {
    ui.SetScreenSize(1080, 2400);
    EXPECT_EQ(ui.SafeArea(), Rect(0, 0, 1080, 2400));
    ui.SetSafeArea(Rect(0, 100, 1080, 2200));
    EXPECT_EQ(ui.SafeArea(), Rect(0, 100, 1080, 2200));
    // An empty value drops the device's area and brings back the full 2400 height.
    ui.SetSafeArea(std::nullopt);
    EXPECT_EQ(ui.SafeArea().height, 2400);
}

class Layouts : public UiFixture {
protected:
    // The box starts at 10x10, so a different size in a result was given by the group. A flexible
    // size left at -1 claims no share of free space.
    RectTransform* Child(RectTransform* parent, const char* name, float prefW, float prefH,
                         float flexW = -1, float flexH = -1) {
        RectTransform* rt = Box(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10},
                                parent->GetTransform());
        auto* le = rt->GetGameObject()->AddComponent<LayoutElement>();
        le->preferredWidth = prefW;
        le->preferredHeight = prefH;
        le->flexibleWidth = flexW;
        le->flexibleHeight = flexH;
        return rt;
    }
    // The child's rectangle in the group's space, as (x from left, y from top, w, h).
    Rect InGroup(RectTransform* group, RectTransform* child) {
        // The factor of 2 turns pixels back into units and holds just while the screen shows half
        // a pixel per unit.
        Rect g = Screen(group), c = Screen(child);
        return Rect((c.x - g.x) * 2, (c.y - g.y) * 2, c.width * 2, c.height * 2);  // 0.5 px/unit
    }
};

TEST_F(Layouts, VerticalGroupStacksAndExpandsChildren) {
    RectTransform* box = Box("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 600});
    auto* group = box->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: children start at x 10 and y 30, and are 400 - 10 -
    // 20 = 370 wide.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    // With this off, free height goes to children that ask for it; left on, A and C would grow
    // too.
    group->childForceExpandHeight = false;
    RectTransform* a = Child(box, "A", 100, 100);
    RectTransform* b = Child(box, "B", 100, 50, -1, 1);  // takes the free height
    // An inactive child takes neither its 999 of height nor a gap, so three children have two
    // gaps.
    RectTransform* hidden = Child(box, "Hidden", 100, 999);
    hidden->GetGameObject()->SetActive(false);
    RectTransform* c = Child(box, "C", 100, 80);
    ExpectRect(InGroup(box, a), {10, 30, 370, 100});
    // 600 - 70 padding - 10 spacing - 230 preferred = 290 free, all to B.
    ExpectRect(InGroup(box, b), {10, 135, 370, 340});
    // 135 + 340 + 5 = 480, and the child ends at 560, exactly the bottom padding above 600.
    ExpectRect(InGroup(box, c), {10, 480, 370, 80});
    // The preferred height is 310 and leaves out the free space B was given.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(box), 70 + 10 + 230, 1e-3f);
}

TEST_F(Layouts, HorizontalGroupAlignsFixedChildrenAndShrinksWhenShort) {
    RectTransform* row = Box("Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {500, 100});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Child(row, "A", 100, 40);
    RectTransform* b = Child(row, "B", 200, 60);
    // 310 used of 500: the block is centred; each child is centred across.
    ExpectRect(InGroup(row, a), {95, 30, 100, 40});
    ExpectRect(InGroup(row, b), {205, 20, 200, 60});

    row->SetSizeDelta({210, 100});  // 200 of content for 300 preferred, min 0: two thirds
    ExpectRect(InGroup(row, a), {0, 30, 66.6667f, 40});
    // Spacing is not shrunk: B starts at 66.6667 + 10, and the two widths add up to the 200
    // available.
    ExpectRect(InGroup(row, b), {76.6667f, 20, 133.3333f, 60});
}

TEST_F(Layouts, GridFillsRowsAndAFitterSizesItsContent) {
    // Stretched along the top edge with the pivot there, so the fitter makes it grow downwards
    // from a height of 0.
    RectTransform* content = Box("Content", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0});
    auto* grid = content->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {300, 200};
    grid->spacing = {30, 20};
    grid->padding = {45, 45, 10, 10};
    auto* fitter = content->GetGameObject()->AddComponent<ContentSizeFitter>();
    // Just the height is fitted; the width of 1080 still comes from the anchors.
    fitter->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Child(content, "Cell", -1, -1));
    // 1080 - 90 padding fits 3 columns of 300 + 30; 7 cells make 3 rows.
    EXPECT_EQ(grid->Columns(7), 3);
    ExpectRect(InGroup(content, cells[0]), {45, 10, 300, 200});
    // Cell 4 is the second in the second row: x = 45 + 330 and y = 10 + 220.
    ExpectRect(InGroup(content, cells[4]), {375, 230, 300, 200});
    ExpectRect(InGroup(content, cells[6]), {45, 450, 300, 200});
    EXPECT_NEAR(Screen(content).height * 2, 10 + 3 * 200 + 2 * 20 + 10, 1e-3f);

    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    // With two columns, cell 3 takes the place cell 4 had, and seven cells now need four rows, so
    // the height goes from 660 to 880.
    ExpectRect(InGroup(content, cells[3]), {375, 230, 300, 200});
    EXPECT_NEAR(Screen(content).height * 2, 10 + 4 * 200 + 3 * 20 + 10, 1e-3f);
}

TEST_F(Layouts, TextPreferredSizeWrapsAtTheWidth) {
    // Wide enough for the whole text, so the first height measured is that of one line.
    RectTransform* label = Box("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10000, 100});
    auto* text = label->GetGameObject()->AddComponent<Text>();
    text->text = "one two three four five six";
    text->fontSize = 40;
    float oneLine = LayoutUtility::GetPreferredHeight(label);
    float width = LayoutUtility::GetPreferredWidth(label);
    EXPECT_GT(width, 200);
    // Just over half the full width forces at least two lines; uneven words may need more, hence
    // the lower bound.
    label->SetSizeDelta({width / 2 + 1, 100});
    EXPECT_GE(LayoutUtility::GetPreferredHeight(label), 2 * oneLine - 0.5f);
    text->wordWrap = false;
    // The box is still narrow, but without wrapping its width no longer affects the height.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(label), oneLine, 1e-3f);
}

}  // namespace
