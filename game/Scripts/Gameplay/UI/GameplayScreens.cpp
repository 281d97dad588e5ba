/*
 * Adds the head-up display and the win popup to the class registry as pairs of view and presenter.
 * Each view gets Component as its base and BaseView's fields; each presenter carries an attribute
 * with the key of its view.
 */
#include "game/Scripts/Gameplay/UI/GameplayScreens.h"

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Game::Scripts::Gameplay::UI {

void RegisterGameplayScreens(Platform::Registry& registry) {
    auto hudView = registry.Add<GameScreenUIView>("GameScreenUIView",
                                                  "Game.Scripts.Gameplay.UI.GameScreenUIView");
    hudView.Base<Platform::Component>();
    View::BaseView::RegisterFields(hudView);
    registry
        .Add<GameSceneUIPresenter>("GameSceneUIPresenter",
                                   "Game.Scripts.Gameplay.UI.GameSceneUIPresenter")
        .Meta(Presenter::ScreenInfoAttribute("GameScreenUIView"));

    auto winView =
        registry.Add<WinPopupView>("WinPopupView", "Game.Scripts.Gameplay.UI.WinPopupView");
    winView.Base<Platform::Component>();
    View::BaseView::RegisterFields(winView);
    // A popup takes PopupInfoAttribute, which carries three flags after the key, where the screen
    // above takes ScreenInfoAttribute with the key alone.
    registry
        .Add<WinPopupPresenter>("WinPopupPresenter", "Game.Scripts.Gameplay.UI.WinPopupPresenter")
        .Meta(Presenter::PopupInfoAttribute("WinPopup", true, true, false));
}

RP_REGISTRATION(Game, GameplayScreens) {
    RegisterGameplayScreens(registry);
}

}  // namespace Game::Scripts::Gameplay::UI
