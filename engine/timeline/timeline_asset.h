#pragma once
// A timeline as scene data: a length and tracks, held inline by its director.
//
//   "timeline": {
//     "duration": 4,                                   // left out or 0: the end of the content
//     "tracks": [
//       {"name": "Events", "type": "Activation", "binding": {"ref": "Cutscene/Events"},
//        "postPlayback": "Revert", "clips": [{"start": 0, "end": 4}]},
//       {"name": "Door", "type": "Transform", "binding": {"ref": "Door"},
//        "keys": [{"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]},
//                 {"time": 2, "position": [0, 0, 0], "rotation": [0, 90, 0]}]},
//       {"name": "Camera", "type": "Camera",
//        "clips": [{"start": 0, "end": 2, "camera": {"ref": "Shots/A"}},
//                  {"start": 2, "end": 4, "camera": {"ref": "Shots/B"}, "easeIn": 0.5}]},
//       {"name": "Signals", "type": "Signal",
//        "signals": [{"time": 3.9, "event": [{"target": {"ref": "Manager"}, "component": "Activity", "op": "Complete"}]}]}
//     ] }
//
// Each track has one output whose stream name is the track's name. Activation tracks bind a
// game object, transform tracks a game object whose local pose they key, camera tracks a
// camera brain (usually bound at run time); signal tracks need no binding.
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace engine {

enum class TrackType : int { Activation = 0, Transform = 1, Camera = 2, Signal = 3 };

// What an activation track leaves its object as when the director stops.
enum class PostPlayback : int {
    Revert = 0,     // as it was when the director started
    Active = 1,
    Inactive = 2,
    LeaveAsIs = 3,  // as the timeline last set it
};

struct TimelineClip {
    double start = 0;
    double end = 0;                 // the clip covers [start, end)
    Ref<VirtualCamera> camera;      // camera tracks: the shot (null: the brain's own camera)
    double easeIn = 0;              // camera tracks: seconds to blend in from the brain's own camera
    double easeOut = 0;             // camera tracks: seconds to blend back out to it
};

struct TransformKey {
    double time = 0;
    Vec3 position{0, 0, 0};  // local
    Vec3 rotation{0, 0, 0};  // local Euler angles, degrees; interpolated angle by angle
};

struct TimelineSignal {
    double time = 0;
    EventList event;
};

struct TimelineTrack {
    std::string name;  // also the stream name of its output
    TrackType type = TrackType::Activation;
    Ref<Object> binding;
    PostPlayback postPlayback = PostPlayback::Revert;
    std::vector<TimelineClip> clips;
    std::vector<TransformKey> keys;
    std::vector<TimelineSignal> signals;
};

struct TimelineAsset {
    double duration = 0;  // 0: the end of the last clip, key or signal
    std::vector<TimelineTrack> tracks;

    // The length played: `duration` when set, else the end of the content.
    double length() const;
};

// Interpolated local pose of a transform track at `t` (keys held before the first and after
// the last); false when the track has no keys.
bool SampleKeys(const std::vector<TransformKey>& keys, double t, Vec3& position, Vec3& eulerDegrees);

// Reads as a record, then checks what a record cannot: clip ranges, key order, parts that do
// not belong to the track's type, and times past a fixed duration.
template <>
struct FieldCodec<TimelineAsset> {
    static void read(const json& j, TimelineAsset& v, ReadContext& ctx);
    static json write(const TimelineAsset& v, const TypeRegistry& types) {
        return codec::WriteRecord(&v, typeid(TimelineAsset), types);
    }
    static void copy(const TimelineAsset& s, TimelineAsset& d, const RefRemap& m) {
        codec::CopyRecord(&s, &d, typeid(TimelineAsset), m);
    }
};

// Registers the records and enumerations of timeline assets.
void registerTimelineAssetTypes(TypeRegistry& types);

}  // namespace engine
