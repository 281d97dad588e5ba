#pragma once
// Timeline assets: tracks of clips on a time line, read from JSON through the class registry.
//
// A TimelineAsset holds its root tracks in order. A GroupTrack only gathers child tracks; every
// other track is an output track: it holds clips and is bound to one scene object by the player
// that plays it (its stream name is the track's name). Output tracks are numbered depth first in
// asset order, the order of the player's bindings.
//
// A clip has a display name, a start and a duration (seconds) and a clip asset that makes one
// behaviour per clip when a player builds its graph. A track makes one mixer behaviour for its
// clips (CreateTrackMixer may also name its clips or hand them the bound object). The defaults
// make behaviours that do nothing. Track kinds derive from TimelineTrack and TimelineClipAsset
// and register themselves (with their fields) so JSON can name them under "$type".
//
// JSON: {"tracks": [{"$type": "GroupTrack", "name": "g", "children": [...]},
//                   {"$type": "MarkerTrack", "name": "m", "muted": false,
//                    "clips": [{"displayName": "a", "start": 0, "duration": 1,
//                               "asset": {"$type": "MarkerClip"}}]}],
//        "duration": -1}
// A negative duration means the end of the last clip. Load(path) reads the resources folder
// (FormatError naming the file for a malformed asset, KeyNotFoundError when it is missing).
// Main thread only.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/TimelineBehaviour.h"

namespace Platform {

class GameObject;
class Object;
class Registry;
class TimelinePlayer;

class TimelineClipAsset {
public:
    virtual ~TimelineClipAsset() = default;
    // The behaviour of one clip in one player's graph; `owner` is the player's object.
    virtual std::unique_ptr<TimelineBehaviour> CreateBehaviour(TimelinePlayer& player,
                                                               GameObject* owner);
};

class TimelineClip {
public:
    double End() const { return start + duration; }

    std::string displayName;
    double start = 0;
    double duration = 0;
    std::shared_ptr<TimelineClipAsset> asset;
};

class TimelineTrack {
public:
    virtual ~TimelineTrack() = default;

    const std::string& Name() const { return name; }
    bool IsMuted() const { return muted; }
    void SetMuted(bool value) { muted = value; }
    virtual bool IsGroup() const { return false; }
    const std::vector<std::shared_ptr<TimelineClip>>& GetClips() const { return clips; }

    // Called once per graph, before the clips make their behaviours. `binding` is what the
    // player binds to this track (may be null).
    virtual std::unique_ptr<TimelineBehaviour> CreateTrackMixer(TimelinePlayer& player,
                                                                GameObject* owner, Object* binding);

    std::string name;
    bool muted = false;
    std::vector<std::shared_ptr<TimelineClip>> clips;
};

class GroupTrack : public TimelineTrack {
public:
    bool IsGroup() const override { return true; }
    const std::vector<std::shared_ptr<TimelineTrack>>& GetChildTracks() const { return children; }

    std::vector<std::shared_ptr<TimelineTrack>> children;
};

class TimelineAsset {
public:
    // The end of the last clip unless `duration` is set (>= 0).
    double Duration() const;
    const std::vector<std::shared_ptr<TimelineTrack>>& GetRootTracks() const { return tracks; }
    // Every output track, depth first in asset order.
    std::vector<TimelineTrack*> GetOutputTracks() const;
    int OutputTrackCount() const { return static_cast<int>(GetOutputTracks().size()); }
    // The groups above a track, innermost first (empty for a root track or a stranger).
    std::vector<GroupTrack*> ParentsOf(const TimelineTrack* track) const;

    static std::shared_ptr<TimelineAsset> FromJson(const nlohmann::ordered_json& json,
                                                   std::string_view origin);
    static std::shared_ptr<TimelineAsset> Load(std::string_view resourcePath);

    std::vector<std::shared_ptr<TimelineTrack>> tracks;
    double duration = -1;

    static void Register(Registry& registry);
};

}  // namespace Platform
