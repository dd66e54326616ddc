/*
 * Turns device events that arrive at any time into one steady view per frame. The feeding calls
 * only change device-side state: switches with edge flags, a list of fingers, and pending motion
 * and scroll. At the input stage OnStage first has Snapshot turn that state into what readers see.
 * It then zeroes the axis feeds and refills them from keys, mouse motion and the touch controls,
 * in that order, because the keyboard feed reads the new snapshot. Overrides and the screen size
 * bypass this and show at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/touch_control.h"

namespace engine {

namespace {

// Indexed by the enumerator's value, so the order must follow Key exactly. The assert below checks
// only the count and would not notice two swapped names.
const char* const kKeyNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Space", "LeftShift", "RightShift", "LeftControl", "Escape", "Return", "Tab", "Backspace",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == size_t(Key::Count), "a name for every key");

bool IsStickAxis(std::string_view name) { return name == axis::kHorizontal || name == axis::kVertical; }

bool IsBuiltInAxis(std::string_view name) {
    return IsStickAxis(name) || name == axis::kMouseX || name == axis::kMouseY;
}

}  // namespace

// Exact, case-sensitive match: "W" is found, "w" gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < int(Key::Count); ++i)
        if (name == kKeyNames[i]) return Key(i);
    return std::nullopt;
}

const char* KeyName(Key key) { return int(key) < int(Key::Count) ? kKeyNames[int(key)] : "?"; }

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

Input::Input(World& world) : Service(world) { world.Hook(Stage::Input, *this); }

Input::~Input() {
    // Controls outlive the service only during the world's teardown; they must not call back.
    for (TouchControl* c : controls_) c->input_ = nullptr;
}

const Touch& Input::GetTouch(int index) const {
    // Shared by every failed call, so the returned reference stays valid. It has fingerId -1.
    static const Touch none;
    if (index < 0 || index >= int(touches_.size())) {
        world().log().Error("Input.GetTouch: index " + std::to_string(index) + " out of range (touchCount " +
                            std::to_string(touches_.size()) + ")");
        return none;
    }
    return touches_[size_t(index)];
}

// Snapshot also calls this while it is still filling touches_, to see whether an id is already in
// the frame.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// The pointer is good only until the list next grows or loses an entry.
float* Input::Find(std::vector<AxisValue>& list, std::string_view name) {
    for (auto& a : list)
        if (a.name == name) return &a.value;
    return nullptr;
}

const float* Input::Find(const std::vector<AxisValue>& list, std::string_view name) {
    for (const auto& a : list)
        if (a.name == name) return &a.value;
    return nullptr;
}

float Input::GetAxis(std::string_view name) const {
    if (const float* o = Find(overrides_, name)) return *o;
    if (const float* f = Find(feeds_, name)) return IsStickAxis(name) ? math::Clamp(*f, -1.0f, 1.0f) : *f;
    if (!IsBuiltInAxis(name) && std::find(knownAxes_.begin(), knownAxes_.end(), name) == knownAxes_.end() &&
        std::find(warnedAxes_.begin(), warnedAxes_.end(), name) == warnedAxes_.end()) {
        // Remembered so that code reading the axis every frame logs the warning once per name.
        warnedAxes_.emplace_back(name);
        world().log().Warning("Input: axis \"" + std::string(name) + "\" has no feed or override");
    }
    return 0.0f;
}

void Input::SetScreenSize(Vec2 size) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(size.x > 0 && size.y > 0)) {
        world().log().Warning("Input.SetScreenSize: size must be positive; kept " +
                              std::to_string(int(screenSize_.x)) + "x" + std::to_string(int(screenSize_.y)));
        return;
    }
    screenSize_ = size;
}

// ---- feeding ----

void Input::Feed(Switch& s, bool down) {
    // A repeated state, such as a key's auto-repeat, makes no new edge.
    if (s.device == down) return;
    s.device = down;
    (down ? s.pressed : s.released) = true;
}

void Input::SetKey(Key key, bool down) {
    if (int(key) < kKeyCount) Feed(switches_[int(key)], down);
}

void Input::SetMouseButton(int button, bool down) {
    // Mouse buttons sit after the keys in switches_; other button numbers are ignored.
    if (button >= 0 && button < kButtonCount) Feed(switches_[kKeyCount + button], down);
}

void Input::SetPointer(Vec2 position, bool primaryDown) {
    pointerDevice_ = position;
    SetMouseButton(0, primaryDown);
}

// Adds up until the next snapshot: motions of 3 and 4 pixels between two frames read as 7.
void Input::AddMouseMotion(Vec2 pixels) { mouseMotionPending_ += pixels; }
void Input::AddMouseScroll(Vec2 steps) { scrollPending_ += steps; }

// Skips ended fingers, so an id may have an old entry whose end is still to be shown beside one
// live entry.
Input::Finger* Input::FindFinger(int fingerId) {
    for (Finger& f : fingers_)
        if (f.id == fingerId && !f.ended) return &f;
    return nullptr;
}

bool Input::BeginTouch(int fingerId, Vec2 position) {
    if (Finger* f = FindFinger(fingerId)) {
        f->position = position;
        return false;
    }
    Finger f;
    f.id = fingerId;
    f.position = position;
    fingers_.push_back(f);
    return true;
}

bool Input::MoveTouch(int fingerId, Vec2 position) {
    Finger* f = FindFinger(fingerId);
    if (!f) return false;
    f->position = position;
    return true;
}

bool Input::EndTouch(int fingerId, Vec2 position) {
    Finger* f = FindFinger(fingerId);
    if (!f) return false;
    f->position = position;
    // Only marked here; Snapshot drops the entry once the end has been shown in a frame.
    f->ended = true;
    return true;
}

bool Input::CancelTouch(int fingerId, Vec2 position) {
    Finger* f = FindFinger(fingerId);
    if (!f) return false;
    f->position = position;
    f->ended = f->canceled = true;
    return true;
}

void Input::SetAxisOverride(std::string_view name, float value) {
    if (float* v = Find(overrides_, name)) *v = value;
    else overrides_.push_back({std::string(name), value});
}

void Input::ClearAxisOverride(std::string_view name) {
    overrides_.erase(std::remove_if(overrides_.begin(), overrides_.end(),
                                    [&](const AxisValue& a) { return a.name == name; }),
                     overrides_.end());
}

void Input::ClearAxisOverrides() { overrides_.clear(); }

// Goes through Feed, so whatever was held reports its Up at the next snapshot. Fingers that had
// already ended keep their own phase.
void Input::ReleaseAll() {
    for (Switch& s : switches_) Feed(s, false);
    for (Finger& f : fingers_)
        if (!f.ended) f.ended = f.canceled = true;
}

// ---- touch controls ----

void Input::FeedAxis(std::string_view name, float value) {
    // Flipped before summing, so every source of the axis is inverted alike.
    if (invertLookY_ && name == axis::kMouseY) value = -value;
    if (float* v = Find(feeds_, name)) {
        *v += value;
        return;
    }
    feeds_.push_back({std::string(name), value});
    if (!IsBuiltInAxis(name) && std::find(knownAxes_.begin(), knownAxes_.end(), name) == knownAxes_.end())
        knownAxes_.emplace_back(name);
}

// The first claim stands; a second call for the same finger returns false even for the same owner.
bool Input::ClaimTouch(int fingerId, const void* owner) {
    if (IsTouchClaimed(fingerId)) return false;
    claims_.emplace_back(fingerId, owner);
    return true;
}

bool Input::IsTouchClaimed(int fingerId) const {
    for (const auto& c : claims_)
        if (c.first == fingerId) return true;
    return false;
}

void Input::ReleaseTouch(int fingerId, const void* owner) {
    // Both finger and owner must match, so one control cannot drop another's claim.
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                 [&](const auto& c) { return c.first == fingerId && c.second == owner; }),
                  claims_.end());
}

void Input::AddControl(TouchControl& control) {
    if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end()) controls_.push_back(&control);
    control.input_ = this;
}

void Input::RemoveControl(TouchControl& control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
}

// ---- the frame's snapshot ----

void Input::Snapshot() {
    for (Switch& s : switches_) {
        // A key pressed and still held gives kHeld | kDown = 3; one pressed and released since the
        // last snapshot gives kDown | kUp = 6.
        s.frame = std::uint8_t((s.device ? kHeld : 0) | (s.pressed ? kDown : 0) | (s.released ? kUp : 0));
        s.pressed = s.released = false;
    }
    // Must come before pointer_ is overwritten, as it needs the previous frame's position.
    pointerDelta_ = pointerDevice_ - pointer_;
    pointer_ = pointerDevice_;
    mouseMotion_ = mouseMotionPending_;
    mouseMotionPending_ = Vec2(0, 0);
    scroll_ = scrollPending_;
    scrollPending_ = Vec2(0, 0);

    touches_.clear();
    std::vector<bool> done(fingers_.size(), false);
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        // A finger that went down again before its last touch's end was shown waits a frame, so
        // a frame never holds two touches with one id.
        if (FindTouch(f.id)) continue;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Began is shown first even if the finger has already ended. A quick tap therefore takes
        // two frames: Began in this one, Ended or Canceled in the next.
        if (!f.reported) {
            t.phase = TouchPhase::Began;
            f.reported = true;
        } else {
            t.deltaPosition = f.position - f.lastReported;
            if (f.ended) {
                t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                done[i] = true;
            } else {
                t.phase = t.deltaPosition == Vec2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        f.lastReported = f.position;
        touches_.push_back(t);
    }
    // Closes the gaps in place, keeping the order in which the fingers went down.
    size_t w = 0;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!done[i]) fingers_[w++] = fingers_[i];
    fingers_.resize(w);
    // Claims on fingers no longer in the frame (their owner went away without releasing).
    claims_.erase(std::remove_if(claims_.begin(), claims_.end(), [&](const auto& c) { return !FindTouch(c.first); }),
                  claims_.end());
}

void Input::OnStage(Stage stage) {
    if (stage != Stage::Input) return;
    Snapshot();
    // Zeroed, not erased, so a name fed once is still found by GetAxis and reads 0 without a
    // warning.
    for (auto& f : feeds_) f.value = 0;
    if (keyboardAxes_) {
        // Two keys for one direction count once, and opposite directions cancel: D with Right
        // gives 1, D with A gives 0.
        auto held = [&](Key a, Key b) { return GetKey(a) || GetKey(b); };
        FeedAxis(axis::kHorizontal, float(held(Key::D, Key::Right)) - float(held(Key::A, Key::Left)));
        FeedAxis(axis::kVertical, float(held(Key::W, Key::Up)) - float(held(Key::S, Key::Down)));
    }
    // With the default sensitivity of 0.1, 20 pixels of motion feed 2.
    FeedAxis(axis::kMouseX, mouseMotion_.x * mouseSensitivity_);
    FeedAxis(axis::kMouseY, mouseMotion_.y * mouseSensitivity_);
    // A copy: a control may disable itself or another one while it runs.
    const std::vector<TouchControl*> controls = controls_;
    // Looked up again in the live list before each call, since an earlier control may have removed
    // this one. A control added during the loop first runs next frame.
    for (TouchControl* c : controls)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end()) c->ProcessTouches(*this);
}

}  // namespace engine
