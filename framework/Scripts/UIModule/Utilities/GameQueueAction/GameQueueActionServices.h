#pragma once
// GameQueueActionServices: the queues of UI actions, one ordered list per location (screen id).
//
// A location's list advances only while its screen is the screen manager's current screen (the
// empty location while no screen is current): one frame after the current screen changes, or
// after an action is queued at the current location while nothing runs there, a run starts the
// first action in list order that is at the current location and whose dependencies have all
// completed; an action that is waiting out its delay stops the run. When an action completes the
// next run follows at once. A run that starts nothing leaves the location idle until its screen
// is current again.
//
// Insert(location, action, index = -1): a waiting action of the same id at that location is
// replaced in place (or moved to `index`) and the result is false; otherwise the action is
// inserted at `index` (an index outside the list appends), its id is tracked as uncompleted and
// the result is true. Ids are exact texts, tracked across locations, so a dependency may wait for
// an action of another screen; an id never queued counts as completed.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/IGameQueueAction.h"
#include "platform/di/Inject.h"
#include "platform/reactive/Disposable.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

class GameQueueActionServices {
public:
    using Inject = Platform::Deps<ScreenFlow::Managers::IScreenManager>;
    using ActionPtr = std::shared_ptr<IGameQueueAction>;

    // The most recently created queue.
    static inline GameQueueActionServices* Instance = nullptr;

    explicit GameQueueActionServices(
        std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager);
    ~GameQueueActionServices();
    GameQueueActionServices(const GameQueueActionServices&) = delete;
    GameQueueActionServices& operator=(const GameQueueActionServices&) = delete;

    bool Insert(const std::string& location, ActionPtr action, int index = -1);
    void Append(const std::string& location, ActionPtr action) {
        Insert(location, std::move(action));
    }
    void Append(ActionPtr action);
    bool Remove(const IGameQueueAction& action);
    void UpdateIndexInQueue(const ActionPtr& action, int index);

    const std::string& CurrentLocation() const { return curLocation_; }
    // The waiting actions of a location, in order.
    std::vector<ActionPtr> Waiting(const std::string& location) const;
    bool IsTracked(const std::string& actionId) const {
        return trackUnCompleteActions_.contains(actionId);
    }

private:
    void OnStartAtLocation(const ScreenFlow::Managers::IScreenManager::PresenterPtr& currentScreen);
    void Dequeue(const std::string& location);
    bool CheckAllDependActionComplete(const IGameQueueAction& action) const;

    std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager_;
    std::unordered_map<std::string, std::vector<ActionPtr>> queueActions_;
    std::set<std::string> trackUnCompleteActions_;
    bool isDequeuing_ = false;
    std::string curLocation_;
    std::shared_ptr<Platform::IDisposable> subscription_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
