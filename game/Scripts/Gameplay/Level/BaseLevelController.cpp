/*
 * Gives level scripts their shared services and a frame update that stops during a pause. Awake
 * passes the current container to InjectFrom, which fills the fields that the other methods read.
 * Those methods test their service before use, so a script also runs in a scene that binds only
 * some of them.
 */
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace Game::Scripts::Gameplay::Level {

using Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils;

void BaseLevelController::Awake() {
    if (auto* container = ContainerBindingUtils::GetCurrentContainer()) InjectFrom(*container);
}

// A repeated call replaces both services with whatever this container resolves, but EventSystem
// keeps its earlier handle when no event system is current.
void BaseLevelController::InjectFrom(Platform::DiContainer& container) {
    soundServices = container.TryResolve<Services::SoundServices>();
    gamePlayDataState = container.TryResolve<GamePlayDataState>();
    if (auto* events = Platform::EventSystem::Current()) EventSystem = events->GetGameObject();
}

bool BaseLevelController::IsGamePaused() const {
    return gamePlayDataState && gamePlayDataState->IsGamePause;
}

// The pause state is read afresh each frame, so time that a script adds up in InternalUpdate
// stands still during a pause.
void BaseLevelController::Update() {
    if (!IsGamePaused()) InternalUpdate();
}

void BaseLevelController::PlaySound(const std::string& id, float volume, bool isLoop) {
    if (soundServices) soundServices->PlaySound(id, volume, isLoop);
}

void BaseLevelController::StopSound() {
    if (soundServices) soundServices->StopSound();
}

// No fields are declared here: the three members get their values from InjectFrom.
void BaseLevelController::Register(Platform::Registry& registry) {
    registry
        .Add<BaseLevelController>("BaseLevelController",
                                  "Game.Scripts.Gameplay.Level.BaseLevelController")
        .Base<Platform::Component>();
}

RP_REGISTER_CLASS(Game, BaseLevelController)

}  // namespace Game::Scripts::Gameplay::Level
