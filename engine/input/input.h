#pragma once
// Input: keys, the pointer, touches and named axes, as game code reads them during a frame.
//
// Devices (the desktop window, the headless runner, tests) feed raw events at any time between
// frames; at the input stage of each frame the service takes a snapshot, so every reader in the
// frame sees the same state and each edge (a key's Down and Up, a touch's Began and Ended) is
// visible in exactly one frame. An edge fed between two frames is never lost: a key pressed and
// released before the next frame reports Down and Up in that frame.
//
// Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y") are the sum of their feeds this
// frame: the keyboard (WASD and arrows, when keyboardAxes is on), raw mouse motion × the mouse
// sensitivity, and the touch controls (TouchJoystick, TouchLookArea). An override set by script
// replaces the axis's value until cleared. "Horizontal" and "Vertical" are clamped to [-1, 1];
// the mouse axes are per-frame look amounts and are not.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"

namespace engine {

enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, LeftShift, RightShift, LeftControl, Escape, Return, Tab, Backspace,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "W", "Space", "LeftShift", "Num1", "F5"... (the enumerator's name); nullopt when unknown.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = -1;
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{0, 0};  // since the previous frame; 0 in the Began frame
    TouchPhase phase = TouchPhase::Began;
};

namespace axis {
inline constexpr std::string_view kHorizontal = "Horizontal";
inline constexpr std::string_view kVertical = "Vertical";
inline constexpr std::string_view kMouseX = "Mouse X";
inline constexpr std::string_view kMouseY = "Mouse Y";
}  // namespace axis

class TouchControl;

class Input final : public Service {
public:
    explicit Input(World& world);
    ~Input() override;

    // ---- reading (the snapshot of the current frame) ----
    bool GetKey(Key key) const { return Has(key, kHeld); }
    bool GetKeyDown(Key key) const { return Has(key, kDown); }
    bool GetKeyUp(Key key) const { return Has(key, kUp); }

    // Button 0 is the primary (left) button or the pointer's press; 1 right, 2 middle.
    bool GetMouseButton(int button) const { return Has(button, kHeld); }
    bool GetMouseButtonDown(int button) const { return Has(button, kDown); }
    bool GetMouseButtonUp(int button) const { return Has(button, kUp); }
    // Screen pixels, origin bottom-left.
    Vec2 pointerPosition() const { return pointer_; }
    // How far the pointer position moved since the previous frame.
    Vec2 pointerDelta() const { return pointerDelta_; }
    // Raw mouse motion this frame (pixels; works with a captured cursor that does not move).
    Vec2 mouseMotion() const { return mouseMotion_; }
    // Wheel steps this frame (y up/away from the user positive, x right).
    Vec2 mouseScroll() const { return scroll_; }

    int touchCount() const { return int(touches_.size()); }
    // The i-th touch of this frame, in the order the fingers went down.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // This frame's touch of `fingerId`, or null.
    const Touch* FindTouch(int fingerId) const;

    float GetAxis(std::string_view name) const;
    // The same value as GetAxis: axes are not smoothed, so headless runs stay exact.
    float GetAxisRaw(std::string_view name) const { return GetAxis(name); }

    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size);

    // Keyboard WASD / arrows feed "Horizontal" and "Vertical" (on by default).
    bool keyboardAxes() const { return keyboardAxes_; }
    void SetKeyboardAxes(bool on) { keyboardAxes_ = on; }
    // "Mouse X"/"Mouse Y" get raw mouse motion in pixels × this (default 0.1, as the look area).
    float mouseSensitivity() const { return mouseSensitivity_; }
    void SetMouseSensitivity(float s) { mouseSensitivity_ = s; }
    // Turns every feed of "Mouse Y" (mouse and look area) upside down (off by default).
    bool invertLookY() const { return invertLookY_; }
    void SetInvertLookY(bool on) { invertLookY_ = on; }

