/*
 * Dispatches level actions by key and keeps their failures from reaching the caller. The
 * constructor builds the key map and gives each behaviour a back pointer, which the destructor
 * clears again. DoBehaviour catches what is thrown at the start, and hands an unfinished or failed
 * task to Watch, which logs through the same Write helper.
 */
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::Gameplay::Behaviour {

using Tovarin::Scripts::Utilities::LogService::ILogService;

namespace {

void Write(const std::shared_ptr<ILogService>& log, const std::string& text) {
    if (log)
        log->Error(text);
    else
        Platform::Console::Error(text);
}

// Observes a behaviour's task so that a late failure is logged with its key, once.
Platform::Task<> Watch(Platform::Task<> task, std::string key, std::shared_ptr<ILogService> log) {
    // The task, key and log are parameters by value, so the coroutine owns them after DoBehaviour
    // has returned. Cancellation counts as a normal end and is not logged.
    try {
        co_await task;
    } catch (const Platform::OperationCanceledError&) {
    } catch (const std::exception& e) {
        Write(log, "[BehaviourSystem] Behaviour " + key + " failed: " + e.what());
    }
}

}  // namespace

BehaviourSystem::BehaviourSystem(std::vector<std::shared_ptr<IBehaviour>> behaviours,
                                 std::shared_ptr<ILogService> logService)
    : logService_(std::move(logService)) {
    for (auto& behaviour : behaviours) {
        // Null entries are skipped and take no key.
        if (!behaviour) continue;
        behaviour->SetBehaviourSystem(this);
        std::string id = behaviour->Id();
        // emplace leaves an existing entry alone and reports false, which is how a repeated Id is
        // noticed.
        if (!cachedBehaviours.emplace(id, behaviour).second)
            throw Platform::DuplicateKeyError(
                "An item with the same key has already been added. Key: " + id);
    }
}

BehaviourSystem::~BehaviourSystem() {
    // Behaviours are shared and may outlive the dispatcher, so their raw pointer is cleared,
    // unless another dispatcher has since taken them in.
    for (auto& [key, behaviour] : cachedBehaviours)
        if (behaviour->BehaviourSystem() == this) behaviour->SetBehaviourSystem(nullptr);
}

std::shared_ptr<IBehaviour> BehaviourSystem::Find(const std::string& key) const {
    auto it = cachedBehaviours.find(key);
    return it == cachedBehaviours.end() ? nullptr : it->second;
}

void BehaviourSystem::DoBehaviour(Platform::GameObject* source, const std::string& key,
                                  const std::string& value) {
    auto behaviour = Find(key);
    if (!behaviour) return;
    try {
        auto task = behaviour->Execute(source, value);
        // Behaviours that finish at once need no watcher; a task that has already failed does not
        // pass this test and is logged by Watch.
        if (task.IsCompletedSuccessfully()) return;
        Watch(std::move(task), key, logService_).Forget();
    } catch (const std::exception& e) {
        Report(key, e.what());
    }
}

void BehaviourSystem::Report(const std::string& key, const std::string& what) {
    Write(logService_, "[BehaviourSystem] Behaviour " + key + " failed: " + what);
}

void BehaviourSystem::Register(Platform::Registry& registry) {
    registry.Add<BehaviourSystem>("BehaviourSystem",
                                  "Game.Scripts.Gameplay.Behaviour.BehaviourSystem");
}

RP_REGISTER_CLASS(Game, BehaviourSystem)

}  // namespace Game::Scripts::Gameplay::Behaviour
