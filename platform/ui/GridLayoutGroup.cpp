/*
 * Works out a grid's column and row counts, and from them the sizes it reports and the place of
 * each child. Columns comes first: a flexible grid derives it from the current rectangle, Rows
 * divides the children by it, and the heights follow. A height is therefore right only for the
 * width the group has when it is asked.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Platform {

int GridLayoutGroup::Columns(int n) const {
    int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) return count;
    // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    if (constraint == GridConstraint::FixedRowCount) return std::max(1, (n + count - 1) / count);
    RectTransform* rt = GetRectTransform();
    float inner = (rt ? rt->GetRect().width : 0) - padding.Horizontal();
    // A row has one gap fewer than it has cells, so one spacing is added before dividing: inner
    // width 320, cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from
    // losing a column to float rounding.
    int fit = static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, fit);
}

int GridLayoutGroup::Rows(int n) const {
    if (constraint == GridConstraint::FixedRowCount) return std::max(1, constraintCount);
    int cols = Columns(n);
    return (n + cols - 1) / cols;
}

namespace {
float Span(int count, float cell, float gap) {
    return count > 0 ? count * cell + (count - 1) * gap : 0;
}
}  // namespace

float GridLayoutGroup::MinWidth() const {
    int n = static_cast<int>(LayoutChildren().size());
    // A flexible grid can wrap down to a single column, so that is its minimum.
    int cols = constraint == GridConstraint::Flexible ? std::min(1, n) : Columns(n);
    return padding.Horizontal() + Span(cols, cellSize.x, spacing.x);
}

float GridLayoutGroup::PreferredWidth() const {
    int n = static_cast<int>(LayoutChildren().size());
    int cols = constraint == GridConstraint::Flexible
                   ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))
                   : Columns(n);
    return padding.Horizontal() + Span(cols, cellSize.x, spacing.x);
}

float GridLayoutGroup::MinHeight() const {
    return PreferredHeight();
}

float GridLayoutGroup::PreferredHeight() const {
    int n = static_cast<int>(LayoutChildren().size());
    return padding.Vertical() + Span(n ? Rows(n) : 0, cellSize.y, spacing.y);
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = GetRectTransform();
    if (!self) return;
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    // Caps the block at the children present, so a single part-filled row is aligned by its real
    // width.
    int cols = std::min(Columns(n), n);
    int rows = Rows(n);
    Rect r = self->GetRect();
    float w = Span(cols, cellSize.x, spacing.x), h = Span(rows, cellSize.y, spacing.y);
    float x0 = padding.left + (r.width - padding.Horizontal() - w) * AnchorX(childAlignment);
    float y0 = padding.top + (r.height - padding.Vertical() - h) * AnchorYFromTop(childAlignment);
    for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        PlaceChild(children[i], x0 + col * (cellSize.x + spacing.x),
                   y0 + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace Platform
