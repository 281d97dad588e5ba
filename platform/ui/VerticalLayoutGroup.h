#pragma once
// VerticalLayoutGroup: children top to bottom (see LayoutGroup.h).
#include "platform/ui/LayoutGroup.h"

namespace Platform {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace Platform
