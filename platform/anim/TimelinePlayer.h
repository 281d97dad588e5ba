#pragma once
// TimelinePlayer: plays a TimelineAsset on the objects bound to its output tracks.
//
// Asset: SetPlayableAsset(asset), or the resources path in `playableAsset`, loaded when the
// component is created (a missing or broken asset is one error line; the player then has none).
// Bindings: one object per output track (SetGenericBinding); the prefab list `bindings` gives
// them by output index for tracks bound by no call. A new asset forgets the bindings by call. A
// track kind that wants a component takes it from the bound object (BindingAs).
//
// Time and state:
//   Play()      builds the graph when there is none and plays from the current time; the
//               first evaluation is the next update. Playing again changes nothing.
//   Pause()     keeps the graph and the time; Resume() plays on.
//   Stop()      pauses every active clip, tears the graph down and fires `stopped` (when it was
//               playing or paused); the time stays where it was.
//   SetTime(t)  moves the time only; Evaluate() applies it at once (building the graph).
//   Update      in GameTime or UnscaledGameTime mode, while playing, advances by the frame's
//               (scaled or unscaled) time and evaluates. At the end: None stops there (the end
//               is evaluated first), Hold stays at the end playing, Loop wraps. Manual mode
//               never advances by itself: whoever drives it sets the time and evaluates.
// A behaviour may set the time while it runs (a jump); the next update goes on from there.
// Destroying a playing player stops it. Events run on the main thread; a callback may stop or
// restart the player. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/TimelineAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace Platform {

class Registry;

enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1, Manual = 2 };
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Paused = 0, Playing = 1 };

class TimelinePlayer : public Component {
public:
    TimelinePlayer() = default;
    // Copies the settings, the asset and the prefab bindings; a copy is not playing.
    TimelinePlayer(const TimelinePlayer& other);
    ~TimelinePlayer() override;

    const std::shared_ptr<TimelineAsset>& PlayableAsset() const { return asset_; }
    void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset);
    double Duration() const { return asset_ ? asset_->Duration() : 0; }

    double Time() const { return time_; }
    void SetTime(double time) { time_ = time; }
    PlayState State() const { return state_; }
    bool IsPlaying() const { return state_ == PlayState::Playing; }
    bool IsGraphValid() const { return graph_ != nullptr; }

    // Virtual so a player kind can prepare its timeline first (playOnAwake plays through it).
    virtual void Play();
    void Pause();
    void Resume();
    void Stop();
    void Evaluate();
    // Tears the graph down (no stop event) and builds it again from the asset and bindings.
    // SetPlayableAsset does the same for a player with a graph; a playing player goes on.
    void RebuildGraph();

    void SetGenericBinding(const TimelineTrack* track, Object* value);
    // The object bound to the track (by call, else by prefab index), or null.
    Object* GetGenericBinding(const TimelineTrack* track) const;

    // What a binding offers as T: itself, else its object (or that object's T).
    template <class T>
    static T* BindingAs(Object* binding);

    Event<TimelinePlayer*> played;
    Event<TimelinePlayer*> paused;
    Event<TimelinePlayer*> stopped;

    std::string playableAsset;
    bool playOnAwake = false;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    std::vector<Handle<Component>> bindings;

    static void Register(Registry& registry);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    struct TrackGraph {
        TimelineTrack* track = nullptr;
        ObjectHandle binding;
        std::unique_ptr<TimelinePlayable> mixer;
    };
    struct Graph {
        std::vector<TrackGraph> tracks;
        long frames = 0;
    };

    void EnsureGraph();
    void TearDown();
    void EvaluateAt(double time, double delta, bool evaluating);
    bool IsTrackMuted(const TimelineTrack* track) const;

    std::shared_ptr<TimelineAsset> asset_;
    // Shared so that an evaluation keeps the graph it walks when a behaviour stops the player.
    std::shared_ptr<Graph> graph_;
    std::map<const TimelineTrack*, ObjectHandle> boundByCall_;
    double time_ = 0;
    PlayState state_ = PlayState::Paused;
    bool running_ = false;  // played and not stopped
};

template <class T>
T* TimelinePlayer::BindingAs(Object* binding) {
    if (!binding) return nullptr;
    if (auto* t = dynamic_cast<T*>(binding)) return t;
    GameObject* go = dynamic_cast<GameObject*>(binding);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(binding)) go = c->GetGameObject();
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else {
        return go->GetComponent<T>();
    }
}

}  // namespace Platform
