// The headless runner. The scenario format is described, and checked, in scenario_format.h.
#include "apps/darkhouse/runner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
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

class WorldResolver final : public engine::ObjectResolver {
public:
    explicit WorldResolver(engine::World& w) : world_(w) {}
    engine::GameObject* Resolve(const std::string& ref) const override { return world_.FindPath(ref); }

private:
    engine::World& world_;
};

// Numbers compare with a small tolerance; objects in `expected` need only the keys they name.
bool Matches(const json& expected, const json& found) {
    if (expected.is_number() && found.is_number()) {
        const double e = expected.get<double>(), f = found.get<double>();
        return std::abs(e - f) <= 1e-4 * std::max(1.0, std::abs(e));
    }
    if (expected.is_array() && found.is_array()) {
        if (expected.size() != found.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(expected[i], found[i])) return false;
        return true;
    }
    if (expected.is_object() && found.is_object()) {
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!found.contains(it.key()) || !Matches(*it, found[it.key()])) return false;
        return true;
    }
    return expected == found;
}

json Vec(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

std::string VecText(const engine::Vec3& v) {
    return "[" + engine::FormatNumber(v.x) + ", " + engine::FormatNumber(v.y) + ", " + engine::FormatNumber(v.z) + "]";
}

// Heading (degrees about y, 0 along +z, 90 along +x) and elevation (degrees, up positive) of a direction.
float YawOf(const engine::Vec3& v) { return std::atan2(v.x, v.z) * engine::math::kRad2Deg; }
float PitchOf(const engine::Vec3& v) { return std::atan2(v.y, std::hypot(v.x, v.z)) * engine::math::kRad2Deg; }

// Walk and look steps turn the view as a person would: at most this many degrees a second.
constexpr float kTurnRate = 180;
// Default walk and look timeouts, arrival distance and aim tolerance.
constexpr double kWalkTimeout = 30, kLookTimeout = 5, kWalkRadius = 0.25, kLookTolerance = 1.5;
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
        const float step = std::clamp(error * 0.5f, -maxStep, maxStep);
        fed_ = step / gain_;
        before_ = now;
        return fed_;
    }
    // After the frame: learns the gain from the turn the last amount gave. A frame that did not
    // turn at all (control taken away, the tilt at its limit) teaches nothing.
    void Observe(float now) {
        if (std::abs(fed_) < 1e-6f) return;
        const float moved = engine::math::DeltaAngle(before_, now);
        if (std::abs(moved) < 1e-4f) return;
        const float g = moved / fed_;
        gain_ = measured_ ? 0.5f * (gain_ + g) : g;
        if (std::abs(gain_) < 1e-3f) gain_ = gain_ < 0 ? -1e-3f : 1e-3f;
        measured_ = true;
        fed_ = 0;
    }

    // Whether the axis has turned the view at all yet.
    bool measured() const { return measured_; }

private:
    float gain_ = 1.5f;  // degrees per unit of the axis: the gameplay camera's turn speed
    bool measured_ = false;
    float fed_ = 0;
    float before_ = 0;
};

// A folder of the run's own under the system's temporary folder, removed with the object.
struct PrivateDir {
    fs::path path;
    std::string error;
    bool Make() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "darkhouse-run-XXXXXX").string();
        if (ec) { error = ec.message(); return false; }
        if (!::mkdtemp(pattern.data())) { error = std::strerror(errno); return false; }
        path = pattern;
        return true;
    }
    ~PrivateDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

class Runner {
public:
    Runner(const json& doc, const fs::path& file, const RunnerOptions& opt, std::ostream& out, std::ostream& err)
        : doc_(doc), file_(file), opt_(opt), out_(out), err_(err) {}

