/*
 * Lets the pointer drag an object across the screen and eases it back to a resting place when
 * returning is enabled. Each frame handles presses on the object's collider, then the return
 * glide, then the plain mouse buttons and the first touch. Both mouse routes share the same press,
 * drag and release steps, which keep the grab offset, the drag flag and the glide speed. Each step
 * fires an event list whose listeners may change or destroy this component, so state is settled
 * before an event or checked after it.
 */
#include "game/interaction/drag_drop.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace game {

void Drag_Drop::Describe(engine::TypeBuilder<Drag_Drop>& t) {
    t.state("screenPoint", &Drag_Drop::screenPoint)
        .state("offset", &Drag_Drop::offset)
        .field("defaultPosition", &Drag_Drop::defaultPosition)
        .field("mouseDownEvent", &Drag_Drop::mouseDownEvent)
        .field("mouseUpEvent", &Drag_Drop::mouseUpEvent)
        .field("mouseDrag", &Drag_Drop::mouseDrag)
        .field("canDrag", &Drag_Drop::canDrag)
        .field("canReturn", &Drag_Drop::canReturn)
        .field("speed", &Drag_Drop::speed)
        .field("rotationStatus", &Drag_Drop::rotationStatus)
        .field("defaultRotation", &Drag_Drop::defaultRotation)
        .field("cam", &Drag_Drop::cam)
        .state("isDragging", &Drag_Drop::isDragging)
        .op("ChangeTarget", &Drag_Drop::ChangeTarget)
        .op("CanReturn", &Drag_Drop::CanReturn)
        .op("CanDrag", &Drag_Drop::CanDrag);
}

void Drag_Drop::Start() {
    defaultPosition = transform().position();
    // The position is a copy but the rotation is a reference to this object's own transform. Until
    // ChangeTarget names another one, the glide turns the object towards its present rotation,
    // which changes nothing.
    defaultRotation = &transform();
    cam = world().get<engine::Render>().mainCamera();
}

void Drag_Drop::Update() {
    // A fired event list may destroy this component: every step checks it is still there.
    engine::Ref<Drag_Drop> self(this);
    ColliderPointerEvents();
    if (!self) return;
    // Runs before the mouse step, so while the button is held DragTo has the last word on the
    // position.
    HandleReturnToDefault();

    const engine::Input& input = world().get<engine::Input>();
    if (input.GetMouseButtonDown(0))
        PressAt(input.pointerPosition(), 0);
    else if (input.GetMouseButton(0))
        DragTo(input.pointerPosition());
    else if (input.GetMouseButtonUp(0))
        Release();
    if (!self) return;

    if (input.touchCount() == 0) return;
    const engine::Touch touch = input.GetTouch(0);  // a second finger is never looked at
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            OnTouchDown(touch);
            break;
        case engine::TouchPhase::Moved:
            OnTouchDrag(touch);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            OnTouchUp();
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}

void Drag_Drop::HandleReturnToDefault() {
    if (!canReturn) return;
    // The share of the remaining way covered this frame. Speed 5 and a 0.1 s frame give 0.5, half
    // the way; a 0.3 s frame gives 1.5, clamped to 1 so the object lands on its target without
    // overshooting. Speed 0 holds it still.
    const float t = engine::math::Clamp01(speed * world().time().deltaTime());
    engine::Transform& tr = transform();
    const engine::Vec3 p = tr.position();
    tr.SetPosition(p + (defaultPosition - p) * t);
    if (rotationStatus && defaultRotation)
        tr.SetRotation(engine::math::Slerp(tr.rotation(), defaultRotation->rotation(), t));
}

void Drag_Drop::ColliderPointerEvents() {
    const engine::Input& input = world().get<engine::Input>();
    if (input.GetMouseButtonDown(0)) {
        // Decided once, at the press: a drag that began on the collider goes on after the pointer
        // has left it.
        pressedOnCollider_ = PointerOverOwnCollider(input.pointerPosition());
        if (pressedOnCollider_) PressAt(input.pointerPosition(), 0);
    } else if (input.GetMouseButton(0)) {
        if (pressedOnCollider_) DragTo(input.pointerPosition());
    } else if (pressedOnCollider_) {
        // Released (or lost) after a press on the collider: its release step, wherever it is now.
        pressedOnCollider_ = false;
        // Comes last, with the flag already cleared, because the release event may destroy this
        // component.
        Release();
    }
}

bool Drag_Drop::PointerOverOwnCollider(engine::Vec2 screen) const {
    const engine::Camera* c = cam.get();
    if (!c) return false;
    engine::Vec3 origin, direction;
    c->ScreenPointToRay(screen, world().get<engine::Input>().screenSize(), origin, direction);
    auto hit = world().get<engine::Physics>().Raycast(origin, direction, c->farClip, engine::kAllLayers,
                                                      engine::QueryTriggers::Collide);
    // The ray has to meet this very object: something in front of it blocks the press, and a
    // collider on a child object does not count.
    return hit && hit->collider && &hit->collider->gameObject() == &gameObject();
}

void Drag_Drop::PressAt(engine::Vec2 screen, float glideSpeed) {
    if (!canDrag) return;
    speed = glideSpeed;
    engine::Ref<Drag_Drop> self(this);
    mouseDownEvent.Invoke();
    if (!self) return;
    // Without a camera there is no plane to drag in: the drag does not start.
    const engine::Camera* c = cam.get();
    if (!c) return;
    const engine::Vec2 size = world().get<engine::Input>().screenSize();
    // The depth comes from the local position taken as a world point, as the original tool did.
    screenPoint = c->WorldToScreenPoint(transform().localPosition(), size);
    // Keeps the grabbed point under the pointer. With the object at x 10 and the pointer's world
    // point at 9, the offset is 1; moving the pointer to 12 puts the object at 13, with no jump at
    // the start.
    offset = transform().position() - c->ScreenToWorldPoint({screen.x, screen.y, screenPoint.z}, size);
    isDragging = true;
}

void Drag_Drop::DragTo(engine::Vec2 screen) {
    if (!canDrag || !isDragging) return;
    const engine::Camera* c = cam.get();
    if (!c) return;
    const engine::Vec2 size = world().get<engine::Input>().screenSize();
    // The depth is the one stored at the press, so the drag stays at that distance from the
    // camera.
    transform().SetPosition(c->ScreenToWorldPoint({screen.x, screen.y, screenPoint.z}, size) + offset);
    mouseDrag.Invoke();
}

void Drag_Drop::Release() {
    if (!canDrag) return;
    isDragging = false;
    // Set before the event, so a listener finds the drag ended and the glide speed in place.
    speed = kReleaseSpeed;
    mouseUpEvent.Invoke();
}

// Sends the object to a new resting place and locks it against dragging. The target's position is
// copied now, but its transform is kept, so later turns of the target are followed and later moves
// are not. A null target changes nothing.
void Drag_Drop::ChangeTarget(engine::Transform* target) {
    if (!target) return;
    speed = kReleaseSpeed;
    defaultRotation = target;
    defaultPosition = target->position();
    canDrag = false;
}

}  // namespace game
