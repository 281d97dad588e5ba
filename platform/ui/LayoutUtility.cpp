/*
 * Answers size queries by scanning an object's enabled components and merging what they state. A
 * nested layout group is one of those components, so a query on it runs down through its children.
 * Nothing is cached, and a preferred query scans twice, so deep nesting multiplies the work.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

enum class Kind { Min, Preferred, Flexible };

float Value(const ILayoutElement* e, Kind k, RectAxis axis) {
    bool h = axis == RectAxis::Horizontal;
    switch (k) {
        case Kind::Min:
            return h ? e->MinWidth() : e->MinHeight();
        case Kind::Preferred:
            return h ? e->PreferredWidth() : e->PreferredHeight();
        case Kind::Flexible:
            return h ? e->FlexibleWidth() : e->FlexibleHeight();
    }
    return -1;
}

float Get(const RectTransform* rect, Kind k, RectAxis axis) {
    if (!rect) return 0;
    GameObject* go = rect->GetGameObject();
    float best = -1;
    float manual = -1;
    for (const auto& c : go->Components()) {
        if (!c->Enabled()) continue;
        // Tested first because a LayoutElement is also an ILayoutElement and would otherwise be
        // merged with the automatic sizes. Among several, the largest value wins.
        if (auto* le = dynamic_cast<LayoutElement*>(c.get())) {
            manual = std::max(manual, Value(le, k, axis));
        } else if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
            best = std::max(best, Value(e, k, axis));
        } else if (k == Kind::Preferred) {
            if (auto* g = dynamic_cast<Graphic*>(c.get()))
                best = std::max(best, axis == RectAxis::Horizontal ? g->PreferredWidth()
                                                                   : g->PreferredHeight());
        }
    }
    // Zero counts as set: a manual 0 beats a text width of 80, while -1 leaves the 80 in place.
    float v = manual >= 0 ? manual : best;
    return std::max(v, 0.0f);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* r, RectAxis axis) {
    return Get(r, Kind::Min, axis);
}
float LayoutUtility::GetPreferredSize(const RectTransform* r, RectAxis axis) {
    // A minimum of 50 lifts a preferred size of 30 to 50, so callers can rely on preferred being
    // at least min.
    return std::max(Get(r, Kind::Min, axis), Get(r, Kind::Preferred, axis));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* r, RectAxis axis) {
    return Get(r, Kind::Flexible, axis);
}

bool LayoutUtility::TakesPartInLayout(const RectTransform* r) {
    if (!r || !r->GetGameObject()->ActiveSelf()) return false;
    for (LayoutElement* le : r->GetComponents<LayoutElement>())
        if (le->Enabled() && le->ignoreLayout) return false;
    return true;
}

}  // namespace Platform
