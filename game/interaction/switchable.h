#pragma once
// Things that open and close (drawers). A component implements it alongside its base class;
// find one on an object with FindSwitchable.
namespace engine { class GameObject; }

namespace game {

class ISwitchable {
public:
    virtual ~ISwitchable() = default;
    virtual bool IsOpen() const = 0;
    virtual void DoorOpen() = 0;
    virtual void DoorClose() = 0;
};

// The first component of `go` that implements ISwitchable, or null.
ISwitchable* FindSwitchable(const engine::GameObject& go);

}  // namespace game
