/*
 * Runs the recycling list and grid views inside a real scroll hierarchy and checks which items
 * have cells, what the cells show and where they lie on screen. NumberView is the view under test
 * and logs its fills, while Recycling builds the scroll view around it. The tests share one order:
 * make the view, set any sizes, run a frame so that it starts, then reset the models. After that
 * the visible holders are read straight away, because a reset, a scroll or a size change takes
 * effect inside the call.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiFixture.h"
#include "platform/core/Errors.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RecyclingGridView.h"
#include "platform/ui/RecyclingItemList.h"
#include "platform/ui/Text.h"

using namespace Platform;
using UiTest::UiFixture;

namespace {

// A list whose cells show the model text; it records every fill.
template <class Base>
class NumberView : public Base {
public:
    // Item indexes in call order, repeats included, so the size of the list counts all the binding
    // work done.
    std::vector<int> fills;
    RecyclingItemList<std::string> models{this};
    // When set, a fill asks for another update of the very item being filled, which the view must
    // refuse.
    bool reenter = false;

protected:
    void UpdateViewsHolder(ViewsHolder& holder) override {
        fills.push_back(holder.ItemIndex());
        holder.GetGameObject()->template GetComponentInChildren<Text>()->text =
            models[holder.ItemIndex()];
        if (reenter) this->ForceUpdateViewsHolderIfVisible(holder.ItemIndex());
    }
};

class Recycling : public UiFixture {
protected:
    // A scroll view 600 x 500 units with a viewport mask and a content; an inactive template.
    template <class View>
    View* MakeView() {
        RectTransform* root =
            Box("Scroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 500});
        root->GetGameObject()->AddComponent<Image>();
        root->GetGameObject()->AddComponent<RectMask2D>();
        RectTransform* content =
            Box("Content", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0}, root->GetTransform());
        RectTransform* cell = Box("Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100},
                                  content->GetTransform());
        cell->GetGameObject()->AddComponent<Text>();
        cell->GetGameObject()->SetActive(false);
        auto* scroll = root->GetGameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->movementType = MovementType::Clamped;
        View* view = root->GetGameObject()->AddComponent<View>();
        // The template has to be in place before the first frame, since the view starts in that
        // frame.
        view->itemPrefab = cell;
        return view;
    }
    static std::vector<std::string> Models(int n) {
        std::vector<std::string> m;
        for (int i = 0; i < n; ++i) m.push_back("Item " + std::to_string(i));
        return m;
    }
};

TEST_F(Recycling, AListOf100CreatesOnlyTheVisibleCellsWhileScrolling) {
    auto* view = MakeView<NumberView<RecyclingListView>>();
    view->defaultItemSize = 100;
    view->spacing = 10;
    app->RunFrame();  // Start: initialised
    view->models.ResetItems(Models(100));
    // 500 units of viewport over 110-unit steps: items 0..4 touch it.
    EXPECT_EQ(view->VisibleHolders().size(), 5u);
    EXPECT_EQ(view->fills, (std::vector<int>{0, 1, 2, 3, 4}));
    ScrollRect* scroll = view->GetScrollRect();
    // 100 items of 100 units with 99 gaps of 10 make 10990, one gap less than 100 whole steps.
    EXPECT_NEAR(scroll->Content()->GetRect().height, 100 * 110 - 10, 1e-3f);

    std::set<int> seen;
    // The content can scroll 10990 - 500 = 10490 units, so each of the 200 steps moves about 52.
    // That is less than one 110-unit item step, so no item can pass by unseen.
    for (int step = 0; step <= 200; ++step) {
        scroll->SetVerticalNormalizedPosition(1.0f - step / 200.0f);
        for (ViewsHolder* h : view->VisibleHolders()) {
            seen.insert(h->ItemIndex());
            EXPECT_EQ(h->GetGameObject()->GetComponentInChildren<Text>()->text,
                      "Item " + std::to_string(h->ItemIndex()));
        }
        // Six is the most that can touch the window: at offset 95 it spans 95 to 595, from the end
        // of item 0 to the start of item 5 at 550.
        EXPECT_LE(view->VisibleHolders().size(), 6u);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_LE(view->CreatedHolderCount(), 6);  // never more cells than were visible at once
    EXPECT_EQ(view->VisibleHolders().back()->ItemIndex(), 99);
    // Each fill is for an item that just came into view: far fewer than one per step.
    EXPECT_LT(view->fills.size(), 120u);

    view->models.ResetItems({});
    EXPECT_TRUE(view->VisibleHolders().empty());
}

TEST_F(Recycling, GridRowsAndReentryFromAFillAreChecked) {
    auto* view = MakeView<NumberView<RecyclingGridView>>();
    view->cellSize = {190, 150};
    view->cellSpacing = {10, 10};
    app->RunFrame();
    view->models.ResetItems(Models(100));
    // Three cells and two gaps take 3 * 190 + 2 * 10 = 590 units; a fourth column would need 790.
    EXPECT_EQ(view->Columns(), 3);  // 600 wide
    // Rows at 0, 160, 320, 480 touch the 500-unit window: 4 rows of 3.
    EXPECT_EQ(view->VisibleHolders().size(), 12u);
    Rect first = Screen(view->GetHolderForItem(0)->Root());
    // Item 4 is in the second row and second column, one step of 190 + 10 across and 150 + 10 down
    // from item 0. Doubling turns screen distances into canvas units.
    Rect fourth = Screen(view->GetHolderForItem(4)->Root());
    EXPECT_NEAR((fourth.x - first.x) * 2, 200, 1e-3f);
    EXPECT_NEAR((fourth.y - first.y) * 2, 160, 1e-3f);

    view->GetScrollRect()->SetVerticalNormalizedPosition(0);
    EXPECT_EQ(view->VisibleHolders().back()->ItemIndex(), 99);
    // At most five rows can touch the window while scrolling, which gives 5 * 3 cells.
    EXPECT_LE(view->CreatedHolderCount(), 15);

    view->reenter = true;
    // Item 99 is visible after the scroll, so the call really reaches the fill that re-enters.
    EXPECT_THROW(view->ForceUpdateViewsHolderIfVisible(99), InvalidOperationError);
    EXPECT_FALSE(view->IsComputingVisibility());  // the flag is cleared after the throw
}

TEST_F(Recycling, ItemSizesMoveTheCellsAfterThem) {
    auto* view = MakeView<NumberView<RecyclingListView>>();
    app->RunFrame();
    view->models.ResetItems(Models(10));
    float before = Screen(view->GetHolderForItem(2)->Root()).y;
    view->RequestChangeItemSizeAndUpdateLayout(0, 150);
    // Item 0 grows from the default 100 to 150, so item 2 moves down by 50 units.
    EXPECT_NEAR((Screen(view->GetHolderForItem(2)->Root()).y - before) * 2, 50, 1e-3f);
    // Valid indexes are 0 to 9, so 10 is the first one refused.
    EXPECT_THROW(view->RequestChangeItemSizeAndUpdateLayout(10, 1), OutOfRangeError);
    view->ScrollTo(9);
    EXPECT_EQ(view->VisibleHolders().back()->ItemIndex(), 9);
}

}  // namespace
