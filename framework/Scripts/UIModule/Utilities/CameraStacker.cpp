/*
 * Maintains a static base pointer and a static list of the other stackers, sorted by order and
 * shared by all scenes. An enabled base claims the pointer and scans its scene; other stackers add
 * themselves on enable if a base exists, and otherwise wait for that scan. The list holds raw
 * pointers, so destruction has to remove them.
 */
#include "framework/Scripts/UIModule/Utilities/CameraStacker.h"

#include <algorithm>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"

namespace Tovarin::Scripts::UIModule::Utilities {

std::vector<CameraStacker*>& CameraStacker::CameraStackers() {
    static std::vector<CameraStacker*> stackers;
    return stackers;
}

void CameraStacker::RequireBase() const {
    // The flag alone is not enough: a base replaced by a later one fails here too.
    if (!isBaseCameraStack || baseCamera_ != this)
        throw Platform::InvalidOperationError("Camera stack should be updated by the base camera!");
}

void CameraStacker::OnEnable() {
    if (!curCamera) curCamera = GetGameObject()->GetComponent<Platform::Camera>();
    if (isBaseCameraStack) {
        if (baseCamera_ && baseCamera_ != this)
            Platform::Console::Warning("Have 2 camera base on scene");
        // The latest base wins, and it must be stored before the update, which checks it through
        // RequireBase.
        baseCamera_ = this;
        UpdateCameraStack();
    } else if (baseCamera_) {
        baseCamera_->AddToCameraStack(this);
    }
}

void CameraStacker::OnDisable() {
    // Disabling a base that was already replaced leaves the current base and its list alone.
    if (baseCamera_ == this) {
        baseCamera_ = nullptr;
        CameraStackers().clear();
    }
}

void CameraStacker::OnDestroy() {
    auto& list = CameraStackers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (baseCamera_ == this) baseCamera_ = nullptr;
}

void CameraStacker::UpdateCameraStack() {
    RequireBase();
    std::vector<CameraStacker*> found;
    if (Platform::Scene* scene = GetGameObject()->GetScene()) {
        for (Platform::GameObject* root : scene->GetRootGameObjects()) {
            for (CameraStacker* s : root->GetComponentsInChildren<CameraStacker>(false)) {
                if (s == this) continue;
                // The scan can reach a stacker whose OnEnable has not yet looked up its camera.
                if (!s->curCamera)
                    s->curCamera = s->GetGameObject()->GetComponent<Platform::Camera>();
                if (s->curCamera) found.push_back(s);
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const CameraStacker* a, const CameraStacker* b) {
                         return a->orderInCameraStack < b->orderInCameraStack;
                     });
    // Same stackers in the same order: nothing to apply.
    if (found == CameraStackers()) return;
    CameraStackers() = std::move(found);
    UpdateCameraStackInternal();
}

void CameraStacker::AddToCameraStack(CameraStacker* cameraStacker) {
    RequireBase();
    auto& list = CameraStackers();
    if (std::find(list.begin(), list.end(), cameraStacker) != list.end()) return;
    list.push_back(cameraStacker);
    // The newcomer goes after its equals: adding order 0 to orders 0, 5 places it between them.
    std::stable_sort(list.begin(), list.end(), [](const CameraStacker* a, const CameraStacker* b) {
        return a->orderInCameraStack < b->orderInCameraStack;
    });
    UpdateCameraStackInternal();
}

// The cameras draw in their own depth order; the list only records the stack.
void CameraStacker::UpdateCameraStackInternal() {
    RequireBase();
}

}  // namespace Tovarin::Scripts::UIModule::Utilities
