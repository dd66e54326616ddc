#pragma once
// The upset room: any collider entering swaps the tidy table for the upset one and stops the
// blinking. With the bookshelf it also topples the shelf (its "Down" tween), takes the memory
// picture on it out of the offer and deactivates itself; without, it stays armed and fires on
// every entry.
#include "engine/core/game_object.h"

namespace engine { class Collider; template <class T> class TypeBuilder; }

namespace game {

class MemoriesGet;

class FurnitureDown : public engine::Behaviour {
public:
    bool IsBookShelf = false;
    engine::Ref<engine::GameObject> BookShelf;  // carries the "Down" tween
    engine::Ref<engine::GameObject> ManageTable;
    engine::Ref<engine::GameObject> UnManageTable;
    engine::Ref<MemoriesGet> Memorypicture;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<FurnitureDown>& t);
};

}  // namespace game
