/*
 * Slides a drawer's moving part with local-position tweens and keeps isActive in step with the
 * last direction asked for. A press toggles through SetItemBtn, while DoorOpen and DoorClose set
 * one direction outright; all three end in Open or Close. Only the opening slide plays a sound
 * here and reports its end through CompleteEvent.
 */
#include "game/interaction/drawer.h"

#include "engine/anim/tweens.h"
#include "engine/core/guarded.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void Drawer::Describe(engine::TypeBuilder<Drawer>& t) {
    t.base<interactables>()
        .field("m_DoorType", &Drawer::m_DoorType)
        .field("Door", &Drawer::Door)
        .field("MovePos", &Drawer::MovePos)
        .field("X", &Drawer::X)
        .field("Y", &Drawer::Y)
        .field("Z", &Drawer::Z)
        .state("isActive", &Drawer::isActive)
        .op("DoorOpen", &Drawer::DoorOpen)
        .op("DoorClose", &Drawer::DoorClose);
}

void Drawer::AddItemDataIntoActionBtn(Pick* pick) { interactables::AddItemDataIntoActionBtn(pick); }

void Drawer::SetItemBtn(Pick* pick) {
    // isActive records the side asked for, not the arrival: it flips before the slide starts.
    if (isActive) {
        isActive = false;
        Close(kSlideSeconds);
    } else {
        isActive = true;
        Open(kSlideSeconds);
    }
    interactables::SetItemBtn(pick);
}

void Drawer::DoorOpen() {
    isActive = true;
    Open(kSlideSeconds);
}

void Drawer::DoorClose() {
    isActive = false;
    Close(kSlideSeconds);
}

void Drawer::Open(float speed) {
    // Done before the Door check, so a drawer with no moving part still leaves the offer and
    // sounds, but fires no event.
    canInteract = false;
    playAudio(SoundIds::DrawerOpen);
    if (!Door) return;
    // With MovePos 0.4 and type Close, s is -0.4; a part at (0, 0.1, 0) with X set then heads for
    // (-0.4, 0.1, 0).
    const float s = m_DoorType == DrawerType::Open ? MovePos : -MovePos;
    const engine::Vec3 p = Door->localPosition();
    engine::Tweens& tweens = world().get<engine::Tweens>();
    auto completed = engine::Guarded(this, [](Drawer& d) { d.CompleteEvent.Invoke(); });
    // One tween per flagged axis, each driving the whole local position from the coordinates
    // read now; each completion fires the event.
    if (X) tweens.LocalMove(*Door, {s, p.y, p.z}, speed).OnComplete(completed);
    if (Z) tweens.LocalMove(*Door, {p.x, p.y, s}, speed).OnComplete(completed);
    if (Y) tweens.LocalMove(*Door, {p.x, s, p.z}, speed).OnComplete(completed);
}

void Drawer::Close(float speed) {
    // Zero on all three axes whatever the flags say, so the closed pose must be the part's local
    // origin.
    if (Door) world().get<engine::Tweens>().LocalMove(*Door, {0, 0, 0}, speed);
}

}  // namespace game
