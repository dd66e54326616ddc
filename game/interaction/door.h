#pragma once
// A hinged door: a press swings it open or closed to the angles of the side the player presses
// from; a locked door rattles its handle instead. A wrong-way door is mounted reversed.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/interaction/interactables.h"

namespace engine {
class TypeRegistry;
template <class T> class RecordBuilder;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// One side's pair of heading angles (local rotation about y, whole degrees).
struct DoorValues {
    int open = 0;
    int Close = 0;
    static void Describe(engine::RecordBuilder<DoorValues>& r);
};

class Door : public interactables {
public:
    // Fields after the base's, in class order.
    // Entry 0: the player faces against the door's forward; entry 1: along it (swapped for a
    // wrong-way door). Two entries are required (the scene checker reports fewer).
    std::vector<DoorValues> Values;
    bool IsWrongWay = false;
    engine::Ref<engine::GameObject> DoorHandle;  // carries the "HandleRotate" tween animation
    bool Islocked = false;
    bool IsMainDoor = false;
    bool CanShowText = false;
    std::string Text;
    bool CanEventPlay = false;

    void AddItemDataIntoActionBtn(Pick* pick) override;
    void SetItemBtn(Pick* pick) override;
    // Virtual operations added, in slot order.
    virtual void LockedHandle();
    // Tweens the local rotation to the Euler angles `Val` (degrees) over one second.
    virtual void CustomDoorOpen(engine::Vec3 Val);
    virtual void CustomDoorClose(engine::Vec3 Val);

    bool isOpenState() const { return isOpen; }
    // Whether the door swings on its hinges and so needs its two angle pairs.
    virtual bool Swings() const { return true; }

    static void Describe(engine::TypeBuilder<Door>& t);

    static constexpr float kSwingSeconds = 1;
    static constexpr const char* kMainDoorLine = "I Need To See How Vessa Is Doing!!";

private:
    // Swings to the heading of Values[entry] (its open or its Close angle); a missing entry
    // leaves the door where it is.
    void SwingTo(size_t entry, bool useOpen);

    bool isOpen = false;
};

// Scene-data fault: a swinging door without its two angle pairs.
void registerDoorValuesCheck(engine::TypeRegistry& types);

}  // namespace game
