#pragma once
// The scenario format of the headless runner, described once (kinds of steps and expectations,
// their keys and value types) and checked as a whole before the first frame runs. Every fault
// is reported with its JSON path; a scenario that passes the check runs without surprises
// (no value of a wrong type or out of range reaches the runner).
//
// {
//   "scenes": "folder",          relative to the scenario file; default: the game's scenes
//   "start": "SceneName",
//   "settings": {"Activity": {"int": 1}, "Volume": {"float": 0.5}, "Name": {"text": "x"}},
//   "frameTime": 0.0166667,      real seconds per frame, 0.0001 to 1
//   "seed": 1,
//   "traces": ["scene", "sound"],  log channels the expectations rely on (--trace adds more)
//   "steps": [ ... run in order, each taking effect at the start of a frame ... ]
// }
// Steps (each may also hold a "comment"):
//   {"frames": n}   {"seconds": s}
//   {"until": E, "timeout": s}   runs frames until the expectation E (or every one of a list)
//                                holds, checked before each frame; its log lines count from
//                                the start of the step. Fails at the timeout.
//   {"call": {"target": PATH, "component": TYPE, "op": NAME, "arg": VALUE}}
//   {"call": {"target": PATH, "component": TYPE, "op": NAME, "args": [VALUE, ...]}}
//       "args" for an operation of several parameters (or none or one, as a list); the count
//       and each value's kind are checked before the run. Values as in scene wiring: numbers,
//       texts, true/false, enum member names, {"ref": PATH}, colours [r, g, b(, a)], [1, 2].
//   {"set": {"target": PATH, "component": TYPE, "field": NAME, "value": VALUE}}
//   {"setting": KEY, "value": {"int": n}}   {"setting": KEY, "delete": true}
//       writes or removes a key of the world's settings store.
//   {"place": {"target": PATH, "position": [x, y, z], "rotation": [x, y, z]}}   (world pose)
//   {"input": {...}, "frames": n}   (keys, pointer, touches, axes: engine/input/scripted_input.h;
//                                    an input step right after another takes over what both hold)
//   {"click": PATH}   {"dump": [PATH, ...]}
//   {"walk": {"to": [x, z]}, "timeout": s}   {"walk": {"path": [[x, z], ...]}, "timeout": s}
//       walks the object tagged "Player" to the point, or through the points in order, as a
//       player would: each frame it turns the view toward the next point with "Mouse X" (at most
//       180 degrees a second) and pushes "Vertical" (and "Horizontal" to correct), easing off
//       near the last point. Inside "walk": "radius" (metres within which a point counts as
//       reached, default 0.25), "sprint" (holds LeftShift; default false). Fails with the
//       player's position and the waypoint at "timeout" (default 30 s) or when the player gets
//       no closer for 3 s (against a wall).
//   {"look": {"at": PATH or [x, y, z]}, "timeout": s}
//       turns the view with "Mouse X" and "Mouse Y" until the main camera looks at the point, or
//       the centre of the object's collider (or of the first among its children; its position
//       when it has none). Inside "look":
//       "tolerance" (degrees, default 1.5). Fails at "timeout" (default 5 s).
//   Walk and look release every other input while they run and feed only the player's axes,
//   learning how far an amount turns the view from what it did (look sensitivity, camera turn
//   speed and inverted look all change it).
//   {"expect": E} or {"expect": [E, ...]}
// Expectations E (log lines count since the previous expect step):
//   {"log": "text"}                   a line containing text ("" matches any)
//   {"log": "text", "count": n}       exactly n such lines; or "min": n and/or "max": n
//   {"noLog": "text"}                 no such line
//       Both take "level": "warning" or a list ["warning", "error"]: only lines of those levels
//       count (log, warning, error, or a trace name, as the runner prints them). So
//       {"noLog": "", "level": ["warning", "error"]} says nothing went wrong since the last expect.
//   {"target": PATH, "activeSelf": bool}   {"target": PATH, "exists": bool}
//   {"target": PATH, "position": [x, y, z]}   also "localPosition"; "tolerance" in metres
//       (default 0.01); null skips an axis: [1, null, 2].
//   {"target": PATH, "rotation": [x, y, z]}   also "localRotation"; Euler degrees compared as
//       rotations (359 is -1; (180, 0, 180) is (0, 180, 0)); "tolerance" in degrees (default
//       0.5). With a null axis, each given angle is compared with the object's Euler angle.
//   {"target": PATH, "component": TYPE, "field": NAME, "value": VALUE}
//       numbers within "tolerance" when given (otherwise a relative 1e-4); objects need only
//       the keys they name; or "min": x and/or "max": x instead of "value" for a number.
//   {"setting": KEY, "value": {"float": x}}   with "tolerance", or "min"/"max" on a number
//   {"setting": KEY, "absent": true}   {"timeScale": x}
// A failed expectation (or until, walk, look) stops the run; with RunnerOptions::keepGoing
// (--keep-going) every one is reported and the run goes on. The last line of a run counts the
// checks: "N passed, M failed". PATH is "Root/Child" from a scene root, or
// "Scene:Root/Child". A step runs at most kMaxStepFrames frames.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class TypeRegistry;
}

namespace darkhouse {

constexpr long long kMaxStepFrames = 1000000;
constexpr double kMinFrameTime = 0.0001, kMaxFrameTime = 1.0;

// The log channels a scenario or --trace may turn on.
const std::vector<std::string>& TraceNames();
bool IsTraceName(const std::string& name);
// The levels of log lines as the runner prints them: log, warning, error and the trace names.
bool IsLevelName(const std::string& name);

// Checks a whole scenario document; each error reads "file: /json/path: reason". Type,
// operation and field names are checked against `types`.
std::vector<std::string> CheckScenario(const nlohmann::json& doc, const std::string& file,
                                       const engine::TypeRegistry& types);

// The frames a "seconds" or "timeout" of `seconds` takes at `frameTime` (after the check).
long long FramesFor(double seconds, double frameTime);

// The format in short, for `darkhouse run --help`.
const char* ScenarioHelp();

}  // namespace darkhouse
