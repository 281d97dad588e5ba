/*
 * Keeps a scrolled list filled from a small pool of cells. RebuildStarts turns item sizes into
 * line offsets and sizes the content; ComputeVisibilityForCurrentPosition compares those offsets
 * with the scroll offset, moves holders between visible_ and bin_, and calls the hooks that create
 * and fill cells. Scroll events, LateUpdate and the public layout calls lead to that one pass, and
 * computing_ keeps it from being entered again while hooks run. Init has to come first, as it
 * anchors the content and subscribes to the ScrollRect.
 */
#include "platform/ui/RecyclingListView.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {

GameObject* ViewsHolder::GetGameObject() const {
    RectTransform* r = root.Get();
    return r ? r->GetGameObject() : nullptr;
}

RecyclingListView::RecyclingListView() = default;
// Written out by hand because vectors of unique_ptr cannot be copied. initialized_ and listener_
// keep their defaults, so the copy subscribes for itself in Init.
RecyclingListView::RecyclingListView(const RecyclingListView& o)
    : Component(o),
      itemPrefab(o.itemPrefab),
      scrollRect(o.scrollRect),
      defaultItemSize(o.defaultItemSize),
      spacing(o.spacing),
      padding(o.padding),
      vertical(o.vertical) {}

RecyclingListView::~RecyclingListView() = default;

void RecyclingListView::OnCloned(const CloneMap& map) {
    itemPrefab = map.Remap(itemPrefab);
    scrollRect = map.Remap(scrollRect);
}

ScrollRect* RecyclingListView::GetScrollRect() const {
    if (ScrollRect* s = scrollRect.Get()) return s;
    return GetComponent<ScrollRect>();
}

RectTransform* RecyclingListView::Content() const {
    ScrollRect* s = GetScrollRect();
    return s ? s->Content() : nullptr;
}

void RecyclingListView::Init() {
    if (initialized_) return;
    ScrollRect* s = GetScrollRect();
    RectTransform* content = Content();
    if (!s || !content)
        throw InvalidOperationError("RecyclingListView on '" + Name() +
                                    "' needs a ScrollRect with a content");
    // The position along the scroll axis is kept. The new anchors and pivot put the content's
    // start edge at the parent's, so anchoredPosition is the scrolled distance that ScrollOffset
    // reads.
    Vector2 pos = content->anchoredPosition;
    if (vertical)
        content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, pos.y}, {0, content->sizeDelta.y});
    else
        content->Set({0, 0}, {0, 1}, {0, 0.5f}, {pos.x, 0}, {content->sizeDelta.x, 0});
    // The lambda captures this, so the id is kept for OnDestroy to remove the listener.
    listener_ = s->onValueChanged.AddListener([this](Vector2) {
        if (!computing_) ComputeVisibilityForCurrentPosition();
    });
    initialized_ = true;
    RebuildStarts();
}

void RecyclingListView::Start() {
    if (!initialized_) Init();
}

void RecyclingListView::LateUpdate() {
    if (initialized_) ComputeVisibilityForCurrentPosition();
}

void RecyclingListView::OnDestroy() {
    if (ScrollRect* s = GetScrollRect(); s && listener_)
        s->onValueChanged.RemoveListener(listener_);
    visible_.clear();
    bin_.clear();
}

float RecyclingListView::ItemSize(int index) const {
    if (index >= 0 && index < static_cast<int>(sizes_.size()) && sizes_[index] >= 0)
        return sizes_[index];
    return defaultItemSize;
}

float RecyclingListView::LineSize(int line) const {
    return ItemSize(line);
}

int RecyclingListView::LineCount() const {
    int per = std::max(1, ItemsPerLine());
    // Rounds up so that a part-filled last line counts: 7 items at 3 per line give (7 + 2) / 3 =
    // 3.
    return (count_ + per - 1) / per;
}

float RecyclingListView::LineStart(int line) const {
    return line < static_cast<int>(starts_.size()) ? starts_[line] : 0.0f;
}

// Three lines of 100 with spacing 10 and padding 5 at both ends give starts 5, 115, 225, an end of
// 325 and a content length of 330. Has to run again after a size, spacing or padding change for
// the offsets to follow.
void RecyclingListView::RebuildStarts() {
    int lines = LineCount();
    starts_.assign(lines + 1, 0);
    float at = vertical ? padding.top : padding.left;
    for (int l = 0; l < lines; ++l) {
        starts_[l] = at;
        at += LineSize(l) + (l + 1 < lines ? LineSpacing() : 0);
    }
    starts_[lines] = at;
    float length = at + (vertical ? padding.bottom : padding.right);
    if (RectTransform* content = Content())
        content->SetSizeWithCurrentAnchors(vertical ? RectAxis::Vertical : RectAxis::Horizontal,
                                           length);
}

