#pragma once
// CanvasGroup: opacity and input of a whole subtree. The alphas of nested groups multiply;
// interactable and blocksRaycasts are and-ed down the chain. A group with ignoreParentGroups
// starts a new chain (the groups above it no longer count). A disabled group counts as absent.
// blocksRaycasts false lets pointers through to what lies below (its graphics are not hit);
// interactable false makes the selectables below it non-interactable. Main thread only.
#include "platform/engine/Component.h"

namespace Platform {

class GameObject;

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

    // The combined state of the groups over an object (itself included).
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Combined(const GameObject* object);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace Platform
