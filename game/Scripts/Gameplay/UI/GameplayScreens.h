#pragma once
// The gameplay scene's two screens as far as the level runner needs them: the head-up display
// (GameSceneUIPresenter, view GameScreenUIView, view key "GameScreenUIView") and the win popup
// (WinPopupPresenter with WinPopupModel, view WinPopupView, view key "WinPopup"; blur on,
// closed by a tap outside, not an overlay). The runner only asks which of the two is on top;
// their buttons and contents belong to the game shell.
#include <functional>
#include <memory>

#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"

namespace Platform {
class Registry;
class Texture2D;
}  // namespace Platform

namespace Game::Scripts::Gameplay::UI {

namespace Presenter = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;
namespace View = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View;

class GameScreenUIView : public View::BaseView {};

class GameSceneUIPresenter : public Presenter::BaseScreenPresenter<GameScreenUIView> {
public:
    using BaseScreenPresenter::BaseScreenPresenter;
    Platform::Task<> BindData() override { return Platform::Task<>::CompletedTask(); }
};

// One reward row and what to do once it is claimed (may be empty).
struct ClaimRewardPopupModel {
    std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord> rewards;
    std::function<void()> OnClaim;
};

struct WinPopupModel {
    std::shared_ptr<Platform::Texture2D> WinIcon;  // the kill snapshot, may be empty
    bool HasNewSkin = false;
};

class WinPopupView : public View::BaseView {};

class WinPopupPresenter : public Presenter::BasePopupPresenter<WinPopupView, WinPopupModel> {
public:
    using BasePopupPresenter::BasePopupPresenter;
    using BasePopupPresenter::BindData;
    Platform::Task<> BindData(WinPopupModel) override { return Platform::Task<>::CompletedTask(); }
};

void RegisterGameplayScreens(Platform::Registry& registry);

}  // namespace Game::Scripts::Gameplay::UI
