#pragma once
// The tea maker: usable once; a press moves it with its scene-set "MoveTeamaker" tween.
#include "engine/core/game_object.h"
#include "game/interaction/interactables.h"

namespace game {

class TeaMaker : public interactables {
public:
    engine::Ref<engine::GameObject> TeaMakerObj;  // carries the "MoveTeamaker" tween animation

    void AddItemDataIntoActionBtn(Pick* pick) override;
    void SetItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<TeaMaker>& t);

    static constexpr const char* kTweenId = "MoveTeamaker";
};

}  // namespace game
