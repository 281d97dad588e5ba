/*
 * Builds a graph of mixer and clip behaviours from a timeline asset and runs it against a time.
 * Play, Resume, Evaluate and Update go through EnsureGraph, so the graph appears on demand; Stop,
 * RebuildGraph and a change of asset end it through TearDown. Update works out the new time and
 * Evaluate takes the present one, and both hand it to EvaluateAt, which sends the callbacks. Those
 * callbacks may stop or rebuild the player, so the walking code holds its own reference to the
 * graph and EvaluateAt compares it with graph_ to notice.
 */
#include "platform/anim/TimelinePlayer.h"

#include <cmath>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/engine/Time.h"

namespace Platform {

// The time is copied too. Graph, bindings by call, events and play state are left at their
// defaults, so a copy builds its own graph when first needed.
TimelinePlayer::TimelinePlayer(const TimelinePlayer& other)
    : Component(other),
      playableAsset(other.playableAsset),
      playOnAwake(other.playOnAwake),
      timeUpdateMode(other.timeUpdateMode),
      extrapolationMode(other.extrapolationMode),
      bindings(other.bindings),
      asset_(other.asset_),
      time_(other.time_) {}

TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::OnCloned(const CloneMap& map) {
    // The copy constructor took the handles over unchanged, so each has to go through the clone
    // map here.
    for (auto& binding : bindings) binding = map.Remap(binding);
}

// An asset set by call before this point wins over the path. After a failed load asset_ stays
// null, and TimelinePlayer::Play then returns without an event.
void TimelinePlayer::Awake() {
    if (!asset_ && !playableAsset.empty()) {
        try {
            asset_ = TimelineAsset::Load(playableAsset);
        } catch (const Error& e) {
            Console::Error("TimelinePlayer on '" + Name() + "': " + e.what());
        }
    }
    if (playOnAwake) Play();
}

void TimelinePlayer::OnDestroy() {
    Stop();
}

void TimelinePlayer::SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) {
    if (asset == asset_) return;
    // Read before TearDown, which clears graph_. The time and play state are left alone, so a
    // playing player goes on in the new asset from the same time.
    const bool hadGraph = graph_ != nullptr;
    TearDown();
    asset_ = std::move(asset);
    // Bindings by call belong to the old asset's tracks.
    boundByCall_.clear();
    if (hadGraph) EnsureGraph();
}

void TimelinePlayer::SetGenericBinding(const TimelineTrack* track, Object* value) {
    if (!track) return;
    // A null value still makes an entry, and that entry hides the prefab binding of the track.
    boundByCall_[track] = ObjectHandle(value);
    // A live graph holds its own copy of the binding, so it is updated too and the next
    // ProcessFrame gets the new object. The mixer is not made again: what CreateTrackMixer did
    // with the old object stays until a rebuild.
    if (graph_)
        for (auto& t : graph_->tracks)
            if (t.track == track) t.binding = ObjectHandle(value);
}

Object* TimelinePlayer::GetGenericBinding(const TimelineTrack* track) const {
    if (!track) return nullptr;
    if (auto it = boundByCall_.find(track); it != boundByCall_.end()) return it->second.Get();
    if (!asset_) return nullptr;
    auto outputs = asset_->GetOutputTracks();
    // Prefab bindings match by output index, where groups take no place. With three output tracks
    // and two bindings, the third track gets null.
    for (size_t i = 0; i < outputs.size() && i < bindings.size(); ++i)
        if (outputs[i] == track) return bindings[i].Get();
    return nullptr;
}

