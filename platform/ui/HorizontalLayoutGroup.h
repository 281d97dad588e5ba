#pragma once
// HorizontalLayoutGroup: children left to right (see LayoutGroup.h).
#include "platform/ui/LayoutGroup.h"

namespace Platform {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace Platform
