#pragma once
// ScreenTimelinePlayer: the small timeline player that a screen transition drives. The platform
// has no timeline runtime, so a clip here is a tweened scale and/or opacity of the player's own
// object (its transform and its canvas group, when it has one) over `duration` seconds.
//
//   HasTimeline()  a clip is set: duration > 0 (a player without one plays nothing).
//   Play()         starts the clip from its first values; playing again restarts it.
//   Stop()         ends the clip where it is.
//   stopped        fires once per play, when the clip reaches its end, is stopped or its player
//                  is destroyed while playing, with the player (on the main thread, inside the
//                  tween update, the Stop call or the destruction).
// timeUpdateMode picks the clock: unscaled game time (the default for UI) or scaled game time.
// Without a tween manager on the application the clip jumps to its end and stops at once.
// playOnAwake plays the clip when the component is created. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1 };

class ScreenTimelinePlayer : public Platform::Component {
public:
    ScreenTimelinePlayer() = default;
    // Copies the clip settings; a copy is not playing and has no stop listeners.
    ScreenTimelinePlayer(const ScreenTimelinePlayer& other);

    bool HasTimeline() const { return duration > 0; }
    bool IsPlaying() const { return playing_; }
    void Play();
    void Stop();

    Platform::Event<ScreenTimelinePlayer*> stopped;

    float duration = 0;
    Platform::Vector3 fromScale{1, 1, 1};
    Platform::Vector3 toScale{1, 1, 1};
    float fromAlpha = 1;
    float toAlpha = 1;
    bool playOnAwake = false;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply(float t);
    void Finish();

    bool playing_ = false;
    float progress_ = 0;
    Platform::Tween tween_;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
