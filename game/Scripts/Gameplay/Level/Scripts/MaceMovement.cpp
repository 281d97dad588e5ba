/*
 * Keeps two maces swinging by chaining tweens: each swing out starts the swing back when it
 * completes, and that one calls the method that began the cycle. Both maces share Swing and differ
 * only in their angles. The shared flag `swinging_` breaks the chain at destruction, when
 * completing the tweens would otherwise start new ones.
 */
#include "game/Scripts/Gameplay/Level/Scripts/MaceMovement.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Level {

void MaceMovement::Start() {
    if (maceRight.Get()) TweenMaceRight();
    if (maceLeft.Get()) TweenMaceLeft();
}

void MaceMovement::TweenMaceRight() {
    Swing(maceRight, 8.25f, -10.0f, &MaceMovement::TweenMaceRight);
}

void MaceMovement::TweenMaceLeft() {
    Swing(maceLeft, -8.25f, 10.0f, &MaceMovement::TweenMaceLeft);
}

// `again` is the caller itself, passed as a member pointer so that the end of the swing back can
// start the same mace once more.
void MaceMovement::Swing(const Platform::Handle<Platform::Transform>& mace, float out, float back,
                         void (MaceMovement::*again)()) {
    auto* t = mace.Get();
    if (!t || !*swinging_) return;
    Platform::Handle<MaceMovement> self(this);
    // The callbacks hold their own reference to the flag, so they can read it even after the
    // component is gone.
    auto swinging = swinging_;
    Platform::Tweens::Rotate(Platform::CurrentTweens(), t, {0, 0, out}, 1.0f)
        .SetEase(Platform::Ease::OutBounce)
        .OnComplete([self, swinging, mace, back, again] {
            auto* m = mace.Get();
            // KillAll(true) in OnDestroy completes this tween and so runs this callback; without
            // the flag test it would create a new tween during the teardown.
            if (!*swinging || !m) return;
            // A full cycle takes 2.5 s: 1 s out, 0.5 s of delay and 1 s back.
            Platform::Tweens::Rotate(Platform::CurrentTweens(), m, {0, 0, back}, 1.0f)
                .SetEase(Platform::Ease::Linear)
                .SetDelay(0.5f)
                .OnComplete([self, swinging, again] {
                    if (!*swinging) return;
                    // The flag outlives the component, so the component itself is looked up
                    // separately before the call.
                    if (auto* maces = self.Get()) (maces->*again)();
                });
        });
}

void MaceMovement::OnDestroy() {
    *swinging_ = false;
    // At shutdown the tween manager may be gone already; then there is nothing to complete.
    auto* app = Platform::Application::Current();
    if (auto* tweens = app ? app->Services().TryGet<Platform::TweenManager>() : nullptr)
        tweens->KillAll(true);
}

// The copy has a flag of its own, so once its handles are remapped its swings are independent of
// the source.
void MaceMovement::OnCloned(const Platform::CloneMap& map) {
    maceRight = map.Remap(maceRight);
    maceLeft = map.Remap(maceLeft);
}

void MaceMovement::Register(Platform::Registry& registry) {
    registry.Add<MaceMovement>("MaceMovement", "Game.Scripts.Gameplay.Level.MaceMovement")
        .Base<Platform::Component>()
        .Field("maceRight", &MaceMovement::maceRight)
        .Field("maceLeft", &MaceMovement::maceLeft);
}

RP_REGISTER_CLASS(Game, MaceMovement)

}  // namespace Game::Scripts::Gameplay::Level
