#pragma once
// RecyclingGridView: the recycling view as a grid scrolled vertically: items fill rows of
// `columns` cells (0: as many cells of cellSize as fit the viewport width), each row
// cellSize.y high, cells cellSpacing apart, aligned left inside `padding`. Cells are placed
// with their top-left corner anchored. RequestChangeItemSizeAndUpdateLayout does not apply
// (rows are all cellSize.y high). See RecyclingListView.h for the cell life cycle.
#include "platform/ui/RecyclingListView.h"

namespace Platform {

class RecyclingGridView : public RecyclingListView {
public:
    int Columns() const;

    Vector2 cellSize{200, 200};
    Vector2 cellSpacing;
    int columns = 0;

protected:
    int ItemsPerLine() const override { return Columns(); }
    float LineSize(int line) const override;
    float LineSpacing() const override { return cellSpacing.y; }
    void PlaceHolder(ViewsHolder& holder, float lineStart) override;
};

}  // namespace Platform
