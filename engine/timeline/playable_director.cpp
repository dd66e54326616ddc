/*
 * Plays a timeline by sampling its tracks at one time, writing the result to the bound objects and
 * firing the signals passed. Advance moves time_ and calls ApplyTracks and FireSignals; Play and
 * Evaluate apply tracks without signals; Stop releases cameras and settles activations. SetActive
 * and event lists can run game code that stops, restarts or destroys the director, so those paths
 * hold a Ref to it and a copy of generation_, and give up when either no longer holds. states_
 * runs parallel to timeline.tracks and keeps what has to be undone.
 */
#include "engine/timeline/playable_director.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/timeline/timeline_service.h"

namespace engine {

namespace {

// Summed frame times rarely land exactly on the length, so a time this close to it counts as the
// end.
constexpr double kEndTolerance = 1e-9;

// A binding may be an object or one of its components; both lead to the same object. Null means
// there is nothing to drive, and callers skip the track.
GameObject* BoundObject(const TimelineTrack& track) {
    Object* o = track.binding.get();
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
}

// Tries the binding itself first, then looks for a brain on the bound object, so binding another
// component of that object works too.
CameraBrain* BoundBrain(const TimelineTrack& track) {
    Object* o = track.binding.get();
    if (auto* b = dynamic_cast<CameraBrain*>(o)) return b;
    if (GameObject* go = BoundObject(track)) return go->GetComponent<CameraBrain>();
    return nullptr;
}

// Clips are half-open, so of two clips 0-2 and 2-4 only the second covers 2. With `atEnd` and a
// length of 4, the second also covers 4; otherwise the last frame would show nothing.
bool Covers(const TimelineClip& c, double t, bool atEnd, double length) {
    return c.start <= t && (t < c.end || (atEnd && c.end >= length - kEndTolerance));
}

}  // namespace

// ---- playback ----

void PlayableDirector::Play() {
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Paused) {
        Resume();
        return;
    }
    if (!isActiveAndEnabled()) {
        world().log().Warning("PlayableDirector on " + gameObject().path() + " cannot play: it is inactive or disabled");
        return;
    }
    // A new generation makes a pass still running from before this call give up.
    const std::uint64_t gen = ++generation_;
    state_ = PlayState::Playing;
    fromStart_ = true;
    states_.assign(timeline.tracks.size(), TrackState{});
    // Recorded before ApplyTracks changes anything, or Revert would bring back a state the
    // timeline itself had set.
    for (size_t i = 0; i < timeline.tracks.size(); ++i) {
        const TimelineTrack& track = timeline.tracks[i];
        if (track.type != TrackType::Activation) continue;
        if (GameObject* go = BoundObject(track)) {
            states_[i].saved = true;
            states_[i].wasActive = go->activeSelf();
        }
    }
    Ref<PlayableDirector> self(this);
    // `played` is left out when applying the tracks already stopped, restarted or destroyed this
    // director.
    if (!ApplyTracks(time_, time_ >= duration() - kEndTolerance) || !self || gen != generation_) return;
    EventList(played).Invoke();
}

// Time, camera overrides and activations stay as they are. generation_ stays too, so if a signal
// pauses the director, the other signals of that pass still fire.
void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    EventList(paused).Invoke();
}

void PlayableDirector::Resume() {
    if (state_ != PlayState::Paused) return;
    state_ = PlayState::Playing;
    EventList(played).Invoke();
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    const std::uint64_t gen = ++generation_;
    // State and time are settled before game code can run, so a handler sees a stopped director at
    // 0 and may call Play. That raises generation_, and `stopped` is then not fired for the old
    // run.
    state_ = PlayState::Stopped;
    fromStart_ = false;
    time_ = 0;
    // Comes before the activations: SetActive may start a new run, whose camera overrides must not
    // be cleared here.
    ReleaseCameras();
    Ref<PlayableDirector> self(this);
    RestoreActivations();
    if (!self || gen != generation_) return;
    EventList(stopped).Invoke();
}

// SetTime touches no bound object, so a paused director shows a new time only after this call.
void PlayableDirector::Evaluate() {
    if (state_ == PlayState::Stopped) return;
    ApplyTracks(time_, time_ >= duration() - kEndTolerance);
}

