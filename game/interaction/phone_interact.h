#pragma once
// The phone: made usable by its call's trigger; answered once, it shows its line in the info
// panel for longer than an ordinary line, and the call-end sound follows when the panel hides.
#include <string>

#include "game/interaction/interactables.h"

namespace game {

class PhoneInteract : public interactables {
public:
    std::string Text;  // the line shown when the phone is answered

    void SetItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<PhoneInteract>& t);
};

}  // namespace game
