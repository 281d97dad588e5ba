/*
 * Reads a scene's live state and releases a held activation through the shared SceneOperation.
 */
#include "framework/Scripts/AssetLibrary/SceneInstance.h"

#include <functional>

#include "platform/async/Awaitables.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::AssetLibrary {
namespace {

Platform::Task<> Activate(std::shared_ptr<Platform::SceneOperation> op) {
    // Permission comes before the wait, since a load held back from activation would otherwise
    // keep the wait going.
    op->SetAllowSceneActivation(true);
    // Named: g++ 12 destroys a std::function temporary of a co_await expression twice.
    std::function<bool()> done = [op] { return op->IsDone(); };
    co_await Platform::WaitUntil(done);
    if (op->Failed()) throw Platform::InvalidOperationError(op->Error());
}

}  // namespace

bool SceneInstance::IsActivated() const {
    Platform::Scene* scene = GetScene();
    return scene != nullptr && scene->IsLive();
}

// Not itself a coroutine: a missing operation throws at the call, not through the returned task.
// Activate receives its own shared pointer, so the task does not depend on this instance staying
// alive.
Platform::Task<> SceneInstance::ActivateAsync() {
    if (!operation_) {
        throw Platform::InvalidOperationError("Scene '" + name_ + "' has no load to activate");
    }
    return Activate(operation_);
}

}  // namespace Tovarin::Scripts::AssetLibrary
