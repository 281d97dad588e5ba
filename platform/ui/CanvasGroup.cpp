/*
 * Folds the enabled groups on an object and its ancestors into one state, walking upwards from
 * neutral values.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Platform {

CanvasGroup::State CanvasGroup::Combined(const GameObject* object) {
    State s;
    for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the object's whole group list, so sibling groups still count. Nested alphas
        // 0.5 and 0.5 give 0.25.
        if (stop) break;
    }
    return s;
}

}  // namespace Platform
