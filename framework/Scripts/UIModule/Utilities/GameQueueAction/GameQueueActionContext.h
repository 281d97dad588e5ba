/*
 * Turns requests into action objects and passes each one to GameQueueActionServices through Queue,
 * which hands the same shared pointer back for further setup. Screen requests first get their
 * missing id and location filled in, using the presenter's class name and the screen active at
 * that moment. A model travels in the action's state slot.
 */
#pragma once
// GameQueueActionContext: the front door of the UI queue. Each call makes one action, appends it
// to the queue at its location and returns it (chain SetDelay, SetDependActions... on it).
//   AddScreenToQueueAction<T>(id, location)            show T; id defaults to "ShowScreen_<T>",
//                                                      location to the current screen's id
//   AddScreenToQueueAction<T, M>(model, id, location)  the same, opened with the model
//   AddScreenToQueueActionAt<T, TLocationView>(id)     at the screen of view class TLocationView
//   AddCommonActionToQueueAction(callback, id, location, autoHandleComplete = true)
//                                                      runs callback when it starts; completes at
//                                                      once unless autoHandleComplete is false
//   AddTimelineToQueueAction(player, id, location)     plays a screen timeline player; completes
//                                                      when the player stops
//   AddTweenToQueueAction(tween, id, location)         plays a tween or sequence (paused until its
//                                                      turn); completes when it completes or dies
//   SetPriority(action, index)                         moves a waiting action to index
#include <memory>
#include <string>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/BaseQueueAction.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionServices.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/PlayTimelineQueueAction.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/PlayTweenQueueAction.h"
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/ShowPopupQueueAction.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

// Shared texts for action ids and locations. The context applies none of them by itself; a caller
// passes them in. The two locations contain no "/", so they can never equal a text built by
// ScreenHelper::GetScreenId.
struct GameQueueActionParam {
    static constexpr const char* SHOW_POPUP_LOGIN_REWARD_ACTION = "ShowPopupLoginRewardAction";
    static constexpr const char* PLAY_FILLUP_LEAGUE_PROGRESS_ACTION =
        "PlayFillUpLeagueProgressAction";
    static constexpr const char* PLAY_LEADERBOARD_SHORTCUT_ACTION = "PlayLeaderBoardShortCutAction";
    static constexpr const char* PLAY_NEW_CHEST_ACTION = "PlayNewChestAction";
    static constexpr const char* PLAY_NEW_STAR_CHEST_ACTION = "PlayNewStarChestAction";
    static constexpr const char* FETCH_CLAN_INFO_ACTION = "FetchClanInfoAction";
    static constexpr const char* CAMPAIGN_FAST_FORWARD_UNLOCK = "CampaignFastForwardUnlock";
    static constexpr const char* LOCATION_BASE_MAIN = "Base:Main";
    static constexpr const char* LOCATION_BASE_CLAN = "Base:Clan";
};

// Keeps no reference to the actions it makes, so a caller who wants to call SetPriority later has
// to hold on to the returned pointer.
class GameQueueActionContext {
public:
    using Inject = Platform::Deps<GameQueueActionServices, ScreenFlow::Managers::IScreenManager>;
    using ActionPtr = std::shared_ptr<IGameQueueAction>;

    GameQueueActionContext(std::shared_ptr<GameQueueActionServices> services,
                           std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager)
        : gameQueueActionServices(std::move(services)), screenManager(std::move(screenManager)) {}

