/*
 * Works out how long a timeline plays, samples transform keys, and reads timeline JSON into
 * checked structs. Reading first fills the structs as plain records, then walks the JSON and the
 * structs side by side, because only the JSON shows whether a part was written or merely has its
 * default value. Problems are reported to the ReadContext under nested Scopes naming the key or
 * index being checked; the checks themselves change nothing in the data. The registration function
 * at the end supplies the field and enumeration names of these records.
 */
#include "engine/timeline/timeline_asset.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

double TimelineAsset::length() const {
    // A positive duration wins even when some content ends later; content is only measured when
    // the duration is 0.
    if (duration > 0) return duration;
    // Takes the maximum over everything, so the order of tracks and their contents does not
    // matter. A clip ending at 4, a last key at 2 and a signal at 3.9 give 4. A timeline without
    // content gives 0, which callers that divide by the length must expect.
    double end = 0;
    for (const auto& t : tracks) {
        for (const auto& c : t.clips) end = std::max(end, c.end);
        for (const auto& k : t.keys) end = std::max(end, k.time);
        for (const auto& s : t.signals) end = std::max(end, s.time);
    }
    return end;
}

// Scans for the first key at or after t and blends from the key before it, so the keys must be in
// ascending time order. When it returns false, position and euler are left untouched.
bool SampleKeys(const std::vector<TransformKey>& keys, double t, Vec3& position, Vec3& euler) {
    if (keys.empty()) return false;
    // Handling the first key here means the loop can start at 1 and still have a key before t.
    if (t <= keys.front().time) {
        position = keys.front().position;
        euler = keys.front().rotation;
        return true;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const TransformKey& b = keys[i];
        if (t > b.time) continue;
        const TransformKey& a = keys[i - 1];
        const double span = b.time - a.time;
        // Here t lies after a and no later than b, so w runs from 0 to 1. With keys at 0 and 2
        // whose y angles are 0 and 90, t = 0.5 gives w = 0.25 and y = 22.5. Angles are blended as
        // plain numbers, so going from 350 to 10 passes through 180, not through 0.
        const float w = span > 0 ? float((t - a.time) / span) : 1.0f;
        position = a.position + (b.position - a.position) * w;
        euler = a.rotation + (b.rotation - a.rotation) * w;
        return true;
    }
    position = keys.back().position;
    euler = keys.back().rotation;
    return true;
}

