// Scenario format (JSON, comments allowed):
// {
//   "scenes": "folder",          // relative to the scenario file; default: the game's scenes
//   "start": "SceneName",
//   "settings": {"Activity": {"int": 1}, "Volume": {"float": 0.5}, "Name": {"text": "x"}},
//   "frameTime": 0.0166667,      // real seconds per frame
//   "seed": 1,
//   "steps": [ ... run in order, each taking effect at the start of a frame ... ]
// }
// Steps:
//   {"frames": n}   {"seconds": s}   {"until": {"log": "text"}, "timeout": s}
//   {"call": {"target": PATH, "component": TYPE, "op": NAME, "arg": VALUE}}
//   {"set": {"target": PATH, "component": TYPE, "field": NAME, "value": VALUE}}
//   {"place": {"target": PATH, "position": [x, y, z], "rotation": [x, y, z]}}   (world pose)
//   {"input": {...}, "frames": n}   (keys, pointer, touches, axes: engine/input/scripted_input.h;
//                                    an input step right after another takes over what both hold)
//   {"click": PATH}   {"dump": [PATH, ...]}
//   {"expect": E} or {"expect": [E, ...]} with E one of
//     {"log": "text"}              a log line containing text since the previous expect
//     {"noLog": "text"}            no such line since the previous expect
//     {"target": PATH, "activeSelf": bool}   {"target": PATH, "exists": bool}
//     {"target": PATH, "component": TYPE, "field": NAME, "value": VALUE}
//     {"setting": KEY, "value": {"int": n}}  {"setting": KEY, "absent": true}
//     {"timeScale": x}
// PATH is "Root/Child" from a scene root, or "Scene:Root/Child".
#include "apps/darkhouse/runner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/darkhouse/boot.h"
#include "engine/core/scene_loader.h"
#include "engine/core/strings.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_click.h"

namespace darkhouse {

using engine::json;
namespace fs = std::filesystem;

namespace {

// Looks up object references by path in the running world, for values given by a set step. It
// keeps only a reference to the world, so it must not outlive it.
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
        // The tolerance is relative for expected values above 1 and absolute below: an expected
        // 200 accepts a difference of 0.02, an expected 0 accepts 0.0001.
        return std::abs(e - f) <= 1e-4 * std::max(1.0, std::abs(e));
    }
    if (expected.is_array() && found.is_array()) {
        // Arrays are stricter than objects: length and order must agree, and only the elements get
        // the tolerance.
        if (expected.size() != found.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(expected[i], found[i])) return false;
        return true;
    }
    if (expected.is_object() && found.is_object()) {
        // Keys found but not expected are ignored, so {"x": 1} matches {"x": 1, "y": 2}, and an
        // empty expected object matches any object.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!found.contains(it.key()) || !Matches(*it, found[it.key()])) return false;
        return true;
    }
    // Texts, booleans, null and values of differing kinds need exact equality, so true does not
    // match 1.
    return expected == found;
}

