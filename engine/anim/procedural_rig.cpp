#include "engine/anim/procedural_rig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/vessa_skeleton.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A key pose: where the hips moved, and each bone's turn from its rest pose (Euler degrees, as
// math::Euler) about its joint; the hips' turn turns the whole body.
struct Key : ProceduralRig::Turns {
    float t = 0;
};

constexpr float kEaseIn = 0.2f;  // normalized time over which a new state eases in

ProceduralRig::Turns Mix(const ProceduralRig::Turns& a, const ProceduralRig::Turns& b, float u) {
    ProceduralRig::Turns m;
    m.root = glm::mix(a.root, b.root, u);
    for (size_t j = 0; j < m.turn.size(); ++j) m.turn[j] = glm::mix(a.turn[j], b.turn[j], u);
    return m;
}

struct Clip {
    const char* state;
    bool loop;
    std::vector<Key> keys;  // by time, from 0 to 1
};

// Bones turn forward with a negative x turn for limbs that hang (arms, legs) and a positive one
// for those that stand (spine, head). Left arm out: negative z; right arm out: positive z.
Key Hunched(float t) {
    Key k;
    k.t = t;
    k.turn[kSpine] = {8, 0, 0};
    k.turn[kChest] = {12, 0, 0};
    k.turn[kNeck] = {-6, 0, 0};  // the head stays upright on the bent back: her hair hangs over her face
    k.turn[kHead] = {-8, 0, 0};
    k.turn[kUpperArmL] = {-12, 0, -6};
    k.turn[kUpperArmR] = {-12, 0, 6};
    k.turn[kLowerArmL] = {-15, 0, 0};
    k.turn[kLowerArmR] = {-15, 0, 0};
    return k;
}

void Arms(Key& k, Vec3 upperL, float lowerL, Vec3 upperR, float lowerR) {
    k.turn[kUpperArmL] = upperL;
    k.turn[kLowerArmL] = {lowerL, 0, 0};
    k.turn[kUpperArmR] = upperR;
    k.turn[kLowerArmR] = {lowerR, 0, 0};
}

Key At(Key k, float t) {
    k.t = t;
    return k;
}

// Arms reaching out in front, head cocked: the menacing idle.
std::vector<Key> IdleAttack() {
    Key a = Hunched(0);
    Arms(a, {-30, 0, -10}, -25, {-34, 0, 10}, -28);
    a.turn[kChest] = {14, 0, -3};
    a.turn[kHead] = {-4, -8, 10};
    Key b = Hunched(0.5f);
    b.root = {0, -0.02f, 0};
    Arms(b, {-45, 0, -14}, -35, {-42, 0, 14}, -38);
    b.turn[kSpine] = {10, 0, 0};
    b.turn[kChest] = {18, 0, 3};
    b.turn[kHead] = {2, 10, -12};
    return {a, b, At(a, 1)};
}

// A lurching walk: two steps per cycle, arms swinging against the legs, head rolling.
std::vector<Key> Walk() {
    auto contact = [](float t, float side) {  // side +1: left foot forward
        Key k = Hunched(t);
        k.root = {0, -0.025f, 0};
        k.turn[kHips] = {0, 6 * side, 3 * side};
        k.turn[kThighL] = {side > 0 ? -24.0f : 18.0f, 0, 0};
        k.turn[kThighR] = {side > 0 ? 18.0f : -24.0f, 0, 0};
        Arms(k, {side > 0 ? -4.0f : -30.0f, 0, -8}, -18, {side > 0 ? -30.0f : -4.0f, 0, 8}, -18);
        k.turn[kHead] = {-6, -4 * side, 6 * side};
        return k;
    };
    auto passing = [](float t) {
        Key k = Hunched(t);
        k.root = {0, 0.01f, 0};
        k.turn[kThighL] = {-3, 0, 0};
        k.turn[kThighR] = {-3, 0, 0};
        Arms(k, {-16, 0, -8}, -18, {-16, 0, 8}, -18);
        return k;
    };
    return {contact(0, 1), passing(0.25f), contact(0.5f, -1), passing(0.75f), contact(1, 1)};
}

