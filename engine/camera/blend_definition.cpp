/*
 * Turns the time spent in a blend into the weight of the new camera, and reads and writes blends
 * and curves as scene data. Elapsed seconds are divided by the blend's length, and that progress
 * goes through a cubic, a straight line or the blend's own curve, depending on the style. The
 * readers report problems to the context and leave the value concerned as it was, so a partly
 * wrong blend still takes its good fields. Styles may be read as names or numbers but are written
 * as numbers.
 */
#include "engine/camera/blend_definition.h"

#include <cmath>

namespace engine {

// Finds the first key at or after `t` and interpolates from the key before it. With keys (0, 0),
// (0.5, 0.8), (1, 1), t = 0.75 lies halfway along the second segment and gives 0.9.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t > b.time) continue;
        const Key& a = keys[i - 1];
        const float span = b.time - a.time;
        return span <= 0 ? b.value : a.value + (b.value - a.value) * ((t - a.time) / span);
    }
    return keys.back().value;
}

// Built on the first call and shared from then on. The numbers must match BlendStyle, because the
// scene reader stores them directly as the style.
const std::vector<std::pair<std::string, int>>& BlendStyleNames() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"Cut", 0}, {"EaseInOut", 1}, {"EaseIn", 2}, {"EaseOut", 3},
        {"HardIn", 4}, {"HardOut", 5}, {"Linear", 6}, {"Custom", 7}};
    return names;
}

namespace {

// Cubic from (0, 0) to (1, 1) with slopes m0 at the start and m1 at the end.
float Hermite(float t, float m0, float m1) {
    // With both slopes 0 only the middle term is left: t = 0.25 gives 0.1875 - 0.03125 = 0.15625,
    // a slow start.
    const float t2 = t * t, t3 = t2 * t;
    return (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) + (t3 - t2) * m1;
}

constexpr float kHardSlope = 1.5708f;  // the steep end of the hard styles

}  // namespace

// The ends are settled before the style is looked at, so even a custom curve that does not run
// from 0 to 1 starts at 0 and finishes at 1. In between, such a curve may leave that range.
float BlendWeight(int style, float t, const AnimationCurve& curve) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (BlendStyle(style)) {
        case BlendStyle::Cut: return 1;
        case BlendStyle::EaseInOut: return Hermite(t, 0, 0);
        case BlendStyle::EaseIn: return Hermite(t, 1, 0);
        case BlendStyle::EaseOut: return Hermite(t, 0, 1);
        case BlendStyle::HardIn: return Hermite(t, 0, kHardSlope);
        case BlendStyle::HardOut: return Hermite(t, kHardSlope, 0);
        case BlendStyle::Custom: return curve.empty() ? t : curve.Evaluate(t);
        case BlendStyle::Linear:
        default: return t;
    }
}

float BlendDefinition::WeightAt(float elapsed) const {
    // A length of zero or less counts as a cut, so the division below never has a zero divisor.
    if (isCut()) return 1;
    return BlendWeight(style, elapsed / seconds, customCurve);
}

// ---- scene data ----

void FieldCodec<AnimationCurve>::read(const json& j, AnimationCurve& v, ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a curve [[time, value], ...], found " + codec::Describe(j));
        return;
    }
    // Keys are gathered in a local curve that replaces `v` only if all were good. The loop goes on
    // after a bad key so that one pass reports the others too.
    AnimationCurve out;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        float k[2];
        if (!codec::ReadNumbers(j[i], k, 2, ctx, "a key [time, value]")) { ok = false; continue; }
        if (!std::isfinite(k[0]) || !std::isfinite(k[1])) { ctx.Error("a curve key must be finite"); ok = false; continue; }
        // Equal times are refused as well. The offending key is still appended, so the next one is
        // compared with it: times 0, 2, 1, 1.5 give one error, at 1.
        if (!out.keys.empty() && k[0] <= out.keys.back().time) {
            ctx.Error("curve keys must have ascending times (" + std::to_string(k[0]) + " follows " +
                      std::to_string(out.keys.back().time) + ")");
            ok = false;
        }
        out.keys.push_back({k[0], k[1]});
    }
    if (ok) v = std::move(out);
}

json FieldCodec<AnimationCurve>::write(const AnimationCurve& v, const TypeRegistry&) {
    json a = json::array();
    for (const auto& k : v.keys) a.push_back(json::array({k.time, k.value}));
    return a;
}

void FieldCodec<BlendDefinition>::read(const json& j, BlendDefinition& v, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a blend {\"style\", \"seconds\", \"customCurve\"}, found " + codec::Describe(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        if (it.key() == "style") {
            if (it->is_number_integer()) {
                const int style = it->get<int>();
                if (style < 0 || style >= kBlendStyleCount) ctx.Error("a blend style is 0 to 7, found " + std::to_string(style));
                else v.style = style;
            } else if (it->is_string()) {
                bool found = false;
                for (const auto& [name, value] : BlendStyleNames())
                    if (name == it->get<std::string>()) { v.style = value; found = true; }
                if (!found) ctx.Error("unknown blend style \"" + it->get<std::string>() + "\"");
            } else {
                ctx.Error("expected a blend style (0 to 7 or a name), found " + codec::Describe(*it));
            }
        } else if (it.key() == "seconds") {
            float seconds = v.seconds;
            // If the error count grows, the number could not be read, and the range check is
            // skipped so that the fault is not reported twice.
            const size_t before = ctx.errors.size();
            FieldCodec<float>::read(*it, seconds, ctx);
            if (ctx.errors.size() != before) continue;
            // Infinity is refused too: elapsed / seconds would stay 0 and the blend would never
            // end.
            if (!(seconds >= 0) || !std::isfinite(seconds)) ctx.Error("blend seconds must be 0 or more");
            else v.seconds = seconds;
        } else if (it.key() == "customCurve") {
            FieldCodec<AnimationCurve>::read(*it, v.customCurve, ctx);
        } else {
            ctx.Error("unknown field \"" + it.key() + "\" of a blend (style, seconds, customCurve)");
        }
    }
}

json FieldCodec<BlendDefinition>::write(const BlendDefinition& v, const TypeRegistry& types) {
    return {{"style", v.style}, {"seconds", v.seconds}, {"customCurve", FieldCodec<AnimationCurve>::write(v.customCurve, types)}};
}

}  // namespace engine
