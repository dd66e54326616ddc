#pragma once
// The eleven bones of the antagonist's mesh (assets/meshes/vessa.gltf) in their rest pose: the
// asset generator skins the mesh to them (JOINTS_0 indexes this list) and ProceduralRig poses
// them. Engine space, metres, feet on y = 0, facing +z. Header only, so the generator needs no
// engine library.
#include <array>

namespace engine {

enum VessaBone : int {
    kHips, kSpine, kChest, kNeck, kHead, kUpperArmL, kLowerArmL, kUpperArmR, kLowerArmR, kThighL, kThighR, kVessaBones
};

struct RestBone {
    const char* name;
    int parent;       // -1 for the root
    float head[3];    // where the bone turns (its joint), rest pose
};

// Left is -x (she faces +z). Her chest and head lean forward of her hips: she stands hunched,
// her feet a little behind the centre of her box.
inline constexpr std::array<RestBone, kVessaBones> kVessaSkeleton{{
    {"hips", -1, {0, 0.92f, -0.06f}},
    {"spine", kHips, {0, 1.04f, -0.07f}},
    {"chest", kSpine, {0, 1.2f, -0.04f}},
    {"neck", kChest, {0, 1.4f, 0.04f}},
    {"head", kNeck, {0, 1.47f, 0.08f}},
    {"upperArm.L", kChest, {-0.17f, 1.37f, 0.01f}},
    {"lowerArm.L", kUpperArmL, {-0.22f, 1.07f, 0.03f}},
    {"upperArm.R", kChest, {0.17f, 1.37f, 0.01f}},
    {"lowerArm.R", kUpperArmR, {0.22f, 1.07f, 0.03f}},
    {"thigh.L", kHips, {-0.09f, 0.9f, -0.06f}},
    {"thigh.R", kHips, {0.09f, 0.9f, -0.06f}},
}};

}  // namespace engine
