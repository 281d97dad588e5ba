/*
 * Steers a timeline player through static calls: it moves the time, plays ranges, finds, binds and
 * mutes tracks, edits clip templates and queues callbacks for the next stop. Muting and clip edits
 * go through the track lookups, which give null on a miss and leave the error line to their
 * caller; binding and marker moves walk the output tracks themselves. Calls that need work on
 * later frames fetch or create the helper component beside the player and hand it a callback or a
 * time scale. The static callback map is the one piece of state kept here; the rest lives in the
 * player, its asset or the helper.
 */
#include "framework/Scripts/Utilities/TimelineUtils/Extensions/TimelineDirectorExtensions.h"

#include <cmath>
#include <memory>

#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TextCounterTracks.h"
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/ValueTracks.h"
#include "framework/Scripts/Utilities/TimelineUtils/Extensions/TimelineDirectorHelper.h"
#include "platform/core/Console.h"
#include "platform/engine/GameObject.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::Extensions {

namespace CT = CustomTimeline;
using Platform::Console;

// An entry, even one with an empty list, also marks that the player already has its stopped
// listener, so entries are emptied after a stop and not erased.
std::map<int, std::vector<std::function<void()>>> TimelineDirectorExtensions::onCompleteCallback;

namespace {

std::string TextOf(const Platform::TimelinePlayer& director) {
    return director.Name() + " (TimelinePlayer)";
}

// Finds the helper on the player's own object or adds one. The handle is filled in only when it is
// empty, so a helper already tied to a player keeps that player.
TimelineDirectorHelper* HelperOf(Platform::TimelinePlayer& director) {
    auto* helper = director.GetComponent<TimelineDirectorHelper>();
    if (!helper) helper = director.GetGameObject()->AddComponent<TimelineDirectorHelper>();
    if (!helper->timelineDirector) helper->timelineDirector = &director;
    return helper;
}

bool IsSet(double value) {
    return std::abs(value - -1.0) > 0.001;
}

// Edits the template of the first clip of the named track (when it is a TClip), then rebuilds a
// built graph so the edit shows.
template <class TTrack, class TClip, class Edit>
void EditFirstClip(Platform::TimelinePlayer& director, const std::string& trackName, Edit edit) {
    auto* track = TimelineDirectorExtensions::GetOutputTrack<TTrack>(director, trackName);
    if (!track) {
        Console::Error("Can not get output track " + trackName);
        return;
    }
    // A track without clips, or with a null first clip, ends the call silently and leaves the
    // graph as it is.
    if (track->GetClips().empty() || !track->GetClips().front()) return;
    if (auto* clip = dynamic_cast<TClip*>(track->GetClips().front()->asset.get()))
        edit(clip->template_);
    // The rebuild depends only on the graph being valid, so it also happens when the first clip is
    // of another type and nothing was edited.
    if (director.IsGraphValid()) director.RebuildGraph();
}

}  // namespace

bool TimelineDirectorExtensions::HasAsset(Director& director) {
    if (director.PlayableAsset()) return true;
    Console::Warning("The timeline player " + TextOf(director) + " has no timeline asset ???");
    return false;
}

// Evaluates before stopping, so the frame at the given time is worked out ahead of whatever runs
// when the player stops.
void TimelineDirectorExtensions::Reset(Director& director, double time) {
    director.SetTime(time);
    director.Evaluate();
    director.Stop();
}

// Stops first and evaluates last, so the frame at the given time is applied after the stop. The
// order is the whole difference from Reset.
void TimelineDirectorExtensions::Reset2(Director& director, double time) {
    director.SetTime(time);
    director.Stop();
    director.Evaluate();
}

void TimelineDirectorExtensions::End(Director& director) {
    director.SetTime(director.Duration());
    director.Evaluate();
    director.Stop();
}

void TimelineDirectorExtensions::Play(Director& director, double startTime, bool force) {
    director.SetTime(startTime);
    // Without force nothing is evaluated here, and the frame at the start time waits for the
    // player's own next evaluation.
    if (force) director.Evaluate();
    director.Play();
}

