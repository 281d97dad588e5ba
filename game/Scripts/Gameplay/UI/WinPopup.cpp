/*
 * Takes the win popup from its model to the next scene. BindData starts LoadPicture without
 * waiting for it and wires the buttons; a tap then goes through AfterInterstitial, whose
 * continuation moves the level on, closes the popup or loads a scene. LoadPicture and Dispose
 * share the counter picture_, which tells a late icon load that its turn is over. The optional
 * services are tested for null, so a missing one drops its own step and the rest goes on.
 */
#include "game/Scripts/Gameplay/UI/WinPopup.h"

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "game/Scripts/Gameplay/UI/LevelAdvance.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace Game::Scripts::Gameplay::UI {

using Tovarin::Scripts::Utilities::LogService::LogLevel;
using Vesperin::Scripts::MVP::ButtonStatus;
using Vesperin::Scripts::MVP::FeatureButtonModel;

void WinPopupView::BindViewFields() {
    BindChild(nextLevelButton, "nextLevelButton");
    BindChild(homeButton, "homeButton");
    BindChild(replayButton, "replayButton");
    BindChild(thumbnail, "thumbnail");
    BindChild(rawImage, "rawImage");
    BindChild(textEffect, "textEffect");
}

// The base remaps its part first; then each handle is moved from the original's child to the
// copy's. A handle added to the view needs a line here, or the clone would go on driving the
// original's widget.
void WinPopupView::OnCloned(const Platform::CloneMap& map) {
    BasePopupViewViewTemplate::OnCloned(map);
    nextLevelButton = map.Remap(nextLevelButton);
    homeButton = map.Remap(homeButton);
    replayButton = map.Remap(replayButton);
    thumbnail = map.Remap(thumbnail);
    rawImage = map.Remap(rawImage);
    textEffect = map.Remap(textEffect);
    fireworkParticleSystem = map.Remap(fireworkParticleSystem);
}

void WinPopupView::Register(Platform::Registry& registry) {
    auto view = registry.Add<WinPopupView>("WinPopupView", "Game.Scripts.Gameplay.UI.WinPopupView");
    view.Base<Platform::Component>();
    BaseView::RegisterFields(view);
}

RP_REGISTER_CLASS(Game, WinPopupView)

WinPopupPresenter::WinPopupPresenter(
    std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<IScreenManager> screenManager,
    std::shared_ptr<SceneDirector> sceneDirector, std::shared_ptr<ILogService> logService,
    std::shared_ptr<Services::SoundServices> soundServices,
    std::shared_ptr<UserData::GameProgressDataController> gameProgress,
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<LoadImageHelper> loadImageHelper, std::shared_ptr<Ads> adsServices,
    std::shared_ptr<UserDataStore> store)
    : BasePopupPresenterTemplate(std::move(signalBus), std::move(screenManager),
                                 std::move(sceneDirector), logService),
      soundServices_(std::move(soundServices)),
      gameProgress_(std::move(gameProgress)),
      gameDataState_(std::move(gameDataState)),
      levelBlueprint_(std::move(levelBlueprint)),
      loadImageHelper_(std::move(loadImageHelper)),
      adsServices_(std::move(adsServices)),
      log_(std::move(logService)),
      store_(std::move(store)) {}

Platform::Task<> WinPopupPresenter::BindData(WinPopupModel model) {
    // Copied out of the model because AdvanceAndGoOn reads it after a tap and an ad, when this
    // parameter is long gone.
    hasNewSkin_ = model.HasNewSkin;
    LoadPicture(model.WinIcon).Forget();
    if (soundServices_) soundServices_->PlayWinSound();
    if (auto* view = View()) {
        WireButton(view->nextLevelButton, "NextLevel", &WinPopupPresenter::NextLevelOnClick);
        WireButton(view->homeButton, "Home", &WinPopupPresenter::HomeOnClick);
        WireButton(view->replayButton, "Replay", &WinPopupPresenter::ReplayOnClick);
    }
    return Platform::Task<>::CompletedTask();
}

