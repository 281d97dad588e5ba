/*
 * Breaks a mountain in stages as the player taps. Each accepted tap swings the hammer and reveals
 * one more crack, until the count is full and the next tap releases the body, hides the UI, slides
 * the background and removes the cracks. PickAxeAttack does this work, while Update only runs down
 * the cooldown it sets. Awake has to fetch the sound services and the bus first.
 */
#include "game/Scripts/Gameplay/Level/Scripts/MountainBreaker.h"

#include "framework/Scripts/Utilities/Binding/ContainerBindingUtils.h"
#include "game/Scripts/Gameplay/Level/Scripts/PropActions.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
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

using Tovarin::Scripts::Utilities::Extension::ContainerBindingUtils;

// Without a current container nothing is injected, and the later break then skips its signal.
void MountainBreaker::Awake() {
    if (auto* container = ContainerBindingUtils::GetCurrentContainer()) InjectFrom(*container);
}

void MountainBreaker::InjectFrom(Platform::DiContainer& container) {
    soundServices = container.TryResolve<Services::SoundServices>();
    signalBus = container.TryResolve<Platform::SignalBus>();
}

void MountainBreaker::Update() {
    if (currentTime > 0) currentTime -= Platform::Time::DeltaTime();
}

void MountainBreaker::PickAxeAttack() {
    // After the break this returns before anything else, so neither the sounds nor the swing play
    // again.
    if (isBeaked || currentTime > 0) return;
    currentTime = timePerTap;
    PlayPropSound(soundServices.get(), "16");
    PlayPropSound(soundServices.get(), "17");

    if (auto* pick = hammer.Get()) {
        auto& tweens = Platform::CurrentTweens();
        // The swing back starts 0.1 s later, when the hammer may be gone, so the callback keeps a
        // handle and not the raw pointer.
        Platform::Handle<Platform::Transform> swung(pick->GetTransform());
        Platform::Tweens::Rotate(tweens, pick->GetTransform(), {0, 0, 20}, 0.1f)
            .OnComplete([swung] {
                if (auto* t = swung.Get())
                    Platform::Tweens::Rotate(Platform::CurrentTweens(), t, {0, 0, 0}, 0.1f);
            });
    }

    // `attackStack` is both the tap count and the index of the next crack. With `tapTimeToBreak`
    // at 4 and three cracks, taps one to three show cracks 0 to 2, the fourth only counts, and the
    // fifth breaks the mountain.
    if (attackStack < tapTimeToBreak) {
        // The number of cracks and the number of taps are set independently, so the index has to
        // be checked against the list.
        if (attackStack >= 0 && attackStack < static_cast<int>(cracks.size()))
            if (auto* crack = cracks[static_cast<size_t>(attackStack)].Get())
                crack->SetActive(true);
        ++attackStack;
        return;
    }

    // Reached once only, as the guard at the top refuses later taps.
    isBeaked = true;
    // A dynamic body is moved by gravity and forces, so the released part can fall.
    if (auto* body = mountainBreakFlag.Get()) body->bodyType = Platform::RigidbodyType2D::Dynamic;
    if (signalBus) signalBus->Fire(Signal::HiddenUISignal{});
    if (auto* bg = levelBG.Get())
        Platform::Tweens::LocalMoveY(Platform::CurrentTweens(), bg->GetTransform(), 14.03f, 1.25f);
    // Goes through the whole list, including cracks that were never shown; empty entries are
    // skipped.
    for (auto& crack : cracks)
        if (auto* go = crack.Get()) go->SetActive(false);
}

void MountainBreaker::OnCloned(const Platform::CloneMap& map) {
    hammer = map.Remap(hammer);
    // The list holds handles, so each entry is remapped in place; otherwise taps on a copy would
    // reveal the source's cracks.
    for (auto& crack : cracks) crack = map.Remap(crack);
    mountainBreakFlag = map.Remap(mountainBreakFlag);
    levelBG = map.Remap(levelBG);
    agent = map.Remap(agent);
}

// `cracks` is registered as a whole list, and its order decides which crack each tap reveals.
void MountainBreaker::Register(Platform::Registry& registry) {
    registry.Add<MountainBreaker>("MountainBreaker", "Game.Scripts.Gameplay.Level.MountainBreaker")
        .Base<Platform::Component>()
        .Field("hammer", &MountainBreaker::hammer)
        .Field("cracks", &MountainBreaker::cracks)
        .Field("mountainBreakFlag", &MountainBreaker::mountainBreakFlag)
        .Field("levelBG", &MountainBreaker::levelBG)
        .Field("agent", &MountainBreaker::agent)
        .Field("tapTimeToBreak", &MountainBreaker::tapTimeToBreak)
        .Field("timePerTap", &MountainBreaker::timePerTap);
}

RP_REGISTER_CLASS(Game, MountainBreaker)

}  // namespace Game::Scripts::Gameplay::Level
