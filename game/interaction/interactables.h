#pragma once
// Base of the props the player uses in place (doors, drawers, switches, ...). The look-at
// detector binds the HUD's action button to the prop under the crosshair; a press runs the
// prop's SetItemBtn, dispatched to the most derived override.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "game/common/sound_ids.h"

namespace engine { template <class T> class TypeBuilder; }

namespace game {

class Pick;

class interactables : public engine::Behaviour {
public:
    bool canInteract = false;  // whether the detector offers this prop
    std::string ItemNameToUse;
    engine::EventList CompleteEvent;

    // Virtual operations, in slot order. A null pick (possible from scene wiring) does nothing.
    // Shows the action button and binds its click to this prop's SetItemBtn(pick).
    virtual void AddItemDataIntoActionBtn(Pick* pick);
    // The press; the base only hides the action button.
    virtual void SetItemBtn(Pick* pick);
    // Logs whether the item named ItemNameToUse is in the pick's carried list.
    virtual void UseItem(Pick* pick);
    // Moves the pick's item in flight to layer 7 and sets IsPicked and canInteract to Status.
    virtual void AdjustItems(Pick* pick, bool Status);
    virtual void playAudio(SoundIds Id);
    virtual void Caninteract(bool state);

    static void Describe(engine::TypeBuilder<interactables>& t);
};

}  // namespace game