void PlayableDirector::SetTime(double t) {
    // NaN would get through the clamp below, as its comparisons with both bounds are false, and
    // stay in time_.
    if (!std::isfinite(t)) {
        world().log().Warning("PlayableDirector on " + gameObject().path() + ": time must be a finite number");
        return;
    }
    time_ = std::clamp(t, 0.0, duration());
    // After a jump to 3 the next advance fires signals later than 3, not one exactly at 3.
    fromStart_ = false;
    // A jump ends the current pass: signals after it in this frame do not fire.
    ++generation_;
}

// NaN fails the comparison and so becomes 0 as well.
void PlayableDirector::SetSpeed(double speed) { speed_ = speed > 0 ? speed : 0; }

void PlayableDirector::Advance(double dt) {
    if (state_ != PlayState::Playing) return;
    Ref<PlayableDirector> self(this);
    const std::uint64_t gen = generation_;
    const double len = duration();
    const double from = time_;
    // Read and cleared before any game code runs, so only the first advance after a fresh Play
    // includes signals at its starting time.
    const bool includeFrom = fromStart_;
    fromStart_ = false;
    const double to = from + std::max(dt, 0.0);
    if (to < len - kEndTolerance) {
        time_ = to;
        if (ApplyTracks(to, false)) FireSignals(from, to, includeFrom);
        return;
    }
    switch (wrapMode) {
        case DirectorWrapMode::None:
            time_ = len;
            if (!ApplyTracks(len, true) || !FireSignals(from, len, includeFrom)) return;
            // A signal may have paused the director without changing generation_, so the state is
            // checked too. It then waits at the end, and the first advance after Resume stops it.
            if (self && gen == generation_ && state_ == PlayState::Playing) Stop();
            return;
        // The state remains Playing. Later frames start from len, so their signal range (len, len]
        // is empty and nothing fires twice, while the tracks are still applied.
        case DirectorWrapMode::Hold:
            time_ = len;
            if (ApplyTracks(len, true)) FireSignals(from, len, includeFrom);
            return;
        case DirectorWrapMode::Loop: {
            // fmod below gives NaN for a length of 0.
            if (len <= 0) return;
            // With length 4, time 3.5 and a step of 1, signals in (3.5, 4] fire first; then the
            // time becomes 0.5, the tracks are applied there and signals in [0, 0.5] fire.
            if (!FireSignals(from, len, includeFrom)) return;
            const double rest = std::fmod(to - len, len);
            time_ = rest;
            if (ApplyTracks(rest, false)) FireSignals(0, rest, true);
            return;
        }
    }
}

// ---- tracks ----

bool PlayableDirector::ApplyTracks(double t, bool atEnd) {
    Ref<PlayableDirector> self(this);
    const std::uint64_t gen = generation_;
    // Tracks may have been added since Play. Their new entries have `saved` false, so Revert
    // passes over them.
    if (states_.size() < timeline.tracks.size()) states_.resize(timeline.tracks.size());
    for (size_t i = 0; i < timeline.tracks.size(); ++i) {
        const TimelineTrack& track = timeline.tracks[i];
        switch (track.type) {
            case TrackType::Activation:
                if (!ApplyActivation(track, t, atEnd)) return false;
                if (!self || gen != generation_) return false;
                break;
            case TrackType::Transform: ApplyTransform(track, t); break;
            case TrackType::Camera: ApplyCamera(i, track, t, atEnd); break;
            case TrackType::Signal: break;
        }
    }
    return true;
}

bool PlayableDirector::ApplyActivation(const TimelineTrack& track, double t, bool atEnd) {
    GameObject* go = BoundObject(track);
    // A missing object is no failure; false is kept for playback that changed during the call.
    if (!go) return true;
    const double len = duration();
    bool want = false;
    for (const TimelineClip& c : track.clips) want = want || Covers(c, t, atEnd, len);
    if (go->activeSelf() == want) return true;
    Ref<PlayableDirector> self(this);
    const std::uint64_t gen = generation_;
    go->SetActive(want);
    // `self` is tested first, because generation_ may not be read once the director is destroyed.
    return self && gen == generation_;
}

void PlayableDirector::ApplyTransform(const TimelineTrack& track, double t) {
    GameObject* go = BoundObject(track);
    Vec3 position, euler;
    if (!go || !SampleKeys(track.keys, t, position, euler)) return;
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
}

