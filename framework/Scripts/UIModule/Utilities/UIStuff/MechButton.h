#pragma once
// MechButton: a button that plays "btn_team_menu_select" on click (whatever key the prefab set)
// and switches its effect objects: a click activates pressParticles; the pointer entering an
// interactable button with hover on activates hoverParticles, leaving deactivates them;
// SetDefaultParticleActive sets hover and the default effects together; SetDisableAllFx turns
// every effect off. MechPointerEvent plays its own key when the pointer enters. Both are
// registered by BaseMechSFX::Register.
#include <vector>

#include "framework/Scripts/UIModule/Utilities/UIStuff/BaseMechSFX.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

class MechButton : public BaseMechSFX,
                   public Platform::IPointerClickHandler,
                   public Platform::IPointerEnterHandler,
                   public Platform::IPointerExitHandler {
public:
    MechButton() = default;
    MechButton(const MechButton& other);

    Platform::Button* Btn() const { return btn.Get(); }
    void SetDefaultParticleActive(bool isActive);
    void EnableAppearParticle();
    void SetDisableAllFx();
    void SetActiveHover(bool pIsActiveHover) { isActiveHover = pIsActiveHover; }

    void OnPointerClick(Platform::PointerEventData& data) override;
    void OnPointerEnter(Platform::PointerEventData& data) override;
    void OnPointerExit(Platform::PointerEventData& data) override;

    using Objects = std::vector<Platform::Handle<Platform::GameObject>>;
    Objects defaultParticles;
    Objects appearParticles;
    Objects hoverParticles;
    Objects pressParticles;
    bool isActiveHover = false;
    Platform::Handle<Platform::Button> btn;

protected:
    void Awake() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

class MechPointerEvent : public BaseMechSFX, public Platform::IPointerEnterHandler {
public:
    void OnPointerEnter(Platform::PointerEventData&) override { OnPlaySfx(); }
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
