/*
 * Plays a click sound and switches four lists of effect objects on and off, driven by pointer
 * events and by calls from other code. The flag isActiveHover links the two:
 * SetDefaultParticleActive writes it and OnPointerEnter reads it.
 */
#include "framework/Scripts/UIModule/Utilities/UIStuff/MechButton.h"

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

namespace {
// Handles that no longer resolve to an object are skipped, so a list may hold empty entries.
void SetAll(const MechButton::Objects& objects, bool active) {
    for (const auto& o : objects)
        if (auto* go = o.Get()) go->SetActive(active);
}
}  // namespace

// btn and isActiveHover are not copied, since Awake sets them on the copy. The copied lists still
// refer to the source's objects until OnCloned remaps them.
MechButton::MechButton(const MechButton& other)
    : BaseMechSFX(other),
      defaultParticles(other.defaultParticles),
      appearParticles(other.appearParticles),
      hoverParticles(other.hoverParticles),
      pressParticles(other.pressParticles) {}

void MechButton::OnCloned(const Platform::CloneMap& map) {
    // The loop runs over pointers to the lists so that the remapped handles are written into the
    // members themselves.
    for (auto* list : {&defaultParticles, &appearParticles, &hoverParticles, &pressParticles})
        for (auto& o : *list) o = map.Remap(o);
}

void MechButton::Awake() {
    sfxName = "btn_team_menu_select";
    btn = GetGameObject()->GetComponent<Platform::Button>();
    isActiveHover = false;
}

void MechButton::SetDefaultParticleActive(bool isActive) {
    isActiveHover = isActive;
    SetAll(defaultParticles, isActive);
}

void MechButton::EnableAppearParticle() {
    SetAll(appearParticles, true);
}

void MechButton::SetDisableAllFx() {
    SetAll(appearParticles, false);
    // This call also turns hover off, so a pointer entering later lights nothing until hover is
    // set again.
    SetDefaultParticleActive(false);
    SetAll(pressParticles, false);
}

void MechButton::OnPointerClick(Platform::PointerEventData&) {
    OnPlaySfx();
    SetAll(pressParticles, true);
}

void MechButton::OnPointerEnter(Platform::PointerEventData&) {
    auto* b = btn.Get();
    if (isActiveHover && b && b->IsInteractable()) SetAll(hoverParticles, true);
}

// Neither hover nor the button's state is tested here, so effects lit before either one changed
// still go out.
void MechButton::OnPointerExit(Platform::PointerEventData&) {
    SetAll(hoverParticles, false);
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