void PlayableDirector::ApplyCamera(size_t index, const TimelineTrack& track, double t, bool atEnd) {
    TrackState& s = states_[index];
    CameraBrain* brain = BoundBrain(track);
    // The track may have been bound to another brain since the last pass. The old one gets its
    // camera back before s.brain is overwritten, or its override would stay.
    if (s.brain.get() != brain) ReleaseCamera(s);
    if (!brain) return;
    // The two latest-starting clips that cover `t` mix where they overlap.
    const double len = duration();
    const TimelineClip* a = nullptr;
    const TimelineClip* b = nullptr;
    for (const TimelineClip& c : track.clips) {
        if (!Covers(c, t, atEnd, len)) continue;
        // `b` ends as the latest-starting clip and `a` as the one before it. For starts 0, 2, 1 in
        // list order: 0 becomes `b`, then 2 takes `b` and pushes 0 to `a`, then 1 replaces 0 in
        // `a`. On equal starts the later one in the list wins.
        if (!b || c.start >= b->start) {
            a = b;
            b = &c;
        } else if (!a || c.start >= a->start) {
            a = &c;
        }
    }
    if (!b) {
        ReleaseCamera(s);
        return;
    }
    // The id is taken once and kept until release, so every pass updates the same override.
    if (!s.brain) {
        s.brain = brain;
        s.overrideId = brain->NewOverrideId();
    }
    if (a) {
        // With `a` at 0-5 and `b` at 4-8 the overlap is 1, so at 4.25 the camera of `b` weighs
        // 0.25. The clips' own eases play no part here.
        const double overlap = a->end - b->start;
        const float w = overlap > 0 ? float(std::clamp((t - b->start) / overlap, 0.0, 1.0)) : 1.0f;
        brain->SetOverride(a->camera.get(), b->camera.get(), w, s.overrideId);
        return;
    }
    // For a lone clip at 2-6 with easeIn 1 and easeOut 2, the weight is 0.25 at 2.25 and 0.5 at 5.
    // Where both eases apply, the smaller weight counts.
    double w = 1;
    if (b->easeIn > 0 && t - b->start < b->easeIn) w = (t - b->start) / b->easeIn;
    if (b->easeOut > 0 && b->end - t < b->easeOut) w = std::min(w, std::max(b->end - t, 0.0) / b->easeOut);
    brain->SetOverride(nullptr, b->camera.get(), float(std::clamp(w, 0.0, 1.0)), s.overrideId);
}

bool PlayableDirector::FireSignals(double from, double to, bool includeFrom) {
    struct Hit {
        double time;
        size_t track, index;
    };
    std::vector<Hit> hits;
    for (size_t i = 0; i < timeline.tracks.size(); ++i) {
        const TimelineTrack& track = timeline.tracks[i];
        if (track.type != TrackType::Signal) continue;
        for (size_t k = 0; k < track.signals.size(); ++k) {
            const double st = track.signals[k].time;
            // Leaving out `from` keeps a signal at 2 from firing twice when one frame ends at 2
            // and the next begins there.
            if ((includeFrom ? st >= from : st > from) && st <= to) hits.push_back({st, i, k});
        }
    }
    if (hits.empty()) return true;
    // Stable, so signals at the same time keep track order, then list order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.time < y.time; });
    Ref<PlayableDirector> self(this);
    const std::uint64_t gen = generation_;
    for (const Hit& h : hits) {
        // Hits are indexes because an event may edit the timeline while this loop runs; those that
        // no longer exist are skipped.
        if (h.track >= timeline.tracks.size() || h.index >= timeline.tracks[h.track].signals.size()) continue;
        // A copy: a call may destroy this director, and the list with it.
        EventList(timeline.tracks[h.track].signals[h.index].event).Invoke();
        if (!self || gen != generation_) return false;
    }
    return true;
}

// Does nothing to a brain that is gone or was never taken. The reset makes ApplyCamera ask for a
// new id next time.
void PlayableDirector::ReleaseCamera(TrackState& s) {
    if (CameraBrain* b = s.brain.get()) b->ClearOverride(s.overrideId);
    s.brain = nullptr;
    s.overrideId = 0;
}

void PlayableDirector::ReleaseCameras() {
    for (TrackState& s : states_) ReleaseCamera(s);
}

void PlayableDirector::RestoreActivations() {
    Ref<PlayableDirector> self(this);
    const std::uint64_t gen = generation_;
    for (size_t i = 0; i < timeline.tracks.size() && i < states_.size(); ++i) {
        const TimelineTrack& track = timeline.tracks[i];
        if (track.type != TrackType::Activation) continue;
        GameObject* go = BoundObject(track);
        if (!go || (unloading_ && go->scene() == unloading_)) continue;
        bool want = false;
        switch (track.postPlayback) {
            case PostPlayback::Revert:
                // Nothing was recorded if the track had no object at Play or was added later.
                if (!states_[i].saved) continue;
                want = states_[i].wasActive;
                break;
            case PostPlayback::Active: want = true; break;
            case PostPlayback::Inactive: want = false; break;
            case PostPlayback::LeaveAsIs: continue;
        }
        if (go->activeSelf() == want) continue;
        go->SetActive(want);
        // A handler may have started a new run, which now decides these objects' states.
        if (!self || gen != generation_) return;
    }
}

