/*
 * Drives the screen shown over a running level: its labels, skin progress, buttons and hiding on
 * signals. Initialize subscribes to the signals, OnViewReady does the one-time setup of the view,
 * and BindData refills the texts, bar and skins from the progress data. Button handlers either act
 * at once or hand a continuation to the ad service, which holds the presenter weakly because the
 * scene may be gone when the ad ends. DestroyView and the destructor both release the
 * subscriptions and tweens, whose callbacks and targets must not outlive their owners.
 */
#include "game/Scripts/Gameplay/UI/GameSceneUI.h"

#include <cmath>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/Skin/SkinPaths.h"
#include "game/Scripts/Gameplay/UI/LevelAdvance.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "game/Scripts/UI/RagDollMainScreenPresenter.h"
#include "game/Scripts/UI/Shop/ShopPresenter.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace Game::Scripts::Gameplay::UI {

using Tovarin::Scripts::Utilities::LogService::LogLevel;
using Vesperin::Scripts::MVP::ButtonStatus;
using Vesperin::Scripts::MVP::FeatureButtonModel;

namespace {

// Null when no application runs or it has no tween service; callers then leave out the animation.
Platform::TweenManager* Tweens() {
    auto* app = Platform::Application::Current();
    return app ? app->Services().TryGet<Platform::TweenManager>() : nullptr;
}

}  // namespace

// --- view ----------------------------------------------------------------------------------------

void GameScreenUIView::BindViewFields() {
    BindChild(backButton, "backButton");
    BindChild(restartButton, "restartButton");
    BindChild(skipButton, "skipButton");
    BindChild(homeButton, "homeButton");
    BindChild(shopButton, "shopButton");
    BindChild(txtLevel, "txtLevel");
    BindChild(skinProgress, "skinProgress");
    BindChild(progressText, "progressText");
    BindChild(rewardLine, "rewardLine");
    BindChild(beginLevelText, "beginLevelText");
    BindChild(endLevelText, "endLevelText");
    BindChild(progressImage, "progressImage");
}

// After a copy the handles still refer to the children of the source view, so each is translated
// to its counterpart in the clone. A handle added to the view needs a line here too, or the clone
// would act on the original's object.
void GameScreenUIView::OnCloned(const Platform::CloneMap& map) {
    BaseScreenViewTemplate::OnCloned(map);
    for (auto* button : {&backButton, &restartButton, &skipButton, &homeButton, &shopButton})
        *button = map.Remap(*button);
    txtLevel = map.Remap(txtLevel);
    skinProgress = map.Remap(skinProgress);
    currentSkin = map.Remap(currentSkin);
    nextSkin = map.Remap(nextSkin);
    progressText = map.Remap(progressText);
    rewardLine = map.Remap(rewardLine);
    beginLevelText = map.Remap(beginLevelText);
    endLevelText = map.Remap(endLevelText);
    progressImage = map.Remap(progressImage);
}

void GameScreenUIView::Register(Platform::Registry& registry) {
    auto view = registry.Add<GameScreenUIView>("GameScreenUIView",
                                               "Game.Scripts.Gameplay.UI.GameScreenUIView");
    view.Base<Platform::Component>();
    BaseView::RegisterFields(view);
}

RP_REGISTER_CLASS(Game, GameScreenUIView)

// --- presenter -----------------------------------------------------------------------------------

GameSceneUIPresenter::GameSceneUIPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<QueueContext> queueContext,
    std::shared_ptr<ILogService> logService, std::shared_ptr<IScreenManager> screenManager,
    std::shared_ptr<SceneDirector> sceneDirector,
    std::shared_ptr<UserData::GameProgressDataController> gameProgress,
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<Services::SoundServices> soundServices, std::shared_ptr<Ads> adsServices,
    std::shared_ptr<Skin::SkeletonSkinService> skinService, std::shared_ptr<Inventory> inventory,
    std::shared_ptr<LevelData> levelData, std::shared_ptr<UserDataStore> store)
    : BaseScreenPresenterTemplate(signalBus, std::move(queueContext), logService,
                                  std::move(screenManager), std::move(sceneDirector)),
      gameProgress_(std::move(gameProgress)),
      gameDataState_(std::move(gameDataState)),
      levelBlueprint_(std::move(levelBlueprint)),
      soundServices_(std::move(soundServices)),
      adsServices_(std::move(adsServices)),
      skinService_(std::move(skinService)),
      inventory_(std::move(inventory)),
      levelData_(std::move(levelData)),
      log_(std::move(logService)),
      store_(std::move(store)) {}

