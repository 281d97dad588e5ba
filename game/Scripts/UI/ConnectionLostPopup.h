#pragma once
// The connection-lost popup (view ConnectionLostPopupView, view key "ConnectionLostPopupView";
// blur, closed by a tap outside, not an overlay) and CheckInternetService, which opens and closes
// it as the network goes and comes back.
//
// The popup has no buttons; binding sets its canvas's sorting layer to "UI" when it has one.
//
// CheckInternetService (project-wide, ticked every frame): scaled frame time adds up in `timer`;
// at CheckInterval (5 s) or more it goes back to 0 and a check starts, not waited for:
//   1. network not reachable and no popup opened for this loss: the popup opens; once it is
//      open it is remembered and checkOpenConnection is set
//   2. then, in every case, network reachable (carrier data or local network):
//      checkOpenConnection is cleared and the remembered popup closes, if it is still there
// The popup is held weakly, together with its view: once the screen manager has forgotten it
// or its view went with its scene, it counts as gone and is never touched. While the network
// stays lost the popup is not opened again, also when the player closed it. Main thread only.
#include <memory>

#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "platform/async/Task.h"
#include "platform/di/Hooks.h"
#include "platform/ui/Canvas.h"

namespace Game::Scripts::UI {

class ConnectionLostPopupView : public MVP::BasePopupViewViewTemplate {
public:
    Platform::Handle<Platform::Canvas> Canvas;

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& f) override { f("Canvas", Canvas); }
};

class ConnectionLostPopupPresenter
    : public MVP::BasePopupPresenterTemplate<ConnectionLostPopupView> {
public:
    using BasePopupPresenterTemplate::BasePopupPresenterTemplate;
    Platform::Task<> BindData() override;
};

class CheckInternetService : public Platform::ITickable,
                             public std::enable_shared_from_this<CheckInternetService> {
public:
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using Interfaces = Platform::Interfaces<Platform::ITickable>;
    static constexpr float CheckInterval = 5;

    explicit CheckInternetService(std::shared_ptr<IScreenManager> screenManager);

    void Tick() override;
    Platform::Task<> Check();

    // The popup opened for the present loss while it is still there, else null.
    std::shared_ptr<ConnectionLostPopupPresenter> Popup() const;

    float timer = 0;
    bool checkOpenConnection = false;

private:
    static Platform::Task<> RunCheck(std::weak_ptr<CheckInternetService> self);

    std::shared_ptr<IScreenManager> screenManager_;
    std::weak_ptr<ConnectionLostPopupPresenter> presenter_;
};

}  // namespace Game::Scripts::UI