namespace {

// Default stream formatting keeps messages short: at most six significant digits and no trailing
// zeros, so 0.5 prints as "0.5".
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

const char* TypeName(TrackType t) {
    switch (t) {
        case TrackType::Activation: return "activation";
        case TrackType::Transform: return "transform";
        case TrackType::Camera: return "camera";
        case TrackType::Signal: return "signal";
    }
    // Reached only by a value that matches no enumerator.
    return "?";
}

// A part present in the data that the track's type does not use.
void CheckOnly(const json& tj, const char* key, bool allowed, TrackType type, const char* who, ReadContext& ctx) {
    // Presence alone counts: an empty array under a key that does not belong is reported too. The
    // struct could not tell, since an unwritten part looks the same as an empty one.
    if (allowed || !tj.contains(key)) return;
    ReadContext::Scope s(ctx, key);
    ctx.Error(std::string("a ") + TypeName(type) + " track has no " + key + " (only " + who + ")");
}

// A fixedLength of 0 means the length follows the content, so there is no upper limit to check.
// With a fixed length of 4, a time of 4 passes and 4.1 is reported; the small tolerance absorbs
// floating-point rounding.
void CheckTime(double t, double fixedLength, const char* what, ReadContext& ctx) {
    // The finite test is needed because a NaN would pass t < 0 unnoticed.
    if (!std::isfinite(t) || t < 0) ctx.Error(std::string(what) + " must be 0 or more, found " + Num(t));
    else if (fixedLength > 0 && t > fixedLength + 1e-9)
        ctx.Error(std::string(what) + " " + Num(t) + " is after the timeline's duration " + Num(fixedLength));
}

void ValidateClips(const json& tj, const TimelineTrack& track, double fixedLength, ReadContext& ctx) {
    if (!tj.contains("clips") || !tj["clips"].is_array()) return;
    ReadContext::Scope s(ctx, "clips");
    // Both sizes bound the loop because the same index is used in the struct and in the JSON.
    for (size_t k = 0; k < track.clips.size() && k < tj["clips"].size(); ++k) {
        ReadContext::Scope sk(ctx, k);
        const TimelineClip& c = track.clips[k];
        const json& cj = tj["clips"][k];
        if (!cj.is_object()) continue;
        // A missing end would otherwise read as the default 0 and produce a misleading message
        // about the clip's order.
        if (!cj.contains("end")) { ctx.Error("a clip needs an end"); continue; }
        {
            ReadContext::Scope st(ctx, "start");
            CheckTime(c.start, fixedLength, "a clip's start", ctx);
        }
        {
            ReadContext::Scope se(ctx, "end");
            // Written as a negated comparison so that a NaN also counts as an error. Clips of zero
            // length are rejected as well. The range check runs only when the order is right,
            // which gives one message per end at most.
            if (!(c.end > c.start)) ctx.Error("a clip must end after it starts (start " + Num(c.start) + ", end " + Num(c.end) + ")");
            else CheckTime(c.end, fixedLength, "a clip's end", ctx);
        }
        // Only camera clips have a shot and easing, so for other tracks these keys are errors by
        // their mere presence, even with a value of 0, and the easing checks below are skipped.
        if (track.type != TrackType::Camera) {
            for (const char* key : {"camera", "easeIn", "easeOut"})
                if (cj.contains(key)) {
                    ReadContext::Scope sc(ctx, key);
                    ctx.Error(std::string("only camera clips have ") + key);
                }
            continue;
        }
        // Negated comparisons again, so that NaN is caught.
        if (!(c.easeIn >= 0) || !(c.easeOut >= 0)) ctx.Error("easeIn and easeOut must be 0 or more");
        else if (c.easeIn + c.easeOut > c.end - c.start + 1e-9)
            ctx.Error("easeIn + easeOut (" + Num(c.easeIn + c.easeOut) + " s) is longer than the clip (" +
                      Num(c.end - c.start) + " s)");
    }
}

void ValidateTrack(const json& tj, const TimelineTrack& track, double fixedLength, ReadContext& ctx) {
    if (!tj.is_object()) return;
    // Without a type the struct keeps its default, Activation. Stopping here avoids judging the
    // other parts against a type nobody wrote.
    if (!tj.contains("type")) {
        ctx.Error("a track needs a type (Activation, Transform, Camera or Signal)");
        return;
    }
    const TrackType type = track.type;
    CheckOnly(tj, "clips", type == TrackType::Activation || type == TrackType::Camera, type, "activation and camera tracks", ctx);
    CheckOnly(tj, "keys", type == TrackType::Transform, type, "transform tracks", ctx);
    CheckOnly(tj, "signals", type == TrackType::Signal, type, "signal tracks", ctx);
    CheckOnly(tj, "postPlayback", type == TrackType::Activation, type, "activation tracks", ctx);
    CheckOnly(tj, "binding", type != TrackType::Signal, type, "tracks that drive an object", ctx);
    // Runs for every track type, so misplaced clips are reported as such and still have their
    // times checked.
    ValidateClips(tj, track, fixedLength, ctx);
    if (type == TrackType::Transform && tj.contains("keys") && tj["keys"].is_array()) {
        ReadContext::Scope s(ctx, "keys");
        for (size_t k = 0; k < track.keys.size(); ++k) {
            ReadContext::Scope sk(ctx, k);
            ReadContext::Scope st(ctx, "time");
            CheckTime(track.keys[k].time, fixedLength, "a key's time", ctx);
            // Times must rise strictly, so two keys at the same time are an error. SampleKeys
            // relies on this order and does not sort.
            if (k > 0 && !(track.keys[k].time > track.keys[k - 1].time))
                ctx.Error("keys must have ascending times (" + Num(track.keys[k].time) + " follows " +
                          Num(track.keys[k - 1].time) + ")");
        }
    }
    if (type == TrackType::Signal && tj.contains("signals") && tj["signals"].is_array()) {
        ReadContext::Scope s(ctx, "signals");
        for (size_t k = 0; k < track.signals.size(); ++k) {
            ReadContext::Scope sk(ctx, k);
            ReadContext::Scope st(ctx, "time");
            // Only the range is checked: signals may share a time or be listed out of order.
            CheckTime(track.signals[k].time, fixedLength, "a signal's time", ctx);
        }
    }
}

}  // namespace