    // ---- feeding (between frames; takes effect at the next input stage) ----
    void SetKey(Key key, bool down);
    void SetMouseButton(int button, bool down);
    // Moves the pointer and sets the primary button.
    void SetPointer(Vec2 position, bool primaryDown);
    void AddMouseMotion(Vec2 pixels);
    void AddMouseScroll(Vec2 steps);
    // False when the call does not fit the finger's state (an unknown or ended finger, or a
    // finger already down for BeginTouch, which is then treated as a move).
    bool BeginTouch(int fingerId, Vec2 position);
    bool MoveTouch(int fingerId, Vec2 position);
    bool EndTouch(int fingerId, Vec2 position);
    bool CancelTouch(int fingerId, Vec2 position);
    // Replaces an axis's value, at once and until cleared (set by scripts and tests).
    void SetAxisOverride(std::string_view name, float value);
    void ClearAxisOverride(std::string_view name);
    void ClearAxisOverrides();
    // Releases every key, button and touch (for example when the window loses focus).
    void ReleaseAll();

    // ---- for the touch controls (called during the input stage) ----
    // Adds to an axis for this frame.
    void FeedAxis(std::string_view name, float value);
    // A finger belongs to the first control that claims it, until it ends.
    bool ClaimTouch(int fingerId, const void* owner);
    bool IsTouchClaimed(int fingerId) const;
    void ReleaseTouch(int fingerId, const void* owner);
    // A touch that begins where `blocker` says true (an on-screen button, say) is left to
    // whoever owns that spot and not taken by the touch controls.
    void SetTouchBlocker(std::function<bool(Vec2)> blocker) { blocker_ = std::move(blocker); }
    bool IsBlocked(Vec2 position) const { return blocker_ && blocker_(position); }
    void AddControl(TouchControl& control);
    void RemoveControl(TouchControl& control);

    void OnStage(Stage stage) override;

private:
    enum : std::uint8_t { kHeld = 1, kDown = 2, kUp = 4 };
    static constexpr int kKeyCount = int(Key::Count);
    static constexpr int kButtonCount = 3;

    // One state per key, then per mouse button.
    struct Switch {
        bool device = false;       // as fed
        bool pressed = false;      // went down since the last snapshot
        bool released = false;     // went up since the last snapshot
        std::uint8_t frame = 0;    // kHeld | kDown | kUp as of this frame
    };
    struct Finger {
        int id = -1;
        Vec2 position{0, 0};
        Vec2 lastReported{0, 0};
        bool reported = false;  // its Began has been shown
        bool ended = false;
        bool canceled = false;
    };
    struct AxisValue {
        std::string name;
        float value = 0;
    };

    bool Has(Key key, std::uint8_t bit) const { return (switches_[int(key)].frame & bit) != 0; }
    bool Has(int button, std::uint8_t bit) const {
        return button >= 0 && button < kButtonCount && (switches_[kKeyCount + button].frame & bit) != 0;
    }
    void Feed(Switch& s, bool down);
    Finger* FindFinger(int fingerId);
    void Snapshot();
    static float* Find(std::vector<AxisValue>& list, std::string_view name);
    static const float* Find(const std::vector<AxisValue>& list, std::string_view name);

    Switch switches_[kKeyCount + kButtonCount];
    Vec2 pointerDevice_{0, 0};
    Vec2 pointer_{0, 0};
    Vec2 pointerDelta_{0, 0};
    Vec2 mouseMotionPending_{0, 0};
    Vec2 mouseMotion_{0, 0};
    Vec2 scrollPending_{0, 0};
    Vec2 scroll_{0, 0};
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<std::pair<int, const void*>> claims_;
    std::vector<AxisValue> feeds_;
    std::vector<AxisValue> overrides_;
    std::vector<TouchControl*> controls_;
    std::function<bool(Vec2)> blocker_;
    Vec2 screenSize_{1280, 720};
    bool keyboardAxes_ = true;
    bool invertLookY_ = false;
    float mouseSensitivity_ = 0.1f;
    std::vector<std::string> knownAxes_;
    mutable std::vector<std::string> warnedAxes_;
};

}  // namespace engine