float RecyclingListView::ViewportLength() const {
    ScrollRect* s = GetScrollRect();
    RectTransform* v = s ? s->Viewport() : nullptr;
    if (!v) return 0;
    Rect r = v->GetRect();
    return vertical ? r.height : r.width;
}

float RecyclingListView::ScrollOffset() const {
    RectTransform* content = Content();
    if (!content) return 0;
    // Scrolling on moves a vertical content up, so y grows, but a horizontal one left, so x falls;
    // the sign makes both offsets grow.
    return vertical ? content->anchoredPosition.y : -content->anchoredPosition.x;
}

void RecyclingListView::PlaceHolder(ViewsHolder& h, float lineStart) {
    RectTransform* r = h.Root();
    if (!r) return;
    float size = ItemSize(h.itemIndex);
    // The cell stretches across the other axis. With left padding 20 and right 10 it is 30
    // narrower and its centre shifts by (20 - 10) / 2 = 5, which leaves 20 and 10 at the edges.
    if (vertical)
        r->Set({0, 1}, {1, 1}, {0.5f, 1}, {(padding.left - padding.right) / 2, -lineStart},
               {-padding.Horizontal(), size});
    else
        r->Set({0, 0}, {0, 1}, {0, 0.5f}, {lineStart, (padding.bottom - padding.top) / 2},
               {size, -padding.Vertical()});
}

std::unique_ptr<ViewsHolder> RecyclingListView::CreateViewsHolder(int) {
    RectTransform* prefab = itemPrefab.Get();
    RectTransform* content = Content();
    if (!prefab || !content)
        throw InvalidOperationError("RecyclingListView on '" + Name() + "' has no item template");
    GameObject* copy = Object::Instantiate(prefab->GetGameObject(), content->GetTransform());
    auto holder = std::make_unique<ViewsHolder>();
    holder->root = copy->GetOrAddComponent<RectTransform>();
    // A copy of an inactive template has to be switched on; this happens before CollectViews looks
    // for child views.
    copy->SetActive(true);
    holder->CollectViews();
    return holder;
}

bool RecyclingListView::IsRecyclable(const ViewsHolder&, int) const {
    return true;
}

// Takes ownership, so the caller's pointer is null afterwards and its entry in visible_ has to be
// dropped.
void RecyclingListView::Hide(std::unique_ptr<ViewsHolder> holder) {
    if (GameObject* go = holder->GetGameObject()) go->SetActive(false);
    bin_.push_back(std::move(holder));
}

void RecyclingListView::ResetItems(int count) {
    // Hooks run while the pass is working on visible_, which this call would empty under it.
    if (computing_)
        throw InvalidOperationError(
            "ResetItems was called while the view computes its visible cells");
    if (!initialized_) Init();
    count_ = std::max(0, count);
    sizes_.assign(count_, -1.0f);
    // Cells are binned even if their index still exists, because the pass calls UpdateViewsHolder
    // only for cells newly taken, and the data behind an index may have changed.
    for (auto& h : visible_) Hide(std::move(h));
    visible_.clear();
    RebuildStarts();
    ComputeVisibilityForCurrentPosition();
}

void RecyclingListView::RequestChangeItemSizeAndUpdateLayout(int index, float size) {
    if (index < 0 || index >= count_)
        throw OutOfRangeError("Item index " + std::to_string(index) + " is outside 0.." +
                              std::to_string(count_ - 1));
    sizes_[index] = size;
    RebuildStarts();
    // When called from a hook, only the offsets are rebuilt; cells already placed by the running
    // pass move at the next one.
    if (!computing_) ComputeVisibilityForCurrentPosition();
}

void RecyclingListView::ForceUpdateViewsHolderIfVisible(int index) {
    if (computing_)
        throw InvalidOperationError(
            "ForceUpdateViewsHolderIfVisible was called while the view computes its visible cells");
    if (ViewsHolder* h = GetHolderForItem(index)) {
        // Clearing the flag in a destructor also covers a hook that throws; a flag left set would
        // stop later passes.
        struct Flag {
            bool& f;
            ~Flag() { f = false; }
        } flag{computing_ = true};
        UpdateViewsHolder(*h);
    }
}

