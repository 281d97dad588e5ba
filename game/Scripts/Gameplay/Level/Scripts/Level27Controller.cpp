/*
 * Does three jobs that do not wait for each other. Start leaves the HangHat task, which ties the
 * hat to the figure's head once the rag-doll is up. Update keeps the wire's end on its connecting
 * point, and OnTriggerEnter2D handles the plug meeting the power. Missing parts are skipped one by
 * one, so a level without a spark collider still gets the sound.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Level27Controller.h"

#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/Scripts/ScriptSupport.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/LineRenderer.h"

namespace Game::Scripts::Gameplay::Level {

void Level27Controller::Start() {
    HangHat().Forget();
}

Platform::Task<> Level27Controller::HangHat() {
    // The script may be destroyed during the wait, so this handle is checked before a member is
    // read again.
    Platform::Handle<Level27Controller> self(this);
    auto ready = WaitForRagdoll(agent, DestroyToken());
    const bool active = co_await ready;
    if (!active || !self.Get()) co_return;
    agentHead = FigureBone(agent.Get(), "head");
    auto* head = agentHead.Get();
    auto* hat = electricHat.Get();
    // Parenting lets the hat follow the head without per-frame code, while the wire needs the
    // update below.
    if (head && hat) hat->SetParent(head, true);
}

void Level27Controller::Update() {
    auto* wire = lineRenderer.Get();
    auto* point = connectPoint.Get();
    // Index 1 is the second point, hence the count test; the other points keep the places they
    // were given.
    if (wire && point && wire->PositionCount() > 1) wire->SetPosition(1, point->Position());
}

void Level27Controller::OnTriggerEnter2D(Platform::Collider2D* other) {
    if (!other) return;
    auto* power = other->GetGameObject()->GetComponent<ComponentTag>();
    // The tag must sit on the entering collider's own object; one on its parent does not count.
    if (!power || !power->HasTag("electric_power")) return;
    // These are the plug's own tags, not those of `other`. A second entry finds them cleared and
    // the spark on, so it only repeats the sound.
    if (auto* tags = GetComponent<ComponentTag>()) tags->ClearTags();
    if (auto* spark = electricCollision.Get()) spark->SetEnabled(true);
    PlaySoundSafely(soundServices.get(), "11");
}

void Level27Controller::OnCloned(const Platform::CloneMap& map) {
    RemapHandles(map, lineRenderer, connectPoint, electricCollision, electricHat, agent, agentHead);
}

// `agentHead` is not registered because HangHat fills it at run time.
void Level27Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level27Controller>("Level27Controller",
                                "Game.Scripts.Gameplay.Level.Level27Controller")
        .Base<BaseLevelController>()
        .Field("lineRenderer", &Level27Controller::lineRenderer)
        .Field("connectPoint", &Level27Controller::connectPoint)
        .Field("electricCollision", &Level27Controller::electricCollision)
        .Field("electricHat", &Level27Controller::electricHat)
        .Field("agent", &Level27Controller::agent);
    Platform::PrefabReferences::Register<Platform::LineRenderer>("LineRenderer");
}

RP_REGISTER_CLASS(Game, Level27Controller)

}  // namespace Game::Scripts::Gameplay::Level
