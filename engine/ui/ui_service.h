#pragma once
// The UI service: screen size, sprite sizes, pointer routing and what to draw.
//
// Pointer routing: a press goes to the topmost graphic under the pointer that is a raycast
// target (canvas sortingOrder, then hierarchy order, later siblings on top), skipping graphics
// under a group whose blocksRaycasts is off; its nearest enabled Selectable (on its object or
// above) takes the press. A release over the same Selectable clicks it. A cover that is a
// raycast target stops everything behind it, whatever its alpha.
//
// The pointer entry points act at once. In a running world the service also feeds them from
// the Input service at the UI-events stage: the primary mouse button as pointer -1, each touch
// as its finger id. A touch that begins on a widget is kept from the touch controls.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

class GameObject;
class Graphic;
class Selectable;

// One thing to draw, in screen pixels (origin bottom-left, y up); on a world-space canvas, in
// canvas units on the canvas's plane, to be placed by its Transform.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    const Graphic* graphic = nullptr;
    Rect rect;
    // The graphic's colour times its button's state tint; alpha also times the groups' alpha.
    Color color;
    // Images.
    std::string sprite;
    std::optional<Vec2> spriteSize;  // registered native size, if any
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Filled horizontal / vertical images: the visible part of `rect` and of the sprite (0..1).
    Rect visibleRect;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    // Texts.
    std::string text;
    float fontSize = 0;  // pixels (canvas font size times the scale factor)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
};

struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    float scaleFactor = 1;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    std::vector<UiDrawItem> items;  // back to front
};

// A raycast hit: the graphic's object and the widget that takes the event (null if none).
struct UiHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    Selectable* handler = nullptr;
};

class UI final : public Service {
public:
    explicit UI(World& world);

    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size);

    // Native pixel sizes of sprites. Scene files may also list them in a "sprites" section:
    // {"sprites": {"crosshair": [32, 32]}}; registered sizes win over scene ones.
    void RegisterSprite(const std::string& name, Vec2 size);
    std::optional<Vec2> SpriteSize(std::string_view name) const;
    // Logs a warning the first time a sprite without a size is used for a native size.
    void WarnUnknownSprite(const std::string& name, const std::string& where);

    // The object of the topmost graphic that takes pointer events at `screenPoint`, or null.
    GameObject* Raycast(Vec2 screenPoint) const;
    // Every graphic that takes pointer events at the point, topmost first.
    std::vector<UiHit> RaycastAll(Vec2 screenPoint) const;
    // The widget a press at the point goes to (null when none, or when the hit has no widget).
    Selectable* HandlerAt(Vec2 screenPoint) const;

    // Pointer (mouse or touch `pointerId`) events, acted on at once.
    void PointerDown(Vec2 screenPoint, int pointerId = 0);
    void PointerMove(Vec2 screenPoint, int pointerId = 0);
    void PointerUp(Vec2 screenPoint, int pointerId = 0);
    // Lets go without a click (a cancelled touch).
    void PointerCancel(int pointerId = 0);
    bool IsPointerDown(int pointerId = 0) const;
    // The widget the pointer pressed, while it is down.
    Selectable* PressedBy(int pointerId = 0) const;

    // Canvas by canvas (sorting order), back to front. Items with nothing visible (alpha 0)
    // are left out.
    std::vector<UiCanvasDraw> DrawList() const;

    void OnStage(Stage stage) override;

    static constexpr int kMousePointer = -1;

private:
    struct Pointer {
        int id = 0;
        Vec2 position{0, 0};
        Ref<Selectable> pressed;
        bool down = false;
    };
    Pointer& PointerOf(int id);
    const Pointer* FindPointer(int id) const;
    void Release(Pointer& ptr);
    void ReadInput();

    Vec2 screenSize_{1280, 720};
    std::unordered_map<std::string, Vec2> sprites_;
    std::set<std::string, std::less<>> warnedSprites_;
    std::vector<Pointer> pointers_;
};

}  // namespace engine