// ---- bindings ----

std::vector<PlayableOutput> PlayableDirector::outputs() const {
    std::vector<PlayableOutput> out;
    out.reserve(timeline.tracks.size());
    for (size_t i = 0; i < timeline.tracks.size(); ++i) {
        const TimelineTrack& t = timeline.tracks[i];
        out.push_back({int(i), t.name, t.type, t.binding.get()});
    }
    return out;
}

bool PlayableDirector::SetGenericBinding(int index, Object* target) {
    if (index < 0 || size_t(index) >= timeline.tracks.size()) return false;
    TimelineTrack& track = timeline.tracks[size_t(index)];
    track.binding = target;
    if (track.type == TrackType::Camera) {
        // This only warns: the binding is kept and the call still returns true. A null target
        // unbinds quietly.
        if (target && !BoundBrain(track))
            world().log().Warning("PlayableDirector on " + gameObject().path() + ": output \"" + track.name +
                                  "\" is bound to something without a CameraBrain");
        // Released here because a paused director may not apply its tracks for a long while, and
        // the old brain would stay overridden until then.
        if (size_t(index) < states_.size() && states_[size_t(index)].brain.get() != BoundBrain(track))
            ReleaseCamera(states_[size_t(index)]);
    }
    return true;
}

int PlayableDirector::SetGenericBinding(std::string_view streamName, Object* target) {
    int n = 0;
    for (size_t i = 0; i < timeline.tracks.size(); ++i)
        if (timeline.tracks[i].name == streamName && SetGenericBinding(int(i), target)) ++n;
    return n;
}

Object* PlayableDirector::GetGenericBinding(int index) const {
    if (index < 0 || size_t(index) >= timeline.tracks.size()) return nullptr;
    return timeline.tracks[size_t(index)].binding.get();
}

// ---- lifecycle ----

void PlayableDirector::OnEnable() {
    // Added before Play, which can run game code that disables the director; the Remove in
    // OnDisable has to follow the Add.
    world().get<TimelineService>().Add(*this);
    if (playOnAwake) Play();
}

void PlayableDirector::OnDisable() {
    Ref<PlayableDirector> self(this);
    Stop();
    // Stop can run game code through SetActive and `stopped`, and that may destroy the director.
    if (!self) return;
    if (auto* s = world().find<TimelineService>()) s->Remove(*this);
}

void PlayableDirector::OnDestroy() {
    // Gives the brains back but changes no activation and fires no event, unlike Stop.
    ReleaseCameras();
    if (auto* s = world().find<TimelineService>()) s->Remove(*this);
}

void PlayableDirector::Describe(TypeBuilder<PlayableDirector>& t) {
    // The wrappers for SetTime and SetSpeed take a float and widen it to the double those methods
    // expect.
    t.field("timeline", &PlayableDirector::timeline)
        .field("playOnAwake", &PlayableDirector::playOnAwake)
        .field("wrapMode", &PlayableDirector::wrapMode)
        .field("updateMode", &PlayableDirector::updateMode)
        .field("played", &PlayableDirector::played)
        .field("paused", &PlayableDirector::paused)
        .field("stopped", &PlayableDirector::stopped)
        .property("speed", &PlayableDirector::GetSpeed, &PlayableDirector::SetSpeed)
        .state("time", &PlayableDirector::time_)
        .state("state", &PlayableDirector::state_)
        .op("Play", &PlayableDirector::Play)
        .op("Pause", &PlayableDirector::Pause)
        .op("Resume", &PlayableDirector::Resume)
        .op("Stop", &PlayableDirector::Stop)
        .op("Evaluate", &PlayableDirector::Evaluate)
        .op("SetTime", std::function<void(PlayableDirector&, float)>([](PlayableDirector& d, float s) { d.SetTime(s); }))
        .op("SetSpeed", std::function<void(PlayableDirector&, float)>([](PlayableDirector& d, float s) { d.SetSpeed(s); }));
}

}  // namespace engine