void TimelinePlayer::EnsureGraph() {
    if (graph_ || !asset_) return;
    auto graph = std::make_shared<Graph>();
    for (TimelineTrack* track : asset_->GetOutputTracks()) {
        TrackGraph entry;
        entry.track = track;
        Object* binding = GetGenericBinding(track);
        entry.binding = ObjectHandle(binding);
        entry.mixer = std::make_unique<TimelinePlayable>();
        entry.mixer->player_ = this;
        entry.mixer->track_ = track;
        entry.mixer->duration_ = asset_->Duration();
        // The mixer first: it may name the clips or hand them the bound object.
        entry.mixer->behaviour_ = track->CreateTrackMixer(*this, GetGameObject(), binding);
        for (const auto& clip : track->clips) {
            // Null clips get no input, so input indexes can differ from clip indexes: for clips a,
            // null, b the input of b is 1.
            if (!clip) continue;
            auto input = std::make_unique<TimelinePlayable>();
            input->player_ = this;
            input->track_ = track;
            input->clip_ = clip.get();
            input->duration_ = clip->duration;
            input->behaviour_ = clip->asset ? clip->asset->CreateBehaviour(*this, GetGameObject())
                                            : std::make_unique<TimelineBehaviour>();
            entry.mixer->inputs_.push_back(std::move(input));
        }
        graph->tracks.push_back(std::move(entry));
    }
    // Published before OnGraphStart runs, so a behaviour that calls back into the player finds a
    // valid graph and does not build a second one. The local reference keeps the loop valid if
    // such a call tears it down.
    graph_ = graph;
    for (auto& t : graph->tracks) {
        if (t.mixer->behaviour_) t.mixer->behaviour_->OnGraphStart(*t.mixer);
        for (auto& input : t.mixer->inputs_)
            if (input->behaviour_) input->behaviour_->OnGraphStart(*input);
    }
}

void TimelinePlayer::TearDown() {
    if (!graph_) return;
    // Taken out of the member first, so a Stop made from a callback below finds no graph and does
    // not tear down twice. The local reference keeps the behaviours alive until the end.
    auto graph = std::move(graph_);
    graph_.reset();
    TimelineFrameInfo info;
    info.weight = 0;
    // Two passes: the active clips of all tracks are paused before any behaviour gets OnGraphStop.
    for (auto& t : graph->tracks)
        for (auto& input : t.mixer->inputs_)
            if (input->active_) {
                input->active_ = false;
                if (input->behaviour_) input->behaviour_->OnBehaviourPause(*input, info);
            }
    for (auto& t : graph->tracks) {
        for (auto& input : t.mixer->inputs_)
            if (input->behaviour_) input->behaviour_->OnGraphStop(*input);
        if (t.mixer->behaviour_) t.mixer->behaviour_->OnGraphStop(*t.mixer);
    }
}

void TimelinePlayer::RebuildGraph() {
    TearDown();
    EnsureGraph();
}

// Needs a non-null asset_, which EvaluateAt has checked. Muting any group above the track mutes
// it.
bool TimelinePlayer::IsTrackMuted(const TimelineTrack* track) const {
    if (track->muted) return true;
    for (GroupTrack* group : asset_->ParentsOf(track))
        if (group->muted) return true;
    return false;
}

void TimelinePlayer::EvaluateAt(double time, double delta, bool evaluating) {
    auto graph = graph_;
    if (!graph || !asset_) return;
    const double end = asset_->Duration();
    TimelineFrameInfo info;
    info.deltaTime = delta;
    info.evaluating = evaluating;
    info.frameId = graph->frames++;
    for (auto& t : graph->tracks) {
        if (graph_ != graph) return;  // stopped or rebuilt by a behaviour
        const bool muted = IsTrackMuted(t.track);
        TimelinePlayable& mixer = *t.mixer;
        mixer.time_ = time;
        mixer.duration_ = end;
        for (auto& input : mixer.inputs_) {
            const TimelineClip& clip = *input->clip_;
            // The end is exclusive, except for a clip that reaches the end of the timeline. With
            // clips 0 to 2 and 2 to 5, time 2 activates only the second, and time 5 still keeps it
            // active.
            const bool inRange =
                clip.start <= time && (time < clip.End() || (clip.End() >= end && time <= end));
            const bool nowActive = !muted && inRange;
            // Kept up to date for inactive clips as well, so it can be negative: a clip starting
            // at 3 has local time -2 at time 1.
            input->time_ = time - clip.start;
            input->duration_ = clip.duration;
            if (nowActive == input->active_) continue;
            // Set before the callback, so the behaviour and the mixer's input weight already show
            // the new state.
            input->active_ = nowActive;
            TimelineFrameInfo edge = info;
            edge.weight = nowActive ? 1.0f : 0.0f;
            if (!input->behaviour_) continue;
            if (nowActive)
                input->behaviour_->OnBehaviourPlay(*input, edge);
            else
                input->behaviour_->OnBehaviourPause(*input, edge);
            if (graph_ != graph) return;
        }
        // Skipped only after the clip loop, because that loop is what pauses the active clips of a
        // newly muted track.
        if (muted) continue;
        Object* binding = t.binding.Get();
        if (mixer.behaviour_) mixer.behaviour_->PrepareFrame(mixer, info);
        for (auto& input : mixer.inputs_) {
            if (!input->active_ || !input->behaviour_) continue;
            input->behaviour_->PrepareFrame(*input, info);
            input->behaviour_->ProcessFrame(*input, info, binding);
            if (graph_ != graph) return;
        }
        if (mixer.behaviour_) mixer.behaviour_->ProcessFrame(mixer, info, binding);
    }
}

