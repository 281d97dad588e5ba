#pragma once
// The reward popup (view ClaimRewardPopupView, view key "ClaimRewardPopupView"; blur, closed by a
// tap outside, not an overlay): a skin reward previewed on the figure's head, with close and
// equip. The skin shop and the daily quests open it; the win sequence queues its new-skin form.
//
// Binding, in order: the claim runs (the reward is granted as the popup opens, not on a button);
// the preview shows the reward's skin paths with "face/face10", body paths left out; close
// ("Close button") and equip ("Equip button") are wired, both On.
//   close   OnCloseButtonClick: the popup closes
//   equip   the worn skin text becomes exactly the reward's RewardId, then AfterEquip (closes)
// A claim that may be refused (OnClaimAsync, a purchase) is started without waiting: until it
// answers, equip does nothing; a refusal closes the popup (once it has opened, when the answer
// came during binding) and nothing is worn. A claim that fails is logged and counts as refused.
//
// ClaimRewardNewSkinPopupPresenter (the same view): close and equip-then-AfterEquip both reload
// the current scene, not waited for. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Rewards/RewardRecord.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/async/Task.h"
#include "platform/engine/Handle.h"

namespace Game::Scripts::Gameplay::UI {

// One reward row and what to do once it is claimed (either may be empty).
struct ClaimRewardPopupModel {
    std::shared_ptr<Vesperin::Scripts::Rewards::IRewardRecord> rewards;
    std::function<void()> OnClaim;
    // A claim that may be refused: answers whether the reward is the player's.
    std::function<Platform::Task<bool>()> OnClaimAsync;
};

class ClaimRewardPopupView : public MVP::BasePopupViewViewTemplate {
public:
    Platform::Handle<Platform::SkeletonAnimation> skeletonGraphic;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> closeButton;
    Platform::Handle<Vesperin::Scripts::MVP::FeatureButtonView> equipButton;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override {
        f("skeletonGraphic", skeletonGraphic)("closeButton", closeButton)("equipButton",
                                                                          equipButton);
    }
};

class ClaimRewardPopupPresenter
    : public MVP::BasePopupPresenterTemplate<ClaimRewardPopupView, ClaimRewardPopupModel> {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Inject = Platform::Deps<Platform::SignalBus, MVP::FMVP::Detail::ScreenManagerT,
                                  MVP::FMVP::Detail::Director, Platform::Optional<ILogService>,
                                  Skin::SkeletonSkinService, UserData::GameProgressDataController>;

    ClaimRewardPopupPresenter(std::shared_ptr<Platform::SignalBus> signalBus,
                              std::shared_ptr<MVP::FMVP::Detail::ScreenManagerT> screenManager,
                              std::shared_ptr<MVP::FMVP::Detail::Director> sceneDirector,
                              std::shared_ptr<ILogService> logger,
                              std::shared_ptr<Skin::SkeletonSkinService> skinService,
                              std::shared_ptr<UserData::GameProgressDataController> progress);

    using BasePopupPresenterTemplate::BindData;
    Platform::Task<> BindData(ClaimRewardPopupModel model) override;

    virtual void OnCloseButtonClick();
    virtual void AfterEquip();
    void Equip();

    // A refusable claim has not answered yet.
    bool ClaimPending() const { return pending_; }

protected:
    std::shared_ptr<Skin::SkeletonSkinService> skeletonSkinService;
    std::shared_ptr<UserData::GameProgressDataController> gameProgressDataController;
    std::shared_ptr<ILogService> log;

private:
    Platform::Task<> RunClaim(std::function<Platform::Task<bool>()> claim, int run);

    ClaimRewardPopupModel model_;
    bool pending_ = false;
    bool refused_ = false;
    int run_ = 0;
};

class ClaimRewardNewSkinPopupPresenter : public ClaimRewardPopupPresenter {
public:
    using ClaimRewardPopupPresenter::ClaimRewardPopupPresenter;
    void OnCloseButtonClick() override;
    void AfterEquip() override;
};

}  // namespace Game::Scripts::Gameplay::UI
