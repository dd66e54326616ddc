#pragma once
// The kitchen tongs: picking them up records the story flag the key waits for and says so in
// the acquired-item notice.
#include "game/interaction/pickables.h"

namespace game {

class ChimptaPicked : public Pickables {
public:
    void ClickItemBtn(Pick* pick) override;

    static void Describe(engine::TypeBuilder<ChimptaPicked>& t);

    static constexpr const char* kAcquiredLine = "''Kitchen tongs'' acquired";
};

}  // namespace game