void TimelineDirectorExtensions::Play(Director& director, double startTime, double endTime,
                                      bool force, bool pauseOrStop) {
    director.SetTime(startTime);
    if (force) director.Evaluate();
    TimelineDirectorHelper* helper = HelperOf(director);
    // A copy is needed because RemoveOnUpdate erases from the very list that RegisteredActions
    // refers to, which would break a loop running over it.
    const std::vector<int> previous = helper->RegisteredActions();
    for (int id : previous) helper->RemoveOnUpdate(id);
    // The callback must know its own id to remove itself, but the id exists only once AddOnUpdate
    // has returned. Both sides therefore share this integer, which is filled in right after the
    // callback is added.
    auto id = std::make_shared<int>(0);
    // Handles are captured instead of raw pointers, so the callback can check on a later frame
    // whether the player and the helper still exist.
    Platform::Handle<Director> player(&director);
    Platform::Handle<TimelineDirectorHelper> owner(helper);
    *id = helper->AddOnUpdate([player, owner, id, endTime, pauseOrStop](double time) {
        // The check runs once per helper update, so the player may pass the end a little before it
        // halts: with an end of 2.0 and updates at 1.99 and 2.01, it halts at 2.01.
        if (time < endTime) return;
        if (auto* p = player.Get()) {
            if (pauseOrStop)
                p->Pause();
            else
                p->Stop();
        }
        // The callback goes after its first hit. If it stayed, it would halt the player again on
        // the next update after someone resumed it past the end.
        if (auto* h = owner.Get()) h->RemoveOnUpdate(*id);
    });
    if (!director.GetGameObject()->ActiveInHierarchy())
        Console::Warning("The timeline player's object " + director.GetGameObject()->Name() +
                         " is not active");
    director.Play();
}

void TimelineDirectorExtensions::PlayTimeScale(Director& director, float timeScale,
                                               double startTime, double endTime) {
    // Set here without condition because SetTimeScale switches the mode only for scales away from
    // 1; a scale of exactly 1 would otherwise leave the player's mode unchanged.
    director.timeUpdateMode = Platform::DirectorUpdateMode::Manual;
    TimelineDirectorHelper* helper = HelperOf(director);
    // The start moves the player and is also stored in the helper, whereas the end below is only
    // stored. With the defaults of -1 the player carries on from its current time.
    if (IsSet(startTime)) {
        director.SetTime(startTime);
        director.Evaluate();
        helper->SetStartTime(startTime);
    }
    if (IsSet(endTime)) helper->SetEndTime(endTime);
    helper->SetTimeScale(timeScale);
}

void TimelineDirectorExtensions::Play(Director& director, const std::string& markerTrackName,
                                      const std::string& markerClipName) {
    std::vector<Platform::TimelineTrack*> tracks;
    // A player without an asset leaves the list empty and so takes the same path as an unknown
    // track name.
    if (director.PlayableAsset())
        for (auto* track : director.PlayableAsset()->GetOutputTracks())
            if (!track->IsMuted() && track->Name() == markerTrackName) tracks.push_back(track);
    if (tracks.empty()) {
        Console::Error("No track name " + markerTrackName + " found !");
        // A missing track does not cancel playback: the player starts from wherever its time
        // stands, without a seek or an evaluation.
        director.Play();
        return;
    }
    double target = 0;
    // Later matches overwrite earlier ones, across tracks that share the name as well as within
    // one track. An unknown clip name leaves the target at 0, and no line is logged for it here.
    for (auto* track : tracks)
        for (const auto& clip : track->GetClips())
            if (clip && clip->displayName == markerClipName) target = clip->start;
    director.SetTime(target);
    director.Evaluate();
    director.Play();
}

void TimelineDirectorExtensions::JumpTo(Director& director, const std::string& markerTrackName,
                                        const std::string& markerClipName) {
    std::vector<Platform::TimelineTrack*> tracks;
    if (director.PlayableAsset())
        for (auto* track : director.PlayableAsset()->GetOutputTracks())
            if (!track->IsMuted() && track->Name() == markerTrackName) tracks.push_back(track);
    if (tracks.empty()) {
        Console::Error("No track name " + markerTrackName + " found !");
        // Unlike the Play overload, a missing track leaves the player untouched, its time
        // included.
        return;
    }
    double target = 0;
    int matches = 0;
    // The matches are counted only to choose the warning. Two clips of the same name at 2.0 and
    // 5.0 give a count of 2, a warning and a jump to 5.0.
    for (auto* track : tracks)
        for (const auto& clip : track->GetClips())
            if (clip && clip->displayName == markerClipName) {
                target = clip->start;
                ++matches;
            }
    if (matches > 1)
        Console::Warning("There are multiple " + std::to_string(matches) +
                         " tracks & clips to jump to ??");
    else if (matches == 0)
        Console::Warning("Clip " + markerClipName + " of track " + markerTrackName +
                         " not found ???");
    // Reached after either warning too, so an unknown clip name still moves the player to time 0.
    director.SetTime(target);
    director.Evaluate();
}

// Searches the clips of every unmuted output track, whatever its name. Without an asset there are
// no matches, so the warning is logged and the time goes to 0.
void TimelineDirectorExtensions::JumpTo(Director& director, const std::string& markerClipName) {
    double target = 0;
    int matches = 0;
    if (director.PlayableAsset())
        for (auto* track : director.PlayableAsset()->GetOutputTracks()) {
            if (track->IsMuted()) continue;
            for (const auto& clip : track->GetClips())
                if (clip && clip->displayName == markerClipName) {
                    target = clip->start;
                    ++matches;
                }
        }
    if (matches > 1)
        Console::Warning("There are multiple " + std::to_string(matches) + " tracks & clips " +
                         markerClipName + " to jump to ???");
    else if (matches == 0)
        Console::Warning("Clip " + markerClipName + " not found ???");
    director.SetTime(target);
    director.Evaluate();
}

// Returns the first output track of that name, muted or not, so a later track sharing the name
// cannot be reached this way. The typed overload casts this one result and does not search on for
// a track of the wanted type.
Platform::TimelineTrack* TimelineDirectorExtensions::GetOutputTrack(Director& director,
                                                                    const std::string& trackName) {
    if (!HasAsset(director)) return nullptr;
    for (auto* track : director.PlayableAsset()->GetOutputTracks())
        if (track->Name() == trackName) return track;
    return nullptr;
}

Platform::TimelineTrack* TimelineDirectorExtensions::OutputTrackAt(Director& director,
                                                                   int trackIndex) {
    if (!HasAsset(director)) return nullptr;
    auto tracks = director.PlayableAsset()->GetOutputTracks();
    // Both bounds are checked here, so callers may pass any index and need only test for null.
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks.size())) return nullptr;
    return tracks[static_cast<size_t>(trackIndex)];
}

Platform::GroupTrack* TimelineDirectorExtensions::GetGroupTrack(Director& director,
                                                                const std::string& groupName) {
    if (!HasAsset(director)) return nullptr;
    // Only root tracks are searched, so a group nested in another group is not found. A root track
    // with the right name that is no group is passed over and the search goes on.
    for (const auto& track : director.PlayableAsset()->GetRootTracks())
        if (track && track->Name() == groupName)
            if (auto* group = dynamic_cast<Platform::GroupTrack*>(track.get())) return group;
    return nullptr;
}

void TimelineDirectorExtensions::Bind(Director& director, int trackIndex,
                                      Platform::Object* object) {
    // Tests the asset directly instead of through HasAsset, since a missing asset counts as an
    // error here and not as a warning.
    if (!director.PlayableAsset()) {
        Console::Error("Can't load timeline " + TextOf(director));
        return;
    }
    auto tracks = director.PlayableAsset()->GetOutputTracks();
    if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks.size())) {
        Console::Log("Can't get output track at " + std::to_string(trackIndex) +
                     " since there are only " + std::to_string(tracks.size()) + " tracks");
        return;
    }
    director.SetGenericBinding(tracks[static_cast<size_t>(trackIndex)], object);
}

// Binds only the first track of that name and then returns; a null object is passed on to the
// player like any other.
void TimelineDirectorExtensions::Bind(Director& director, const std::string& trackName,
                                      Platform::Object* object) {
    if (!HasAsset(director)) return;
    for (auto* track : director.PlayableAsset()->GetOutputTracks())
        if (track->Name() == trackName) {
            director.SetGenericBinding(track, object);
            return;
        }
    Console::Error("Track " + trackName + " not found..");
}

void TimelineDirectorExtensions::Bind(Director& director,
                                      const std::map<std::string, Platform::Object*>& objects) {
    if (!HasAsset(director)) return;
    // Walks the tracks and not the map, so every track sharing a name gets the same object, and
    // names without a track are skipped without a log line.
    for (auto* track : director.PlayableAsset()->GetOutputTracks())
        if (auto it = objects.find(track->Name()); it != objects.end())
            director.SetGenericBinding(track, it->second);
}

void TimelineDirectorExtensions::Bind(Director& director, const std::vector<int>* trackIndices,
                                      const std::vector<Platform::Object*>* objects) {
    // The lists are paired by position, so unequal lengths reject the whole call before anything
    // is bound. Past this check each pair stands alone: a bad index logs its own line and the
    // remaining pairs are still bound.
    if (!trackIndices || !objects || trackIndices->size() != objects->size()) {
        Console::Error("Input data error, can't bind..");
        return;
    }
    for (size_t i = 0; i < trackIndices->size(); ++i)
        Bind(director, (*trackIndices)[i], (*objects)[i]);
}

void TimelineDirectorExtensions::MuteTrack(Director& director, const std::string& trackName,
                                           bool muteOrUnmute) {
    auto* track = GetOutputTrack(director, trackName);
    if (!track) {
        Console::Error("Can't find track " + trackName);
        return;
    }
    track->SetMuted(muteOrUnmute);
}

void TimelineDirectorExtensions::MuteTrack(Director& director, int trackIndex, bool muteOrUnmute) {
    const int count = director.PlayableAsset() ? director.PlayableAsset()->OutputTrackCount() : 0;
    // Without an asset the count is 0, so index 0 already stops here. A negative index passes this
    // test and is caught by the null result of OutputTrackAt below.
    if (trackIndex >= count) {
        Console::Error("Can't get track index " + std::to_string(trackIndex));
        return;
    }
    auto* track = OutputTrackAt(director, trackIndex);
    if (!track) {
        Console::Error("Can't find track " + std::to_string(trackIndex));
        return;
    }
    track->SetMuted(muteOrUnmute);
}

void TimelineDirectorExtensions::MuteGroup(Director& director, const std::string& groupName,
                                           bool muteOrUnmute) {
    auto* group = GetGroupTrack(director, groupName);
    if (!group) {
        Console::Error("Can't find group track " + groupName);
        return;
    }
    // Sets the direct children only; a child that is itself a group gets the flag, but this loop
    // does not go down into its own children.
    for (const auto& child : group->GetChildTracks())
        if (child) child->SetMuted(muteOrUnmute);
    group->SetMuted(muteOrUnmute);
}

void TimelineDirectorExtensions::SetUITextCounter(Director& director, const std::string& trackName,
                                                  float start, float end,
                                                  const std::string& format) {
    // The edit runs before EditFirstClip returns, so capturing the arguments by reference holds no
    // risk of outliving them.
    EditFirstClip<CT::UITextCounterTrack, CT::UITextCounterClip>(
        director, trackName, [&](CT::UITextCounterBehaviour& counter) {
            counter.format = format;
            counter.startValue = start;
            counter.endValue = end;
        });
}

void TimelineDirectorExtensions::SetSlider(Director& director, const std::string& trackName,
                                           float start, float end) {
    EditFirstClip<CT::SliderTrack, CT::SliderClip>(director, trackName,
                                                   [&](CT::SliderBehaviour& slider) {
                                                       slider.startValue = start;
                                                       slider.endValue = end;
                                                   });
}

void TimelineDirectorExtensions::AddOnceCompleteListener(Director& director,
                                                         std::function<void()> callback) {
    const int key = director.GetInstanceID();
    auto it = onCompleteCallback.find(key);
    // The stopped listener is attached only when the player's entry is created. Later calls just
    // append, so repeated use does not pile up listeners.
    if (it == onCompleteCallback.end()) {
        it = onCompleteCallback.emplace(key, std::vector<std::function<void()>>{}).first;
        // The listener captures the key and looks the list up at each stop, so it finds nothing
        // and returns if the map was cleared in between.
        director.stopped.Add([key](Platform::TimelinePlayer*) {
            auto found = onCompleteCallback.find(key);
            if (found == onCompleteCallback.end()) return;
            // Taken out first: a callback may add listeners for the next stop.
            auto callbacks = std::move(found->second);
            found->second.clear();
            // Callbacks run from the local list, so one added during this loop lands in the map
            // and waits for the next stop. Empty functions are skipped.
            for (auto& cb : callbacks)
                if (cb) cb();
        });
    }
    it->second.push_back(std::move(callback));
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::Extensions
