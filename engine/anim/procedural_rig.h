#pragma once
// Poses the antagonist's skinned mesh (the bones of vessa_skeleton.h) from an Animator: each
// animator state with a clip here ("IdleAttack", "Walk", "Kill", "Dead") has its key poses in
// code, played by the state's normalized time. IdleAttack and Walk loop; Kill and Dead play
// once and hold their last pose (Dead lies on the floor from normalized time 0.6 on). Other
// states show the rest pose. Entering a state at its start eases from the pose shown last over
// its first fifth.
//
// Nothing runs per frame: the renderer asks for the pose when it is drawn or baked
// (SkinnedMeshRenderer::BakeMesh), so headless runs pay only for the bakes they make.
//
//   { "type": "ProceduralRig" }    next to the Animator and the SkinnedMeshRenderer, or
//   { "type": "ProceduralRig", "animator": "Vessa", "renderer": "Vessa/Body" }
#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/vessa_skeleton.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

template <class T> class TypeBuilder;

class ProceduralRig final : public Behaviour, public SkinPoseSource {
public:
    static void Describe(TypeBuilder<ProceduralRig>& t);

    Ref<Animator> animator;             // unset: the one on this object or a parent
    Ref<SkinnedMeshRenderer> renderer;  // unset: the one on this object or a child

    void Awake() override;
    void OnDestroy() override;
    // Writes the bone matrices for the animator's state now (the renderer calls it).
    void WritePose(SkinnedMeshRenderer& target) override;

    // The skinning matrices of `state` at `normalizedTime`, one per bone; false, leaving
    // `bones` empty (the rest pose), for a state without a clip.
    static bool Pose(const std::string& state, float normalizedTime, std::vector<Mat4>& bones);
    static bool HasClip(const std::string& state);

    // A pose as the clips hold it: where the hips moved, and each bone's turn (Euler degrees).
    struct Turns {
        Vec3 root{0};
        std::array<Vec3, kVessaBones> turn{};
    };

private:
    Turns shown_;  // the pose written last
    Turns from_;   // the pose a state change eases from
    bool eased_ = false;
    std::string posedState_;
    float posedTime_ = -1;
    std::vector<std::string> warned_;
};

}  // namespace engine