// Rears up with both arms high, lunges a stride forward and holds on.
std::vector<Key> Kill() {
    Key start = Hunched(0);
    Arms(start, {-30, 0, -10}, -25, {-34, 0, 10}, -28);
    Key rear = Hunched(0.25f);
    rear.root = {0, 0.03f, -0.06f};
    rear.turn[kSpine] = {-4, 0, 0};
    rear.turn[kChest] = {-8, 0, 0};
    rear.turn[kHead] = {-6, 0, 0};
    Arms(rear, {-150, 0, -25}, -25, {-150, 0, 25}, -25);
    Key lunge = Hunched(0.5f);
    lunge.root = {0, -0.1f, 0.35f};
    lunge.turn[kHips] = {12, 0, 0};
    lunge.turn[kSpine] = {14, 0, 0};
    lunge.turn[kChest] = {22, 0, 0};
    lunge.turn[kHead] = {-2, 0, 0};
    lunge.turn[kThighL] = {-26, 0, 0};
    lunge.turn[kThighR] = {18, 0, 0};
    Arms(lunge, {-100, 0, -6}, -10, {-100, 0, 6}, -10);
    Key grip = lunge;
    grip.t = 1;
    grip.root = {0, -0.12f, 0.4f};
    grip.turn[kHips] = {15, 0, 0};
    grip.turn[kChest] = {26, 0, 0};
    grip.turn[kHead] = {5, 0, 14};
    Arms(grip, {-88, 0, -2}, -35, {-88, 0, 2}, -35);
    return {start, rear, lunge, grip};
}

// Knees give, she sits back and falls onto her back, arms flung out, head turned aside.
std::vector<Key> Dead() {
    Key buckle = Hunched(0.3f);
    buckle.root = {0, -0.28f, -0.08f};
    buckle.turn[kHips] = {-10, 0, 0};
    buckle.turn[kThighL] = {-28, 0, -6};
    buckle.turn[kThighR] = {-28, 0, 6};
    buckle.turn[kSpine] = {25, 0, 0};
    buckle.turn[kChest] = {20, 0, 0};
    buckle.turn[kNeck] = {20, 0, 0};
    buckle.turn[kHead] = {15, 0, 10};
    Arms(buckle, {-5, 0, -12}, -10, {-5, 0, 12}, -10);
    Key down;
    down.t = 0.6f;
    down.root = {0, -0.71f, -0.35f};
    down.turn[kHips] = {-90, 0, 0};
    down.turn[kThighL] = {-12, 0, -8};
    down.turn[kThighR] = {-12, 0, 8};
    down.turn[kSpine] = {-4, 0, 0};
    down.turn[kChest] = {-8, 0, 0};
    down.turn[kNeck] = {-15, 0, 0};
    down.turn[kHead] = {-20, 50, 0};
    Arms(down, {-10, 0, -75}, -30, {-10, 0, 75}, -30);
    return {Hunched(0), buckle, down, At(down, 1)};
}

const std::vector<Clip>& Clips() {
    static const std::vector<Clip> clips = {
        {"IdleAttack", true, IdleAttack()},
        {"Walk", true, Walk()},
        {"Kill", false, Kill()},
        {"Dead", false, Dead()},
    };
    return clips;
}

const Clip* FindClip(const std::string& state) {
    for (const Clip& c : Clips())
        if (state == c.state) return &c;
    return nullptr;
}

// The key pose between two keys, eased in and out.
Key Sample(const Clip& clip, float normalizedTime) {
    float t = clip.loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    if (!std::isfinite(t)) t = 0;
    const std::vector<Key>& keys = clip.keys;
    size_t i = 0;
    while (i + 2 < keys.size() && t > keys[i + 1].t) ++i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    float u = b.t > a.t ? std::clamp((t - a.t) / (b.t - a.t), 0.0f, 1.0f) : 1.0f;
    u = u * u * (3 - 2 * u);
    Key k;
    static_cast<ProceduralRig::Turns&>(k) = Mix(a, b, u);
    k.t = t;
    return k;
}

