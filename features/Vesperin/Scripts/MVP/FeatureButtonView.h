#pragma once
// FeatureButtonView: the game's button widget. It reports every click before and after acting, so
// sounds and analytics hear each press, whatever the button does.
//
// Creation (Awake): btnOnClick defaults to the Button on the same object; currentSprite keeps the
// image's sprite (imgButton, by default the button's own Image); the signal bus comes from the
// current scene's container; txtButtonName is the first Text among the button's descendants
// (inactive ones included); OnClick becomes the button's click listener.
//
//   OnClick()                 PreProcessButtonClick, MainProcessButtonClick,
//                             PostProcessButtonClick, always all three
//   PreProcessButtonClick()   FeaturePreProcessButtonClickSignal: ButtonName = this object's name,
//                             ScreenViewName and ScreenPresenter from the model (empty without one)
//   MainProcessButtonClick()  the callback with the model, when a callback is set
//   PostProcessButtonClick()  FeaturePostProcessButtonClickSignal with the same values
//   InitButtonEvent(cb, m)    replaces both; with a model, RefreshButtonStatus()
//   RefreshButtonStatus()     an empty spOn / spOff falls back to currentSprite; the image shows
//                             spOn for On, else spOff; a non-empty ButtonName becomes the label's
//                             text through LocalizationService::Instance() (the key itself without
//                             one). Without a model it is a configuration error
//                             (InvalidOperationError).
// spOn and spOff are sprite content keys. Without a signal bus (no scene container) the click
// still acts; the signals are not fired. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {
class Registry;
}

namespace Vesperin::Scripts::MVP {

enum class ButtonStatus { Off = 0, On = 1 };

struct FeatureButtonModel {
    std::string ScreenViewName;
    std::shared_ptr<Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter>
        ScreenPresenter;
    MVP::ButtonStatus ButtonStatus = MVP::ButtonStatus::Off;
    // A localisation key.
    std::string ButtonName;
    std::shared_ptr<void> Data;
};

class FeatureButtonView : public Platform::Component {
public:
    using Callback = std::function<void(const std::shared_ptr<FeatureButtonModel>&)>;

    FeatureButtonView() = default;
    FeatureButtonView(const FeatureButtonView& other);
    ~FeatureButtonView() override;

    virtual void OnClick();
    virtual void PreProcessButtonClick();
    virtual void MainProcessButtonClick();
    virtual void PostProcessButtonClick();
    virtual void InitButtonEvent(Callback onClick, std::shared_ptr<FeatureButtonModel> model);
    virtual void RefreshButtonStatus();

    const std::shared_ptr<FeatureButtonModel>& ButtonModel() const { return buttonModel; }

    static void Register(Platform::Registry& registry);

    std::string spOff;
    std::string spOn;
    Platform::Handle<Platform::Button> btnOnClick;
    std::shared_ptr<Platform::SignalBus> signalBus;
    Callback onButtonClicked;
    std::shared_ptr<FeatureButtonModel> buttonModel;
    Platform::Handle<Platform::Image> imgButton;
    Platform::Handle<Platform::Text> txtButtonName;
    std::shared_ptr<Platform::Sprite> currentSprite;
    std::string currentSpriteKey;

protected:
    void Awake() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    template <class TSignal>
    void Announce();
    int listener_ = 0;
};

}  // namespace Vesperin::Scripts::MVP
