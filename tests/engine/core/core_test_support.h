/*
 * Lets a test describe a scene as JSON text, run it and compare what its components recorded.
 * CoreTest registers the test components first, because scene text refers to them by their
 * registered names; Load then builds the scene, and Obj and Comp reach into it by path. Probe and
 * Ticker write to one journal per world, so calls from different objects end up in a single order.
 * Target records the operations called on it, and Host runs a test's own lambdas from its hooks.
 * TempDir and ReadAll serve tests that work with real files.
 */
#pragma once
// Shared pieces of the core tests: a journal of lifecycle calls, a few small components and
// a fixture with a fresh world whose registry knows them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace coretest {

using namespace engine;

// Lifecycle calls in the order they happened, as "<object>.<Hook>".
struct Journal : Service {
    using Service::Service;
    // Grows until a test clears it. Tests usually clear it after loading, so that the Awake and
    // OnEnable lines do not mix with what they check next.
    std::vector<std::string> lines;
};

// Writes its lifecycle hooks (no per-frame ones) to the world's journal.
class Probe : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    // The line carries the object's name and not the component's type, so two probes on one object
    // write identical lines.
    void Note(const char* hook) { world().get<Journal>().lines.push_back(name() + "." + hook); }
};

// A probe that also journals its per-frame hooks.
class Ticker : public Probe {
public:
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
};

// Runs test code from its hooks.
class Host : public Behaviour {
public:
    // An empty function is skipped, so a test sets just the hook it needs. Scene loading runs
    // Awake, so a test that loads a Host from text can set onUpdate in time but not onAwake.
    std::function<void(Host&)> onAwake, onUpdate;
    int updates = 0;
    void Awake() override { if (onAwake) onAwake(*this); }
    void Update() override {
        // Counted before the callback runs, so a callback sees 1 in its first frame. Tests use
        // this to act in one chosen frame.
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
};

// Receives wired calls.
enum class Mood { Calm = 0, Scared = 2 };
class Target : public Behaviour {
public:
    std::vector<std::string> calls;
    float value = 0;
    Mood mood = Mood::Calm;
    void Hit(int n) { calls.push_back("Hit " + std::to_string(n)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // The text leaves the number out; tests compare the value field instead, which avoids
    // depending on how a float is printed.
    void SetValue(float v) { value = v; calls.push_back("SetValue"); }
    void SetMood(Mood m) { mood = m; calls.push_back("SetMood " + std::to_string(int(m))); }
    void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
    // Null is a legal argument and is recorded as a word, so a test can tell it from a call that
    // did not come.
    void Take(GameObject* g) { calls.push_back("Take " + (g ? g->name() : std::string("null"))); }
    void TakeTarget(Target* t) { calls.push_back("TakeTarget " + (t ? t->name() : std::string("null"))); }
    void Ping() { calls.push_back("Ping"); }
    // The strings are the names that scene text uses for "op". mood and calls are not described
    // here, so scene text changes them just by calling operations.
    static void Describe(TypeBuilder<Target>& t) {
        t.field("value", &Target::value)
            .op("Hit", &Target::Hit)
            .op("SetFlag", &Target::SetFlag)
            .op("Take", &Target::Take)
            .op("TakeTarget", &Target::TakeTarget)
            .op("Ping", &Target::Ping)
            .op("Say", &Target::Say)
            .op("SetValue", &Target::SetValue)
            .op("SetMood", &Target::SetMood);
    }
};

// A plain record and a component with one field of every kind the loader reads.
struct Pair {
    int a = 0;
    std::string b;
    Ref<GameObject> who;
};
class Fields : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    Vec3 offset{0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Mood mood = Mood::Calm;
    Pair pair;
    std::vector<Pair> pairs;
    std::vector<Ref<GameObject>> many;
    Ref<GameObject> obj;
    Ref<Transform> tr;
    Ref<Target> target;
    Ref<Component> anyTarget;
    EventList onFire;
    FloatEventList onValue;
    int hits = 0;  // state
    // hits is registered as state and not as a field: it can be seen through the registry, but
    // scene text may not set it.
    static void Describe(TypeBuilder<Fields>& t) {
        t.field("count", &Fields::count)
            .field("speed", &Fields::speed)
            .field("flag", &Fields::flag)
            .field("text", &Fields::text)
            .field("offset", &Fields::offset)
            .field("turn", &Fields::turn)
            .field("tint", &Fields::tint)
            .field("mood", &Fields::mood)
            .field("pair", &Fields::pair)
            .field("pairs", &Fields::pairs)
            .field("many", &Fields::many)
            .field("obj", &Fields::obj)
            .field("tr", &Fields::tr)
            .field("target", &Fields::target)
            .field("anyTarget", &Fields::anyTarget)
            .field("onFire", &Fields::onFire)
            .field("onValue", &Fields::onValue)
            .state("hits", &Fields::hits);
    }
};

// Has to run before a scene that names these types is loaded. Pair has no Describe of its own, so
// its fields are listed here.
inline void RegisterTestTypes(TypeRegistry& types) {
    // Scared is 2 although it is second in the list, so mixing up an entry's position with its
    // value would show.
    types.enumeration<Mood>("Mood", {{"Calm", 0}, {"Scared", 2}});
    types.record<Pair>("Pair").field("a", &Pair::a).field("b", &Pair::b).field("who", &Pair::who);
    types.add<Probe>("Probe");
    types.add<Ticker>("Ticker");
    types.add<Host>("Host");
    types.add<Target>("Target");
    types.add<Fields>("Fields");
}

// Ends each line with a newline, the last one too; an empty list gives an empty string. Used to
// make failure messages readable.
inline std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// types stands before world because the world is constructed from it. The base constructor has
// registered the types by the time a derived fixture's constructor runs, so that one may load a
// scene straight away.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() { RegisterTestTypes(types); }

    std::vector<std::string>& journal() { return world.get<Journal>().lines; }
    // Loads a scene document that must be valid.
    Scene* Load(const std::string& text, LoadMode mode = LoadMode::Single) {
        LoadResult r = world.scenes().LoadSceneFromText(text, "t.json", mode);
        // A failed load is reported with its errors but does not end the test; the scene from the
        // result is returned either way.
        EXPECT_TRUE(r) << Join(r.errors);
        return r.scene;
    }
    // A missing object or component ends the test with a failure (gtest reports the throw).
    GameObject& Obj(std::string_view path) {
        GameObject* go = world.FindPath(path);
        if (!go) throw std::runtime_error("no object " + std::string(path));
        return *go;
    }
    // Returns a reference, so tests can chain calls without a null check. The reference lasts only
    // until the component is destroyed.
    template <class T> T& Comp(std::string_view path) {
        T* t = Obj(path).GetComponent<T>();
        if (!t) throw std::runtime_error("no such component on " + std::string(path));
        return *t;
    }

    TypeRegistry types;
    World world{types};
};

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        // The process id keeps test programs that run side by side apart, and the counter keeps
        // folders within one process apart.
        static int n = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("darkhouse-core-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        // Process ids are reused, so a folder of the same name may remain from a run that ended
        // early.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& rel, const std::string& text) const {
        const auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps line ends as given.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, so a caller can't tell it from an empty
// file.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace coretest