Vec3 RestHead(int bone) {
    const float* h = kVessaSkeleton[size_t(bone)].head;
    return Vec3(h[0], h[1], h[2]);
}

void Skin(const ProceduralRig::Turns& k, std::vector<Mat4>& bones) {
    std::array<Mat4, kVessaBones> global;
    bones.resize(kVessaBones);
    // Parents come before their children in the skeleton's list.
    for (int b = 0; b < kVessaBones; ++b) {
        const int parent = kVessaSkeleton[size_t(b)].parent;
        const Vec3 head = RestHead(b);
        Mat4 local = glm::translate(Mat4(1), head - (parent >= 0 ? RestHead(parent) : Vec3(0))) *
                     glm::mat4_cast(math::Euler(k.turn[size_t(b)]));
        if (parent < 0) local = glm::translate(Mat4(1), k.root) * local;
        global[size_t(b)] = parent >= 0 ? global[size_t(parent)] * local : local;
        bones[size_t(b)] = global[size_t(b)] * glm::translate(Mat4(1), -head);
    }
}

}  // namespace

void ProceduralRig::Describe(TypeBuilder<ProceduralRig>& t) {
    t.field("animator", &ProceduralRig::animator).field("renderer", &ProceduralRig::renderer);
}

bool ProceduralRig::HasClip(const std::string& state) { return FindClip(state) != nullptr; }

bool ProceduralRig::Pose(const std::string& state, float normalizedTime, std::vector<Mat4>& bones) {
    bones.clear();
    const Clip* clip = FindClip(state);
    if (!clip) return false;
    Skin(Sample(*clip, normalizedTime), bones);
    return true;
}

void ProceduralRig::Awake() {
    if (!animator) animator = GetComponentInParent<Animator>();
    if (!renderer) renderer = GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (renderer) renderer->SetPoseSource(this);
    else world().log().Warning("ProceduralRig on " + gameObject().path() + ": no SkinnedMeshRenderer to pose");
}

void ProceduralRig::OnDestroy() {
    if (renderer && renderer->poseSource() == this) renderer->SetPoseSource(nullptr);
}

void ProceduralRig::WritePose(SkinnedMeshRenderer& target) {
    if (!enabled()) return;  // a disabled rig leaves the last pose
    Animator* a = animator.get();
    const std::string state = a ? a->currentState() : std::string();
    const float time = a ? a->normalizedTime() : 0.0f;
    // Drawn again at the same moment (a paused game): the pose written still holds.
    if (state == posedState_ && time == posedTime_ && &target == renderer.get() && !target.boneMatrices.empty()) return;
    // A state entered near its start eases in from what was shown; one entered later (or the
    // first pose) shows at once.
    if (state != posedState_) {
        eased_ = !posedState_.empty() && time < kEaseIn;
        from_ = shown_;
    }
    posedState_ = state;
    posedTime_ = time;
    const Clip* clip = FindClip(state);
    Turns pose;  // rest
    if (clip) pose = Sample(*clip, time);
    else if (!state.empty() && std::find(warned_.begin(), warned_.end(), state) == warned_.end()) {
        warned_.push_back(state);
        world().log().Warning("ProceduralRig on " + gameObject().path() + ": no clip for state \"" + state + "\"; rest pose");
    }
    if (eased_ && time < kEaseIn && time >= 0) {
        const float u = time / kEaseIn;
        pose = Mix(from_, pose, u * u * (3 - 2 * u));
    } else {
        eased_ = false;
    }
    shown_ = pose;
    if (!clip && !eased_) target.boneMatrices.clear();
    else Skin(pose, target.boneMatrices);
}

}  // namespace engine