void TimelinePlayer::Play() {
    if (!asset_ || IsPlaying()) return;
    EnsureGraph();
    state_ = PlayState::Playing;
    running_ = true;
    played.Invoke(this);
}

void TimelinePlayer::Pause() {
    if (!IsPlaying()) return;
    // running_ stays true, which is what lets Resume go on and Stop still fire its event.
    state_ = PlayState::Paused;
    paused.Invoke(this);
}

void TimelinePlayer::Resume() {
    if (!running_ || IsPlaying()) return;
    EnsureGraph();
    state_ = PlayState::Playing;
    played.Invoke(this);
}

void TimelinePlayer::Stop() {
    // Remembered before the flag is cleared, so a second Stop fires nothing. The state changes
    // before TearDown, so pausing behaviours already see a player that is not playing.
    const bool wasRunning = running_;
    state_ = PlayState::Paused;
    running_ = false;
    TearDown();
    if (wasRunning) stopped.Invoke(this);
}

void TimelinePlayer::Evaluate() {
    EnsureGraph();
    EvaluateAt(time_, 0, true);
}

void TimelinePlayer::Update() {
    if (!IsPlaying() || timeUpdateMode == DirectorUpdateMode::Manual || !asset_) return;
    EnsureGraph();
    const double delta = timeUpdateMode == DirectorUpdateMode::GameTime ? Time::DeltaTime()
                                                                        : Time::UnscaledDeltaTime();
    const double end = asset_->Duration();
    // The evaluation gets the whole frame step even when less time was left: from 3.9 with a step
    // of 0.3 and an end of 4, None and Hold move the time by 0.1 but report 0.3.
    double next = time_ + delta;
    if (next < end) {
        time_ = next;
        EvaluateAt(time_, delta, false);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Loop:
            // Carries the overshoot into the next round: 4.2 with an end of 4 becomes 0.2. An
            // empty timeline stays at 0, since fmod by zero gives NaN.
            time_ = end > 0 ? std::fmod(next, end) : 0;
            EvaluateAt(time_, delta, false);
            return;
        case DirectorWrapMode::Hold:
            time_ = end;
            EvaluateAt(time_, delta, false);
            return;
        case DirectorWrapMode::None:
            time_ = end;
            EvaluateAt(time_, delta, false);
            // A behaviour that jumped back keeps the player going.
            if (IsPlaying() && time_ == end) Stop();
            return;
    }
}

void TimelinePlayer::Register(Registry& registry) {
    registry.AddEnum<DirectorUpdateMode>("DirectorUpdateMode", "Platform.DirectorUpdateMode")
        .Value("GameTime", DirectorUpdateMode::GameTime)
        .Value("UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime)
        .Value("Manual", DirectorUpdateMode::Manual);
    registry.AddEnum<DirectorWrapMode>("DirectorWrapMode", "Platform.DirectorWrapMode")
        .Value("Hold", DirectorWrapMode::Hold)
        .Value("Loop", DirectorWrapMode::Loop)
        .Value("None", DirectorWrapMode::None);
    // Only settings are registered as fields; the current time, the play state and bindings by
    // call are not.
    registry.Add<TimelinePlayer>("TimelinePlayer", "Platform.TimelinePlayer")
        .Base<Component>()
        .Field("playableAsset", &TimelinePlayer::playableAsset)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake)
        .Field("timeUpdateMode", &TimelinePlayer::timeUpdateMode)
        .Field("extrapolationMode", &TimelinePlayer::extrapolationMode)
        .Field("bindings", &TimelinePlayer::bindings);
    PrefabReferences::Register<TimelinePlayer>("TimelinePlayer");
}

}  // namespace Platform
