/*
 * Turns a press into a swing, choosing the angle from the side the player faces and the open
 * state, which flips with each unlocked press. Messages and the completion event come before the
 * lock test, so a locked door gives them too. Scripted turns arrive as text, are parsed into
 * angles and bypass the open state. A scene check reports doors with too few angle pairs.
 */
#include "game/interaction/door.h"

#include <cmath>
#include <sstream>

#include "engine/anim/tween_animation.h"
#include "engine/anim/tweens.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/common/scene_check.h"
#include "game/hud/ui_manager.h"
#include "game/interaction/pick.h"

namespace game {

namespace {

// Scene wiring passes the angles as text, "x, y, z" (operation arguments carry no vectors).
bool ParseAngles(const std::string& text, engine::Vec3& out) {
    // Separators become spaces, so "[0, 90, 0]" and "0 90 0" both read as 0, 90, 0.
    std::string s = text;
    for (char& c : s)
        if (c == ',' || c == '[' || c == ']') c = ' ';
    std::istringstream in(s);
    float v[3];
    if (!(in >> v[0] >> v[1] >> v[2])) return false;
    std::string rest;
    // A fourth value, as in "0, 90, 0, 5", fails instead of being dropped. The output is written
    // only after this test.
    if (in >> rest) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Wraps a door operation so that it takes text; bad text is logged and the door stays put. The
// call goes through a member pointer to a virtual method, so a derived door's override runs.
std::function<void(Door&, std::string)> AnglesOp(void (Door::*fn)(engine::Vec3), const char* name) {
    return [fn, name](Door& door, std::string text) {
        engine::Vec3 v;
        if (!ParseAngles(text, v)) {
            door.world().log().Error(std::string("Door.") + name + " on \"" + door.gameObject().path() +
                                     "\": expected three angles \"x, y, z\", got \"" + text + "\"");
            return;
        }
        (door.*fn)(v);
    };
}

}  // namespace

void DoorValues::Describe(engine::RecordBuilder<DoorValues>& r) {
    r.field("open", &DoorValues::open).field("Close", &DoorValues::Close);
}

void Door::Describe(engine::TypeBuilder<Door>& t) {
    t.base<interactables>()
        .field("Values", &Door::Values)
        .field("IsWrongWay", &Door::IsWrongWay)
        .state("isOpen", &Door::isOpen)
        .field("DoorHandle", &Door::DoorHandle)
        .field("Islocked", &Door::Islocked)
        .field("IsMainDoor", &Door::IsMainDoor)
        .field("CanShowText", &Door::CanShowText)
        .field("Text", &Door::Text)
        .field("CanEventPlay", &Door::CanEventPlay)
        .op("LockedHandle", &Door::LockedHandle)
        .op("CustomDoorOpen", AnglesOp(&Door::CustomDoorOpen, "CustomDoorOpen"))
        .op("CustomDoorClose", AnglesOp(&Door::CustomDoorClose, "CustomDoorClose"));
}

void Door::AddItemDataIntoActionBtn(Pick* pick) { interactables::AddItemDataIntoActionBtn(pick); }

void Door::SetItemBtn(Pick* pick) {
    if (!pick) return;
    interactables::SetItemBtn(pick);
    UIManager* ui = UIManager::Existing(world());
    if (CanShowText && ui) ui->SetInfo(Text);
    // Set second, so this line replaces Text when both flags are on.
    if (IsMainDoor && ui) ui->SetInfo(kMainDoorLine);
    if (CanEventPlay) CompleteEvent.Invoke();
    if (Islocked) {
        LockedHandle();
        return;
    }
    // Which side the player presses from. Forward vectors of turned transforms carry rounding
    // noise, so a player square to the door (d within 1e-5 of 0) counts as exactly side-on.
    float d = glm::dot(pick->transform().forward(), transform().forward());
    // Without this, a value such as 1e-7 would choose a side by rounding error. Zero matches
    // neither comparison below, so no swing starts.
    if (std::fabs(d) < 1e-5f) d = 0;
    // Flipped before the swing, so it names the state to reach. With Values[1] at open 90 and
    // Close 0, a first press along the door's forward turns it to 90 and the next one back to 0. A
    // wrong-way door passes the opposite and starts with the Close angle.
    isOpen = !isOpen;
    if (!IsWrongWay) {
        if (d > 0) {
            playAudio(SoundIds::DoorOpen);
            SwingTo(1, isOpen);
        } else if (d < 0) {
            SwingTo(0, isOpen);
            playAudio(SoundIds::DoorOpen);
        }
        return;
    }
    // Mounted reversed: the pairs trade sides and their angles trade roles.
    if (d < 0) SwingTo(1, !isOpen);
    else if (d > 0) SwingTo(0, !isOpen);
    playAudio(SoundIds::DoorClose);
}

void Door::SwingTo(size_t entry, bool useOpen) {
    if (entry >= Values.size()) return;
    const float a = float(useOpen ? Values[entry].open : Values[entry].Close);
    // The angle is an absolute heading, not a turn added to the present one, so repeated swings do
    // not drift.
    world().get<engine::Tweens>().LocalRotate(transform(), engine::Vec3(0, a, 0), kSwingSeconds);
}

void Door::LockedHandle() {
    if (DoorHandle) engine::TweenAnimation::RestartOn(*DoorHandle, "HandleRotate");
    playAudio(SoundIds::DoorHandle);
}

// Leaves isOpen as it was, as CustomDoorClose does, so the next press toggles from the state
// before the scripted turn.
void Door::CustomDoorOpen(engine::Vec3 Val) {
    world().get<engine::Tweens>().LocalRotate(transform(), Val, kSwingSeconds);
}

void Door::CustomDoorClose(engine::Vec3 Val) {
    world().get<engine::Tweens>().LocalRotate(transform(), Val, kSwingSeconds);
}

void registerDoorValuesCheck(engine::TypeRegistry& types) {
    AddSceneCheck<Door>(types, [](const Door& door, const std::string& where, std::vector<std::string>& errors) {
        // SwingTo skips a missing entry without a word, which makes this check the place where the
        // gap shows. Doors that do not swing, such as the cupboard, need no pairs.
        if (!door.Swings() || door.Values.size() >= 2) return;
        const std::string type = door.type() ? door.type()->name : "Door";
        const size_t n = door.Values.size();
        errors.push_back(where + ": " + type + ".Values holds " + std::to_string(n) +
                         (n == 1 ? " angle pair" : " angle pairs") +
                         "; a door needs two, one for each side it is pressed from");
    });
}

}  // namespace game
