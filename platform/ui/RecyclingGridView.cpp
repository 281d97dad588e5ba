/*
 * Lays the recycling view out as rows of equal cells by overriding the base view's line hooks: the
 * column count decides how many items share a line, and the row offset comes from the base.
 */
#include "platform/ui/RecyclingGridView.h"

#include <algorithm>
#include <cmath>

namespace Platform {

int RecyclingGridView::Columns() const {
    if (columns > 0) return columns;
    ScrollRect* s = GetScrollRect();
    RectTransform* v = s ? s->Viewport() : nullptr;
    float inner = (v ? v->GetRect().width : 0) - padding.Horizontal();
    // The extra spacing is there because n cells have n-1 gaps: 620 inside with cells of 200 and
    // spacing 10 gives 630 / 210 = 3.
    int fit = static_cast<int>(
        std::floor((inner + cellSpacing.x + 0.001f) / (cellSize.x + cellSpacing.x)));
    return std::max(1, fit);
}

float RecyclingGridView::LineSize(int) const {
    return cellSize.y;
}

void RecyclingGridView::PlaceHolder(ViewsHolder& h, float lineStart) {
    RectTransform* r = h.Root();
    if (!r) return;
    int col = h.itemIndex % Columns();
    Vector2 p = r->pivot;
    float x = padding.left + col * (cellSize.x + cellSpacing.x);
    r->Set({0, 1}, {0, 1}, p, {x + cellSize.x * p.x, -lineStart - cellSize.y * (1 - p.y)},
           cellSize);
}

}  // namespace Platform
