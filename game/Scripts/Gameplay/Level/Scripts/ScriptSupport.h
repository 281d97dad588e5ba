#pragma once
// Small helpers the level scripts share.
//   PlaySoundSafely  plays a "CommonSound" row; a row missing from the table is logged and the
//                    script goes on (a sequence cut short by a bad row could leave the UI off)
//   SetActive        shows or hides an object that may be gone
//   RemapHandles     points a copied script's references at the copied level's objects
#include <string>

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

template <class... H>
void RemapHandles(const Platform::CloneMap& map, H&... handles) {
    ((handles = map.Remap(handles)), ...);
}

}  // namespace Game::Scripts::Gameplay::Level