// Covers a presenter that dies without DestroyView: the signal handlers capture a bare this and
// would otherwise be called on a dead object. After DestroyView the token list is empty and the
// loop does nothing.
GameSceneUIPresenter::~GameSceneUIPresenter() {
    for (auto& token : tokens_) SignalBus()->TryUnsubscribe(token);
    skipPulse_.Kill();
    fade_.Kill();
}

void GameSceneUIPresenter::Initialize() {
    auto& bus = *SignalBus();
    // One check stands for all three signals, so HiddenUISignal and UnHiddenUISignal are expected
    // to be declared wherever RagdollKilledSignal is. A signal may arrive before there is a view;
    // the handlers return early in that case.
    if (bus.IsDeclared<Signal::RagdollKilledSignal>()) {
        tokens_.push_back(bus.Subscribe<Signal::RagdollKilledSignal>(
            [this](const Signal::RagdollKilledSignal&) { HiddenUI(); }));
        tokens_.push_back(bus.Subscribe<Signal::HiddenUISignal>(
            [this](const Signal::HiddenUISignal&) { HiddenUI(); }));
        tokens_.push_back(bus.Subscribe<Signal::UnHiddenUISignal>(
            [this](const Signal::UnHiddenUISignal&) { UnHiddenUI(); }));
    }
    BaseScreenPresenterTemplate::Initialize();
}

void GameSceneUIPresenter::OnViewReady() {
    BaseScreenPresenterTemplate::OnViewReady();
    // The flag is set only once a view is found, so a call that comes too early does not use up
    // the setup. A repeated call would otherwise start a second pulse and wire the buttons again.
    if (viewReadyDone_) return;
    auto* view = View();
    if (!view) return;
    viewReadyDone_ = true;
    // Time scale is global and BackButtonOnClick sets it to 0, so a level entered from a stopped
    // state would start frozen without this.
    Platform::Time::SetTimeScale(1);
    SwitchInputOff().Forget();
    // Grows the button to 1.1 in one second and shrinks it back in the next, without end (-1
    // loops), so the tween has to be killed by hand.
    if (auto* skip = view->skipButton.Get(); skip && Tweens())
        skipPulse_ = Platform::Tweens::Scale(*Tweens(), skip->GetTransform(), 1.1f, 1.0f)
                         .SetLoops(-1, Platform::LoopType::Yoyo);
    WireButton(view->backButton, &GameSceneUIPresenter::BackButtonOnClick);
    WireButton(view->skipButton, &GameSceneUIPresenter::SkipButtonOnClick);
    WireButton(view->restartButton, &GameSceneUIPresenter::RestartButtonOnClick);
    WireButton(view->homeButton, &GameSceneUIPresenter::HomeButtonClick);
    WireButton(view->shopButton, &GameSceneUIPresenter::ShopButtonClick);
}

// Binds one button to one member function, so all five share the same click record setup. A button
// missing from the canvas is skipped; the view itself must exist, which OnViewReady has checked.
void GameSceneUIPresenter::WireButton(const GameScreenUIView::ButtonHandle& handle,
                                      void (GameSceneUIPresenter::*action)()) {
    auto* button = handle.Get();
    if (!button) return;
    auto model = std::make_shared<FeatureButtonModel>();
    model->ButtonName = button->GetGameObject()->Name();
    model->ScreenPresenter = Self();
    model->ScreenViewName = View()->GetGameObject()->Name();
    model->ButtonStatus = ButtonStatus::On;
    button->InitButtonEvent(
        [this, action](const std::shared_ptr<FeatureButtonModel>&) { (this->*action)(); }, model);
}

Platform::Task<> GameSceneUIPresenter::SwitchInputOff() {
    auto* system = Platform::EventSystem::Current();
    if (!system) co_return;
    // Held by handle because the object can be destroyed during the wait; it is looked up again
    // before being switched on. Nothing after the wait reads a member, so the presenter may be
    // gone by then as well.
    Platform::Handle<Platform::GameObject> input(system->GetGameObject());
    input->SetActive(false);
    try {
        // 500 / 1000.0 gives 0.5 s; with an integer divisor the result would be 0. Unscaled time
        // lets the wait end even if the game is paused meanwhile.
        auto wait = Platform::Delay(kInputBlockMs / 1000.0, Platform::ClockKind::Unscaled);
        // A cancelled wait is swallowed so that the code below still runs; otherwise the UI would
        // stay without input.
        co_await wait;
    } catch (const Platform::OperationCanceledError&) {
    }
    if (auto* obj = input.Get()) obj->SetActive(true);
}

