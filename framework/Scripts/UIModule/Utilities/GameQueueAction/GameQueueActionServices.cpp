/*
 * Runs queued UI actions in turn, following the screen manager's current-screen stream. A screen
 * change reaches OnStartAtLocation, which notes the new location and, if something waits there,
 * schedules Dequeue for the next frame; Dequeue starts one eligible action, whose completion
 * callback calls Dequeue again. Insert enters the same path when the current location is idle.
 * isDequeuing_ is set when a run is scheduled and cleared by a screen change or by a Dequeue that
 * finds the list empty.
 */
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionServices.h"

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

GameQueueActionServices::GameQueueActionServices(
    std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager)
    : screenManager_(std::move(screenManager)) {
    if (!screenManager_)
        throw Platform::ArgumentMissingError("the UI queue needs the screen manager");
    Instance = this;
    // Delivers the present value at once, then every change of the current screen.
    subscription_ = screenManager_->CurrentActiveScreen().Subscribe(
        [this](const auto& current) { OnStartAtLocation(current); });
}

// Clears the flag first, so callbacks still held by actions, or a run waiting for its frame,
// return without touching this object. Instance is reset only while it still points here, as a
// later queue may have replaced it.
GameQueueActionServices::~GameQueueActionServices() {
    *alive_ = false;
    if (subscription_) subscription_->Dispose();
    if (Instance == this) Instance = nullptr;
}

void GameQueueActionServices::OnStartAtLocation(
    const ScreenFlow::Managers::IScreenManager::PresenterPtr& currentScreen) {
    curLocation_ = currentScreen ? currentScreen->ScreenId() : std::string();
    isDequeuing_ = false;
    auto it = queueActions_.find(curLocation_);
    if (it == queueActions_.end() || it->second.empty()) return;
    isDequeuing_ = true;
    // The lambda captures nothing and takes its values as parameters, because a coroutine's frame
    // copies parameters, while captures would die with the temporary lambda at the end of this
    // statement.
    [](std::weak_ptr<bool> alive, GameQueueActionServices* self,
       std::string location) -> Platform::Task<> {
        co_await Platform::NextFrame();
        if (auto a = alive.lock(); a && *a) self->Dequeue(location);
    }(alive_, this, curLocation_)
                                    .Forget();
}

void GameQueueActionServices::Dequeue(const std::string& location) {
    auto it = queueActions_.find(location);
    if (it == queueActions_.end() || it->second.empty()) {
        isDequeuing_ = false;
        return;
    }
    // A copy: starting an action changes the list.
    std::vector<ActionPtr> list = it->second;
    for (const ActionPtr& action : list) {
        if (action->isExecuting()) return;
        // A run scheduled for, or continued at, a screen that has since been left starts nothing
        // here.
        if (action->location() != curLocation_) continue;
        if (!CheckAllDependActionComplete(*action)) continue;
        std::weak_ptr<bool> alive = alive_;
        IGameQueueAction* raw = action.get();
        // Matches by pointer rather than by id, so a replacement that Insert has put in under the
        // same id stays in the list when the old action starts or completes.
        auto removeFromList = [this, location, raw] {
            auto found = queueActions_.find(location);
            if (found == queueActions_.end()) return;
            std::erase_if(found->second, [raw](const ActionPtr& a) { return a.get() == raw; });
        };
        action->SubscribeOnComplete(
            [this, alive, removeFromList, location](IGameQueueAction& done) {
                if (auto a = alive.lock(); !a || !*a) return;
                // The id goes before the next run, so an action that depends on it can start in
                // that very run.
                trackUnCompleteActions_.erase(done.actionId());
                removeFromList();
                Dequeue(location);
            });
        action->SubscribeOnStart([alive, removeFromList](IGameQueueAction&) {
            if (auto a = alive.lock(); !a || !*a) return;
            removeFromList();
        });
        // Both subscriptions must be in place by now, because an action may start or even complete
        // inside this call. A nested Dequeue works on its own copy of the list, and this run ends
        // after one action.
        action->Execute();
        return;
    }
}

bool GameQueueActionServices::CheckAllDependActionComplete(const IGameQueueAction& action) const {
    for (const auto& id : action.dependActions())
        if (trackUnCompleteActions_.contains(id)) return false;
    return true;
}

bool GameQueueActionServices::Insert(const std::string& location, ActionPtr action, int index) {
    if (!action) throw Platform::ArgumentMissingError("Insert needs an action");
    auto it = queueActions_.find(location);
    if (it != queueActions_.end()) {
        auto& list = it->second;
        for (std::size_t p = 0; p < list.size(); ++p) {
            if (list[p]->actionId() != action->actionId()) continue;
            // A given index counts positions after the old entry is taken out: with A, B, C
            // waiting, inserting A again at 2 leaves B, C and yields B, C, A.
            if (index < 0 || static_cast<std::size_t>(index) == p) {
                list[p] = std::move(action);
            } else {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(p));
                if (static_cast<std::size_t>(index) <= list.size())
                    list.insert(list.begin() + index, std::move(action));
                else
                    list.push_back(std::move(action));
            }
            return false;
        }
        if (index >= 0 && static_cast<std::size_t>(index) <= list.size())
            list.insert(list.begin() + index, action);
        else
            list.push_back(action);
    } else {
        queueActions_[location].push_back(action);
    }
    // The branches that lead here copied the pointer instead of moving it, so action is still
    // valid.
    trackUnCompleteActions_.insert(action->actionId());
    // Two inserts in a row at an idle current location schedule one run: the first sets
    // isDequeuing_, the second only joins the list.
    if (location == curLocation_ && !isDequeuing_)
        OnStartAtLocation(screenManager_->CurrentActiveScreen().Value());
    return true;
}

void GameQueueActionServices::Append(ActionPtr action) {
    if (!action) throw Platform::ArgumentMissingError("Append needs an action");
    // Copied because location() returns a reference into the action, whose pointer is moved away
    // in the next call.
    const std::string location = action->location();
    Insert(location, std::move(action));
}

// Looks only under the location the action itself reports and takes out the entry with the same
// id, which may be another object.
bool GameQueueActionServices::Remove(const IGameQueueAction& action) {
    auto it = queueActions_.find(action.location());
    if (it == queueActions_.end()) return false;
    auto& list = it->second;
    for (std::size_t p = 0; p < list.size(); ++p) {
        if (list[p]->actionId() == action.actionId()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(p));
            return true;
        }
    }
    return false;
}

// Remove erases from the vector but keeps the map entry, so the iterator stays valid, and it
// leaves the id tracked. The index applies to the shortened list: moving A to 1 in A, B, C gives
// B, A, C.
void GameQueueActionServices::UpdateIndexInQueue(const ActionPtr& action, int index) {
    if (!action) return;
    auto it = queueActions_.find(action->location());
    if (it == queueActions_.end() || !Remove(*action)) return;
    auto& list = it->second;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        list.push_back(action);
    else
        list.insert(list.begin() + index, action);
}

std::vector<GameQueueActionServices::ActionPtr> GameQueueActionServices::Waiting(
    const std::string& location) const {
    auto it = queueActions_.find(location);
    return it == queueActions_.end() ? std::vector<ActionPtr>{} : it->second;
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
