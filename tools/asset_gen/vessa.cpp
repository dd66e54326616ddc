// The antagonist: a gaunt, hunched woman in a ragged dress, long arms, long hair hanging over
// her face. About 600 triangles, skinned to the eleven bones of engine/anim/vessa_skeleton.h,
// facing +z (the way her agent walks), feet on y = 0.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "assets.h"
#include "engine/anim/vessa_skeleton.h"

namespace asset_gen {

namespace {

using engine::kVessaSkeleton;

// She is modelled with her hips over z = 0, then moved back so her box is centred; the
// skeleton's rest positions are those after the move.
const vec3 kModelled(0, 0, 0.06f);

vec3 Head(int bone) {
    const float* h = kVessaSkeleton[size_t(bone)].head;
    return vec3(h[0], h[1], h[2]) + kModelled;
}

Skin One(int bone) {
    Skin s;
    s.joints = {std::uint8_t(bone), 0, 0, 0};
    s.weights = vec4(1, 0, 0, 0);
    return s;
}

Skin Two(int a, int b, float wb) {
    wb = glm::clamp(wb, 0.0f, 1.0f);
    Skin s;
    s.joints = {std::uint8_t(a), std::uint8_t(b), 0, 0};
    s.weights = vec4(1 - wb, wb, 0, 0);
    return s;
}

// Skins every vertex of `g` by its rest position.
Geo Skinned(Geo g, const std::function<Skin(vec3)>& skin) {
    g.skin.resize(g.pos.size());
    for (size_t i = 0; i < g.pos.size(); ++i) g.skin[i] = skin(g.pos[i]);
    return g;
}

// Blends along a chain of bones by height: fully `levels[i].second` at `levels[i].first`.
Skin ByHeight(float y, std::initializer_list<std::pair<float, int>> levels) {
    const auto* l = levels.begin();
    const size_t n = levels.size();
    if (y <= l[0].first) return One(l[0].second);
    for (size_t i = 0; i + 1 < n; ++i)
        if (y <= l[i + 1].first) return Two(l[i].second, l[i + 1].second, (y - l[i].first) / (l[i + 1].first - l[i].first));
    return One(l[n - 1].second);
}

// A limb segment of `bone` from its joint to `end`; the first `blend` metres share weight with
// the parent bone so the joint bends without tearing.
Geo Limb(int bone, vec3 end, float r0, float r1, float blend) {
    const vec3 a = Head(bone);
    const int parent = kVessaSkeleton[size_t(bone)].parent;
    Geo g;
    g.add(Cyl(r0, r1, 0, glm::length(end - a), 6), Along(a, end));
    const vec3 dir = glm::normalize(end - a);
    return Skinned(g, [=](vec3 p) {
        const float t = glm::dot(p - a, dir);
        return t < blend ? Two(bone, parent, 0.5f * (1 - t / blend)) : One(bone);
    });
}

// Deterministic raggedness: a jagged offset by the angle around the body.
float Jag(float angle, float amount) {
    const float s = std::sin(angle * 5.0f) * 0.6f + std::sin(angle * 11.0f + 1.3f) * 0.4f;
    return amount * (0.5f + 0.5f * s);
}

// Lowers the vertices at height `y` by a jagged amount (a torn hem, hair ends).
void Tear(Geo& g, float y, vec3 centre, float amount) {
    for (vec3& p : g.pos)
        if (std::abs(p.y - y) < 1e-5f) p.y -= Jag(std::atan2(p.z - centre.z, p.x - centre.x), amount);
    // Flat faces (each triangle has its own corners): normals follow the new shape.
    for (size_t t = 0; t + 2 < g.idx.size(); t += 3) {
        const vec3 a = g.pos[g.idx[t]], b = g.pos[g.idx[t + 1]], c = g.pos[g.idx[t + 2]];
        const vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-12f) continue;
        for (int k = 0; k < 3; ++k) g.nor[g.idx[t + size_t(k)]] = glm::normalize(n);
    }
}

}  // namespace

