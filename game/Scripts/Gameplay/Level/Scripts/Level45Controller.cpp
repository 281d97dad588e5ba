/*
 * Counts spaced-out taps on a saw and, once enough have landed, lets physics take over the tree.
 * Update drains the cooldown that TapSaw refills, so the two share `currentTime`. The tap count
 * and the broken flag only move forward, which makes the break a one-time event. The bus and the
 * sound services come from the container, so InjectFrom has to run before a tap can be heard or
 * can hide the display.
 */
#include "game/Scripts/Gameplay/Level/Scripts/Level45Controller.h"

#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

namespace {

// Switches the UI event system's object off for its scope.
class UiInputOff {
public:
    explicit UiInputOff(const Platform::Handle<Platform::GameObject>& eventSystem)
        : eventSystem_(eventSystem) {
        if (auto* go = eventSystem_.Get()) go->SetActive(false);
    }
    // Runs on every way out of TapSaw, including the early returns for a tap that is refused.
    ~UiInputOff() {
        if (auto* go = eventSystem_.Get()) go->SetActive(true);
    }
    // A copy would switch the object on when it died, while the first scope was still open.
    UiInputOff(const UiInputOff&) = delete;
    UiInputOff& operator=(const UiInputOff&) = delete;

private:
    Platform::Handle<Platform::GameObject> eventSystem_;
};

}  // namespace

void Level45Controller::InjectFrom(Platform::DiContainer& container) {
    BaseLevelController::InjectFrom(container);
    signalBus = container.TryResolve<Platform::SignalBus>();
}

void Level45Controller::Update() {
    // The timer may stop slightly below 0, so TapSaw tests for above 0 and not for equality.
    if (currentTime > 0) currentTime -= Platform::Time::DeltaTime();
}

void Level45Controller::TapSaw() {
    UiInputOff uiOff(EventSystem);
    if (isBeaked || currentTime > 0) return;
    currentTime = timePerTap;
    PlayPropSound(soundServices.get(), "35");
    // Four yoyo legs of 0.15 s take 0.6 s, the default `timePerTap`, so a stroke is over about
    // when the next tap counts. An even number of legs leaves the blade where it began.
    if (auto* blade = saw.Get())
        Platform::Tweens::LocalMove(Platform::CurrentTweens(), blade, {2.44f, 3.87f, 0}, 0.15f)
            .SetLoops(4, Platform::LoopType::Yoyo);
    // With `tapTimeToBreak` at 4, taps one to four raise the stack from 0 to 4; the fifth finds 4
    // < 4 false and goes on to the break.
    if (attackStack < tapTimeToBreak) {
        ++attackStack;
        return;
    }
    isBeaked = true;
    if (auto* tree = treeNode.Get())
        if (auto* body = tree->GetComponent<Platform::Rigidbody2D>())
            body->bodyType = Platform::RigidbodyType2D::Dynamic;
    if (signalBus) signalBus->Fire(Signal::HiddenUISignal{});
}

// The handles still name the source's objects after a copy; remapping points them at the copied
// saw and tree.
void Level45Controller::OnCloned(const Platform::CloneMap& map) {
    BaseLevelController::OnCloned(map);
    saw = map.Remap(saw);
    treeNode = map.Remap(treeNode);
}

void Level45Controller::Register(Platform::Registry& registry) {
    registry
        .Add<Level45Controller>("Level45Controller",
                                "Game.Scripts.Gameplay.Level.Level45Controller")
        .Base<BaseLevelController>()
        .Field("saw", &Level45Controller::saw)
        .Field("tapTimeToBreak", &Level45Controller::tapTimeToBreak)
        .Field("timePerTap", &Level45Controller::timePerTap)
        .Field("treeNode", &Level45Controller::treeNode);
}

RP_REGISTER_CLASS(Game, Level45Controller)

}  // namespace Game::Scripts::Gameplay::Level
