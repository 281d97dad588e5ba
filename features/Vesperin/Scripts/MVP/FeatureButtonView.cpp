/*
 * Wraps a platform button so that a click runs a replaceable callback between two signals, and so
 * that a model decides its picture and label. Awake fills in the references left empty and hooks
 * up the click; InitButtonEvent supplies the callback and model at any later time. The model is
 * shared by the click path, which reads its screen details, and the refresh path, which reads its
 * status and name. The image found in Awake also provides the fallback picture, so Awake should
 * run before the first refresh.
 */
#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"

#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "framework/Scripts/Utilities/Localization/LocalizationService.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vesperin::Scripts::MVP {

// Copies only the configured fields. The callback, model, bus and listener_ start empty, because a
// copied listener id would let the clone's destructor remove a listener it never added. The
// handles still refer to the source's objects until OnCloned remaps them.
FeatureButtonView::FeatureButtonView(const FeatureButtonView& other)
    : Component(other),
      spOff(other.spOff),
      spOn(other.spOn),
      btnOnClick(other.btnOnClick),
      imgButton(other.imgButton),
      txtButtonName(other.txtButtonName) {}

FeatureButtonView::~FeatureButtonView() {
    // Zero means that no listener was added. The button may already be gone, in which case the
    // handle gives null and there is nothing to detach from.
    if (auto* button = btnOnClick.Get(); button && listener_)
        button->OnClick().RemoveListener(listener_);
}

void FeatureButtonView::OnCloned(const Platform::CloneMap& map) {
    btnOnClick = map.Remap(btnOnClick);
    imgButton = map.Remap(imgButton);
    txtButtonName = map.Remap(txtButtonName);
}

// The order matters: the image search starts from the button found first, the label search starts
// there too, and the listener needs the final button. References that are already set are kept.
void FeatureButtonView::Awake() {
    if (!btnOnClick) btnOnClick = GetComponent<Platform::Button>();
    if (!imgButton) {
        Platform::Button* button = btnOnClick.Get();
        imgButton =
            button ? button->GetComponent<Platform::Image>() : GetComponent<Platform::Image>();
    }
    if (auto* image = imgButton.Get()) {
        // Recorded before this view changes the picture, since RefreshButtonStatus falls back to
        // it for either status.
        currentSprite = image->GetSprite();
        currentSpriteKey = image->SpriteKey();
    }
    if (auto* container =
            Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils::GetCurrentContainer())
        signalBus = container->TryResolve<Platform::SignalBus>();
    if (!txtButtonName) {
        Platform::Component* root = btnOnClick ? static_cast<Platform::Component*>(btnOnClick.Get())
                                               : static_cast<Platform::Component*>(this);
        // Searches below the root, so a Text on the root itself is not considered. With children A
        // without text, then B and C with text, B's is taken.
        for (Platform::Transform* child : root->GetTransform()->Children()) {
            if (auto* text = child->GetGameObject()->GetComponentInChildren<Platform::Text>(true)) {
                txtButtonName = text;
                break;
            }
        }
    }
    if (auto* button = btnOnClick.Get()) {
        // The listener holds a handle instead of a raw pointer, so a click arriving after this
        // view is gone finds null and does nothing.
        Platform::Handle<FeatureButtonView> self(this);
        listener_ = button->OnClick().AddListener([self] {
            if (auto* view = self.Get()) view->OnClick();
        });
    }
}

void FeatureButtonView::OnClick() {
    PreProcessButtonClick();
    MainProcessButtonClick();
    PostProcessButtonClick();
}

// Builds and fires either click signal. The model is read on each call, so if the callback
// installs a new model, the signal after the click carries the new model's screen. ButtonName is
// the object's name, not the localisation key of the same name in the model.
template <class TSignal>
void FeatureButtonView::Announce() {
    if (!signalBus) return;
    TSignal signal;
    signal.ButtonName = Name();
    if (buttonModel) {
        signal.ScreenViewName = buttonModel->ScreenViewName;
        signal.ScreenPresenter = buttonModel->ScreenPresenter;
    }
    signalBus->Fire(signal);
}

void FeatureButtonView::PreProcessButtonClick() {
    Announce<Signals::FeaturePreProcessButtonClickSignal>();
}

void FeatureButtonView::MainProcessButtonClick() {
    // A copy: the callback may replace itself through InitButtonEvent.
    auto callback = onButtonClicked;
    // The callback takes the model by reference; this copy keeps it alive and unchanged if
    // buttonModel is replaced during the call.
    auto model = buttonModel;
    if (callback) callback(model);
}

void FeatureButtonView::PostProcessButtonClick() {
    Announce<Signals::FeaturePostProcessButtonClickSignal>();
}

void FeatureButtonView::InitButtonEvent(Callback onClick,
                                        std::shared_ptr<FeatureButtonModel> model) {
    onButtonClicked = std::move(onClick);
    buttonModel = std::move(model);
    // A null model clears the old one but leaves the picture and label as they were.
    if (buttonModel) RefreshButtonStatus();
}

void FeatureButtonView::RefreshButtonStatus() {
    if (!buttonModel)
        throw Platform::InvalidOperationError("The button " + Name() + " has no model");
    if (auto* image = imgButton.Get()) {
        // The fallback is the original picture, not the other status: On with an empty spOn shows
        // the recorded sprite even when spOff is set.
        const std::string& key = buttonModel->ButtonStatus == ButtonStatus::On ? spOn : spOff;
        if (!key.empty()) {
            image->SetSpriteKey(key);
        } else if (!currentSpriteKey.empty()) {
            image->SetSpriteKey(currentSpriteKey);
        } else {
            // Used when no sprite key was recorded in Awake, so the sprite object itself is put
            // back.
            image->SetSprite(currentSprite);
        }
    }
    if (!buttonModel->ButtonName.empty()) {
        if (auto* label = txtButtonName.Get()) {
            using Tovarin::Scripts::Utilities::LocalizationService;
            auto* localization = LocalizationService::Instance();
            label->SetText(localization ? localization->GetTextWithKey(buttonModel->ButtonName)
                                        : buttonModel->ButtonName);
        }
    }
}

// Lists the same five fields as the copy constructor. A new configured field belongs in both
// places, and in OnCloned too if it is a handle.
void FeatureButtonView::Register(Platform::Registry& registry) {
    registry.Add<FeatureButtonView>("FeatureButtonView", "Vesperin.Scripts.MVP.FeatureButtonView")
        .Base<Platform::Component>()
        .Field("spOff", &FeatureButtonView::spOff)
        .Field("spOn", &FeatureButtonView::spOn)
        .Field("btnOnClick", &FeatureButtonView::btnOnClick)
        .Field("imgButton", &FeatureButtonView::imgButton)
        .Field("txtButtonName", &FeatureButtonView::txtButtonName);
}

RP_REGISTER_CLASS(Features, FeatureButtonView)

}  // namespace Vesperin::Scripts::MVP