    int Run() {
        if (!Validate()) return 2;
        BootOptions boot;
        boot.seed = doc_.value("seed", 0u);
        // The traces the scenario relies on, and any the command line adds.
        boot.traces = doc_.value("traces", std::vector<std::string>());
        boot.traces.insert(boot.traces.end(), opt_.traces.begin(), opt_.traces.end());
        boot.logSink = [this](const engine::LogEntry& e) {
            if (printing_) out_ << "frame " << e.frame << " " << e.level << " " << e.text << "\n";
        };
        boot.scenes = opt_.defaultScenes;
        if (doc_.contains("scenes")) {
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
        w.log().SetCapacity(1 << 20);
        if (doc_.contains("settings"))
            for (auto it = doc_["settings"].begin(); it != doc_["settings"].end(); ++it)
                w.settings().Put(it.key(), *engine::SettingsStore::ValueFromJson(*it));
        frameTime_ = doc_.value("frameTime", 1.0f / 60.0f);

        auto loaded = w.scenes().LoadScene(doc_["start"].get<std::string>());
        if (!loaded) return FailRun("the start scene could not be loaded");

        const json& steps = doc_["steps"];
        for (size_t i = 0; i < steps.size(); ++i) {
            step_ = i;
            if (!RunStep(steps[i])) return 1;
        }
        // Progress that could not be saved is a failed run, not a quiet loss.
        w.settings().Save(&w.log());
        if (!w.settings().saveError().empty()) return FailRun("the settings could not be saved: " + w.settings().saveError());
        out_ << "frame " << w.frameCount() << " done " << steps.size() << " steps\n";
        printing_ = false;  // tearing the world down is not part of the run
        return 0;
    }

private:
    // Checks the whole scenario before anything runs.
    bool Validate() {
        const std::vector<std::string> errs = CheckScenario(doc_, file_.string(), types_);
        for (const auto& e : errs) err_ << "error " << e << "\n";
        return errs.empty();
    }

    engine::World& W() { return *world_; }

    void Frames(long long n) {
        for (long long i = 0; i < n; ++i) W().Step(frameTime_);
    }

    // Step numbers count from 1, as a reader counts; the JSON path counts from 0.
    int Fail(const std::string& why) {
        err_ << "frame " << W().frameCount() << " fail step " << step_ + 1 << " (/steps/" << step_ << "): " << why << "\n";
        printing_ = false;
        return 1;
    }
    int FailRun(const std::string& why) {
        err_ << "frame " << (world_ ? W().frameCount() : 0) << " fail: " << why << "\n";
        printing_ = false;
        return 1;
    }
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

    bool RunStep(const json& s) {
        std::string why;
        if (s.contains("input")) {
            const long long n = s["frames"].get<long long>();
            for (long long i = 0; i < n; ++i) {
                if (std::string e = engine::ApplyScriptedInput(W(), s["input"]); !e.empty()) return FailStep("input: " + e);
                W().Step(frameTime_);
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
            const std::string text = s["until"]["log"].get<std::string>();
            const size_t from = W().log().entries().size();
            const long long limit = FramesFor(s["timeout"].get<double>(), frameTime_);
            for (long long i = 0; i < limit; ++i) {
                W().Step(frameTime_);
                const auto& es = W().log().entries();
                for (size_t k = from; k < es.size(); ++k)
                    if (es[k].text.find(text) != std::string::npos) return true;
            }
            return FailStep("until: no log line containing \"" + text + "\" within " + engine::FormatNumber(s["timeout"].get<double>()) + " s");
        }
        if (s.contains("walk")) return Walk(s);
        if (s.contains("look")) return Look(s);
        if (s.contains("call")) return Call(s["call"]);
        if (s.contains("set")) return Set(s["set"]);
        if (s.contains("place")) {
            const json& p = s["place"];
            engine::GameObject* go = Target(p["target"], why);
            if (!go) return FailStep("place: " + why);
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
            if (std::string e = engine::ClickWidget(W(), *go); !e.empty()) return FailStep("click: " + e);
            return true;
        }
        if (s.contains("dump")) {
            for (const auto& p : s["dump"]) {
                engine::GameObject* go = Target(p, why);
                if (!go) return FailStep("dump: " + why);
                out_ << "frame " << W().frameCount() << " dump " << Dump(*go).dump() << "\n";
            }
            return true;
        }
        if (s.contains("expect")) {
            const json& e = s["expect"];
            if (e.is_array()) {
                for (const auto& x : e)
                    if (!Expect(x)) return false;
            } else if (!Expect(e)) {
                return false;
            }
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
    void EndPlayerInput() {
        In().ClearAxisOverrides();
        In().ReleaseAll();
    }
    void FeedAxes(float horizontal, float vertical, float mouseX, float mouseY) {
        In().SetAxisOverride(engine::axis::kHorizontal, horizontal);
        In().SetAxisOverride(engine::axis::kVertical, vertical);
        In().SetAxisOverride(engine::axis::kMouseX, mouseX);
        In().SetAxisOverride(engine::axis::kMouseY, mouseY);
    }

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
        if (!player) return FailStep("walk: no object tagged \"Player\"");
        auto* fpc = player->GetComponent<engine::FirstPersonController>();
        if (!fpc) return FailStep("walk: \"" + player->path() + "\" has no FirstPersonController");

        BeginPlayerInput();
        if (sprint) In().SetKey(engine::Key::LeftShift, true);
        const long long limit = FramesFor(timeout, frameTime_), stuckFrames = FramesFor(kStuckSeconds, frameTime_);
        AxisLoop yaw;
        size_t at = 0;
        float best = INFINITY;
        long long progressFrame = 0;
        std::string failure;
        for (long long f = 0;; ++f) {
            const engine::Vec3 pos3 = player->transform().position();
            const engine::Vec2 pos(pos3.x, pos3.z);
            while (at + 1 < points.size() && glm::length(points[at] - pos) <= radius) {
                ++at;
                best = INFINITY;
                progressFrame = f;
            }
            const float dist = glm::length(points[at] - pos);
            const bool last = at + 1 == points.size();
            if (last && dist <= radius) break;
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
            if (f - progressFrame > stuckFrames) {
                failure = "walk: no progress for " + engine::FormatNumber(kStuckSeconds) + " s (stuck?): " + where();
                break;
            }
            const engine::Vec3 fwd = player->transform().forward();
            const float heading = YawOf(fwd);
            yaw.Observe(heading);
            const engine::Vec2 to = points[at] - pos;
            const float error = engine::math::DeltaAngle(heading, YawOf({to.x, 0, to.y}));
            const float mouseX = yaw.Command(error, kTurnRate * frameTime_, heading);
            // Mostly forward; turning on the spot when the point is far to the side, and a
            // little sideways to stay on the line. Easing off near the end so as not to overshoot.
            const float off = std::abs(error);
            float push = off > 90 ? 0.0f : off > 45 ? 0.35f : 1.0f;
            const float dt = frameTime_ * W().time().timeScale();
            const float speed = sprint ? fpc->sprintSpeed : fpc->walkSpeed;
            if (last) {
                push = std::min(push, std::max(0.3f, dist));
                if (speed * dt > 0) push = std::min(push, dist / (speed * dt));
            }
            const float rad = error * engine::math::kDeg2Rad;
            FeedAxes(std::sin(rad) * push, std::cos(rad) * push, mouseX, 0);
            W().Step(frameTime_);
        }
        EndPlayerInput();
        if (!failure.empty()) return FailStep(failure);
        return true;
    }

    // The world point a look step aims at: the object's collider centre when it has one (where
    // the crosshair finds the prop), its position otherwise.
    bool LookPoint(const json& at, engine::Vec3& point, std::string& why) {
        if (at.is_array()) {
            point = {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
            return true;
        }
        engine::GameObject* go = Target(at, why);
        if (!go) return false;
        point = go->transform().position();
        if (auto* c = go->GetComponent<engine::Collider>()) point = go->transform().TransformPoint(c->shapeDesc().center);
        return true;
    }

    bool Look(const json& s) {
        const json& lk = s["look"];
        const float tolerance = lk.value("tolerance", kLookTolerance);
        const double timeout = s.value("timeout", kLookTimeout);
        const long long limit = FramesFor(timeout, frameTime_);
        BeginPlayerInput();
        AxisLoop yaw, pitch;
        std::string failure, why;
        for (long long f = 0;; ++f) {
            engine::Camera* cam = W().get<engine::Render>().mainCamera();
            if (!cam) { failure = "look: no main camera"; break; }
            engine::Vec3 point;
            if (!LookPoint(lk["at"], point, why)) { failure = "look: " + why; break; }
            const engine::Vec3 eye = cam->transform().position(), fwd = cam->transform().forward();
            const engine::Vec3 want = point - eye;
            if (glm::length(want) < 1e-4f) { failure = "look: the camera is at the point " + VecText(point); break; }
            const float off = std::acos(std::clamp(glm::dot(glm::normalize(want), glm::normalize(fwd)), -1.0f, 1.0f)) *
                              engine::math::kRad2Deg;
            if (off <= tolerance) break;
            if (f >= limit) {
                failure = "look: the main camera at " + VecText(eye) + " still looks " + engine::FormatNumber(off) +
                          " degrees away from " + VecText(point) + " after " + engine::FormatNumber(timeout) + " s";
                if (!yaw.measured() && std::abs(engine::math::DeltaAngle(YawOf(fwd), YawOf(want))) > tolerance)
                    failure += " (Mouse X does not turn the view)";
                else if (!pitch.measured() && std::abs(PitchOf(want) - PitchOf(fwd)) > tolerance)
                    failure += " (Mouse Y does not tilt the view)";
                break;
            }
            const float h = YawOf(fwd), p = PitchOf(fwd);
            yaw.Observe(h);
            pitch.Observe(p);
            const float maxStep = kTurnRate * frameTime_;
            const float mouseX = yaw.Command(engine::math::DeltaAngle(h, YawOf(want)), maxStep, h);
            const float mouseY = pitch.Command(PitchOf(want) - p, maxStep, p);
            FeedAxes(0, 0, mouseX, mouseY);
            W().Step(frameTime_);
        }
        EndPlayerInput();
        if (!failure.empty()) return FailStep(failure);
        return true;
    }

    bool Call(const json& c) {
        std::string why;
        const engine::TypeInfo* type = nullptr;
        engine::Component* comp = TargetComponent(c, why, &type);
        engine::Object* self = comp;
        if (type && type->isGameObject) self = W().FindPath(c["target"].get<std::string>());
        if (!self) return FailStep("call: " + why);
        const std::string opName = c["op"].get<std::string>();
        const json a = c.contains("arg") ? c["arg"] : json();
        const engine::OpInfo* op = type->FindOp(opName, c.contains("arg") ? &a : nullptr);
        if (!op) return FailStep("call: unknown operation \"" + opName + "\" on " + type->name);
        engine::Value v;
        switch (op->arg) {
            case engine::ArgKind::None: break;
            case engine::ArgKind::Bool: if (a.is_boolean()) v = a.get<bool>(); break;
            case engine::ArgKind::Int:
            case engine::ArgKind::Float: {
                // Through the scene codecs, so a number that does not fit is refused, not wrapped.
                engine::ReadContext ctx(types_, file_.string());
                if (op->arg == engine::ArgKind::Int) {
                    int i = 0;
                    if (a.is_number()) engine::FieldCodec<int>::read(a, i, ctx);
                    if (a.is_number() && ctx.ok()) v = i;
                } else {
                    float f = 0;
                    if (a.is_number()) engine::FieldCodec<float>::read(a, f, ctx);
                    if (a.is_number() && ctx.ok()) v = f;
                }
                break;
            }
            case engine::ArgKind::Text: if (a.is_string()) v = a.get<std::string>(); break;
            case engine::ArgKind::Enum: {
                engine::ReadContext ctx(types_, file_.string());
                int e = 0;
                engine::codec::ReadEnum(a, e, op->argType, ctx);
                if (ctx.ok()) v = e;
                break;
            }
            case engine::ArgKind::Object: {
                if (a.is_null()) { v = engine::Ref<engine::Object>(); break; }
                engine::GameObject* go =
                    a.is_object() && a.contains("ref") && a["ref"].is_string() ? W().FindPath(a["ref"].get<std::string>()) : nullptr;
                if (!go) return FailStep("call: argument object not found");
                v = engine::Ref<engine::Object>(go);
                break;
            }
        }
        if (!op->call(*self, v))
            return FailStep("call: " + type->name + "." + opName + " takes " + engine::ArgKindName(op->arg) + ", given " + a.dump());
        return true;
    }

    bool Set(const json& c) {
        std::string why;
        const engine::TypeInfo* type = nullptr;
        engine::Component* comp = TargetComponent(c, why, &type);
        if (!comp) return FailStep("set: " + why);
        const std::string fieldName = c["field"].get<std::string>();
        if (fieldName == "enabled") {
            auto* b = dynamic_cast<engine::Behaviour*>(comp);
            if (!b || !c["value"].is_boolean()) return FailStep("set: enabled takes true or false on a behaviour");
            b->SetEnabled(c["value"].get<bool>());
            return true;
        }
        const engine::TypeInfo* owner = nullptr;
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

    json ComponentJson(engine::Component& c) {
        json j = {{"type", c.typeName()}};
        if (auto* b = dynamic_cast<engine::Behaviour*>(&c)) j["enabled"] = b->enabled();
        if (const engine::TypeInfo* t = c.type())
            t->ForEachField([&](const engine::FieldInfo& f, const engine::TypeInfo& owner) {
                j[f.name] = f.write(owner.upcast(c), types_);
            });
        return j;
    }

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
        for (const auto& c : go.components())
            if (c.get() != &go.transform()) comps.push_back(ComponentJson(*c));
        j["components"] = comps;
        json kids = json::array();
        for (const auto& ch : go.children()) kids.push_back(ch->name());
        j["children"] = kids;
        return j;
    }

    bool Expect(const json& e) {
        engine::World& w = W();
        std::string why;
        if (!e.is_object()) return FailStep("expect: expected an object");
        if (e.contains("log") || e.contains("noLog")) {
            const bool want = e.contains("log");
            const std::string text = e[want ? "log" : "noLog"].get<std::string>();
            const auto& es = w.log().entries();
            const engine::LogEntry* hit = nullptr;
            for (size_t k = logMark_; k < es.size(); ++k)
                if (es[k].text.find(text) != std::string::npos) { hit = &es[k]; break; }
            if (want && !hit) return FailStep("expected a log line containing \"" + text + "\" since the previous expect, found none");
            if (!want && hit) return FailStep("expected no log line containing \"" + text + "\", found \"" + hit->text + "\" at frame " + std::to_string(hit->frame));
            return true;
        }
        if (e.contains("timeScale")) {
            const float ts = w.time().timeScale();
            if (!Matches(e["timeScale"], json(ts)))
                return FailStep("expected timeScale " + e["timeScale"].dump() + ", found " + engine::FormatNumber(ts));
            return true;
        }
        if (e.contains("setting")) {
            const std::string key = e["setting"].get<std::string>();
            auto v = w.settings().Get(key);
            if (e.value("absent", false)) {
                if (v) return FailStep("expected setting \"" + key + "\" absent, found " + engine::SettingsStore::ValueToJson(*v).dump());
                return true;
            }
            const json found = v ? engine::SettingsStore::ValueToJson(*v) : json();
            if (!Matches(e["value"], found))
                return FailStep("expected setting \"" + key + "\" = " + e["value"].dump() + ", found " + (v ? found.dump() : "absent"));
            return true;
        }
        if (!e.contains("target")) return FailStep("expect: unknown expectation " + e.dump());
        const std::string path = e["target"].get<std::string>();
        engine::GameObject* go = w.FindPath(path);
        if (e.contains("exists")) {
            if (bool(go) != e["exists"].get<bool>())
                return FailStep("expected \"" + path + "\" " + (go ? "not to exist, found it" : "to exist, found nothing"));
            return true;
        }
        if (!go) return FailStep("expect: no object at \"" + path + "\"");
        if (e.contains("activeSelf")) {
            if (go->activeSelf() != e["activeSelf"].get<bool>())
                return FailStep("expected \"" + path + "\" activeSelf " + e["activeSelf"].dump() + ", found " + (go->activeSelf() ? "true" : "false"));
            return true;
        }
        if (e.contains("component")) {
            const engine::TypeInfo* type = nullptr;
            engine::Component* c = TargetComponent(e, why, &type);
            if (!c) return FailStep("expect: " + why);
            const json cj = ComponentJson(*c);
            const std::string field = e.value("field", std::string());
            if (!cj.contains(field)) return FailStep("expect: " + type->name + " has no registered field or state \"" + field + "\"");
            if (!Matches(e["value"], cj[field]))
                return FailStep("expected " + path + " " + type->name + "." + field + " = " + e["value"].dump() + ", found " + cj[field].dump());
            return true;
        }
        return FailStep("expect: unknown expectation " + e.dump());
    }

    const json& doc_;
    fs::path file_;
    const RunnerOptions& opt_;
    std::ostream& out_;
    std::ostream& err_;
    PrivateDir privateDir_;
    const engine::TypeRegistry& types_ = GameTypes();
    engine::HeadlessPlatform platform_;
    std::unique_ptr<engine::World> world_;
    float frameTime_ = 1.0f / 60.0f;
    size_t step_ = 0;
    size_t logMark_ = 0;
    bool printing_ = true;
};

}  // namespace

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

int RunScenario(const fs::path& scenario, const RunnerOptions& options, std::ostream& out) {
    return RunScenario(scenario, options, out, out);
}

}  // namespace darkhouse
