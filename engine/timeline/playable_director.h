#pragma once
// A director plays the timeline it holds (`timeline`, scene data) on its bound objects.
//
// Time advances at the animation stage of each frame by the frame's game time (real time with
// UnscaledGameTime; only by code with Manual) times the root speed. While it plays:
// - an activation track keeps its object active inside its clips [start, end) and inactive
//   outside them; when the director stops the object takes its post-playback state;
// - a transform track sets its object's local position and rotation from its keys;
// - a camera track overrides its bound camera brain with the clip's virtual camera (easing in
//   and out from the brain's own camera), and gives the brain back when the director stops;
// - a signal fires its event list when the playing time passes it (once per pass). Setting
//   the time jumps: signals between the old and the new time do not fire.
// In each frame the tracks are applied first, then the signals passed, in time order.
// At the end: None stops (post-playback states, brains released, time back to 0, `stopped`),
// Hold stays on the last frame, Loop starts over.
// Deactivating or disabling the director stops it. When its scene unloads, the objects of that
// scene keep their state: they are being destroyed, and are not woken up again to revert.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {

class CameraBrain;
class Scene;
template <class T> class TypeBuilder;

enum class DirectorWrapMode : int { None = 0, Hold = 1, Loop = 2 };
enum class DirectorUpdateMode : int { GameTime = 0, UnscaledGameTime = 1, Manual = 2 };
enum class PlayState : int { Stopped = 0, Playing = 1, Paused = 2 };

// One track's output, as the game sees it to bind it.
struct PlayableOutput {
    int index = 0;           // the track's index in the timeline
    std::string streamName;  // the track's name
    TrackType type = TrackType::Activation;
    Object* binding = nullptr;
};

class PlayableDirector final : public Behaviour {
public:
    TimelineAsset timeline;
    bool playOnAwake = false;  // play each time the director becomes enabled and active
    DirectorWrapMode wrapMode = DirectorWrapMode::None;
    DirectorUpdateMode updateMode = DirectorUpdateMode::GameTime;
    EventList played;   // on Play and Resume
    EventList paused;
    EventList stopped;  // on Stop and at the end (wrap None)

    // Starts from the current time (0 after a stop) and applies the tracks at once; resumes
    // when paused; nothing when playing. An inactive or disabled director cannot play.
    void Play();
    void Pause();
    void Resume();
    // Ends playback: post-playback states, brains released, time back to 0, `stopped`.
    void Stop();
    // Applies the tracks at the current time without moving it or firing signals.
    void Evaluate();

    double time() const { return time_; }
    // Jumps to `t` (clamped to [0, duration]). A playing director plays on from there in the
    // next frames, so what lies between `t` and the end still happens.
    void SetTime(double t);
    double duration() const { return timeline.length(); }
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    // The root playable's speed: 0 holds the timeline still, 1 is normal. Negative is 0.
    double GetSpeed() const { return speed_; }
    void SetSpeed(double speed);

    // Every track's output, in the timeline's order.
    std::vector<PlayableOutput> outputs() const;
    // Binds one output (by track index); false for an index out of range.
    bool SetGenericBinding(int outputIndex, Object* target);
    // Binds every output whose stream name is exactly `streamName`; returns how many.
    int SetGenericBinding(std::string_view streamName, Object* target);
    Object* GetGenericBinding(int outputIndex) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<PlayableDirector>& t);

private:
    friend class TimelineService;
    struct TrackState {
        bool saved = false;      // activation: the object's state before playback was taken
        bool wasActive = false;
        Ref<CameraBrain> brain;  // camera: the brain overridden
        int overrideId = 0;
    };

    void Advance(double dt);  // one frame of playing
    // Applies every track at `t`; `atEnd` counts clips that reach the end as still running.
    // False when playback changed under it (stopped, restarted, destroyed).
    bool ApplyTracks(double t, bool atEnd);
    bool ApplyActivation(const TimelineTrack& track, double t, bool atEnd);
    void ApplyTransform(const TimelineTrack& track, double t);
    void ApplyCamera(size_t index, const TimelineTrack& track, double t, bool atEnd);
    // Fires the signals in (from, to], or [from, to] when `includeFrom`.
    bool FireSignals(double from, double to, bool includeFrom);
    void ReleaseCamera(TrackState& s);
    void ReleaseCameras();
    void RestoreActivations();

    double time_ = 0;
    double speed_ = 1;
    PlayState state_ = PlayState::Stopped;
    bool fromStart_ = false;  // the next advance also fires signals at the current time
    std::uint64_t generation_ = 0;
    std::vector<TrackState> states_;
    int serviceSlot_ = -1;
    const Scene* unloading_ = nullptr;  // the scene being unloaded, while it is
};

}  // namespace engine