Platform::Task<> WinPopupPresenter::LoadPicture(std::shared_ptr<Platform::Texture2D> snapshot) {
    auto* view = View();
    if (!view) co_return;
    // Each call takes a new number, so an older, slower load can see it was overtaken: load 1
    // waits for its icon, a reopening makes picture_ 2, and load 1 comes back with 1 != 2 and
    // leaves the images alone.
    const int picture = ++picture_;
    if (snapshot) {
        if (auto* raw = view->rawImage.Get()) {
            raw->SetTexture(std::move(snapshot));
            raw->GetGameObject()->SetActive(true);
        }
        if (auto* thumb = view->thumbnail.Get()) thumb->GetGameObject()->SetActive(false);
        co_return;
    }
    std::shared_ptr<Blueprints::LevelRecord> record;
    // CurrentLevel is still the level just won, since the next-level rule runs later, after a tap.
    if (levelBlueprint_ && gameDataState_)
        record = levelBlueprint_->Find(gameDataState_->CurrentLevel);
    if (!record || record->Icon.empty() || !loadImageHelper_) co_return;
    // The view may be destroyed during the wait, so it is reached through a handle afterwards. The
    // check after the wait asks weak first: picture_ is a member and may be read only while the
    // presenter lives.
    Platform::Handle<WinPopupView> handle(view);
    auto weak = weak_from_this();
    // The helper's load goes on after a wait: it must outlive it, whatever happens to us.
    std::shared_ptr<LoadImageHelper> helper = loadImageHelper_;
    auto load = helper->LoadLocalSprite(record->Icon);
    std::shared_ptr<Platform::Sprite> sprite = co_await load;
    // The popup may have closed, or opened again for another picture, in the meantime.
    if (weak.expired() || !handle.Get() || picture != picture_ || !sprite) co_return;
    if (auto* thumb = handle->thumbnail.Get()) {
        thumb->SetSprite(std::move(sprite));
        thumb->GetGameObject()->SetActive(true);
    }
    if (auto* raw = handle->rawImage.Get()) {
        raw->SetTexture(nullptr);
        raw->GetGameObject()->SetActive(false);
    }
}

// View() is used untested below, so call this with a view present, as BindData does. A button
// missing from the view is skipped and the others still work.
void WinPopupPresenter::WireButton(const WinPopupView::ButtonHandle& handle,
                                   const std::string& name, void (WinPopupPresenter::*action)()) {
    auto* button = handle.Get();
    if (!button) return;
    auto model = std::make_shared<FeatureButtonModel>();
    model->ButtonName = name;
    model->ScreenPresenter = Self();
    model->ScreenViewName = View()->GetGameObject()->Name();
    model->ButtonStatus = ButtonStatus::On;
    button->InitButtonEvent(
        [this, action](const std::shared_ptr<FeatureButtonModel>&) { (this->*action)(); }, model);
}

void WinPopupPresenter::AfterInterstitial(const std::string& placement,
                                          std::function<void(WinPopupPresenter&)> then) {
    // Held weakly because the ad may end after the presenter is gone; the continuation then does
    // nothing.
    auto weak =
        std::weak_ptr<WinPopupPresenter>(std::static_pointer_cast<WinPopupPresenter>(Self()));
    auto next = [weak, then](bool) {
        if (auto self = weak.lock()) then(*self);
    };
    // Without an ad service the continuation runs at once, inside the click.
    if (adsServices_)
        adsServices_->ShowInterstitialAd(placement, next);
    else
        next(false);
}

void WinPopupPresenter::NextLevelOnClick() {
    AfterInterstitial("btn_next_level", [](WinPopupPresenter& self) { self.AdvanceAndGoOn(); });
}

// The level moves on before the scene reloads, so that the reload finds the new CurrentLevel.
// After a replay of an earlier level of Order 4, CheckToSaveNext is false and the level of Order 5
// is picked. With the progress, state or level table missing, CurrentLevel stays as it was.
void WinPopupPresenter::AdvanceAndGoOn() {
    if (gameProgress_ && gameDataState_ && levelBlueprint_)
        AdvanceCurrentLevel(*gameProgress_, *gameDataState_, *levelBlueprint_, store_.get());
    if (hasNewSkin_)
        CloseViewAsync().Forget();
    else
        ReloadCurrentScene().Forget();
}

void WinPopupPresenter::HomeOnClick() {
    AfterInterstitial("btn_home_from_win",
                      [](WinPopupPresenter& self) { self.OpenScene(kMainScene).Forget(); });
}

// Neither this nor HomeOnClick calls AdvanceCurrentLevel, so CurrentLevel stays the level just
// won.
void WinPopupPresenter::ReplayOnClick() {
    AfterInterstitial("btn_replay",
                      [](WinPopupPresenter& self) { self.ReloadCurrentScene().Forget(); });
}

void WinPopupPresenter::Dispose() {
    // The snapshot is held only while the popup shows it.
    if (auto* view = View())
        if (auto* raw = view->rawImage.Get()) raw->SetTexture(nullptr);
    Model.reset();
    // Makes an icon load still under way stale; the presenter may outlive the closing, and the
    // load would otherwise set a sprite on a closed popup.
    ++picture_;
    BasePopupPresenterTemplate::Dispose();
}

void WinPopupPresenter::Log(const std::string& text) const {
    if (log_) log_->Log(text, LogLevel::LOG);
}

RP_REGISTRATION(Game, WinPopupPresenter) {
    registry
        .Add<WinPopupPresenter>("WinPopupPresenter", "Game.Scripts.Gameplay.UI.WinPopupPresenter")
        .Meta(Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute(
            "WinPopup", true, true, false));
}

}  // namespace Game::Scripts::Gameplay::UI