json Vec(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

// Carries out one scenario in a headless world of its own. Run checks the document, boots the
// world, stores the settings, loads the start scene and hands the steps one by one to RunStep. A
// failing step prints its reason itself and ends the run. The document, options and output stream
// are held by reference, so the caller must keep them alive for as long as the runner.
class Runner {
public:
    Runner(const json& doc, const fs::path& file, const RunnerOptions& opt, std::ostream& out)
        : doc_(doc), file_(file), opt_(opt), out_(out) {}

    // Gives the exit code: 2 for a malformed scenario, 1 for a failed start or step, 0 when the
    // last step is through. Validate has to come first, because the code below converts JSON
    // values without checking their kind again.
    int Run() {
        if (!Validate()) return 2;
        BootOptions boot;
        boot.seed = doc_.value("seed", 0u);
        boot.traces = opt_.traces;
        // The sink looks at printing_ for each entry, so clearing that flag silences the output
        // while the sink stays attached to the world's log.
        boot.logSink = [this](const engine::LogEntry& e) {
            if (printing_) out_ << "frame " << e.frame << " " << e.level << " " << e.text << "\n";
        };
        boot.scenes = opt_.defaultScenes;
        if (doc_.contains("scenes")) {
            boot.scenes = doc_["scenes"].get<std::string>();
            // A relative folder counts from the scenario file's folder, not from the working
            // directory: "levels" in tests/a.json becomes tests/levels.
            if (boot.scenes.is_relative()) boot.scenes = file_.parent_path() / boot.scenes;
        }
        boot.assets = opt_.assets;
        boot.settingsFile = opt_.settingsFile;
        boot.platform = &platform_;
        world_ = Boot(boot);
        engine::World& w = *world_;
        // Until and expect steps remember log positions as indexes into the entries, which stay
        // right only while no earlier entry is dropped. The capacity set here is 1,048,576
        // entries.
        w.log().SetCapacity(1 << 20);
        if (doc_.contains("settings")) {
            // The settings go in before the start scene loads, so its objects can already read
            // them. Taking the converted value without a test relies on Validate having put the
            // same object through a probe store.
            for (auto it = doc_["settings"].begin(); it != doc_["settings"].end(); ++it) {
                auto v = engine::SettingsStore::ValueFromJson(*it);
                std::visit([&](const auto& x) {
                    using X = std::decay_t<decltype(x)>;
                    // The type held by the variant picks the setter at compile time; whatever is
                    // neither int nor float goes in as text.
                    if constexpr (std::is_same_v<X, int>) w.settings().SetInt(it.key(), x);
                    else if constexpr (std::is_same_v<X, float>) w.settings().SetFloat(it.key(), x);
                    else w.settings().SetString(it.key(), x);
                }, *v);
            }
        }
        frameTime_ = doc_.value("frameTime", 1.0f / 60.0f);

        auto loaded = w.scenes().LoadScene(doc_["start"].get<std::string>());
        if (!loaded) return Fail("the start scene could not be loaded");

        const json& steps = doc_["steps"];
        for (size_t i = 0; i < steps.size(); ++i) {
            // Failure messages name this index, and an input step uses it to look at its
            // successor.
            step_ = i;
            if (!RunStep(steps[i])) return 1;
        }
        out_ << "frame " << w.frameCount() << " done " << steps.size() << " steps\n";
        printing_ = false;  // tearing the world down is not part of the run
        return 0;
    }

private:
    // Checks the scenario's shape before anything runs.
    bool Validate() {
        // Problems are collected rather than stopping at the first, so one run reports them
        // together, each with the file and a path such as /steps/3.
        std::vector<std::string> errs;
        auto err = [&](const std::string& where, const std::string& why) { errs.push_back(file_.string() + ": " + where + ": " + why); };
        if (!doc_.is_object()) err("/", "a scenario is an object");
        else {
            for (auto it = doc_.begin(); it != doc_.end(); ++it) {
                static const char* keys[] = {"scenes", "start", "settings", "frameTime", "seed", "steps", "comment"};
                bool ok = false;
                // An unknown key is an error, so a misspelt "frametime" is reported instead of
                // silently leaving the default frame time in force.
                for (auto k : keys) ok = ok || it.key() == k;
                if (!ok) err("/" + it.key(), "unknown key");
            }
            if (!doc_.contains("start") || !doc_["start"].is_string()) err("/start", "the first scene's name is required");
            if (doc_.contains("scenes") && !doc_["scenes"].is_string()) err("/scenes", "expected a folder path");
            // Zero must be refused as well as negative values, because seconds and timeouts are
            // divided by the frame time to get frame counts.
            if (doc_.contains("frameTime") && (!doc_["frameTime"].is_number() || doc_["frameTime"].get<double>() <= 0))
                err("/frameTime", "expected a positive number of seconds");
            if (doc_.contains("seed") && !doc_["seed"].is_number_unsigned()) err("/seed", "expected a non-negative integer");
            if (doc_.contains("settings")) {
                // The settings are read into a throwaway store just to get its error text; the
                // run's own store does not exist yet.
                engine::SettingsStore probe;
                if (std::string e = probe.FromJson(doc_["settings"]); !e.empty()) err("/settings", e);
            }
            if (!doc_.contains("steps") || !doc_["steps"].is_array()) err("/steps", "expected an array of steps");
            else
                for (size_t i = 0; i < doc_["steps"].size(); ++i) {
                    std::string why = CheckStep(doc_["steps"][i]);
                    if (!why.empty()) err("/steps/" + std::to_string(i), why);
                }
        }
        for (const auto& e : errs) out_ << "error " << e << "\n";
        return errs.empty();
    }

    // Returns an empty text when the step's shape is fine, else the reason, which Validate prints
    // with the step's index. Only the form is looked at: whether a path, type or field exists can
    // be told only once the world is running.
    static std::string CheckStep(const json& s) {
        if (!s.is_object() || s.empty()) return "a step is an object such as {\"frames\": 10}";
        static const char* kinds[] = {"frames", "seconds", "until", "call", "set", "place", "input", "click", "dump", "expect"};
        std::string kind;
        for (auto k : kinds)
            if (s.contains(k)) { kind = k; break; }
        if (kind.empty()) return "unknown step \"" + s.begin().key() + "\"";
        if (kind == "frames" && s.size() == 1 && !s["frames"].is_number_unsigned()) return "frames: expected a count";
        if (kind == "seconds" && !s["seconds"].is_number()) return "seconds: expected a number";
        if (kind == "until") {
            if (!s["until"].is_object() || !s["until"].contains("log") || !s["until"]["log"].is_string()) return "until: expected {\"log\": \"text\"}";
            // The timeout is required because it is the only bound on the wait if the line does
            // not appear.
            if (!s.contains("timeout") || !s["timeout"].is_number()) return "until: needs \"timeout\" in seconds";
        }
        if (kind == "call" || kind == "set") {
            const json& c = s[kind];
            if (!c.is_object() || !c.contains("target") || !c.contains("component")) return kind + ": needs target and component";
            if (kind == "call" && !c.contains("op")) return "call: needs op";
            if (kind == "set" && (!c.contains("field") || !c.contains("value"))) return "set: needs field and value";
        }
        if (kind == "place" && (!s["place"].is_object() || !s["place"].contains("target"))) return "place: needs target";
        if (kind == "input") {
            if (!s.contains("frames") || !s["frames"].is_number_unsigned()) return "input: needs \"frames\"";
        }
        if (kind == "click") {
            if (!s["click"].is_string()) return "click: expected a PATH";
        }
        if (kind == "dump" && !s["dump"].is_array()) return "dump: expected a list of PATHs";
        return {};
    }

    engine::World& W() { return *world_; }

    // Advances the world by n frames of the same fixed length; with n at 0 nothing moves.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) W().Step(frameTime_);
    }

    // Prints the one failure line with the current frame and step, then turns log printing off so
    // that nothing logged during teardown follows it. It needs a booted world for the frame count,
    // which is why Validate prints its own errors.
    int Fail(const std::string& why) {
        out_ << "frame " << W().frameCount() << " fail step " << step_ << ": " << why << "\n";
        printing_ = false;
        return 1;
    }
    // Reports like Fail but returns false, so a step can report and give up in one return
    // statement.
    bool FailStep(const std::string& why) {
        Fail(why);
        return false;
    }

    // Finds the object at a path, or returns null with the reason in why. The caller puts the
    // step's name in front and reports it, so nothing is printed here.
    engine::GameObject* Target(const json& path, std::string& why) {
        if (!path.is_string()) { why = "target must be a PATH text"; return nullptr; }
        engine::GameObject* go = W().FindPath(path.get<std::string>());
        if (!go) why = "no object at \"" + path.get<std::string>() + "\"";
        return go;
    }

    // Finds the component a step names. The type is handed back as soon as its name is known, even
    // if the object turns out to have no such component; before that point the caller's pointer is
    // left untouched.
    engine::Component* TargetComponent(const json& step, std::string& why, const engine::TypeInfo** type) {
        engine::GameObject* go = Target(step["target"], why);
        if (!go) return nullptr;
        const std::string tn = step["component"].get<std::string>();
        const engine::TypeInfo* ti = types_.find(tn);
        if (!ti) { why = "unknown component type \"" + tn + "\""; return nullptr; }
        *type = ti;
        // The named type is the game object itself, not something attached to it, so there is no
        // component to return. Call recognises this case by the type it got back and uses the
        // object instead.
        if (ti->isGameObject) return nullptr;
        engine::Component* c = go->GetComponent(*ti);
        if (!c) why = "\"" + go->path() + "\" has no " + tn + " component";
        return c;
    }

    bool RunStep(const json& s) {
        std::string why;
        // This test must come before the one for frames, since an input step carries both keys and
        // would otherwise run as plain frames without its input.
        if (s.contains("input")) {
            const int n = s["frames"].get<int>();
            for (int i = 0; i < n; ++i) {
                // The script is applied again ahead of each frame, and an error ends the step
                // before the world moves on.
                if (std::string e = engine::ApplyScriptedInput(W(), s["input"]); !e.empty()) return FailStep("input: " + e);
                W().Step(frameTime_);
            }
            // An input step right after this one takes over what both hold (no new edges).
            const json& steps = doc_["steps"];
            // Any other successor, even a call that takes no frame of its own, has the held input
            // released before it runs, and so does the end of the list.
            if (step_ + 1 >= steps.size() || !steps[step_ + 1].is_object() || !steps[step_ + 1].contains("input"))
                engine::ReleaseScriptedInput(W(), s["input"]);
            return true;
        }
        if (s.contains("frames")) { Frames(s["frames"].get<int>()); return true; }
        // Part frames round up: with a frame time of 0.25, 1.1 seconds is 4.4 frames and runs 5.
        // The small subtraction keeps a tiny excess from the division from adding a frame, so 1.0
        // second runs 4.
        if (s.contains("seconds")) { Frames(int(std::ceil(s["seconds"].get<double>() / frameTime_ - 1e-9))); return true; }
        if (s.contains("until")) {
            const std::string text = s["until"]["log"].get<std::string>();
            // Only lines logged from here on count; one written by an earlier step does not end
            // the wait.
            const size_t from = W().log().entries().size();
            // The timeout is game time counted in frames, not time on the clock. A timeout of 0
            // gives no frames, so the step fails at once.
            const int limit = int(std::ceil(s["timeout"].get<double>() / frameTime_));
            for (int i = 0; i < limit; ++i) {
                W().Step(frameTime_);
                const auto& es = W().log().entries();
                // The search comes after a whole frame, so the next step starts on the frame after
                // the match. logMark_ is not moved, and a following expect can still find the same
                // line.
                for (size_t k = from; k < es.size(); ++k)
                    if (es[k].text.find(text) != std::string::npos) return true;
            }
            return FailStep("until: no log line containing \"" + text + "\" within " + engine::FormatNumber(s["timeout"].get<double>()) + " s");
        }
        if (s.contains("call")) return Call(s["call"]);
        if (s.contains("set")) return Set(s["set"]);
        if (s.contains("place")) {
            const json& p = s["place"];
            engine::GameObject* go = Target(p["target"], why);
            if (!go) return FailStep("place: " + why);
            // Position and rotation are both optional, and a part left out keeps its present
            // value. The context gathers read errors from both; they are checked once at the end,
            // and the first is reported.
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
                // A missing object fails the step, but the objects listed before it have already
                // been printed.
                if (!go) return FailStep("dump: " + why);
                out_ << "frame " << W().frameCount() << " dump " << Dump(*go).dump() << "\n";
            }
            return true;
        }
        if (s.contains("expect")) {
            const json& e = s["expect"];
            if (e.is_array()) {
                // The first expectation not met ends the step, and Expect has reported it by then.
                for (const auto& x : e)
                    if (!Expect(x)) return false;
            } else if (!Expect(e)) {
                return false;
            }
            // The mark moves only after the whole list is met, so the log tests within one expect
            // step search the same stretch of lines. It moves for expectations that have nothing
            // to do with the log too.
            logMark_ = W().log().entries().size();
            return true;
        }
        return FailStep("unknown step");
    }

    // Runs a registered operation on a component or on the game object itself. The JSON argument
    // is converted to the kind the operation declares before the call is made.
    bool Call(const json& c) {
        std::string why;
        const engine::TypeInfo* type = nullptr;
        engine::Component* comp = TargetComponent(c, why, &type);
        engine::Object* self = comp;
        // For the game object type the component is null by design, so the object is looked up
        // again by path. If self is still null after this, the lookup failed and why holds the
        // reason.
        if (type && type->isGameObject) self = W().FindPath(c["target"].get<std::string>());
        if (!self) return FailStep("call: " + why);
        const std::string opName = c["op"].get<std::string>();
        const json a = c.contains("arg") ? c["arg"] : json();
        // The pointer tells a step without "arg" from one whose arg is null; the value in a is
        // null in both cases.
        const engine::OpInfo* op = type->FindOp(opName, c.contains("arg") ? &a : nullptr);
        if (!op) return FailStep("call: unknown operation \"" + opName + "\" on " + type->name);
        // v keeps its default when the argument's JSON kind does not fit. Nothing is reported in
        // the switch for that; the result of op->call decides, and the message then shows the
        // expected kind next to the given value.
        engine::Value v;
        switch (op->arg) {
            case engine::ArgKind::None: break;
            case engine::ArgKind::Bool: if (a.is_boolean()) v = a.get<bool>(); break;
            // An Int takes 3 but not 3.0, while a Float takes both.
            case engine::ArgKind::Int: if (a.is_number_integer()) v = a.get<int>(); break;
            case engine::ArgKind::Float: if (a.is_number()) v = a.get<float>(); break;
            case engine::ArgKind::Text: if (a.is_string()) v = a.get<std::string>(); break;
            case engine::ArgKind::Enum: {
                engine::ReadContext ctx(types_, file_.string());
                int e = 0;
                engine::codec::ReadEnum(a, e, op->argType, ctx);
                if (ctx.ok()) v = e;
                break;
            }
            case engine::ArgKind::Object: {
                // Null stands for an empty reference. Otherwise the argument must be {"ref":
                // PATH}, and a path that finds nothing fails the step here instead of passing an
                // empty reference on.
                if (a.is_null()) { v = engine::Ref<engine::Object>(); break; }
                engine::GameObject* go = a.is_object() && a.contains("ref") ? W().FindPath(a["ref"].get<std::string>()) : nullptr;
                if (!go) return FailStep("call: argument object not found");
                v = engine::Ref<engine::Object>(go);
                break;
            }
        }
        if (!op->call(*self, v))
            return FailStep("call: " + type->name + "." + opName + " takes " + engine::ArgKindName(op->arg) + ", given " + a.dump());
        return true;
    }

    // Writes one registered field of a component from JSON, through the same type information that
    // dumps and expectations read it with.
    bool Set(const json& c) {
        std::string why;
        const engine::TypeInfo* type = nullptr;
        engine::Component* comp = TargetComponent(c, why, &type);
        if (!comp) return FailStep("set: " + why);
        const std::string fieldName = c["field"].get<std::string>();
        // The enabled state goes through SetEnabled rather than the field table, and this test
        // comes first, so a registered field of the same name would not be reached.
        if (fieldName == "enabled") {
            auto* b = dynamic_cast<engine::Behaviour*>(comp);
            if (!b || !c["value"].is_boolean()) return FailStep("set: enabled takes true or false on a behaviour");
            b->SetEnabled(c["value"].get<bool>());
            return true;
        }
        // The field may be declared by a base type. FindField reports that owner, and the upcast
        // below gives the reader the matching part of the component.
        const engine::TypeInfo* owner = nullptr;
        const engine::FieldInfo* f = type->FindField(fieldName, &owner);
        if (!f) return FailStep("set: unknown field \"" + fieldName + "\" of " + type->name);
        if (f->readOnly) return FailStep("set: " + type->name + "." + fieldName + " is read-only state");
        engine::ReadContext ctx(types_, file_.string());
        // References in the value are looked up by ResolveAll after the read. The error check has
        // to follow both, so that it covers the lookup as well.
        ctx.SetResolver(std::make_shared<WorldResolver>(W()));
        f->read(owner->upcast(*comp), c["value"], ctx);
        ctx.ResolveAll();
        if (!ctx.ok()) return FailStep("set: " + ctx.errors.front());
        return true;
    }

    // Builds the form shared by dump and expect, so a value copied from a dump can serve as an
    // expected value. The enabled key appears only on behaviours, and fields are written last.
    json ComponentJson(engine::Component& c) {
        json j = {{"type", c.typeName()}};
        if (auto* b = dynamic_cast<engine::Behaviour*>(&c)) j["enabled"] = b->enabled();
        if (const engine::TypeInfo* t = c.type())
            t->ForEachField([&](const engine::FieldInfo& f, const engine::TypeInfo& owner) {
                j[f.name] = f.write(owner.upcast(c), types_);
            });
        return j;
    }

    // Describes one object without descending: children appear by name only, so a dump of a
    // subtree needs each path listed. Rotations are given as Euler angles.
    json Dump(engine::GameObject& go) {
        json j;
        j["path"] = go.path();
        // An object that belongs to no scene gets an empty name here.
        j["scene"] = go.scene() ? go.scene()->name() : "";
        j["activeSelf"] = go.activeSelf();
        j["activeInHierarchy"] = go.activeInHierarchy();
        j["tag"] = go.tag();
        j["layer"] = go.layer();
        const engine::Transform& t = go.transform();
        j["transform"] = {{"position", Vec(t.position())}, {"rotation", Vec(t.eulerAngles())},
                          {"localPosition", Vec(t.localPosition())}, {"localRotation", Vec(t.localEulerAngles())},
                          {"localScale", Vec(t.localScale())}};
        // The transform is left out of this list because it has its own entry above.
        json comps = json::array();
        for (const auto& c : go.components())
            if (c.get() != &go.transform()) comps.push_back(ComponentJson(*c));
        j["components"] = comps;
        json kids = json::array();
        for (const auto& ch : go.children()) kids.push_back(ch->name());
        j["children"] = kids;
        return j;
    }

    // Checks one expectation and reports the mismatch itself. The first key recognised, in the
    // order log, time scale, setting, target, decides what is tested; other keys do not add a
    // second test.
    bool Expect(const json& e) {
        engine::World& w = W();
        std::string why;
        if (!e.is_object()) return FailStep("expect: expected an object");
        if (e.contains("log") || e.contains("noLog")) {
            const bool want = e.contains("log");
            const std::string text = e[want ? "log" : "noLog"].get<std::string>();
            const auto& es = w.log().entries();
            const engine::LogEntry* hit = nullptr;
            // The search stops at the first matching line since the mark. For noLog that line is
            // the one quoted in the failure, with its frame.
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
            // A setting that does not exist is compared as null, so it fails against an expected
            // {"int": 0} and is reported as absent.
            const json found = v ? engine::SettingsStore::ValueToJson(*v) : json();
            if (!Matches(e["value"], found))
                return FailStep("expected setting \"" + key + "\" = " + e["value"].dump() + ", found " + (v ? found.dump() : "absent"));
            return true;
        }
        if (!e.contains("target")) return FailStep("expect: unknown expectation " + e.dump());
        const std::string path = e["target"].get<std::string>();
        engine::GameObject* go = w.FindPath(path);
        // This comes before the null check below, since finding nothing is a valid answer here:
        // "exists": false is met by a null object.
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
            // The whole component is written out to compare one entry, which lets type and enabled
            // be tested like any registered field.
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
    const engine::TypeRegistry& types_ = GameTypes();
    // Must stay declared before world_: members are destroyed in reverse order, so the platform
    // the world was given outlives it.
    engine::HeadlessPlatform platform_;
    std::unique_ptr<engine::World> world_;
    float frameTime_ = 1.0f / 60.0f;
    size_t step_ = 0;
    // Index of the first log entry not yet covered by a passed expect step; at 0 the first expect
    // searches the log from its beginning.
    size_t logMark_ = 0;
    bool printing_ = true;
};

}  // namespace

// Reads the whole file, parses it and runs it. A file that cannot be read or parsed gives 2 before
// any world is booted; otherwise the result is the runner's own exit code.
int RunScenario(const fs::path& scenario, const RunnerOptions& options, std::ostream& out) {
    std::ifstream in(scenario, std::ios::binary);
    if (!in) {
        out << "error " << scenario.string() << ": cannot be read\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    json doc;
    std::vector<std::string> errors;
    if (!engine::SceneLoader::Parse(ss.str(), scenario.string(), doc, errors)) {
        for (const auto& e : errors) out << "error " << e << "\n";
        return 2;
    }
    // The runner refers to doc and options rather than copying them; both stay alive until it is
    // destroyed at the end of this function.
    Runner r(doc, scenario, options, out);
    return r.Run();
}

}  // namespace darkhouse