Platform::Task<> GameSceneUIPresenter::BindData() {
    auto* view = View();
    if (!view) co_return;
    std::shared_ptr<Blueprints::LevelRecord> record;
    if (levelBlueprint_ && gameDataState_)
        record = levelBlueprint_->Find(gameDataState_->CurrentLevel);
    // A level that is not found, or missing data, shows as "Level 0".
    if (auto* label = view->txtLevel.Get())
        label->SetText("Level " + std::to_string(record ? record->Order : 0));
    if (levelBlueprint_ &&
        SignalBus()->IsDeclared<Vesperin::Scripts::Signals::FeatureManuallyPreloadSignal>()) {
        std::vector<std::string> icons;
        // Collects the icons of the whole blueprint, not just the current level, and leaves out
        // empty names.
        for (const auto& [id, level] : *levelBlueprint_)
            if (!level->Icon.empty()) icons.push_back(level->Icon);
        PreloadAsset(kMainScene, {}, {}, std::move(icons));
    }
    FillSkins(*view);
    FillProgress(*view);
}

void GameSceneUIPresenter::FillProgress(GameScreenUIView& view) {
    if (!gameProgress_) return;
    const int n = gameProgress_->UnlockLevelCount();
    // Rounds up to the next ten; dividing by 10.0 keeps the fraction that ceil needs. With n = 23,
    // a is 30, the labels read 20 and 30, and the bar scales to 1 - 7/10 = 0.3. An exact ten
    // counts as the end of its span: n = 20 gives 10 and 20 with a full bar.
    const int a = static_cast<int>(std::ceil(n / 10.0)) * 10;
    if (auto* t = view.beginLevelText.Get()) t->SetText(std::to_string(a - 10));
    if (auto* t = view.endLevelText.Get()) t->SetText(std::to_string(a));
    if (auto* image = view.progressImage.Get(); image && Tweens())
        Platform::Tweens::ScaleX(*Tweens(), image->GetTransform(), 1.0f - (a - n) / 10.0f, 0.2f);
    // Runs from the other end than the bar: a - n is 9 just after a multiple of ten, giving 1, and
    // 0 on the next multiple. For n = 23 it is 7/9, about 0.78.
    if (auto* slider = view.skinProgress.Get()) slider->SetValue((a - n) / 9.0f);
}

void GameSceneUIPresenter::FillSkins(GameScreenUIView& view) {
    const std::string target = gameDataState_ ? gameDataState_->GameProgressTargetSkins() : "";
    // Done before the skin service is tested, so the line is hidden for an empty target even when
    // no preview can be drawn.
    if (auto* line = view.rewardLine.Get()) line->SetActive(!target.empty());
    if (!skinService_) return;
    if (auto* current = view.currentSkin.Get(); current && gameProgress_) {
        auto skins = Skin::SplitSkinPaths(gameProgress_->PlayerCurrentSkin());
        skins.push_back("face/face10");
        skinService_->SetupSkins(current, skins);
        // Comes after the setup because the saved skin text may itself contain body paths.
        skinService_->RemoveSkinByPath(current, "body");
    }
    if (auto* next = view.nextSkin.Get()) {
        auto skins = Skin::SplitSkinPaths(target);
        skins.push_back("face/face8");
        skinService_->SetupSkins(next, skins);
        skinService_->RemoveSkinByPath(next, "body");
    }
}

void GameSceneUIPresenter::BackButtonOnClick() {
    auto weak =
        std::weak_ptr<GameSceneUIPresenter>(std::static_pointer_cast<GameSceneUIPresenter>(Self()));
    // The list opens over the running level; it puts the time scale back when it closes.
    auto next = [weak](bool) {
        // Locked for the whole call, so the presenter cannot vanish halfway. If it is already
        // gone, time must keep running, since no list would open to restart it.
        auto self = weak.lock();
        if (!self) return;
        self->OpenScreen<::Game::Scripts::UI::SelectLevelOnGameplayPresenter>().Forget();
        Platform::Time::SetTimeScale(0);
    };
    if (adsServices_)
        adsServices_->ShowInterstitialAd("btn_level_list_gameplay", next);
    else
        next(false);
}

