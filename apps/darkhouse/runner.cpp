// The headless runner. The scenario format is described, and checked, in scenario_format.h.
#include "apps/darkhouse/runner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <iostream>

#include "apps/darkhouse/scenario_format.h"
#include "engine/core/json_text.h"
#include "apps/darkhouse/boot.h"
#include "engine/core/scene_loader.h"
#include "engine/core/strings.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/character/first_person_controller.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"
#include "engine/ui/ui_click.h"

namespace darkhouse {

using engine::json;
namespace fs = std::filesystem;

namespace {

// Lets the object references inside call arguments and set values resolve against the live world
// through FindPath. It only borrows the world, and Call and Set each make one for a single read
// context, so it never outlasts the step that uses it.
class WorldResolver final : public engine::ObjectResolver {
public:
    explicit WorldResolver(engine::World& w) : world_(w) {}
    engine::GameObject* Resolve(const std::string& ref) const override { return world_.FindPath(ref); }

private:
    engine::World& world_;
};

// Numbers compare within `tolerance`, or by default a small relative one; objects in `expected`
// need only the keys they name.
bool Matches(const json& expected, const json& found, std::optional<double> tolerance = std::nullopt) {
    // An explicit tolerance is absolute. The default grows with the expected value: 0.5 allows
    // 0.0001 either way, 2000 allows 0.2. Integers and floats compare by value here, so an
    // expected 1 matches a found 1.0.
    if (expected.is_number() && found.is_number()) {
        const double e = expected.get<double>(), f = found.get<double>();
        return std::abs(e - f) <= (tolerance ? *tolerance : 1e-4 * std::max(1.0, std::abs(e)));
    }
    // Arrays must have the same length; the tolerance passes down to each element, so a vector is
    // compared axis by axis and not by distance.
    if (expected.is_array() && found.is_array()) {
        if (expected.size() != found.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(expected[i], found[i], tolerance)) return false;
        return true;
    }
    // Keys that only the found object has are ignored, at every depth: {"a": 1} matches {"a": 1,
    // "b": 2}, but not the other way round.
    if (expected.is_object() && found.is_object()) {
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!found.contains(it.key()) || !Matches(*it, found[it.key()], tolerance)) return false;
        return true;
    }
    // Texts, booleans, nulls and values of different kinds end here and must be exactly equal.
    return expected == found;
}

json Vec(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

// Vectors in messages, to a tenth of a millimetre or degree.
std::string VecText(const engine::Vec3& v) {
    // Adding 0.0 turns a negative zero into a plain one: -0.00001 rounds to -0, which would
    // otherwise be able to show up in a message with its sign.
    auto n = [](float x) { return engine::FormatNumber(std::round(double(x) * 1e4) / 1e4 + 0.0); };
    return "[" + n(v.x) + ", " + n(v.y) + ", " + n(v.z) + "]";
}

// Heading (degrees about y, 0 along +z, 90 along +x) and elevation (degrees, up positive) of a direction.
float YawOf(const engine::Vec3& v) { return std::atan2(v.x, v.z) * engine::math::kRad2Deg; }
// Measured against the horizontal length, so the result stays within -90 to 90: (0, 1, 1) gives 45
// and straight up gives 90.
float PitchOf(const engine::Vec3& v) { return std::atan2(v.y, std::hypot(v.x, v.z)) * engine::math::kRad2Deg; }

// Degrees between two rotations, precise near 0 (where an arccosine of the dot product is not).
double AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    // The rotation that leads from a to b. Its vector part has the length of the sine of half the
    // angle and w is the cosine, so a quarter turn gives 0.7071 for both, atan2 gives 45 degrees,
    // and doubling gives 90. The absolute value of w is there because q and -q are the same
    // rotation; it keeps the result within 0 to 180.
    const engine::Quat d = glm::conjugate(a) * b;
    const double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    return 2 * std::atan2(v, std::abs(double(d.w))) * 180 / 3.14159265358979323846;
}

// Walk and look steps turn the view as a person would: at most this many degrees a second.
constexpr float kTurnRate = 180;
// Default walk and look timeouts, arrival distance and aim tolerance.
constexpr double kWalkTimeout = 30, kLookTimeout = 5, kWalkRadius = 0.25, kLookTolerance = 1.5;
// Default tolerances of pose expectations: metres, degrees.
constexpr double kDistanceTolerance = 0.01, kAngleTolerance = 0.5;
// A walk that gets no closer to its waypoint (by kProgress metres) for kStuckSeconds fails.
constexpr double kStuckSeconds = 3, kProgress = 0.05;

// Turns one measured angle with one look axis. How far a unit of the axis turns the view
// depends on the look sensitivity, the camera's turn speed and invert-look, so the loop learns
// it from what the previous frames' amounts did, starting from a guess.
class AxisLoop {
public:
    // The axis value for this frame: half the remaining error (the loop settles without
    // overshooting while its gain is still a guess), at most `maxStep` degrees.
    float Command(float error, float maxStep, float now) {
        // With an error of 20 degrees and a maxStep of 3 (180 degrees a second at 1/60 s), half
        // the error is 10, cut to 3; at the starting gain of 1.5 that feeds 2 units. A negative
        // gain flips the sign of the amount, which is how inverted look is handled.
        const float step = std::clamp(error * 0.5f, -maxStep, maxStep);
        fed_ = step / gain_;
        // Observe measures the turn from this angle, so each frame must call Observe before
        // Command; the other way round, the last amount and its starting angle would be
        // overwritten before anything was learned from them.
        before_ = now;
        return fed_;
    }
    // After the frame: learns the gain from the turn the last amount gave. A frame that did not
    // turn at all (control taken away, the tilt at its limit) teaches nothing.
    void Observe(float now) {
        // Nothing was fed, as on the first frame or when the view was already on target, so there
        // is no amount to divide the turn by.
        if (std::abs(fed_) < 1e-6f) return;
        const float moved = engine::math::DeltaAngle(before_, now);
        if (std::abs(moved) < 1e-4f) return;
        float g = moved / fed_;
        // Once a gain has been measured its sign is kept. A turn against the expected direction
        // counts as 0 and is raised to a quarter of the gain. With a gain of 2, a measured 20 is
        // cut to 8 and the new gain is 5; a measured -3 becomes 0.5 and the new gain is 1.25.
        if (measured_) {
            // A turn far from what the amounts did so far (a camera blend, a scripted turn)
            // moves the estimate within a factor of 4 only.
            const float mag = std::clamp(g * gain_ > 0 ? std::abs(g) : 0.0f, std::abs(gain_) / 4, std::abs(gain_) * 4);
            g = gain_ < 0 ? -mag : mag;
        }
        // The first measurement replaces the guess outright, sign included, so an inverted axis is
        // corrected after one frame that turned. Later ones are averaged in, which damps single
        // odd frames.
        gain_ = measured_ ? 0.5f * (gain_ + g) : g;
        // Command divides by the gain, so its size is kept at 0.001 or more, with its sign, to
        // keep the fed amounts finite.
        if (std::abs(gain_) < 1e-3f) gain_ = gain_ < 0 ? -1e-3f : 1e-3f;
        measured_ = true;
        fed_ = 0;
    }

