#pragma once
// Base of the items the player picks up (lighter, tongs, crowbar, screwdriver, gun). While
// targeted, the item binds the action button to its ClickItemBtn; the press hops it to the
// hold position, where it is put away.
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "game/common/sound_ids.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class Pick;

class Pickables : public engine::Behaviour {
public:
    engine::EventList OnPick;  // fired at the end of a pick-up

    // Virtual operations, in slot order. A null pick does nothing.
    virtual void AddItemDataIntoActionBtn(Pick* pick);
    // The pick-up: sound, hop to the hold position, button hidden and unbound, OnPick.
    virtual void ClickItemBtn(Pick* pick);

    static void Describe(engine::TypeBuilder<Pickables>& t);

private:
    void playAudio(SoundIds Id);
};

}  // namespace game
