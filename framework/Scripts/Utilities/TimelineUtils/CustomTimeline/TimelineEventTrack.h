#pragma once
// TimelineEventTrack: clips that call a handler on a component of the bound scene object.
// Making the mixer makes the bound object each clip's TargetObject. When a clip starts playing
// (in the graph's first evaluation, or later with a frame time above 0, so a scrub to a clip
// calls nothing), its behaviour resolves HandlerKey and calls it, with an Application running
// or InvokeEventsInEditMode set. HandlerKey is "Class.Method" (split at the last '.'); empty or
// "none" (any case) means no handler. Resolving looks only in TimelineEventHandlers, with an
// argument when IsMethodWithParam (ArgValue converted to the handler's type). Failures, with
// nothing called, are errors of the engine console:
//   "Unable to parse callback method: " + key            (no class or method in the key)
//   "No target set for key " + key                       (no bound object)
//   "Unable to find target behaviour: key " + key + " typename " + class
//                                   (no such handler, or no such component on the target)
//   a conversion failure of ArgValue.
#include <functional>
#include <string>

#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineCommon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

class TimelineEventBehaviour : public Platform::TimelineBehaviour {
public:
    void OnBehaviourPlay(Platform::TimelinePlayable& playable,
                         const Platform::TimelineFrameInfo& info) override;

    // The call for HandlerKey (an empty function for no handler); throws the errors above.
    std::function<void()> ResolveHandler() const;

    std::string HandlerKey;
    bool IsMethodWithParam = false;
    bool InvokeEventsInEditMode = false;
    Platform::Handle<Platform::GameObject> TargetObject;
    std::string ArgValue;
    std::function<void()> resolvedCall;
};

class TimelineEventClip : public TemplateClip<TimelineEventBehaviour> {};
class TimelineEventMixerBehaviour : public Platform::TimelineBehaviour {};

class TimelineEventTrack : public Platform::TimelineTrack {
public:
    std::unique_ptr<Platform::TimelineBehaviour> CreateTrackMixer(
        Platform::TimelinePlayer& player, Platform::GameObject* owner,
        Platform::Object* binding) override;
};

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