Asset Vessa() {
    using namespace engine;
    Geo g;

    // Legs: thin, mostly under the dress; feet point forward.
    for (int side : {-1, 1}) {
        const int thigh = side < 0 ? kThighL : kThighR;
        const vec3 ankle(float(side) * 0.1f, 0.06f, 0.01f);
        g.add(Limb(thigh, ankle, 0.055f, 0.028f, 0.1f));
        g.add(Skinned(Box(vec3(ankle.x - 0.03f, 0, -0.04f), vec3(ankle.x + 0.03f, 0.06f, 0.14f)), [=](vec3) { return One(thigh); }));
    }

    // The dress: a bell from the waist to a torn hem, swaying with the legs below the hips.
    {
        const float hem = 0.34f;
        Geo dress = Lathe({{0, hem}, {0.23f, hem}, {0.17f, 0.7f}, {0.125f, 0.98f}, {0, 0.98f}}, 10, false);
        dress.transform(S(vec3(1, 1, 0.9f)));
        Tear(dress, hem, vec3(0), 0.1f);
        g.add(Skinned(dress, [](vec3 p) {
            const float t = glm::clamp((0.9f - p.y) / 0.55f, 0.0f, 1.0f) * 0.7f;
            const float right = glm::clamp(0.5f + p.x / 0.16f, 0.0f, 1.0f);
            Skin s;
            s.joints = {std::uint8_t(kHips), std::uint8_t(kThighL), std::uint8_t(kThighR), 0};
            s.weights = vec4(1 - t, t * (1 - right), t * right, 0);
            return s;
        }));
    }

    // Torso: narrow, flat, bent forward from the waist.
    {
        Geo torso = Lathe({{0, 0.94f}, {0.12f, 0.94f}, {0.135f, 1.1f}, {0.15f, 1.28f}, {0.09f, 1.4f}, {0, 1.41f}}, 8, false);
        torso.transform(S(vec3(1, 1, 0.62f)));
        for (vec3& p : torso.pos) p.z += (p.y - 0.94f) * 0.22f;
        g.add(Skinned(torso, [](vec3 p) { return ByHeight(p.y, {{0.97f, kHips}, {1.08f, kSpine}, {1.24f, kChest}}); }));
    }

    // Neck and head, thrust forward.
    {
        Geo neck;
        neck.add(Cyl(0.038f, 0.034f, 0, glm::length(Head(kHead) - vec3(0, 1.36f, 0.08f)) + 0.04f, 6), Along(vec3(0, 1.36f, 0.08f), Head(kHead)));
        g.add(Skinned(neck, [](vec3 p) { return ByHeight(p.y, {{1.38f, kChest}, {1.44f, kNeck}, {1.5f, kHead}}); }));
        Geo head = Ball(0.1f, 8, 6);
        head.transform(T(vec3(0, 1.565f, 0.17f)) * S(vec3(0.82f, 1.1f, 0.95f)));
        g.add(Skinned(head, [](vec3) { return One(kHead); }));
    }

    // Hair: a long curtain from the crown hanging past the chin, over the face, torn ends.
    {
        const float end = 1.16f;
        Geo hair = Lathe({{0, end}, {0.125f, end}, {0.13f, 1.36f}, {0.12f, 1.56f}, {0.09f, 1.67f}, {0, 1.7f}}, 10, false);
        hair.transform(T(vec3(0, 0, 0.16f)) * S(vec3(1.05f, 1, 0.85f)));
        for (vec3& p : hair.pos) p.z += (1.6f - p.y) * 0.12f;  // hangs forward, off the hunched back
        Tear(hair, end, vec3(0, 0, 0.2f), 0.09f);
        g.add(Skinned(hair, [](vec3 p) { return p.y > 1.45f ? One(kHead) : Two(kHead, kNeck, (1.45f - p.y) * 1.2f); }));
    }

    // Long arms: bony hands with long fingers reaching past the knees.
    for (int side : {-1, 1}) {
        const float sx = float(side);
        const int upper = side < 0 ? kUpperArmL : kUpperArmR, lower = side < 0 ? kLowerArmL : kLowerArmR;
        g.add(Limb(upper, Head(lower), 0.042f, 0.032f, 0.07f));
        const vec3 wrist(sx * 0.255f, 0.8f, 0.12f);
        g.add(Limb(lower, wrist, 0.032f, 0.022f, 0.06f));
        Geo hand;
        hand.add(Box(vec3(wrist.x - 0.012f, wrist.y - 0.09f, wrist.z - 0.03f), vec3(wrist.x + 0.012f, wrist.y + 0.01f, wrist.z + 0.03f)));
        for (int f = -1; f <= 1; ++f) {
            const vec3 root(wrist.x, wrist.y - 0.085f, wrist.z + 0.02f * float(f));
            const vec3 tip(wrist.x + sx * (0.025f + 0.01f * float(f == 0)), 0.59f + 0.02f * float(f * f), wrist.z + 0.03f * float(f));
            hand.add(Rod(root, tip, 0.011f));
        }
        g.add(Skinned(hand, [=](vec3) { return One(lower); }));
    }

    g.transform(T(-kModelled));
    Asset a{"vessa", std::move(g), {}};
    for (const RestBone& b : kVessaSkeleton) a.joints.push_back({b.name, b.parent, vec3(b.head[0], b.head[1], b.head[2])});
    return a;
}

}  // namespace asset_gen