void GameSceneUIPresenter::RestartButtonOnClick() {
    auto weak =
        std::weak_ptr<GameSceneUIPresenter>(std::static_pointer_cast<GameSceneUIPresenter>(Self()));
    // The result of the ad is ignored: shown or failed, the restart goes ahead.
    auto next = [weak](bool) {
        if (auto self = weak.lock()) self->ReloadCurrentScene().Forget();
    };
    if (adsServices_)
        adsServices_->ShowInterstitialAd("btn_restart", next);
    else
        next(false);
}

void GameSceneUIPresenter::SkipButtonOnClick() {
    auto weak =
        std::weak_ptr<GameSceneUIPresenter>(std::static_pointer_cast<GameSceneUIPresenter>(Self()));
    // Passed as the reward callback, unlike the interstitial continuations, so the skip hangs on
    // the reward being granted. Without an ad service it is granted directly.
    auto granted = [weak] {
        if (auto self = weak.lock()) self->OnSkipGranted();
    };
    if (adsServices_)
        adsServices_->ShowRewardedAd("btn_next_level", granted);
    else
        granted();
}

void GameSceneUIPresenter::OnSkipGranted() {
    // Order matters: the skip must be recorded while the skipped level is still current, then the
    // current level moves on, and the reload comes last so that the scene starts on the new one.
    // Each step is left out if its data is missing, but the reload still runs. The store may be
    // null.
    if (levelData_) levelData_->SkipCurrentLevel(0);
    if (gameProgress_ && gameDataState_ && levelBlueprint_)
        AdvanceCurrentLevel(*gameProgress_, *gameDataState_, *levelBlueprint_, store_.get());
    ReloadCurrentScene().Forget();
}

void GameSceneUIPresenter::HomeButtonClick() {
    OpenScene(kMainScene, true).Forget();
}

void GameSceneUIPresenter::ShopButtonClick() {
    OpenScreen<::Game::Scripts::UI::ShopGameplayPresenter>().Forget();
}

void GameSceneUIPresenter::HiddenUI() {
    auto* view = View();
    if (!view) return;
    // A fade-in still running would keep writing its own alpha over the 0 set below.
    fade_.Kill();
    if (auto* group = view->ViewRoot()) group->SetAlpha(0);
    SetButtonsInteractable(false);
}

void GameSceneUIPresenter::UnHiddenUI() {
    auto* view = View();
    if (!view) return;
    fade_.Kill();
    // Starts from whatever alpha the group has, so a view hidden at 0 reaches 1 in 0.2 s. The
    // callbacks go through a handle because the group can be destroyed while the tween runs; the
    // getter then answers the end value.
    if (auto* group = view->ViewRoot(); group && Tweens()) {
        Platform::Handle<Platform::CanvasGroup> handle(group);
        fade_ = Tweens()->To([handle] { return handle.Get() ? handle.Get()->Alpha() : 1.0f; },
                             [handle](float a) {
                                 if (auto* g = handle.Get()) g->SetAlpha(a);
                             },
                             1.0f, 0.2f);
    }
    // Buttons react from the start of the fade, not its end.
    SetButtonsInteractable(true);
}

// Needs a view; both callers have tested for one.
void GameSceneUIPresenter::SetButtonsInteractable(bool on) {
    auto* view = View();
    for (auto* handle : {&view->backButton, &view->restartButton, &view->skipButton})
        if (auto* button = handle->Get())
            if (auto* b = button->btnOnClick.Get()) b->SetEnabled(on);
}

// Lets go of signals and tweens before the base takes the view down, so none of them acts on
// objects being destroyed. Clearing the tokens keeps the destructor from releasing them twice.
void GameSceneUIPresenter::DestroyView() {
    for (auto& token : tokens_) SignalBus()->TryUnsubscribe(token);
    tokens_.clear();
    skipPulse_.Kill();
    fade_.Kill();
    BaseScreenPresenterTemplate::DestroyView();
}

void GameSceneUIPresenter::Log(const std::string& text) const {
    if (log_) log_->Log(text, LogLevel::LOG);
}

RP_REGISTRATION(Game, GameSceneUIPresenter) {
    registry
        .Add<GameSceneUIPresenter>("GameSceneUIPresenter",
                                   "Game.Scripts.Gameplay.UI.GameSceneUIPresenter")
        .Meta(Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute(
            "GameScreenUIView"));
}

}  // namespace Game::Scripts::Gameplay::UI