    template <class TPresenter>
    ActionPtr AddScreenToQueueAction(const std::string& actionId = "",
                                     const std::string& location = "") {
        // Both defaults are fixed now, at queueing time: if another screen becomes active before
        // the action's turn, its location stays the one captured here.
        return Queue(std::make_shared<ShowPopupQueueAction<TPresenter>>(
            screenManager, IdFor<TPresenter>(actionId), GetCurrentLocation(location)));
    }
    template <class TPresenter, class TLocationView>
    ActionPtr AddScreenToQueueActionAt(const std::string& actionId = "") {
        // The location comes from the view class and the current scene name, not from the active
        // screen, so that screen need not be open. With scene Main and view class HomeView it is
        // "Main/HomeView".
        return Queue(std::make_shared<ShowPopupQueueAction<TPresenter>>(
            screenManager, IdFor<TPresenter>(actionId),
            ::UIModule::ScreenFlow::ScreenHelper::GetScreenId<TLocationView>()));
    }
    template <class TPresenter, class TModel>
    ActionPtr AddScreenToQueueAction(TModel model, const std::string& actionId = "",
                                     const std::string& location = "") {
        auto action = std::make_shared<ShowPopupQueueAction<TPresenter, TModel>>(
            screenManager, IdFor<TPresenter>(actionId), GetCurrentLocation(location));
        // The state slot is a shared_ptr<void>, which carries no readable type: whoever reads it
        // must cast to exactly this TModel. It is set before queueing, so the action never enters
        // the queue without its model.
        action->SetState(std::make_shared<TModel>(std::move(model)));
        return Queue(action);
    }
    // TLocationView cannot be deduced, so callers must write all three template arguments. A call
    // with only two can therefore match just the form without a model.
    template <class TPresenter, class TModel, class TLocationView>
    ActionPtr AddScreenToQueueActionAt(TModel model, const std::string& actionId = "") {
        auto action = std::make_shared<ShowPopupQueueAction<TPresenter, TModel>>(
            screenManager, IdFor<TPresenter>(actionId),
            ::UIModule::ScreenFlow::ScreenHelper::GetScreenId<TLocationView>());
        action->SetState(std::make_shared<TModel>(std::move(model)));
        return Queue(action);
    }

    ActionPtr AddCommonActionToQueueAction(ActionCallback callback, const std::string& actionId,
                                           const std::string& location,
                                           bool autoHandleComplete = true) {
        auto action = std::make_shared<BaseQueueAction>(actionId, location);
        // This is the action's first OnStart subscriber. With autoHandleComplete it completes
        // inside that pass, and Dispose then empties the list, so OnStart subscribers added to the
        // returned action do not run; OnComplete subscribers do.
        action->SubscribeOnStart([callback, autoHandleComplete](IGameQueueAction& a) {
            // An empty callback is allowed and makes an action that does no work of its own. With
            // autoHandleComplete false, the action stays executing until something calls Complete
            // on it, for instance the callback through its argument or later code that kept the
            // pointer.
            if (callback) callback(a);
            if (autoHandleComplete) a.Complete();
        });
        return Queue(action);
    }

    ActionPtr AddTimelineToQueueAction(UIStuff::ScreenTimelinePlayer* timeline,
                                       const std::string& actionId, const std::string& location) {
        return Queue(std::make_shared<PlayTimelineQueueAction>(timeline, actionId, location));
    }
    // T: Platform::Tween or Platform::Sequence.
    template <class T>
    ActionPtr AddTweenToQueueAction(const T& tween, const std::string& actionId,
                                    const std::string& location) {
        // Rewrapping the node as a Tween lets one action class serve both tweens and sequences.
        return Queue(std::make_shared<PlayTweenQueueAction>(Platform::Tween(tween.Node()), actionId,
                                                            location));
    }

    // The index goes to the services unchecked, and the same action comes back so that calls can
    // be chained.
    ActionPtr SetPriority(const ActionPtr& action, int priority) {
        gameQueueActionServices->UpdateIndexInQueue(action, priority);
        return action;
    }

    std::shared_ptr<GameQueueActionServices> gameQueueActionServices;
    std::shared_ptr<ScreenFlow::Managers::IScreenManager> screenManager;

private:
    template <class TPresenter>
    static std::string IdFor(const std::string& actionId) {
        // A presenter class named ShopPresenter gives "ShowScreen_ShopPresenter". Queueing the
        // same presenter twice without an id gives both actions the same id, so pass distinct ids
        // where they must be told apart, such as in SetDependActions.
        return actionId.empty()
                   ? "ShowScreen_" +
                         ::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(TPresenter))
                   : actionId;
    }
    std::string GetCurrentLocation(const std::string& location) const {
        // An explicit location wins, and the screen manager is then not consulted.
        if (!location.empty()) return location;
        const auto& current = screenManager->CurrentActiveScreen().Value();
        // With no active screen the action is queued with an empty location.
        return current ? current->ScreenId() : std::string();
    }
    ActionPtr Queue(ActionPtr action) {
        // The pointer is copied into the call, so it is still valid to return.
        gameQueueActionServices->Append(action);
        return action;
    }
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
