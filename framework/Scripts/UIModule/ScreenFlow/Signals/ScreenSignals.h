#pragma once
// The signals of the screen flow. Each is declared on the project signal bus by the screen-flow
// installer and delivered synchronously: every subscriber has run when the fire returns, so the
// screen manager's stack is up to date before a view starts to open.
//
//   ScreenShowSignal           a presenter's status became Opened; its view has not opened yet
//   ScreenCloseSignal          a presenter's view finished closing (before its Dispose)
//   ScreenSelfDestroyedSignal  a presenter's view object was destroyed
//   ScreenHideSignal           declared only
//   PopupShowedSignal          right after a popup's ScreenShowSignal
//   PopupHiddenSignal          a popup closed (before ScreenCloseSignal) or was hidden
//   PopupBlurBgShowedSignal    heard by the screen manager, which hides the screen below
//   ManualInitScreenSignal     a presenter whose view was placed in the scene by hand was made
//   StartLoadingNewSceneSignal / FinishLoadingNewSceneSignal   around a scene change; the
//                              fields hold scene keys despite their names
#include <memory>
#include <string>
#include <vector>

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {
class IScreenPresenter;
}

namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals {

using PresenterPtr = std::shared_ptr<BaseScreen::Presenter::IScreenPresenter>;

struct ScreenShowSignal {
    PresenterPtr ScreenPresenter;
};
struct ScreenCloseSignal {
    PresenterPtr ScreenPresenter;
};
struct ScreenSelfDestroyedSignal {
    PresenterPtr ScreenPresenter;
};
struct ScreenHideSignal {
    PresenterPtr ScreenPresenter;
};
struct PopupShowedSignal {
    PresenterPtr ScreenPresenter;
};
struct PopupHiddenSignal {
    PresenterPtr ScreenPresenter;
};
struct PopupBlurBgShowedSignal {};
struct ManualInitScreenSignal {
    PresenterPtr ScreenPresenter;
    bool IncludingBindData = false;
};

struct StartLoadingNewSceneSignal {
    std::vector<std::string> CurrentScreenName;
    std::vector<std::string> TargetScreenName;
    std::string ActiveScreenName;
};
struct FinishLoadingNewSceneSignal {
    std::vector<std::string> CurrentScreenName;
    std::vector<std::string> TargetScreenName;
    std::string ActiveScreenName;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals
