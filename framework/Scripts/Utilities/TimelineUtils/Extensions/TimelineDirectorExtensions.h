#pragma once
// TimelineDirectorExtensions: static helpers around a TimelinePlayer: find, bind and mute tracks,
// play ranges, play from or jump to marker clips, set counter and slider clips, and run
// callbacks once when a player next stops. Lines go to the engine console; their texts are
// part of the behaviour (tests and content authors read them).
//
//   Reset(t)          time t, evaluate, stop        Reset2(t)  time t, stop, evaluate
//   End()             time = duration, evaluate, stop
//   Play(t, force)    time t, evaluate when force, play
//   Play(start, end, force, pauseOrStop)  plays from start and, through the player's
//       TimelineDirectorHelper (added when missing), pauses (pauseOrStop) or stops it once its
//       time reaches end; a newer range play drops every callback of that helper's list first,
//       so only the newest end applies. An inactive object gets a warning; it plays anyway.
//   PlayTimeScale(scale, start, end)  Manual update through the helper at that scale; a start
//       or end of -1 leaves the time / the stored end as they are. Does not play.
//   Play(track, clip) / JumpTo(track, clip) / JumpTo(clip)  move to the start of the last
//       matching clip of the matching tracks that are not muted (time 0 without a match), then
//       evaluate; Play also plays.
//   MuteGroup(name, mute) sets every child of the group, then the group itself.
//   SetUITextCounter / SetSlider set the first clip's template of the named track; a player
//       whose graph is built rebuilds it so the next frame shows the new settings.
//   AddOnceCompleteListener(cb)  cb runs once, in order with the others, when the player next
//       stops; the list is kept per player (by instance id) and listens to the player once.
// Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/TimelinePlayer.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::Extensions {

class TimelineDirectorExtensions {
public:
    using Director = Platform::TimelinePlayer;

    static void Reset(Director& director, double time);
    static void Reset2(Director& director, double time);
    static void End(Director& director);
    static void Play(Director& director, double startTime, bool force);
    static void Play(Director& director, double startTime, double endTime, bool force,
                     bool pauseOrStop);
    static void PlayTimeScale(Director& director, float timeScale, double startTime = -1,
                              double endTime = -1);
    static void Play(Director& director, const std::string& markerTrackName,
                     const std::string& markerClipName);
    static void JumpTo(Director& director, const std::string& markerTrackName,
                       const std::string& markerClipName);
    static void JumpTo(Director& director, const std::string& markerClipName);

    static Platform::TimelineTrack* GetOutputTrack(Director& director,
                                                   const std::string& trackName);
    template <class T>
    static T* GetOutputTrack(Director& director, const std::string& trackName) {
        return dynamic_cast<T*>(GetOutputTrack(director, trackName));
    }
    // By index only with the track kind named: GetOutputTrack<T>(director, index).
    static void GetOutputTrack(Director& director, int trackIndex) = delete;
    template <class T>
    static T* GetOutputTrack(Director& director, int trackIndex) {
        return dynamic_cast<T*>(OutputTrackAt(director, trackIndex));
    }
    static Platform::GroupTrack* GetGroupTrack(Director& director, const std::string& groupName);

    static void Bind(Director& director, int trackIndex, Platform::Object* object);
    static void Bind(Director& director, const std::string& trackName, Platform::Object* object);
    static void Bind(Director& director, const std::map<std::string, Platform::Object*>& objects);
    // Null lists count as missing.
    static void Bind(Director& director, const std::vector<int>* trackIndices,
                     const std::vector<Platform::Object*>* objects);

    static void MuteTrack(Director& director, const std::string& trackName, bool muteOrUnmute);
    static void MuteTrack(Director& director, int trackIndex, bool muteOrUnmute);
    static void MuteGroup(Director& director, const std::string& groupName, bool muteOrUnmute);

    static void SetUITextCounter(Director& director, const std::string& trackName, float start,
                                 float end, const std::string& format);
    static void SetSlider(Director& director, const std::string& trackName, float start, float end);

    static void AddOnceCompleteListener(Director& director, std::function<void()> callback);

    // Player instance id -> callbacks waiting for its next stop.
    static std::map<int, std::vector<std::function<void()>>> onCompleteCallback;
    // Forgets every waiting callback (between tests).
    static void ResetStatics() { onCompleteCallback.clear(); }

private:
    static Platform::TimelineTrack* OutputTrackAt(Director& director, int trackIndex);
    static bool HasAsset(Director& director);
};

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::Extensions
