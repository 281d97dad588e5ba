/*
 * Lets a timeline clip call a registered component method when it starts to play. Handlers are put
 * into one shared table at start-up. When the mixer is made, the track writes its bound object
 * into each event clip's template, and behaviours copied from that template carry it along. On
 * play, a behaviour looks up its key in the table, finds the component on the target, binds the
 * argument and makes the call.
 */
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineEventTrack.h"

#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineEventHandlers.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/engine/Application.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

// A local static is built on first use, so a registration that runs during static initialisation
// of another source finds the table ready.
std::vector<TimelineEventHandlers::Handler>& TimelineEventHandlers::Table() {
    static std::vector<Handler> table;
    return table;
}

// Registering the same class, method and argument flag again replaces the entry in place, so Find
// has at most one match.
void TimelineEventHandlers::Put(Handler handler) {
    auto& table = Table();
    for (auto& h : table)
        if (h.className == handler.className && h.method == handler.method &&
            h.withArgument == handler.withArgument) {
            h = std::move(handler);
            return;
        }
    table.push_back(std::move(handler));
}

// The pointer goes into the vector: a later Put may move the entries and Clear destroys them, so
// use it at once and do not store it.
const TimelineEventHandlers::Handler* TimelineEventHandlers::Find(std::string_view className,
                                                                  std::string_view method,
                                                                  bool withArgument) {
    for (const auto& h : Table())
        if (h.className == className && h.method == method && h.withArgument == withArgument)
            return &h;
    return nullptr;
}

void TimelineEventHandlers::Clear() {
    Table().clear();
}

void TimelineEventHandlers::Fail(const std::string& text, const char* type) {
    throw Platform::FormatError("Cannot convert \"" + text + "\" to " + type);
}

// An empty function means there is nothing to call; a key that cannot be resolved throws instead.
std::function<void()> TimelineEventBehaviour::ResolveHandler() const {
    std::string lower;
    for (char c : HandlerKey) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (HandlerKey.empty() || lower == "none") return {};
    // Splitting at the last point lets the class name contain points: A.B.Run gives class A.B and
    // method Run. Run, .Run and Run. are all refused.
    const auto dot = HandlerKey.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == HandlerKey.size())
        throw Platform::FormatError("Unable to parse callback method: " + HandlerKey);
    const std::string className = HandlerKey.substr(0, dot);
    const std::string method = HandlerKey.substr(dot + 1);
    Platform::GameObject* target = TargetObject.Get();
    if (!target) throw Platform::NullReferenceError("No target set for key " + HandlerKey);
    const auto* handler = TimelineEventHandlers::Find(className, method, IsMethodWithParam);
    Platform::Component* component = handler ? handler->find(*target) : nullptr;
    // An unregistered handler and a target without the component end in this same error.
    if (!component)
        throw Platform::KeyNotFoundError("Unable to find target behaviour: key " + HandlerKey +
                                         " typename " + className);
    // The argument is converted here, before the call is made, so text that does not convert
    // throws out of this method.
    return handler->bind(*component, ArgValue);
}

void TimelineEventBehaviour::OnBehaviourPlay(Platform::TimelinePlayable&,
                                             const Platform::TimelineFrameInfo& info) {
    // A play with zero delta time is ignored unless it is on frame 0.
    if (!(info.frameId == 0 || info.deltaTime > 0)) return;
    if (!Platform::Application::Current() && !InvokeEventsInEditMode) return;
    try {
        resolvedCall = ResolveHandler();
    } catch (const Platform::Error& e) {
        // Drops the call left by an earlier play, so a failed lookup leaves nothing to run.
        resolvedCall = nullptr;
        Platform::Console::Error(e.what());
        return;
    }
    // This stands outside the try, so an exception from the handler itself is not caught here. The
    // test is needed because calling an empty std::function throws.
    if (resolvedCall) resolvedCall();
}

std::unique_ptr<Platform::TimelineBehaviour> TimelineEventTrack::CreateTrackMixer(
    Platform::TimelinePlayer&, Platform::GameObject*, Platform::Object* binding) {
    auto* target = Platform::TimelinePlayer::BindingAs<Platform::GameObject>(binding);
    for (const auto& clip : clips)
        if (auto* asset = clip ? dynamic_cast<TimelineEventClip*>(clip->asset.get()) : nullptr)
            asset->template_.TargetObject = target;
    return std::make_unique<TimelineEventMixerBehaviour>();
}

RP_REGISTRATION(Foundation, TimelineEventTrack) {
    const std::string ns = "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.";
    // TargetObject and resolvedCall are not registered as fields: CreateTrackMixer and
    // OnBehaviourPlay set them at run time.
    registry.Add<TimelineEventBehaviour>("TimelineEventBehaviour", ns + "TimelineEventBehaviour")
        .Field("HandlerKey", &TimelineEventBehaviour::HandlerKey)
        .Field("IsMethodWithParam", &TimelineEventBehaviour::IsMethodWithParam)
        .Field("InvokeEventsInEditMode", &TimelineEventBehaviour::InvokeEventsInEditMode)
        .Field("ArgValue", &TimelineEventBehaviour::ArgValue);
    AddClipClass<TimelineEventClip>(registry, "TimelineEventClip", ns + "TimelineEventClip");
    registry.Add<TimelineEventMixerBehaviour>("TimelineEventMixerBehaviour",
                                              ns + "TimelineEventMixerBehaviour");
    AddTrackClass<TimelineEventTrack>(registry, "TimelineEventTrack", ns + "TimelineEventTrack");
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline
