/*
 * Turns a JSON script into a Held value and plays it into the Input service frame by frame.
 * ApplyScriptedInput parses into a fresh Held, so a parse error leaves the driver as it was; Apply
 * then lets go of what only the old Held has and presses the new one. From then on OnStage adds
 * motion in each input stage until Release undoes what is left. The state kept between calls lives
 * in the driver service: the Held value and a frame counter.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

namespace {

using nlohmann::json;

// The position is where the finger is now, not where the script put it: OnStage advances it, and
// the release ends the touch there.
struct ScriptedTouch {
    int id = 0;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
};

// A parsed script plus its running state. `source` stays as given while the pointer and touches
// move, so Holds can still recognise the script many frames later.
struct Held {
    json source;
    std::vector<std::pair<std::string, float>> axes;
    std::vector<Key> keys;
    bool hasPointer = false;
    Vec2 pointer{0, 0};
    bool pointerDown = false;
    Vec2 pointerDelta{0, 0};
    Vec2 mouse{0, 0};
    Vec2 scroll{0, 0};
    std::vector<ScriptedTouch> touches;
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Reads [x, y]; returns an error text or "".
std::string ReadVec2(const json& j, const std::string& where, Vec2& out) {
    // The order matters: the elements are indexed only once j is known to be an array of two.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return where + ": expected [x, y] (two numbers), found " + j.dump();
    const float x = j[0].get<float>(), y = j[1].get<float>();
    // A valid JSON number can still be too large for a float: 1e39 is finite as a double but not
    // here.
    if (!std::isfinite(x) || !std::isfinite(y)) return where + ": numbers must be finite";
    out = Vec2(x, y);
    return "";
}

// Returns an error for the first member of j outside `allowed`. The inner loop runs to its end
// even after a match, so the message can list every allowed name. An empty `where` means the top
// level and drops the ": " separator.
std::string CheckMembers(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        std::string list;
        for (const char* a : allowed) {
            ok = ok || it.key() == a;
            list += (list.empty() ? "" : ", ") + std::string(a);
        }
        if (!ok) return where + (where.empty() ? "" : ": ") + "unknown member " + Quote(it.key()) + " (expected " + list + ")";
    }
    return "";
}

// Fills h section by section and returns at the first error, which can leave h half filled. The
// caller must then discard it.
std::string Parse(const json& script, Held& h) {
    if (!script.is_object()) return "expected an object, found " + script.dump();
    h.source = script;
    if (auto e = CheckMembers(script, "", {"axes", "keys", "pointer", "mouse", "scroll", "touches"}); !e.empty()) return e;

    // Each section is tested with contains first, because operator[] on a const json object
    // requires the key to exist.
    if (script.contains("axes")) {
        const json& a = script["axes"];
        if (!a.is_object()) return "axes: expected an object of axis names and numbers";
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string where = "axes." + it.key();
            if (it.key().empty()) return "axes: an axis name must not be empty";
            if (!it.value().is_number()) return where + ": expected a number, found " + it.value().dump();
            const float v = it.value().get<float>();
            if (!std::isfinite(v)) return where + ": the value must be finite";
            h.axes.emplace_back(it.key(), v);
        }
    }
    if (script.contains("keys")) {
        const json& k = script["keys"];
        if (!k.is_array()) return "keys: expected an array of key names";
        for (size_t i = 0; i < k.size(); ++i) {
            const std::string where = "keys[" + std::to_string(i) + "]";
            if (!k[i].is_string()) return where + ": expected a key name, found " + k[i].dump();
            auto key = KeyFromName(k[i].get<std::string>());
            if (!key) return where + ": unknown key " + Quote(k[i].get<std::string>()) + " (names such as \"W\", \"Space\", \"LeftShift\", \"Num1\", \"F1\")";
            // A key named twice is kept once, so ["W", "W"] presses and releases W a single time.
            if (std::find(h.keys.begin(), h.keys.end(), *key) == h.keys.end()) h.keys.push_back(*key);
        }
    }
    if (script.contains("pointer")) {
        const json& p = script["pointer"];
        if (!p.is_object()) return "pointer: expected an object {\"position\": [x, y], \"down\": bool}";
        if (auto e = CheckMembers(p, "pointer", {"position", "down", "delta"}); !e.empty()) return e;
        if (!p.contains("position")) return "pointer: \"position\" is required";
        if (auto e = ReadVec2(p["position"], "pointer.position", h.pointer); !e.empty()) return e;
        if (p.contains("down")) {
            if (!p["down"].is_boolean()) return "pointer.down: expected true or false, found " + p["down"].dump();
            h.pointerDown = p["down"].get<bool>();
        }
        if (p.contains("delta"))
            if (auto e = ReadVec2(p["delta"], "pointer.delta", h.pointerDelta); !e.empty()) return e;
        h.hasPointer = true;
    }
    if (script.contains("mouse"))
        if (auto e = ReadVec2(script["mouse"], "mouse", h.mouse); !e.empty()) return e;
    if (script.contains("scroll"))
        if (auto e = ReadVec2(script["scroll"], "scroll", h.scroll); !e.empty()) return e;
    if (script.contains("touches")) {
        const json& t = script["touches"];
        if (!t.is_array()) return "touches: expected an array of {\"id\": n, \"position\": [x, y]}";
        for (size_t i = 0; i < t.size(); ++i) {
            const std::string where = "touches[" + std::to_string(i) + "]";
            if (!t[i].is_object()) return where + ": expected {\"id\": n, \"position\": [x, y]}";
            if (auto e = CheckMembers(t[i], where, {"id", "position", "delta"}); !e.empty()) return e;
            ScriptedTouch st;
            // The range is checked as long long before the narrowing to int below, so an id such
            // as 5000000000 is refused instead of wrapping to another finger's number.
            if (!t[i].contains("id") || !t[i]["id"].is_number_integer() || t[i]["id"].get<long long>() < 0 ||
                t[i]["id"].get<long long>() > 1000000)
                return where + ".id: expected a finger number 0 or more";
            st.id = t[i]["id"].get<int>();
            // Ids must be unique because touches are matched by id alone, both when scripts are
            // swapped and when a finger is moved or ended.
            for (const auto& other : h.touches)
                if (other.id == st.id) return where + ".id: finger " + std::to_string(st.id) + " is listed twice";
            if (!t[i].contains("position")) return where + ": \"position\" is required";
            if (auto e = ReadVec2(t[i]["position"], where + ".position", st.position); !e.empty()) return e;
            if (t[i].contains("delta"))
                if (auto e = ReadVec2(t[i]["delta"], where + ".delta", st.delta); !e.empty()) return e;
            h.touches.push_back(st);
        }
    }
    return "";
}

// Holds the applied script and moves what it moves, each frame before the input snapshot.
class ScriptedInputDriver final : public Service {
public:
    explicit ScriptedInputDriver(World& world) : Service(world) { world.Hook(Stage::Input, *this, -100); }

    // Takes a fully parsed script. Releasing comes first and skips what `next` also holds, so a
    // key in both scripts never goes up in between.
    void Apply(Held next) {
        Input& in = world().get<Input>();
        if (held_) ReleaseExcept(in, *held_, &next);
        for (Key k : next.keys) in.SetKey(k, true);
        if (next.hasPointer) in.SetPointer(next.pointer, next.pointerDown);
        for (const auto& t : next.touches) in.BeginTouch(t.id, t.position);  // moves a finger kept down
        for (const auto& [name, v] : next.axes) in.SetAxisOverride(name, v);
        held_ = std::move(next);
        // Restarts the motion: OnStage applies no delta while this is 0, so the new positions
        // stand for one frame.
        frames_ = 0;
    }

    void Release() {
        if (!held_) return;
        ReleaseExcept(world().get<Input>(), *held_, nullptr);
        held_.reset();
    }

    // Compares whole JSON values, so member order within an object makes no difference, but a
    // changed number makes it another script.
    bool Holds(const json& script) const { return held_ && held_->source == script; }

    void OnStage(Stage stage) override {
        if (stage != Stage::Input || !held_) return;
        Input& in = world().get<Input>();
        Held& h = *held_;
        // With position [100, 200] and delta [10, 0] the x is 100 in the first frame, 110 in the
        // second and 120 in the third. The sum is kept in held_, so each step starts from the last
        // one.
        if (frames_ > 0) {
            if (h.hasPointer && h.pointerDelta != Vec2(0, 0)) {
                h.pointer += h.pointerDelta;
                in.SetPointer(h.pointer, h.pointerDown);
            }
            for (auto& t : h.touches)
                if (t.delta != Vec2(0, 0)) {
                    t.position += t.delta;
                    in.MoveTouch(t.id, t.position);
                }
        }
        // Motion and scroll are amounts per frame, not states, so they are added again each time,
        // the first frame included, and need no release.
        if (h.mouse != Vec2(0, 0)) in.AddMouseMotion(h.mouse);
        if (h.scroll != Vec2(0, 0)) in.AddMouseScroll(h.scroll);
        ++frames_;
    }

private:
    // Releases what `old` holds and `keep` (when given) does not.
    static void ReleaseExcept(Input& in, const Held& old, const Held* keep) {
        for (Key k : old.keys)
            if (!keep || std::find(keep->keys.begin(), keep->keys.end(), k) == keep->keys.end()) in.SetKey(k, false);
        // The button goes up only if the old script pressed it and the new one does not. The
        // pointer itself stays where it was last set.
        if (old.hasPointer && old.pointerDown && !(keep && keep->hasPointer && keep->pointerDown))
            in.SetMouseButton(0, false);
        for (const auto& t : old.touches) {
            const bool kept = keep && std::any_of(keep->touches.begin(), keep->touches.end(),
                                                  [&](const ScriptedTouch& n) { return n.id == t.id; });
            if (!kept) in.EndTouch(t.id, t.position);
        }
        for (const auto& a : old.axes) {
            const bool kept = keep && std::any_of(keep->axes.begin(), keep->axes.end(),
                                                  [&](const auto& n) { return n.first == a.first; });
            if (!kept) in.ClearAxisOverride(a.first);
        }
    }

    std::optional<Held> held_;
    int frames_ = 0;
};

// Picks the "input" object out of a whole step, or takes the script as that object. The result
// refers into `script`, which must outlive it.
const json& InputPart(const json& script) {
    if (script.is_object() && script.contains("input")) return script["input"];
    return script;
}

}  // namespace

std::string ApplyScriptedInput(World& world, const json& script) {
    const json& part = InputPart(script);
    ScriptedInputDriver& driver = world.get<ScriptedInputDriver>();
    // Without this check a call in every frame would reset the frame counter, and the pointer and
    // touches would never move.
    if (driver.Holds(part)) return "";
    Held next;
    if (std::string e = Parse(part, next); !e.empty()) return e;
    driver.Apply(std::move(next));
    return "";
}

// The script argument is ignored: whatever the driver holds is released, whichever script set it.
void ReleaseScriptedInput(World& world, const json&) {
    if (auto* driver = world.find<ScriptedInputDriver>()) driver->Release();
}

}  // namespace engine
