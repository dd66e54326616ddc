#pragma once
// A drawer: a press slides its moving part out along the flagged local axes (and takes it out
// of the offer), or back to the local origin.
#include "game/interaction/interactables.h"
#include "game/interaction/switchable.h"

namespace engine { class Transform; }

namespace game {

// The sliding direction: Open toward +MovePos, Close toward -MovePos.
enum class DrawerType { Open = 0, Close = 1 };

class Drawer : public interactables, public ISwitchable {
public:
    // Fields after the base's, in class order.
    DrawerType m_DoorType = DrawerType::Open;
    engine::Ref<engine::Transform> Door;  // the moving part
    float MovePos = 0;                    // target local coordinate on the sliding axis
    bool X = false;
    bool Y = false;
    bool Z = false;

    void AddItemDataIntoActionBtn(Pick* pick) override;
    void SetItemBtn(Pick* pick) override;

    bool IsOpen() const override { return isActive; }
    void DoorOpen() override;
    // Back to the local origin in one second.
    void DoorClose() override;

    static void Describe(engine::TypeBuilder<Drawer>& t);

    static constexpr float kSlideSeconds = 1;

private:
    // `speed` is the slide's duration in seconds.
    void Open(float speed);
    void Close(float speed);

    bool isActive = false;  // the drawer is out
};

}  // namespace game
