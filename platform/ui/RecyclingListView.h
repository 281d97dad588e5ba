#pragma once
// RecyclingListView: a scroll list that keeps only the visible cells alive and reuses them.
//
// Set up on the object of a ScrollRect (scrollRect, or the one on the same object): the
// ScrollRect's content holds the cells; itemPrefab is the cell template (usually an inactive
// child). The view owns the content's size along the scroll axis (vertical by default; with
// `vertical` false the list runs left to right) and places cells one after another with
// `spacing` and `padding`; every item is defaultItemSize long unless
// RequestChangeItemSizeAndUpdateLayout gives it its own size.
//
// Cells: ResetItems(count) sets the number of items and refills the visible window. Whenever
// the window moves (scrolling) the view computes which items are visible: cells of items
// that left the window go to a recycle bin (deactivated); each newly visible item takes a
// binned cell for which IsRecyclable(holder, index) is true, or a new one from
// CreateViewsHolder(index); then UpdateViewsHolder(holder) fills it. Only as many cells
// exist as were visible at once. Hooks (override in a subclass):
//   CreateViewsHolder(index)  a new holder; the default copies itemPrefab under the content;
//   UpdateViewsHolder(holder) fill the cell for holder.ItemIndex() (required);
//   IsRecyclable(holder, index) whether a binned cell may show that item (default true).
// Calling ForceUpdateViewsHolderIfVisible or ResetItems from inside those hooks throws
// InvalidOperationError (IsComputingVisibility() tells). Init() runs at Start when not done
// yet; ResetItems before Init initialises first. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTypes.h"

namespace Platform {

class ViewsHolder {
public:
    virtual ~ViewsHolder() = default;
    RectTransform* Root() const { return root.Get(); }
    GameObject* GetGameObject() const;
    int ItemIndex() const { return itemIndex; }
    // Called once after the holder's root is set (find child views here).
    virtual void CollectViews() {}

    Handle<RectTransform> root;
    int itemIndex = -1;
};

class RecyclingListView : public Component {
public:
    RecyclingListView();
    // Copies the settings; a copy starts with no cells.
    RecyclingListView(const RecyclingListView& other);
    ~RecyclingListView() override;

    bool IsInitialized() const { return initialized_; }
    void Init();
    void ResetItems(int count);
    int GetItemsCount() const { return count_; }
    // Refills the cell of that item if it is visible.
    void ForceUpdateViewsHolderIfVisible(int index);
    // Gives one item its own length along the scroll axis and lays the cells out at once.
    void RequestChangeItemSizeAndUpdateLayout(int index, float size);
    float ItemSize(int index) const;
    bool IsComputingVisibility() const { return computing_; }
    // Recomputes the visible window now (the view also does it when the ScrollRect moves
    // and every frame after the update stage).
    void ComputeVisibilityForCurrentPosition();
    // Scrolls so that the item's start is at the start of the viewport (clamped).
    void ScrollTo(int index);

    // The visible holders, in item order, and the one showing an item (or null).
    std::vector<ViewsHolder*> VisibleHolders() const;
    ViewsHolder* GetHolderForItem(int index) const;
    // Holders made so far (visible and binned).
    int CreatedHolderCount() const { return created_; }
    ScrollRect* GetScrollRect() const;
    RectTransform* Content() const;

    Handle<RectTransform> itemPrefab;
    Handle<ScrollRect> scrollRect;
    float defaultItemSize = 100;
    float spacing = 0;
    RectOffset padding;
    bool vertical = true;

protected:
    virtual std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex);
    virtual void UpdateViewsHolder(ViewsHolder& holder) = 0;
    virtual bool IsRecyclable(const ViewsHolder& holder, int itemIndex) const;

    // Layout of items along the scroll axis: the view works in lines of items.
    virtual int ItemsPerLine() const { return 1; }
    virtual float LineSize(int line) const;
    virtual float LineSpacing() const { return spacing; }
    // Places a holder's root for its item (line start already computed along the axis).
    virtual void PlaceHolder(ViewsHolder& holder, float lineStart);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

    // Length of the viewport along the scroll axis, and the scrolled distance.
    float ViewportLength() const;
    float ScrollOffset() const;
    float LineStart(int line) const;
    int LineCount() const;

private:
    void RebuildStarts();
    void Hide(std::unique_ptr<ViewsHolder> holder);

    bool initialized_ = false;
    bool computing_ = false;
    int count_ = 0;
    int created_ = 0;
    int listener_ = 0;
    std::vector<float> sizes_;   // per item, < 0 = default
    std::vector<float> starts_;  // per line, plus the end
    std::vector<std::unique_ptr<ViewsHolder>> visible_;
    std::vector<std::unique_ptr<ViewsHolder>> bin_;
};

}  // namespace Platform
