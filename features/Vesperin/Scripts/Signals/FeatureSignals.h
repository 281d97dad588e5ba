#pragma once
// The feature layer's signals: plain values fired synchronously on the project signal bus.
// FeatureSignalInstaller declares all of them but the deep-link signal (declared by the deep-link
// installer) and the state enter/exit signals (declared by whoever installs a state machine).
//
//   FeaturePreProcessButtonClickSignal / FeaturePostProcessButtonClickSignal
//                                   a feature button before / after its action
//   FeatureDeepLinkActiveSignal     a link opened the application
//   FeatureLevelStartedSignal       PlayCurrentLevel
//   FeatureLevelEndedSignal         PassCurrentLevel (IsWin) and LoseCurrentLevel; CurrentIdToValue
//                                   is always empty (nullopt) when fired, listeners must accept it
//   FeatureLevelSkippedSignal       SkipCurrentLevel
//   FeatureManuallyPreloadSignal    a presenter template asks for content to be preloaded
//   FeatureOnNotEnoughCurrencySignal  a spend would take a balance below 0
//   FeatureOnRemoveAdsSucceedSignal the ad policy removed ads
//   FeatureTutorialCompletionSignal a tutorial ended
//   FeatureOnUpdateBannerStateSignal  a banner was shown (true) or hidden (false)
//   FeatureOnUpdateCurrencySignal   a balance changed: Amount is the change actually applied
//   FeatureManuallyChangeStateSignal  asks every feature state machine for a change of state
//   FeatureOnStateEnterSignal / FeatureOnStateExitSignal  a state became current / was exited
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/di/TypeId.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {
class IScreenPresenter;
}

namespace Vesperin::Scripts::StateMachine {
class IFeatureGameState;
}

namespace Vesperin::Scripts::Signals {

using ScreenPresenterPtr = std::shared_ptr<
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter>;
using FeatureGameStatePtr = std::shared_ptr<StateMachine::IFeatureGameState>;

struct FeaturePreProcessButtonClickSignal {
    std::string ButtonName;
    std::string ScreenViewName;
    ScreenPresenterPtr ScreenPresenter;
};

struct FeaturePostProcessButtonClickSignal {
    std::string ButtonName;
    std::string ScreenViewName;
    ScreenPresenterPtr ScreenPresenter;
};

struct FeatureDeepLinkActiveSignal {
    FeatureDeepLinkActiveSignal() = default;
    explicit FeatureDeepLinkActiveSignal(std::string url) : Url(std::move(url)) {}
    std::string Url;
};

struct FeatureLevelStartedSignal {
    FeatureLevelStartedSignal() = default;
    explicit FeatureLevelStartedSignal(int level) : Level(level) {}
    int Level = 0;
};

struct FeatureLevelEndedSignal {
    int Level = 0;
    bool IsWin = false;
    // Seconds.
    int Time = 0;
    std::optional<Platform::OrderedMap<std::string, int>> CurrentIdToValue;
};

struct FeatureLevelSkippedSignal {
    int Level = 0;
    // Seconds.
    int Time = 0;
};

// Lists of content keys, never absent: a new signal holds six empty lists.
struct FeatureManuallyPreloadSignal {
    std::string TargetScene;
    std::vector<std::string> ListGameObject;
    std::vector<std::string> ListTextures;
    std::vector<std::string> ListSprite;
    std::vector<std::string> ListScriptableObject;
    std::vector<std::string> ListTextAssets;
    std::vector<std::string> ListAudioClips;
};

struct FeatureOnNotEnoughCurrencySignal {
    FeatureOnNotEnoughCurrencySignal() = default;
    explicit FeatureOnNotEnoughCurrencySignal(std::string id) : Id(std::move(id)) {}
    std::string Id;
};

struct FeatureOnRemoveAdsSucceedSignal {};

struct FeatureTutorialCompletionSignal {
    FeatureTutorialCompletionSignal() = default;
    FeatureTutorialCompletionSignal(bool success, std::string tutorialId)
        : Success(success), TutorialId(std::move(tutorialId)) {}
    bool Success = false;
    std::string TutorialId;
};

struct FeatureOnUpdateBannerStateSignal {
    FeatureOnUpdateBannerStateSignal() = default;
    explicit FeatureOnUpdateBannerStateSignal(bool isActive) : IsActive(isActive) {}
    bool IsActive = false;
};

struct FeatureOnUpdateCurrencySignal {
    FeatureOnUpdateCurrencySignal() = default;
    FeatureOnUpdateCurrencySignal(std::string id, int amount, int finalValue)
        : Id(std::move(id)), Amount(amount), FinalValue(finalValue) {}
    std::string Id;
    // The signed change actually applied (after the cap).
    int Amount = 0;
    int FinalValue = 0;
};

struct FeatureManuallyChangeStateSignal {
    // The concrete class of the wanted state (Platform::TypeIdOf<WinState>()).
    Platform::TypeId NextStateType;
    // Empty for a change without a model.
    std::any Model;
};

class FeatureOnStateEnterSignal {
public:
    FeatureOnStateEnterSignal() = default;
    explicit FeatureOnStateEnterSignal(FeatureGameStatePtr state) : state_(std::move(state)) {}
    const FeatureGameStatePtr& FeatureGameState() const { return state_; }

private:
    FeatureGameStatePtr state_;
};

class FeatureOnStateExitSignal {
public:
    FeatureOnStateExitSignal() = default;
    explicit FeatureOnStateExitSignal(FeatureGameStatePtr state) : state_(std::move(state)) {}
    const FeatureGameStatePtr& FeatureGameState() const { return state_; }

private:
    FeatureGameStatePtr state_;
};

}  // namespace Vesperin::Scripts::Signals