    // Whether the axis has turned the view at all yet.
    bool measured() const { return measured_; }

private:
    float gain_ = 1.5f;  // degrees per unit of the axis: the gameplay camera's turn speed
    // Set by the first frame that visibly turned the angle. Until then the gain is only the guess,
    // and a failed look uses this to say that the axis does nothing.
    bool measured_ = false;
    // The amount the last Command gave out, 0 once Observe has learned from it.
    float fed_ = 0;
    // The angle, in degrees, at the time of the last Command.
    float before_ = 0;
};

// A folder of the run's own under the system's temporary folder, removed with the object.
struct PrivateDir {
    fs::path path;
    std::string error;
    // Creates the folder under a unique name. False with error set when there is no temporary
    // folder or it cannot be created; path stays empty then, so the destructor has nothing to
    // remove.
    bool Make() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "darkhouse-run-XXXXXX").string();
        if (ec) { error = ec.message(); return false; }
        // mkdtemp writes the chosen name over the X characters in place, so after success the
        // pattern itself is the path of the new folder.
        if (!::mkdtemp(pattern.data())) { error = std::strerror(errno); return false; }
        path = pattern;
        return true;
    }
    // Takes the error code form of remove_all because a destructor must not throw; a folder that
    // cannot be removed is left behind without a message.
    ~PrivateDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// One run of one scenario. Run checks the document, boots a world, loads the start scene and hands
// the steps to RunStep in order. Steps that test something end in Checked, which counts the result
// and decides whether the run goes on; steps that cannot be carried out end in FailStep, which
// always stops it. The document, the options and both streams are held by reference and must
// outlive the runner.
class Runner {
public:
    Runner(const json& doc, const fs::path& file, const RunnerOptions& opt, std::ostream& out, std::ostream& err)
        : doc_(doc), file_(file), opt_(opt), out_(out), err_(err), platform_(opt.screenSize) {}

    // Returns 2 for a scenario that fails its checks, 1 for a run that could not start, stopped or
    // had failed checks, and 0 otherwise. Validate has to come first: the code after it reads keys
    // such as "start" and "steps" without asking whether they are there.
    int Run() {
        if (!Validate()) return 2;
        BootOptions boot;
        // Without a seed in the scenario the run uses 0 and not a fresh one, so repeated runs
        // start alike.
        boot.seed = doc_.value("seed", 0u);
        // The traces the scenario relies on, and any the command line adds.
        boot.traces = doc_.value("traces", std::vector<std::string>());
        boot.traces.insert(boot.traces.end(), opt_.traces.begin(), opt_.traces.end());
        // The sink runs for log entries as they come and reads printing_ each time, so clearing
        // that flag silences the output from then on while the entries still reach the log that
        // expectations search.
        boot.logSink = [this](const engine::LogEntry& e) {
            if (printing_) out_ << "frame " << e.frame << " " << e.level << " " << e.text << "\n";
        };
        boot.scenes = opt_.defaultScenes;
        if (doc_.contains("scenes")) {
            // A relative folder is taken from the scenario file's own folder, not from the working
            // directory: tests/a.json with "../scenes" means tests/../scenes.
            boot.scenes = doc_["scenes"].get<std::string>();
            if (boot.scenes.is_relative()) boot.scenes = file_.parent_path() / boot.scenes;
        }
        boot.assets = opt_.assets;
        // A private store unless one is named: a playtest never touches the player's settings.
        boot.settingsFile = opt_.settingsFile;
        if (boot.settingsFile.empty()) {
            if (!privateDir_.Make()) return FailRun("no private folder for the settings store: " + privateDir_.error);
            boot.settingsFile = privateDir_.path / "settings.json";
        }
        boot.platform = &platform_;
        world_ = Boot(boot);
        engine::World& w = *world_;
        // Room for 1048576 entries. Log checks remember their starting point as an index into the
        // entries, so an entry dropped from the front would shift what they look at.
        w.log().SetCapacity(1 << 20);
        // The settings go in after the boot but before the start scene loads, so the scene's
        // objects already find them when they come up.
        if (doc_.contains("settings"))
            for (auto it = doc_["settings"].begin(); it != doc_["settings"].end(); ++it)
                w.settings().Put(it.key(), *engine::SettingsStore::ValueFromJson(*it));
        // The fixed length of every frame in seconds. It also converts the scenario's seconds and
        // timeouts into frame counts, so the same file always steps the same number of frames.
        frameTime_ = doc_.value("frameTime", 1.0f / 60.0f);

        auto loaded = w.scenes().LoadScene(doc_["start"].get<std::string>());
        if (!loaded) return FailRun("the start scene could not be loaded");

        const json& steps = doc_["steps"];
        for (size_t i = 0; i < steps.size(); ++i) {
            // Set before the step runs, because failure reports name this index and an input step
            // uses it to look at the step after it.
            step_ = i;
            if (!RunStep(steps[i])) {
                Summary();
                return 1;
            }
        }
        // Progress that could not be saved is a failed run, not a quiet loss.
        w.settings().Save(&w.log());
        if (!w.settings().saveError().empty()) return FailRun("the settings could not be saved: " + w.settings().saveError());
        out_ << "frame " << w.frameCount() << " done " << steps.size() << " steps\n";
        printing_ = false;  // tearing the world down is not part of the run
        Summary();
        // A run that keeps going after failed checks gets here too, so reaching the end does not
        // by itself mean success.
        return failed_ > 0 ? 1 : 0;
    }

private:
    // Checks the whole scenario before anything runs.
    bool Validate() {
        // Prints every error found, not just the first, so a scenario can be corrected in one
        // pass.
        const std::vector<std::string> errs = CheckScenario(doc_, file_.string(), types_);
        for (const auto& e : errs) err_ << "error " << e << "\n";
        return errs.empty();
    }

    engine::World& W() { return *world_; }

    // Every frame of the run steps here, so a window replaying the scenario sees each one.
    void StepFrame() {
        W().Step(frameTime_);
        if (opt_.afterFrame) opt_.afterFrame(W());
    }

    void Frames(long long n) {
        for (long long i = 0; i < n; ++i) StepFrame();
    }

    // Step numbers count from 1, as a reader counts; the JSON path counts from 0.
    void Report(const std::string& why) {
        err_ << "frame " << W().frameCount() << " fail step " << step_ + 1 << " (/steps/" << step_ << "): " << why << "\n";
    }
    // Counts the failure and silences the log, so that nothing logged while the world is torn down
    // follows the failure message.
    int Fail(const std::string& why) {
        Report(why);
        ++failed_;
        printing_ = false;
        return 1;
    }
    // The last line of a run that ran its steps: how many checks passed and failed.
    void Summary() { out_ << passed_ << " passed, " << failed_ << " failed\n"; }
    // For failures that belong to no step. The private folder can fail before there is a world,
    // hence frame 0 in that case. It leaves the failure count alone, and its callers return
    // without printing the summary line.
    int FailRun(const std::string& why) {
        err_ << "frame " << (world_ ? W().frameCount() : 0) << " fail: " << why << "\n";
        printing_ = false;
        return 1;
    }
    // For a step that could not be carried out, such as a missing target. Unlike a failed check it
    // ends the run even with keepGoing, since the steps after it would act on a state that was
    // never reached.
    bool FailStep(const std::string& why) {
        Fail(why);
        return false;
    }

    engine::GameObject* Target(const json& path, std::string& why) {
        if (!path.is_string()) { why = "target must be a PATH text"; return nullptr; }
        engine::GameObject* go = W().FindPath(path.get<std::string>());
        if (!go) why = "no object at \"" + path.get<std::string>() + "\"";
        return go;
    }

    // Finds the object, then the type, then the component, and puts the first thing missing into
    // why. When the type is the game object type itself it returns null but sets type, which Call
    // takes as the sign to use the object instead of a component.
    engine::Component* TargetComponent(const json& step, std::string& why, const engine::TypeInfo** type) {
        engine::GameObject* go = Target(step["target"], why);
        if (!go) return nullptr;
        const std::string tn = step["component"].get<std::string>();
        const engine::TypeInfo* ti = types_.find(tn);
        if (!ti) { why = "unknown component type \"" + tn + "\""; return nullptr; }
        *type = ti;
        if (ti->isGameObject) return nullptr;
        engine::Component* c = go->GetComponent(*ti);
        if (!c) why = "\"" + go->path() + "\" has no " + tn + " component";
        return c;
    }

    // The first key that matches decides the kind of step, so the order matters: an input step
    // also carries "frames" and would step without its input if plain frames were tested first.
    // Returns false when the run must stop.
    bool RunStep(const json& s) {
        std::string why;
        if (s.contains("input")) {
            const long long n = s["frames"].get<long long>();
            // The script is applied again before every frame, not once for the whole step. An
            // error in it stops the run before that frame is stepped.
            for (long long i = 0; i < n; ++i) {
                if (std::string e = engine::ApplyScriptedInput(W(), s["input"]); !e.empty()) return FailStep("input: " + e);
                StepFrame();
            }
            // An input step right after this one takes over what both hold (no new edges).
            const json& steps = doc_["steps"];
            if (step_ + 1 >= steps.size() || !steps[step_ + 1].is_object() || !steps[step_ + 1].contains("input"))
                engine::ReleaseScriptedInput(W(), s["input"]);
            return true;
        }
        if (s.contains("frames")) { Frames(s["frames"].get<long long>()); return true; }
        if (s.contains("seconds")) { Frames(FramesFor(s["seconds"].get<double>(), frameTime_)); return true; }
        if (s.contains("until")) {
            // Log lines count from the start of the step.
            const size_t from = W().log().entries().size();
            const long long limit = FramesFor(s["timeout"].get<double>(), frameTime_);
            const char* since = "since the step began";
            // Checked once before any frame, so a condition that already holds takes no time.
            // After that it is checked after each frame, and the message shows how it failed the
            // last time. However many frames it takes, the step counts as one check.
            std::string failure = Check(s["until"], from, since);
            for (long long i = 0; i < limit && !failure.empty(); ++i) {
                StepFrame();
                failure = Check(s["until"], from, since);
            }
            if (failure.empty()) return Checked("");
            return Checked("until: still " + failure + " after " + engine::FormatNumber(s["timeout"].get<double>()) + " s");
        }
        if (s.contains("setting")) {
            const std::string key = s["setting"].get<std::string>();
            if (s.contains("delete")) W().settings().DeleteKey(key);
            else W().settings().Put(key, *engine::SettingsStore::ValueFromJson(s["value"]));
            return true;
        }
        if (s.contains("walk")) return Walk(s);
        if (s.contains("look")) return Look(s);
        if (s.contains("call")) return Call(s["call"]);
        if (s.contains("set")) return Set(s["set"]);
        if (s.contains("place")) {
            const json& p = s["place"];
            engine::GameObject* go = Target(p["target"], why);
            if (!go) return FailStep("place: " + why);
            // Both codecs report into this one context, which is looked at after both reads; the
            // step then fails with the first error. A part the step leaves out keeps the object's
            // current value.
            engine::ReadContext ctx(types_, file_.string());
            if (p.contains("position")) {
                engine::Vec3 v{};
                engine::FieldCodec<engine::Vec3>::read(p["position"], v, ctx);
                go->transform().SetPosition(v);
            }
            if (p.contains("rotation")) {
                engine::Quat q{1, 0, 0, 0};
                engine::FieldCodec<engine::Quat>::read(p["rotation"], q, ctx);
                go->transform().SetRotation(q);
            }
            if (!ctx.ok()) return FailStep("place: " + ctx.errors.front());
            return true;
        }
        if (s.contains("click")) {
            engine::GameObject* go = Target(s["click"], why);
            if (!go) return FailStep("click: " + why);
            // ClickWidget returns an empty text on success and the reason otherwise. No frame is
            // stepped here, so the effects that need one show only after a later step.
            if (std::string e = engine::ClickWidget(W(), *go); !e.empty()) return FailStep("click: " + e);
            return true;
        }
        if (s.contains("dump")) {
            // Written straight to the output as one line of JSON per object, stamped with the
            // current frame. The world does not advance between the objects of one dump, so they
            // show the same moment.
            for (const auto& p : s["dump"]) {
                engine::GameObject* go = Target(p, why);
                if (!go) return FailStep("dump: " + why);
                out_ << "frame " << W().frameCount() << " dump " << Dump(*go).dump() << "\n";
            }
            return true;
        }
        if (s.contains("expect")) {
            const json& e = s["expect"];
            // Each entry of a list counts as a check of its own, and with keepGoing the later
            // entries are still tried after one fails. A list in an until step is different: Check
            // takes it as one condition that holds when all its parts do.
            if (e.is_array()) {
                for (const auto& x : e)
                    if (!Checked(Check(x, logMark_))) return false;
            } else if (!Checked(Check(e, logMark_))) {
                return false;
            }
            // Moved only after the whole list, so all its entries search the same log lines; the
            // next expect then starts with the lines logged after this one.
            logMark_ = W().log().entries().size();
            return true;
        }
        return FailStep("unknown step");
    }

