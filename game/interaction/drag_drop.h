#pragma once
// Dragging an object across the screen with the pointer or the first finger, in the plane
// parallel to the screen at the depth taken when the drag starts, keeping the grip offset;
// released, it glides back to its rest pose (each frame covers speed x frame time of the
// remaining way). The poll does not look where the pointer is: a press anywhere starts a drag
// of every object that allows it, and a press on the object's own collider runs the press step
// a second time in that frame (so do the drag and release steps).
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Drag_Drop : public engine::Behaviour {
private:
    engine::Vec3 screenPoint{0, 0, 0};  // only its depth is used after the press
    engine::Vec3 offset{0, 0, 0};

public:
    engine::Vec3 defaultPosition{0, 0, 0};
    engine::EventList mouseDownEvent;
    engine::EventList mouseUpEvent;
    engine::EventList mouseDrag;
    bool canDrag = true;
    bool canReturn = true;
    float speed = 10;  // the glide's rate; 0 stops it
    bool rotationStatus = false;
    engine::Ref<engine::Transform> defaultRotation;
    engine::Ref<engine::Camera> cam;

private:
    bool isDragging = false;

public:
    void Start() override;
    void Update() override;

    // New rest pose (where `target` is now, turning toward its rotation), and locked.
    void ChangeTarget(engine::Transform* target);
    void CanReturn(bool status) { canReturn = status; }
    void CanDrag(bool status) { canDrag = status; }

    bool dragging() const { return isDragging; }

    static void Describe(engine::TypeBuilder<Drag_Drop>& t);

    static constexpr float kReleaseSpeed = 10;

private:
    void HandleReturnToDefault();
    // The pointer's press, drag and release over the object's own collider.
    void ColliderPointerEvents();
    // The press step; `glideSpeed` is 0 for the pointer (the glide stops while held) and 10
    // for a touch (it keeps running).
    void PressAt(engine::Vec2 screen, float glideSpeed);
    void DragTo(engine::Vec2 screen);
    void Release();
    void OnTouchDown(const engine::Touch& touch) { PressAt(touch.position, kReleaseSpeed); }
    void OnTouchDrag(const engine::Touch& touch) { DragTo(touch.position); }
    void OnTouchUp() { Release(); }
    bool PointerOverOwnCollider(engine::Vec2 screen) const;

    bool pressedOnCollider_ = false;
};

}  // namespace game
