#pragma once
// GridLayoutGroup: children in cells of cellSize, `spacing` apart, filled row by row from the
// top-left corner. constraint Flexible fits as many columns as the width allows (at least
// one); FixedColumnCount and FixedRowCount fix the columns or the rows to constraintCount.
// childAlignment places the whole grid inside the padded rectangle. Preferred size: the
// columns (fixed, or about a square grid when flexible) by the rows the current width gives.
#include "platform/ui/LayoutGroup.h"

namespace Platform {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    void SetLayout() override;
    float MinWidth() const override;
    float PreferredWidth() const override;
    float MinHeight() const override;
    float PreferredHeight() const override;

    // Columns and rows used for n children at the current width.
    int Columns(int n) const;
    int Rows(int n) const;

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

}  // namespace Platform
