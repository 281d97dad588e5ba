#pragma once
// Small helpers the level scripts share.
//   PlaySoundSafely  plays a "CommonSound" row; a row missing from the table is logged and the
//                    script goes on (a sequence cut short by a bad row could leave the UI off)
//   SetActive        shows or hides an object that may be gone
//   RemapHandles     points a copied script's references at the copied level's objects
//   FigureBone       the figure's bone of a name: the first direct child of that name
//   WaitForRagdoll   resumes once the rag-doll on the figure is active (its bones are bodies)
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace Game::Scripts::Gameplay::Services {
class SoundServices;
}

namespace Game::Scripts::Gameplay::Level {

void PlaySoundSafely(Services::SoundServices* sounds, const std::string& id, bool isLoop = false);

inline void SetActive(const Platform::Handle<Platform::GameObject>& object, bool active) {
    if (auto* go = object.Get()) go->SetActive(active);
}

// nullptr without a figure or without such a child.
Platform::Transform* FigureBone(const Platform::GameObject* figure, const std::string& name);

// True once the rag-doll is active; false at once when the figure has none, or when the figure
// or its rag-doll goes while waiting.
Platform::Task<bool> WaitForRagdoll(Platform::Handle<Platform::GameObject> figure,
                                    Platform::CancellationToken token);

template <class... H>
void RemapHandles(const Platform::CloneMap& map, H&... handles) {
    ((handles = map.Remap(handles)), ...);
}

}  // namespace Game::Scripts::Gameplay::Level
