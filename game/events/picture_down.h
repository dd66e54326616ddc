#pragma once
// The falling picture: when the player walks in, the line beside it appears, the picture
// leaves the offer, gets a falling body and hops down to where it lands; landed, it rests
// (kinematic, no gravity) without its mesh collider. The trigger deactivates itself at once;
// the landing still completes.
#include "engine/core/game_object.h"

namespace engine { class CanvasGroup; class Collider; class Transform; template <class T> class TypeBuilder; }

namespace game {

class PictureDown : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> PictureObj;  // carries an interactable and a mesh collider

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<PictureDown>& t);

    static constexpr float kJumpPower = 0.5f;
    static constexpr int kJumps = 1;
    static constexpr float kJumpSeconds = 0.5f;

private:
    engine::Ref<engine::Transform> NextPos;
    engine::Ref<engine::CanvasGroup> WorldCanvas;
};

}  // namespace game