ViewsHolder* RecyclingListView::GetHolderForItem(int index) const {
    for (const auto& h : visible_)
        if (h->itemIndex == index) return h.get();
    return nullptr;
}

std::vector<ViewsHolder*> RecyclingListView::VisibleHolders() const {
    std::vector<ViewsHolder*> out;
    for (const auto& h : visible_) out.push_back(h.get());
    return out;
}

void RecyclingListView::ComputeVisibilityForCurrentPosition() {
    if (!initialized_ || computing_) return;
    struct Flag {
        bool& f;
        ~Flag() { f = false; }
    } flag{computing_ = true};
    int lines = LineCount();
    int per = std::max(1, ItemsPerLine());
    float from = ScrollOffset(), to = from + ViewportLength();
    // Lines overlapping [from, to).
    int first = lines, last = -1;
    if (lines > 0 && to > from) {
        auto endOf = [&](int l) { return starts_[l] + LineSize(l); };
        // With starts 5, 115, 225, lines of 100 and a window of 110 to 230, the ends are 105, 215,
        // 325, so first is 1 and last becomes 2. The search relies on line ends that do not
        // decrease.
        int lo = 0, hi = lines;
        while (lo < hi) {  // first line whose end is past `from`
            int mid = (lo + hi) / 2;
            if (endOf(mid) > from)
                hi = mid;
            else
                lo = mid + 1;
        }
        first = lo;
        last = first - 1;
        while (last + 1 < lines && starts_[last + 1] < to) ++last;
    }
    // With an empty list or window, last is -1, so i1 is 0 and the visible cells are all binned.
    // The min handles a part-filled last line: 7 items at 3 per line end at min(7, 9) = 7.
    int i0 = first * per, i1 = std::min(count_, (last + 1) * per);
    // Cells that left the window go to the bin.
    for (auto& h : visible_)
        if (h->itemIndex < i0 || h->itemIndex >= i1) Hide(std::move(h));
    // Hide left null entries behind, which GetHolderForItem below would dereference.
    std::erase_if(visible_, [](const auto& h) { return !h; });
    for (int i = i0; i < i1; ++i) {
        ViewsHolder* shown = GetHolderForItem(i);
        bool fresh = false;
        if (!shown) {
            auto it = std::find_if(bin_.begin(), bin_.end(),
                                   [&](const auto& h) { return IsRecyclable(*h, i); });
            std::unique_ptr<ViewsHolder> h;
            if (it != bin_.end()) {
                h = std::move(*it);
                bin_.erase(it);
            } else {
                h = CreateViewsHolder(i);
                ++created_;
            }
            h->itemIndex = i;
            shown = h.get();
            visible_.push_back(std::move(h));
            fresh = true;
        }
        // Cells that stayed visible are placed again too, so changed offsets reach them; only
        // fresh ones are refilled.
        PlaceHolder(*shown, starts_[i / per]);
        if (fresh) {
            if (GameObject* go = shown->GetGameObject()) go->SetActive(true);
            UpdateViewsHolder(*shown);
        }
    }
    // New cells were appended at the back, so scrolling towards the start leaves them out of item
    // order.
    std::sort(visible_.begin(), visible_.end(),
              [](const auto& a, const auto& b) { return a->itemIndex < b->itemIndex; });
}

void RecyclingListView::ScrollTo(int index) {
    RectTransform* content = Content();
    if (!content || count_ == 0) return;
    index = std::clamp(index, 0, count_ - 1);
    int per = std::max(1, ItemsPerLine());
    // Without the leading padding, item 0 maps to offset 0 and the padding stays in view.
    float start = starts_[index / per] - (vertical ? padding.top : padding.left);
    // With an end of 325, end padding 5 and a viewport of 200 the limit is 130, so an item wanting
    // offset 220 stops at 130. Content shorter than the viewport gives 0.
    float maxOffset = std::max(
        0.0f, starts_.back() + (vertical ? padding.bottom : padding.right) - ViewportLength());
    float offset = std::clamp(start, 0.0f, maxOffset);
    Vector2 pos = content->anchoredPosition;
    if (vertical)
        pos.y = offset;
    else
        pos.x = -offset;
    // Leftover speed would carry the content away from the item in the ScrollRect's next
    // LateUpdate.
    if (ScrollRect* s = GetScrollRect()) s->StopMovement();
    content->SetAnchoredPosition(pos);
    // SetAnchoredPosition on the content does not raise onValueChanged, so the window is
    // recomputed here.
    ComputeVisibilityForCurrentPosition();
}

}  // namespace Platform