    // ---- walk and look: closed loops over the player's axes ----

    engine::Input& In() { return W().get<engine::Input>(); }

    // Walk and look steps hold nothing but their own axes.
    void BeginPlayerInput() {
        In().ReleaseAll();
        In().ClearAxisOverrides();
    }
    // Walk and Look leave their loops by break, never by return, so this runs on success and
    // failure alike. Otherwise the last axis amounts, and the sprint key, would carry over into
    // the next step.
    void EndPlayerInput() {
        In().ClearAxisOverrides();
        In().ReleaseAll();
    }
    // Sets all four axes every frame, so none keeps its amount from the frame before; Look passes
    // zeros for the first two to stand still while it turns.
    void FeedAxes(float horizontal, float vertical, float mouseX, float mouseY) {
        In().SetAxisOverride(engine::axis::kHorizontal, horizontal);
        In().SetAxisOverride(engine::axis::kVertical, vertical);
        In().SetAxisOverride(engine::axis::kMouseX, mouseX);
        In().SetAxisOverride(engine::axis::kMouseY, mouseY);
    }

    // Steers the player through the waypoints the way a person would, with movement and mouse axes
    // only. Each frame measures the position, moves on to the next waypoint, tests for arrival,
    // timeout and lack of progress, and only then feeds the axes and steps. Waypoints are x and z
    // in the world; height plays no part in the distance.
    bool Walk(const json& s) {
        const json& wk = s["walk"];
        std::vector<engine::Vec2> points;
        if (wk.contains("to")) points.push_back({wk["to"][0].get<float>(), wk["to"][1].get<float>()});
        else
            for (const auto& p : wk["path"]) points.push_back({p[0].get<float>(), p[1].get<float>()});
        const float radius = wk.value("radius", kWalkRadius);
        const bool sprint = wk.value("sprint", false);
        const double timeout = s.value("timeout", kWalkTimeout);
        engine::GameObject* player = W().FindWithTag("Player");
        // These two failures may return directly because no input has been taken over yet.
        if (!player) return FailStep("walk: no object tagged \"Player\"");
        auto* fpc = player->GetComponent<engine::FirstPersonController>();
        if (!fpc) return FailStep("walk: \"" + player->path() + "\" has no FirstPersonController");

        BeginPlayerInput();
        // Pressed after BeginPlayerInput, which would release it again, and held until
        // EndPlayerInput.
        if (sprint) In().SetKey(engine::Key::LeftShift, true);
        const long long limit = FramesFor(timeout, frameTime_), stuckFrames = FramesFor(kStuckSeconds, frameTime_);
        AxisLoop yaw;
        size_t at = 0;
        // Infinity makes the first distance to a waypoint count as progress, whatever it is.
        float best = INFINITY;
        long long progressFrame = 0;
        std::string failure;
        for (long long f = 0;; ++f) {
            const engine::Vec3 pos3 = player->transform().position();
            const engine::Vec2 pos(pos3.x, pos3.z);
            // A loop and not a single test, so several close waypoints can be passed in one frame.
            // It stops short of the last one, which the arrival test below needs. The best
            // distance starts over because the next waypoint is usually farther away than the one
            // just reached.
            while (at + 1 < points.size() && glm::length(points[at] - pos) <= radius) {
                ++at;
                best = INFINITY;
                progressFrame = f;
            }
            const float dist = glm::length(points[at] - pos);
            const bool last = at + 1 == points.size();
            // Tested before the timeout, so arriving with the very last allowed frame still
            // passes, and a player who is already there needs no frame at all.
            if (last && dist <= radius) break;
            // With a best of 4.00 m, 3.97 does not count but 3.94 does. The best stays put until
            // then, so slow but steady movement still adds up to progress while jittering against
            // a wall does not.
            if (dist < best - kProgress) {
                best = dist;
                progressFrame = f;
            }
            const auto where = [&] {
                return "the player at " + VecText(pos3) + " is " + engine::FormatNumber(dist) + " m from waypoint " +
                       std::to_string(at + 1) + " of " + std::to_string(points.size()) + " [" +
                       engine::FormatNumber(points[at].x) + ", " + engine::FormatNumber(points[at].y) + "]";
            };
            if (f >= limit) {
                failure = "walk: not there within " + engine::FormatNumber(timeout) + " s: " + where();
                break;
            }
            // Ends a blocked walk after about three seconds without progress instead of waiting
            // out the whole timeout, and says so in its own words.
            if (f - progressFrame > stuckFrames) {
                failure = "walk: no progress for " + engine::FormatNumber(kStuckSeconds) + " s (stuck?): " + where();
                break;
            }
            const engine::Vec3 fwd = player->transform().forward();
            const float heading = YawOf(fwd);
            // Learns from the previous frame's amount using the heading it led to, before Command
            // below replaces that amount.
            yaw.Observe(heading);
            const engine::Vec2 to = points[at] - pos;
            // The second part of a waypoint is the world's z, so it goes into the third place of
            // the direction.
            const float error = engine::math::DeltaAngle(heading, YawOf({to.x, 0, to.y}));
            const float mouseX = yaw.Command(error, kTurnRate * frameTime_, heading);
            // Mostly forward; turning on the spot when the point is far to the side, and a
            // little sideways to stay on the line. Easing off near the end so as not to overshoot.
            const float off = std::abs(error);
            // A waypoint 120 degrees to the side means no walking, 60 degrees means 0.35 and 10
            // degrees means full speed, so the player does not walk in a wide circle around a
            // point it cannot turn to fast enough.
            float push = off > 90 ? 0.0f : off > 45 ? 0.35f : 1.0f;
            // The time scale shortens the distance covered in a frame, so the step length used for
            // braking below has to include it.
            const float dt = frameTime_ * W().time().timeScale();
            const float speed = sprint ? fpc->sprintSpeed : fpc->walkSpeed;
            if (last) {
                // Near the last waypoint the push falls with the distance, 0.5 at half a metre,
                // but not below 0.3 here, so the player does not creep.
                push = std::min(push, std::max(0.3f, dist));
                // Keeps one frame from carrying the player past the point: at 3 m/s and 1/60 s a
                // full push covers 0.05 m, so 0.01 m away the push is cut to 0.2. The test avoids
                // dividing by zero while time stands still.
                if (speed * dt > 0) push = std::min(push, dist / (speed * dt));
            }
            // Splits the push so that the movement points at the waypoint even while the view is
            // still turning: with the point 30 degrees to the right, half of it goes sideways and
            // 0.87 of it forward.
            const float rad = error * engine::math::kDeg2Rad;
            FeedAxes(std::sin(rad) * push, std::cos(rad) * push, mouseX, 0);
            StepFrame();
        }
        EndPlayerInput();
        return Checked(failure);
    }