void FieldCodec<TimelineAsset>::read(const json& j, TimelineAsset& v, ReadContext& ctx) {
    // The context may already hold errors from data read earlier, so only a change in the count
    // shows that this record failed. The checks below are then skipped, as they would run on
    // half-read values.
    const size_t before = ctx.errors.size();
    codec::ReadRecord(j, &v, typeid(TimelineAsset), ctx);
    if (ctx.errors.size() != before || !j.is_object()) return;
    if (!std::isfinite(v.duration) || v.duration < 0) {
        ReadContext::Scope s(ctx, "duration");
        ctx.Error("a timeline's duration must be 0 (the end of its content) or more, found " + Num(v.duration));
        return;
    }
    // Leaving out the tracks is allowed, and the key must exist before the const json is indexed
    // with it.
    if (!j.contains("tracks")) return;
    ReadContext::Scope s(ctx, "tracks");
    const json& tracks = j["tracks"];
    for (size_t i = 0; i < v.tracks.size() && i < tracks.size(); ++i) {
        ReadContext::Scope si(ctx, i);
        ValidateTrack(tracks[i], v.tracks[i], v.duration, ctx);
    }
}

void registerTimelineAssetTypes(TypeRegistry& types) {
    // These strings are the spelling used in scene data, such as "type": "Transform", so renaming
    // one stops existing data from matching.
    types.enumeration<TrackType>("TrackType", {{"Activation", int(TrackType::Activation)},
                                               {"Transform", int(TrackType::Transform)},
                                               {"Camera", int(TrackType::Camera)},
                                               {"Signal", int(TrackType::Signal)}});
    types.enumeration<PostPlayback>("PostPlayback", {{"Revert", int(PostPlayback::Revert)},
                                                     {"Active", int(PostPlayback::Active)},
                                                     {"Inactive", int(PostPlayback::Inactive)},
                                                     {"LeaveAsIs", int(PostPlayback::LeaveAsIs)}});
    // Registration goes from the parts to the whole: clips, keys and signals, then the track that
    // holds them, then the asset that holds the tracks.
    types.record<TimelineClip>("TimelineClip")
        .field("start", &TimelineClip::start)
        .field("end", &TimelineClip::end)
        .field("camera", &TimelineClip::camera)
        .field("easeIn", &TimelineClip::easeIn)
        .field("easeOut", &TimelineClip::easeOut);
    types.record<TransformKey>("TransformKey")
        .field("time", &TransformKey::time)
        .field("position", &TransformKey::position)
        .field("rotation", &TransformKey::rotation);
    types.record<TimelineSignal>("TimelineSignal")
        .field("time", &TimelineSignal::time)
        .field("event", &TimelineSignal::event);
    types.record<TimelineTrack>("TimelineTrack")
        .field("name", &TimelineTrack::name)
        .field("type", &TimelineTrack::type)
        .field("binding", &TimelineTrack::binding)
        .field("postPlayback", &TimelineTrack::postPlayback)
        .field("clips", &TimelineTrack::clips)
        .field("keys", &TimelineTrack::keys)
        .field("signals", &TimelineTrack::signals);
    types.record<TimelineAsset>("TimelineAsset")
        .field("duration", &TimelineAsset::duration)
        .field("tracks", &TimelineAsset::tracks);
}

}  // namespace engine
