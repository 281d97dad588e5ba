/*
 * Holds the shared helpers that let level scripts carry on when a sound row, a bone or a rag-doll
 * is missing: sound errors are logged, and the lookups answer with nullptr or false for the caller
 * to test.
 */
#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"

#include <exception>
#include <functional>

#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Console.h"
#include "platform/engine/Transform.h"

namespace Game::Scripts::Gameplay::Level {

void PlaySoundSafely(Services::SoundServices* sounds, const std::string& id, bool isLoop) {
    if (!sounds) return;
    try {
        sounds->PlaySound(id, 1.0f, isLoop);
    } catch (const std::exception& e) {
        Platform::Console::Error("level script: sound row '" + id + "' did not play: " + e.what());
    }
}

Platform::Transform* FigureBone(const Platform::GameObject* figure, const std::string& name) {
    if (!figure) return nullptr;
    // Deeper descendants are not searched, and of two children with the same name the first wins.
    for (auto* child : figure->GetTransform()->Children())
        if (child->GetGameObject()->Name() == name) return child;
    return nullptr;
}

Platform::Task<bool> WaitForRagdoll(Platform::Handle<Platform::GameObject> figure,
                                    Platform::CancellationToken token) {
    auto* go = figure.Get();
    auto* found = go ? go->GetComponent<Platform::SkeletonRagdoll2D>() : nullptr;
    if (!found) co_return false;
    Platform::Handle<Platform::SkeletonRagdoll2D> ragdoll(found);
    // A rag-doll that has gone also ends the wait, since it could never become active afterwards.
    std::function<bool()> settled = [ragdoll] {
        auto* r = ragdoll.Get();
        return !r || r->IsActive();
    };
    auto wait = Platform::WaitUntil(settled, token);
    co_await wait;
    // The wait ends for either reason, so the handles are read again to tell an active rag-doll
    // from a lost one.
    co_return ragdoll.Get() != nullptr&& figure.Get() != nullptr;
}

}  // namespace Game::Scripts::Gameplay::Level