    // The world point a look step aims at: the centre of the object's collider, or of the first
    // one among its children (where the crosshair finds the prop), its position otherwise.
    bool LookPoint(const json& at, engine::Vec3& point, std::string& why) {
        if (at.is_array()) {
            point = {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
            return true;
        }
        engine::GameObject* go = Target(at, why);
        if (!go) return false;
        point = go->transform().position();
        engine::Collider* c = go->GetComponent<engine::Collider>();
        if (!c) c = go->GetComponentInChildren<engine::Collider>();
        // The shape's centre is given in the collider's own space and has to be transformed;
        // without that, a scaled, turned or offset prop would be missed.
        if (c) point = c->transform().TransformPoint(c->shapeDesc().center);
        return true;
    }

    // Turns the view with the two mouse axes until the main camera points at the target within the
    // tolerance. Yaw and pitch have a loop each, since one may be inverted or scaled differently
    // from the other. Success is judged by the single angle between the two directions, not by
    // each axis.
    bool Look(const json& s) {
        const json& lk = s["look"];
        const float tolerance = lk.value("tolerance", kLookTolerance);
        const double timeout = s.value("timeout", kLookTimeout);
        const long long limit = FramesFor(timeout, frameTime_);
        BeginPlayerInput();
        AxisLoop yaw, pitch;
        std::string failure, why;
        for (long long f = 0;; ++f) {
            // Fetched anew each frame, since the main camera may change or go away while the step
            // runs.
            engine::Camera* cam = W().get<engine::Render>().mainCamera();
            if (!cam) { failure = "look: no main camera"; break; }
            engine::Vec3 point;
            if (!LookPoint(lk["at"], point, why)) { failure = "look: " + why; break; }
            const engine::Vec3 eye = cam->transform().position(), fwd = cam->transform().forward();
            const engine::Vec3 want = point - eye;
            // At no distance there is no direction to aim in, and normalizing the vector would
            // divide by zero.
            if (glm::length(want) < 1e-4f) { failure = "look: the camera is at the point " + VecText(point); break; }
            // Rounding can push the dot product of two unit vectors slightly above 1, where acos
            // gives NaN; the clamp prevents that.
            const float off = std::acos(std::clamp(glm::dot(glm::normalize(want), glm::normalize(fwd)), -1.0f, 1.0f)) *
                              engine::math::kRad2Deg;
            if (off <= tolerance) break;
            if (f >= limit) {
                failure = "look: the main camera at " + VecText(eye) + " still looks " + engine::FormatNumber(off) +
                          " degrees away from " + VecText(point) + " after " + engine::FormatNumber(timeout) + " s";
                // Adds a hint when an axis never moved the view and is still off by more than the
                // tolerance. Yaw is tried first and at most one hint is given.
                if (!yaw.measured() && std::abs(engine::math::DeltaAngle(YawOf(fwd), YawOf(want))) > tolerance)
                    failure += " (Mouse X does not turn the view)";
                else if (!pitch.measured() && std::abs(PitchOf(want) - PitchOf(fwd)) > tolerance)
                    failure += " (Mouse Y does not tilt the view)";
                break;
            }
            const float h = YawOf(fwd), p = PitchOf(fwd);
            // Both loops must learn from the last frame before either Command below overwrites
            // what was fed.
            yaw.Observe(h);
            pitch.Observe(p);
            const float maxStep = kTurnRate * frameTime_;
            const float mouseX = yaw.Command(engine::math::DeltaAngle(h, YawOf(want)), maxStep, h);
            const float mouseY = pitch.Command(PitchOf(want) - p, maxStep, p);
            FeedAxes(0, 0, mouseX, mouseY);
            StepFrame();
        }
        EndPlayerInput();
        return Checked(failure);
    }

    // The arguments of a call step as a list: "args", or "arg" as a list of one, or none (a
    // null reference for an operation that takes an object).
    static json CallArgs(const json& c, const engine::TypeInfo& type) {
        if (c.contains("args")) return c["args"];
        if (c.contains("arg")) return json::array({c["arg"]});
        const engine::OpInfo* op = type.FindOp(c["op"].get<std::string>(), nullptr, false);
        return op && op->arg == engine::ArgKind::Object ? json::array({nullptr}) : json::array();
    }

    // Finds the component or object, picks the operation that fits the name and the arguments,
    // reads the arguments into typed values, resolves their object references and only then calls
    // it. A problem at any stage stops the run before the operation is called.
    bool Call(const json& c) {
        std::string why;
        const engine::TypeInfo* type = nullptr;
        engine::Component* comp = TargetComponent(c, why, &type);
        engine::Object* self = comp;
        if (type && type->isGameObject) self = W().FindPath(c["target"].get<std::string>());
        if (!self) return FailStep("call: " + why);
        const json args = CallArgs(c, *type);
        const engine::OpInfo* op = type->FindOpArgs(c["op"].get<std::string>(), args, &why);
        if (!op) return FailStep("call: " + why);
        // Through the scene codecs, so a number that does not fit is refused, not wrapped.
        engine::ReadContext ctx(types_, file_.string());
        ctx.SetResolver(std::make_shared<WorldResolver>(W()));
        engine::Value arg;
        std::vector<engine::Value> values;
        // The callback stores the values handed back by the reader: by position for an operation
        // with an argument list, otherwise as the single argument. It captures arg and values by
        // reference, so both must stay alive until the references are resolved.
        engine::codec::ReadOpArgs(args, *op, *type, arg, values, ctx, [&](size_t i, engine::Value v) {
            if (op->arg != engine::ArgKind::Args) arg = std::move(v);
            else if (i < values.size()) values[i] = std::move(v);
        });
        // Must come before the error test, since a reference that cannot be found is an error too,
        // and before the call, which needs the resolved objects.
        ctx.ResolveAll();
        if (!ctx.ok()) return FailStep("call: " + ctx.errors.front());
        const bool ok = op->arg == engine::ArgKind::Args ? op->callArgs(*self, values) : op->call(*self, arg);
        if (!ok) return FailStep("call: " + type->name + "." + op->name + " takes " + op->Signature() + ", given " + args.dump());
        return true;
    }

    bool Set(const json& c) {
        std::string why;
        const engine::TypeInfo* type = nullptr;
        engine::Component* comp = TargetComponent(c, why, &type);
        if (!comp) return FailStep("set: " + why);
        const std::string fieldName = c["field"].get<std::string>();
        // Handled by name and not as a registered field, because switching a behaviour on or off
        // goes through SetEnabled; components that are not behaviours have no such switch and are
        // refused.
        if (fieldName == "enabled") {
            auto* b = dynamic_cast<engine::Behaviour*>(comp);
            if (!b || !c["value"].is_boolean()) return FailStep("set: enabled takes true or false on a behaviour");
            b->SetEnabled(c["value"].get<bool>());
            return true;
        }
        const engine::TypeInfo* owner = nullptr;
        // The field may be declared by a base type. FindField also returns that owner, and the
        // read below needs the component upcast to it and not to its own type.
        const engine::FieldInfo* f = type->FindField(fieldName, &owner);
        if (!f) return FailStep("set: unknown field \"" + fieldName + "\" of " + type->name);
        if (f->readOnly) return FailStep("set: " + type->name + "." + fieldName + " is read-only state");
        engine::ReadContext ctx(types_, file_.string());
        ctx.SetResolver(std::make_shared<WorldResolver>(W()));
        f->read(owner->upcast(*comp), c["value"], ctx);
        ctx.ResolveAll();
        if (!ctx.ok()) return FailStep("set: " + ctx.errors.front());
        return true;
    }

    // Serves dumps and component expectations alike, so a field that shows in a dump can be
    // expected under the same name, "enabled" and "type" included. A component without type
    // information gives only those two at most.
    json ComponentJson(engine::Component& c) {
        json j = {{"type", c.typeName()}};
        if (auto* b = dynamic_cast<engine::Behaviour*>(&c)) j["enabled"] = b->enabled();
        if (const engine::TypeInfo* t = c.type())
            t->ForEachField([&](const engine::FieldInfo& f, const engine::TypeInfo& owner) {
                j[f.name] = f.write(owner.upcast(c), types_);
            });
        return j;
    }

    // Describes one object without going down the tree: children appear by name only and need a
    // dump of their own.
    json Dump(engine::GameObject& go) {
        json j;
        j["path"] = go.path();
        j["scene"] = go.scene() ? go.scene()->name() : "";
        j["activeSelf"] = go.activeSelf();
        j["activeInHierarchy"] = go.activeInHierarchy();
        j["tag"] = go.tag();
        j["layer"] = go.layer();
        const engine::Transform& t = go.transform();
        j["transform"] = {{"position", Vec(t.position())}, {"rotation", Vec(t.eulerAngles())},
                          {"localPosition", Vec(t.localPosition())}, {"localRotation", Vec(t.localEulerAngles())},
                          {"localScale", Vec(t.localScale())}};
        json comps = json::array();
        // The transform is left out of the list because its values are already written above under
        // "transform".
        for (const auto& c : go.components())
            if (c.get() != &go.transform()) comps.push_back(ComponentJson(*c));
        j["components"] = comps;
        json kids = json::array();
        for (const auto& ch : go.children()) kids.push_back(ch->name());
        j["children"] = kids;
        return j;
    }

    // ---- expectations ----

    // Log lines since `from` whose text contains `text` and whose level is among `levels`
    // (every level when null).
    std::vector<const engine::LogEntry*> LogLines(const std::string& text, const json* levels, size_t from) {
        std::vector<const engine::LogEntry*> hits;
        const auto& es = W().log().entries();
        for (size_t k = from; k < es.size(); ++k) {
            if (es[k].text.find(text) == std::string::npos) continue;
            bool level = !levels;
            if (levels && levels->is_string()) level = *levels == es[k].level;
            if (levels && levels->is_array())
                for (const auto& l : *levels) level = level || l == es[k].level;
            if (level) hits.push_back(&es[k]);
        }
        return hits;
    }

    // "" when the expectation holds, otherwise what was expected and what was found. Log
    // expectations look at the lines from `logFrom` on (`since` says which, for messages).
    std::string Check(const json& e, size_t logFrom, const char* since = "since the previous expect") {
        engine::World& w = W();
        std::string why;
        if (e.is_array()) {
            for (const auto& x : e)
                if (std::string f = Check(x, logFrom, since); !f.empty()) return f;
            return "";
        }
        if (e.contains("log") || e.contains("noLog")) {
            const bool want = e.contains("log");
            const std::string text = e[want ? "log" : "noLog"].get<std::string>();
            const json* levels = e.contains("level") ? &e["level"] : nullptr;
            const std::string about = (levels ? " at level " + LevelText(*levels) : "") + " containing \"" + text + "\"";
            const std::string what = "log line" + about;
            const auto hits = LogLines(text, levels, logFrom);
            if (!want) {
                if (hits.empty()) return "";
                return "expected no " + what + ", found \"" + hits[0]->text + "\" at frame " + std::to_string(hits[0]->frame);
            }
            const long long n = (long long)hits.size();
            // An upper bound below zero means no limit, so a plain "log" asks for at least one
            // line. "count" sets both ends, and 0 then demands that there are none. "min" or "max"
            // replaces both ends: "max" 2 alone allows 0 to 2.
            long long lo = 1, hi = -1;
            if (e.contains("count")) lo = hi = e["count"].get<long long>();
            if (e.contains("min") || e.contains("max")) {
                lo = e.value("min", 0LL);
                hi = e.value("max", -1LL);
            }
            if (n >= lo && (hi < 0 || n <= hi)) return "";
            std::string bound = lo == hi ? std::to_string(lo) : hi < 0 ? "at least " + std::to_string(lo)
                                                                       : std::to_string(lo) + " to " + std::to_string(hi);
            if (!e.contains("count") && !e.contains("min") && !e.contains("max"))
                return "expected a " + what + " " + since + ", found none";
            std::string found = std::to_string(n);
            // Names the frames of the first three hits at most, as in "5: frame 10, frame 12,
            // frame 40, ...", to keep the message on a readable line.
            for (size_t k = 0; k < hits.size() && k < 3; ++k) found += (k ? ", " : ": ") + std::string("frame ") + std::to_string(hits[k]->frame);
            if (hits.size() > 3) found += ", ...";
            return "expected " + bound + " log line" + (lo == 1 && hi == 1 ? "" : "s") + about +
                   " " + since + ", found " + found;
        }
        if (e.contains("timeScale")) {
            const float ts = w.time().timeScale();
            if (!Matches(e["timeScale"], json(ts)))
                return "expected timeScale " + e["timeScale"].dump() + ", found " + engine::FormatNumber(ts);
            return "";
        }
        if (e.contains("setting")) {
            const std::string key = e["setting"].get<std::string>();
            auto v = w.settings().Get(key);
            const json found = v ? engine::SettingsStore::ValueToJson(*v) : json();
            const std::string foundText = v ? found.dump() : "absent";
            if (e.value("absent", false)) {
                if (v) return "expected setting \"" + key + "\" absent, found " + foundText;
                return "";
            }
            if (e.contains("value")) {
                if (!Matches(e["value"], found, Tolerance(e)))
                    return "expected setting \"" + key + "\" = " + e["value"].dump() + WithinText(e) + ", found " + foundText;
                return "";
            }
            json number;
            // Stays null when the setting is absent or is not a number, and Bounds then fails the
            // check instead of comparing.
            if (v && found.begin().value().is_number()) number = found.begin().value();
            return Bounds(e, number, "setting \"" + key + "\"", foundText);
        }
        if (!e.contains("target")) return "expect: unknown expectation " + e.dump();
        const std::string path = e["target"].get<std::string>();
        engine::GameObject* go = w.FindPath(path);
        // Comes before the test for a missing object, because here a missing object can be the
        // expected answer; the expectations below all need one.
        if (e.contains("exists")) {
            if (bool(go) != e["exists"].get<bool>())
                return "expected \"" + path + "\" " + (go ? "not to exist, found it" : "to exist, found nothing");
            return "";
        }
        if (!go) return "expect: no object at \"" + path + "\"";
        if (e.contains("activeSelf")) {
            if (go->activeSelf() != e["activeSelf"].get<bool>())
                return "expected \"" + path + "\" activeSelf " + e["activeSelf"].dump() + ", found " + (go->activeSelf() ? "true" : "false");
            return "";
        }
        for (const char* key : {"position", "localPosition", "rotation", "localRotation"})
            if (e.contains(key)) return CheckPose(e, *go, key);
        if (e.contains("component")) {
            const engine::TypeInfo* type = nullptr;
            engine::Component* c = TargetComponent(e, why, &type);
            if (!c) return "expect: " + why;
            // The component is written out whole and the field is looked up in the result, so a
            // value is compared in the same JSON form that a dump shows.
            const json cj = ComponentJson(*c);
            const std::string field = e.value("field", std::string());
            if (!cj.contains(field)) return "expect: " + type->name + " has no registered field or state \"" + field + "\"";
            const std::string what = path + " " + type->name + "." + field;
            if (e.contains("value")) {
                if (!Matches(e["value"], cj[field], Tolerance(e)))
                    return "expected " + what + " = " + e["value"].dump() + WithinText(e) + ", found " + cj[field].dump();
                return "";
            }
            return Bounds(e, cj[field].is_number() ? cj[field] : json(), what, cj[field].dump());
        }
        return "expect: unknown expectation " + e.dump();
    }

    static std::string LevelText(const json& levels) {
        if (levels.is_string()) return levels.get<std::string>();
        std::string out;
        for (const auto& l : levels) out += (out.empty() ? "" : " or ") + l.get<std::string>();
        return out;
    }
    // Nothing, rather than 0, when no tolerance is named: Matches then uses its relative default,
    // while a 0 would demand exact equality.
    static std::optional<double> Tolerance(const json& e) {
        if (!e.contains("tolerance")) return std::nullopt;
        return e["tolerance"].get<double>();
    }
    static std::string WithinText(const json& e) {
        return e.contains("tolerance") ? " (within " + engine::FormatNumber(e["tolerance"].get<double>()) + ")" : "";
    }

    // "min"/"max" on a number (null when the value found is not one).
    static std::string Bounds(const json& e, const json& number, const std::string& what, const std::string& found) {
        std::string range;
        if (e.contains("min")) range = ">= " + engine::FormatNumber(e["min"].get<double>());
        if (e.contains("max")) range += (range.empty() ? "<= " : " and <= ") + engine::FormatNumber(e["max"].get<double>());
        if (!number.is_number()) return "expected " + what + " " + range + ", found " + found + " (not a number)";
        const double x = number.get<double>();
        if ((e.contains("min") && x < e["min"].get<double>()) || (e.contains("max") && x > e["max"].get<double>()))
            return "expected " + what + " " + range + ", found " + found;
        return "";
    }

    // A position within a distance, or a rotation within an angle; null skips an axis.
    std::string CheckPose(const json& e, engine::GameObject& go, const std::string& key) {
        const engine::Transform& t = go.transform();
        const json& want = e[key];
        const bool rotation = key == "rotation" || key == "localRotation";
        const bool local = key == "localPosition" || key == "localRotation";
        const double tolerance = e.value("tolerance", rotation ? kAngleTolerance : kDistanceTolerance);
        const engine::Vec3 found = rotation ? (local ? t.localEulerAngles() : t.eulerAngles())
                                            : (local ? t.localPosition() : t.position());
        bool skip = false;
        for (const auto& x : want) skip = skip || x.is_null();
        double off = 0;
        if (!rotation) {
            double sum = 0;
            for (int i = 0; i < 3; ++i)
                if (!want[i].is_null()) sum += std::pow(want[i].get<double>() - found[i], 2);
            off = std::sqrt(sum);
        } else if (!skip) {
            // The angle between the two rotations, so that 359 and -1, or (180, 0, 180) and (0, 180, 0), agree.
            const engine::Vec3 w(want[0].get<float>(), want[1].get<float>(), want[2].get<float>());
            off = AngleBetween(engine::math::Euler(w), local ? t.localRotation() : t.rotation());
        } else {
            for (int i = 0; i < 3; ++i)
                if (!want[i].is_null())
                    off = std::max(off, double(std::abs(engine::math::DeltaAngle(found[i], want[i].get<float>()))));
        }
        // The small extra absorbs rounding, so a pose that is off by exactly the tolerance passes.
        if (off <= tolerance + 1e-6) return "";
        std::string wanted = "[";
        for (int i = 0; i < 3; ++i) wanted += (i ? ", " : "") + (want[i].is_null() ? std::string("any") : engine::FormatNumber(want[i].get<double>()));
        return "expected \"" + go.path() + "\" " + key + " " + wanted + "] within " + engine::FormatNumber(tolerance) +
               (rotation ? " degrees" : " m") + ", found " + VecText(found) + " (" +
               engine::FormatNumber(std::round(off * 1e4) / 1e4) + " off)";
    }

    // Counts a check; reports a failed one. False when the run stops here.
    bool Checked(const std::string& failure) {
        if (failure.empty()) {
            ++passed_;
            return true;
        }
        ++failed_;
        Report(failure);
        if (opt_.keepGoing) return true;
        printing_ = false;
        return false;
    }

    const json& doc_;
    fs::path file_;
    const RunnerOptions& opt_;
    std::ostream& out_;
    std::ostream& err_;
    // Declared before the world, so it is destroyed after it: the settings folder is still there
    // while the world is torn down.
    PrivateDir privateDir_;
    const engine::TypeRegistry& types_ = GameTypes();
    engine::HeadlessPlatform platform_;
    // Empty until the boot, which FailRun allows for. It comes after the platform it holds a
    // pointer to, so it is destroyed before it.
    std::unique_ptr<engine::World> world_;
    float frameTime_ = 1.0f / 60.0f;
    size_t step_ = 0;
    // Index of the first log entry that the next expect step looks at.
    size_t logMark_ = 0;
    // Whether log entries are written to the output. It starts true and is only ever cleared, at
    // the first failure that ends the run or at its normal end.
    bool printing_ = true;
    long long passed_ = 0, failed_ = 0;
};

}  // namespace

// Reads the scenario and runs it once. An unreadable file or an unknown trace name on the command
// line gives 2 before any world is booted. The document lives here and outlasts the runner that
// refers to it, and the world is gone by the time this returns.
int RunScenario(const fs::path& scenario, const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    json doc;
    std::vector<std::string> errors;
    if (!engine::ReadJsonFile(scenario, doc, errors, engine::SceneLoader::Limits())) {
        for (const auto& e : errors) err << "error " << e << "\n";
        return 2;
    }
    for (const auto& t : options.traces)
        if (!IsTraceName(t)) {
            err << "error unknown trace \"" << t << "\"\n";
            return 2;
        }
    Runner r(doc, scenario, options, out, err);
    return r.Run();
}

// For callers that want everything in one stream, with failures in order among the log lines.
int RunScenario(const fs::path& scenario, const RunnerOptions& options, std::ostream& out) {
    return RunScenario(scenario, options, out, out);
}

}  // namespace darkhouse
