#pragma once
// A world with the animation types, a probe that records wired calls, and a stand-in for a
// UI group (a float "alpha" field), loaded from scene text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace animtest {

using namespace engine;

struct Probe : Behaviour {
    std::vector<std::string> calls;
    void Hit(const std::string& s) { calls.push_back(s); }
    static void Describe(TypeBuilder<Probe>& t) { t.op("Hit", &Probe::Hit); }
};

struct Group : Behaviour {
    float alpha = 1;
    static void Describe(TypeBuilder<Group>& t) { t.field("alpha", &Group::alpha); }
};

inline TypeRegistry& AnimTypes(TypeRegistry& types) {
    registerAnimTypes(types);
    types.add<Probe>("Probe");
    types.add<Group>("Group");
    return types;
}

struct AnimWorld : ::testing::Test {
    TypeRegistry types;
    World world{AnimTypes(types), 1};

    // Loads one scene of `objects` (a JSON array); fails the test on load errors.
    void Load(const std::string& objects) {
        LoadResult r = world.scenes().LoadSceneFromText(R"({"scene": "Test", "objects": )" + objects + "}", "test.json");
        for (const auto& e : r.errors) ADD_FAILURE() << e;
    }
    // The load errors of a scene of `objects`, joined.
    std::string Errors(const std::string& objects) {
        LoadResult r = world.scenes().LoadSceneFromText(R"({"scene": "Bad", "objects": )" + objects + "}", "bad.json");
        std::string all;
        for (const auto& e : r.errors) all += e + "\n";
        return all;
    }
    GameObject& Find(const char* path) {
        GameObject* go = world.FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    // Calls a registered operation the way scene wiring does.
    void Call(Component& c, const char* op, Value arg = {}) {
        const OpInfo* o = c.type()->FindOp(op);
        ASSERT_NE(o, nullptr) << op;
        EXPECT_TRUE(o->call(c, arg)) << op;
    }
    void Frames(int n) { world.Run(n, 0.25f); }
};

}  // namespace animtest
