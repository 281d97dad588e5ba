#pragma once
// ScreenTimelinePlayer: the timeline player a screen transition drives. It plays an authored
// timeline (`playableAsset`, a resources path, or SetPlayableAsset) when it has one; otherwise,
// when `duration` > 0, its built-in timeline: one ScreenTransitionTrack clip over `duration`
// seconds, bound to the player's own object, that eases (OutQuad) its scale from fromScale to
// toScale and the opacity of its canvas group (when it has one) from fromAlpha to toAlpha.
//
//   HasTimeline()  an authored timeline or a built-in clip (duration > 0).
//   Play()         plays from the start, applying the first frame at once; playing again
//                  restarts. The built-in timeline is made again from the fields at each play.
//   Stop()         ends the timeline where it is.
//   stopped        fires once per play, when the end is reached (the last frame applied), on
//                  Stop, or when the player is destroyed while playing.
// The time base is unscaled game time unless timeUpdateMode says otherwise. Main thread only.
#include <memory>

#include "platform/anim/TimelinePlayer.h"
#include "platform/engine/Math.h"

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::Utilities::UIStuff {

using DirectorUpdateMode = Platform::DirectorUpdateMode;

// The built-in transition clip: scale and canvas-group opacity of the bound object.
class ScreenTransitionBehaviour : public Platform::TimelineBehaviour {
public:
    void ProcessFrame(Platform::TimelinePlayable& playable, const Platform::TimelineFrameInfo& info,
                      Platform::Object* playerData) override;

    Platform::Vector3 fromScale{1, 1, 1};
    Platform::Vector3 toScale{1, 1, 1};
    float fromAlpha = 1;
    float toAlpha = 1;
};

class ScreenTransitionClip : public Platform::TimelineClipAsset {
public:
    std::unique_ptr<Platform::TimelineBehaviour> CreateBehaviour(Platform::TimelinePlayer&,
                                                                 Platform::GameObject*) override {
        return std::make_unique<ScreenTransitionBehaviour>(template_);
    }
    ScreenTransitionBehaviour template_;
};

class ScreenTransitionTrack : public Platform::TimelineTrack {};

class ScreenTimelinePlayer : public Platform::TimelinePlayer {
public:
    ScreenTimelinePlayer() { timeUpdateMode = DirectorUpdateMode::UnscaledGameTime; }
    // Copies the clip settings; a copy is not playing and has no stop listeners.
    ScreenTimelinePlayer(const ScreenTimelinePlayer& other);

    bool HasTimeline() const { return (PlayableAsset() && !builtIn_) || duration > 0; }
    void Play() override;

    float duration = 0;
    Platform::Vector3 fromScale{1, 1, 1};
    Platform::Vector3 toScale{1, 1, 1};
    float fromAlpha = 1;
    float toAlpha = 1;

private:
    bool builtIn_ = false;
};

}  // namespace Tovarin::Scripts::UIModule::Utilities::UIStuff
