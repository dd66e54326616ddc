/*
 * Routes pointer events to widgets and builds the list of things to draw. Both start from a fresh
 * ui::BuildFrame, read front to back for hits and back to front for drawing, so changes made by a
 * callback count at the next query. A press stores the widget in the pointer's entry and sets the
 * widget's own flags; move, up and cancel then work from that stored widget and not from what lies
 * under the pointer.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_frame.h"

namespace engine {

namespace {

Selectable* HandlerOf(const GameObject& hit) {
    for (const GameObject* o = &hit; o; o = o->parent())
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// The blocker asks for any raycast hit, so a plain graphic with no widget keeps the touch too.
UI::UI(World& world) : Service(world) {
    world.Hook(Stage::UIEvents, *this);
    // Touches that begin on a widget belong to the UI, not to the joystick or look area.
    world.get<Input>().SetTouchBlocker([this](Vec2 p) { return Raycast(p) != nullptr; });
}

void UI::SetScreenSize(Vec2 size) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(size.x > 0) || !(size.y > 0)) {
        world().log().Warning("UI: screen size must be positive, ignored");
        return;
    }
    screenSize_ = size;
}

void UI::RegisterSprite(const std::string& name, Vec2 size) { sprites_[name] = size; }

std::optional<Vec2> UI::SpriteSize(std::string_view name) const {
    if (auto it = sprites_.find(std::string(name)); it != sprites_.end()) return it->second;
    // Scenes are searched in loaded order. A missing or malformed entry is skipped, so a later
    // scene can still supply the size.
    for (const auto& scene : world().scenes().loaded()) {
        const nlohmann::json& section = scene->section("sprites");
        if (!section.is_object()) continue;
        auto it = section.find(std::string(name));
        if (it == section.end() || !it->is_array() || it->size() != 2) continue;
        if (!(*it)[0].is_number() || !(*it)[1].is_number()) continue;
        return Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    return std::nullopt;
}

void UI::WarnUnknownSprite(const std::string& name, const std::string& where) {
    // The insert succeeds once per name, so later uses elsewhere are not logged.
    if (warnedSprites_.insert(name).second)
        world().log().Warning("UI: sprite \"" + name + "\" has no registered size (" + where + ")");
}

std::vector<UiHit> UI::RaycastAll(Vec2 p) const {
    std::vector<UiHit> hits;
    const auto frame = ui::BuildFrame(world());
    // The frame is back to front; walking canvases and graphics in reverse puts the topmost hit
    // first.
    for (auto c = frame.rbegin(); c != frame.rend(); ++c) {
        if (c->canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        for (auto g = c->graphics.rbegin(); g != c->graphics.rend(); ++g) {
            if (!g->graphic->raycastTarget || !g->group.blocksRaycasts || !g->rect.Contains(p)) continue;
            GameObject& go = g->graphic->gameObject();
            // A hit with no handler is still listed, because it blocks what is behind it.
            hits.push_back({&go, g->graphic, HandlerOf(go)});
        }
    }
    return hits;
}

GameObject* UI::Raycast(Vec2 p) const {
    const auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().object;
}

Selectable* UI::HandlerAt(Vec2 p) const {
    const auto hits = RaycastAll(p);
    // Looks at the top hit alone: when that has no widget the answer is null, even if a button
    // lies beneath.
    return hits.empty() ? nullptr : hits.front().handler;
}

UI::Pointer& UI::PointerOf(int id) {
    for (auto& ptr : pointers_)
        if (ptr.id == id) return ptr;
    // Entries stay after release and are reused by id. Adding one can move the others in memory,
    // so don't use a returned reference after running widget callbacks.
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

const UI::Pointer* UI::FindPointer(int id) const {
    for (const auto& ptr : pointers_)
        if (ptr.id == id) return &ptr;
    return nullptr;
}

bool UI::IsPointerDown(int id) const {
    const Pointer* ptr = FindPointer(id);
    return ptr && ptr->down;
}

Selectable* UI::PressedBy(int id) const {
    const Pointer* ptr = FindPointer(id);
    return ptr && ptr->down ? ptr->pressed.get() : nullptr;
}

void UI::Release(Pointer& ptr) {
    ptr.down = false;
    Ref<Selectable> released = std::move(ptr.pressed);
    if (Selectable* s = released.get()) s->pointerDown_ = s->pointerInside_ = false;
}

void UI::PointerCancel(int id) {
    // The check keeps a cancel for an unknown id from adding an entry.
    if (IsPointerDown(id)) Release(PointerOf(id));
}

void UI::PointerDown(Vec2 p, int id) {
    // A second press without a release first lets go of the earlier one, without a click.
    PointerCancel(id);
    Selectable* handler = HandlerAt(p);
    Pointer& ptr = PointerOf(id);
    ptr.down = true;
    ptr.position = p;
    ptr.pressed = handler;
    // A press that hits no widget still leaves the pointer down, so sliding onto a button later
    // does not press it.
    if (!handler) return;
    handler->pointerDown_ = true;
    handler->pointerInside_ = true;
    // Called last, since the callback may run game code that presses other pointers and
    // invalidates ptr.
    handler->OnPointerDown(p);
}

void UI::PointerMove(Vec2 p, int id) {
    Pointer& ptr = PointerOf(id);
    ptr.position = p;
    if (!ptr.down) return;
    Ref<Selectable> pressed = ptr.pressed;
    // Once OnDisable has dropped the press, the widget gets no more drags from it, even if it is
    // enabled again.
    if (!pressed || !pressed->pointerDown_) return;
    // Updated before OnDrag so the widget's state is current there. The drag is sent even when the
    // pointer has left the widget, which lets a slider be dragged from outside its rect.
    pressed->pointerInside_ = HandlerAt(p) == pressed.get();
    pressed->OnDrag(p);
}

void UI::PointerUp(Vec2 p, int id) {
    Pointer& ptr = PointerOf(id);
    ptr.position = p;
    const bool wasDown = ptr.down;
    ptr.down = false;
    Ref<Selectable> pressed = std::move(ptr.pressed);
    if (!wasDown || !pressed) return;
    // A widget disabled or deactivated while held has dropped the press (see OnDisable).
    const bool held = pressed->pointerDown_;
    pressed->pointerDown_ = false;
    pressed->pointerInside_ = false;
    // A release away from the pressed widget (or over something now in front of it) is no click.
    if (held && HandlerAt(p) == pressed.get()) pressed->OnPointerClick();
}

std::vector<UiCanvasDraw> UI::DrawList() const {
    std::vector<UiCanvasDraw> out;
    for (const auto& fc : ui::BuildFrame(world())) {
        UiCanvasDraw cd;
        cd.canvas = fc.canvas;
        cd.sortingOrder = fc.canvas->sortingOrder;
        cd.scaleFactor = fc.canvas->scaleFactor();
        cd.renderMode = fc.canvas->renderMode;
        // Tints are gathered before any item is built, because a widget may tint a graphic drawn
        // ahead of it. Several widgets sharing one graphic multiply their tints.
        std::unordered_map<const Graphic*, Color> tints;
        for (const auto& s : fc.selectables)
            if (const Graphic* g = s.selectable->graphic()) {
                auto [it, fresh] = tints.try_emplace(g, Color{});
                it->second = Multiply(it->second, s.selectable->stateColor());
            }
        for (const auto& fg : fc.graphics) {
            const Graphic* g = fg.graphic;
            UiDrawItem item;
            item.object = &g->gameObject();
            item.graphic = g;
            item.rect = fg.rect;
            item.visibleRect = fg.rect;
            item.color = g->color;
            if (auto it = tints.find(g); it != tints.end()) item.color = Multiply(item.color, it->second);
            // A graphic with alpha 0.8 and no tint, under groups of 0.5, is drawn at 0.4.
            item.color.a *= fg.group.alpha;
            if (!(item.color.a > 0)) continue;
            if (const auto* img = dynamic_cast<const Image*>(g)) {
                item.kind = UiDrawItem::Kind::Image;
                item.sprite = img->sprite;
                if (!img->sprite.empty()) item.spriteSize = SpriteSize(img->sprite);
                item.imageType = img->type;
                item.fillMethod = img->fillMethod;
                item.fillAmount = math::Clamp01(img->fillAmount);
                item.preserveAspect = img->preserveAspect;
                // The rect keeps its full size and the visible part shrinks: 200 wide at fill 0.25
                // gives a visible width of 50 and uvMax.x of 0.25. A fill of zero drops the item.
                if (img->type == ImageType::Filled) {
                    if (!(item.fillAmount > 0)) continue;
                    if (img->fillMethod == FillMethod::Horizontal) {
                        item.visibleRect.width *= item.fillAmount;
                        item.uvMax.x = item.fillAmount;
                    } else if (img->fillMethod == FillMethod::Vertical) {
                        item.visibleRect.height *= item.fillAmount;
                        item.uvMax.y = item.fillAmount;
                    }
                }
            } else if (const auto* txt = dynamic_cast<const Text*>(g)) {
                item.kind = UiDrawItem::Kind::Text;
                if (txt->text.empty()) continue;
                item.text = txt->text;
                // A mirrored object has a negative scale, which must not give a negative size: 14
                // units at scale -2 is 28 pixels.
                item.fontSize = float(txt->fontSize) * std::abs(fg.scale.y);
                item.alignment = txt->alignment;
                item.richText = txt->richText;
            } else {
                // Other graphics are not drawn, though they can still take raycasts.
                continue;
            }
            cd.items.push_back(std::move(item));
        }
        // A canvas with no items is still listed.
        out.push_back(std::move(cd));
    }
    return out;
}

void UI::ReadInput() {
    Input* input = world().find<Input>();
    if (!input) return;
    const Vec2 mouse = input->pointerPosition();
    // Down is handled before up, so a press and release seen in the same update still click. The
    // else skips the move on the update of the press, which already carries the position.
    if (input->GetMouseButtonDown(0)) PointerDown(mouse, kMousePointer);
    else if (input->GetMouseButton(0) && input->pointerDelta() != Vec2{0, 0}) PointerMove(mouse, kMousePointer);
    if (input->GetMouseButtonUp(0)) PointerUp(mouse, kMousePointer);
    // A copy: a click may run game code that feeds the input.
    const std::vector<Touch> touches = input->touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(t.position, t.fingerId); break;
            case TouchPhase::Moved: PointerMove(t.position, t.fingerId); break;
            // Nothing is re-tested for a still finger, so a widget that slides out from under it
            // looks pressed until the next move; the release does its own hit test.
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: PointerUp(t.position, t.fingerId); break;
            case TouchPhase::Canceled: PointerCancel(t.fingerId); break;
        }
    }
}

void UI::OnStage(Stage stage) {
    if (stage == Stage::UIEvents) ReadInput();
}

}  // namespace engine
