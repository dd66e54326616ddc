// The mesh built from scene data: sources and settings read from a scene, rebuilt as scenes
// and sources come and go, and bad data reported where it lies.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_types.h"
#ifdef DH_NAV_WITH_PHYSICS
#include "engine/physics/box_collider.h"
#endif

namespace engine {
namespace {

// A 20 x 20 m floor and a 4 m wall across the middle, with an agent at (0, 0, -5).
const char* kHouse = R"({ "scene": "House",
  "navmesh": { "agentRadius": 0.4, "maxSlope": 40 },
  "objects": [
    { "name": "Floor", "transform": { "position": [0, -0.05, 0] },
      "components": [ { "type": "NavMeshSource", "size": [20, 0.1, 20] } ] },
    { "name": "Wall", "transform": { "position": [0, 1, 0], "scale": [2, 1, 1] },
      "components": [ { "type": "NavMeshSource", "area": "Obstacle", "size": [2, 2, 1] } ] },
    { "name": "Walker", "transform": { "position": [0, 0, -5] },
      "components": [ { "type": "NavMeshAgent", "speed": 5, "stoppingDistance": 0.25 } ] }
  ] })";

// No NavMeshSource and no navmesh settings, so loading this alone leaves the mesh unbuilt.
const char* kEmpty = R"({ "scene": "Controller", "objects": [ { "name": "Manager" } ] })";

class NavSceneTest : public ::testing::Test {
protected:
    NavSceneTest() { registerNavTypes(types); }
    float PathLength(const Vec3& a, const Vec3& b) {
        std::vector<Vec3> c;
        // -1 cannot be mistaken for a length, so the checks on distance below fail when there is
        // no path.
        if (!world.get<NavMesh>().CalculatePath(a, b, c)) return -1;
        float sum = 0;
        for (size_t i = 1; i < c.size(); ++i) sum += glm::distance(c[i - 1], c[i]);
        return sum;
    }
    TypeRegistry types;
    World world{types};
};

TEST_F(NavSceneTest, MeshIsBuiltFromSceneDataOnLoad) {
    auto r = world.scenes().LoadSceneFromText(kHouse, "house.json");
    ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
    NavMesh& mesh = world.get<NavMesh>();
    // Built as part of loading: no step has run yet.
    EXPECT_TRUE(mesh.built());
    EXPECT_FLOAT_EQ(mesh.settings().agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(mesh.settings().maxSlope, 40.0f);
    // The scene gives only the radius and slope; the height keeps its default.
    EXPECT_FLOAT_EQ(mesh.settings().agentHeight, 1.8f);
    // The scaled wall (4 m wide) is in the way.
    EXPECT_GT(PathLength({0, 0, -5}, {0, 0, 5}), 10.5f);

    auto* agent = world.FindObjectOfType<NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_FLOAT_EQ(agent->speed, 5.0f);
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    // 240 frames are 4 s, ample for some 11 m at 5 m/s. The agent halts 0.25 m short, the scene's
    // stoppingDistance.
    world.Run(240, 1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(agent->transform().position(), Vec3(0, 0, 5)), 0.25f, 0.02f);

    // Deactivating the wall rebuilds the mesh without it.
    world.FindPath("Wall")->SetActive(false);
    // No step has run since SetActive, so the query must already see the change. The way is now
    // straight: 5 + 5 = 10 m.
    EXPECT_NEAR(PathLength({0, 0, -5}, {0, 0, 5}), 10.0f, 0.01f);
}

TEST_F(NavSceneTest, AdditiveEnvironmentSceneBuildsAndUnloadingRemovesIt) {
    ASSERT_TRUE(world.scenes().LoadSceneFromText(kEmpty, "controller.json"));
    NavMesh& mesh = world.get<NavMesh>();
    EXPECT_FALSE(mesh.built());
    auto house = world.scenes().LoadSceneFromText(kHouse, "house.json", LoadMode::Additive);
    ASSERT_TRUE(house);
    EXPECT_TRUE(mesh.built());
    // Kept to show that the generation also moves on when the mesh is removed, so a holder of an
    // older number can notice.
    const auto gen = mesh.generation();
    world.scenes().UnloadScene(*house.scene);
    // Unlike the load, the unload is given a step before the mesh is checked.
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(mesh.built());
    EXPECT_GT(mesh.generation(), gen);
    // Replacing every scene with the house builds it again, once.
    ASSERT_TRUE(world.scenes().LoadSceneFromText(kHouse, "house.json"));
    EXPECT_TRUE(mesh.built());
}

TEST_F(NavSceneTest, BadNavDataIsReportedWithFileAndPath) {
    struct Case {
        const char* doc;
        const char* where;
        const char* why;
    };
    // Wrong type, value out of range, misspelt key, section of the wrong shape and unknown area
    // name. A misspelt key is an error, since ignoring it would silently leave the default in
    // force.
    const Case cases[] = {
        {R"({ "scene": "S", "navmesh": { "agentRadius": "wide" }, "objects": [] })", "/navmesh/agentRadius",
         "expected a radius"},
        {R"({ "scene": "S", "navmesh": { "maxSlope": 95 }, "objects": [] })", "/navmesh/maxSlope", "95"},
        {R"({ "scene": "S", "navmesh": { "agentRaduis": 0.3 }, "objects": [] })", "/navmesh/agentRaduis",
         "unknown navigation setting"},
        {R"({ "scene": "S", "navmesh": [1], "objects": [] })", "/navmesh", "expected an object"},
        {R"({ "scene": "S", "objects": [ { "name": "F", "components": [
            { "type": "NavMeshSource", "area": "Lava" } ] } ] })", "/objects/0/components/0/area", "Lava"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto r = world.scenes().LoadSceneFromText(c.doc, "bad.json");
        ASSERT_FALSE(r);
        // One fault gives exactly one error, which holds the file and the path together, such as
        // "bad.json: /navmesh/maxSlope", and the reason.
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].find(std::string("bad.json: ") + c.where), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.why), std::string::npos) << r.errors[0];
    }
}

TEST_F(NavSceneTest, FlatSourceBoxIsLeftOutAndReported) {
    GameObject& floor = world.CreateObject("Floor");
    auto* src = floor.AddComponent<NavMeshSource>();
    src->size = {20, 0, 20};
    std::vector<std::string> errors;
    // The object is made in code, not loaded, so the registered scene checks are run by hand. The
    // height of 0 breaks the rule that the box size is positive.
    for (const auto& check : types.sceneChecks()) check(*floor.scene(), errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Floor: NavMeshSource box size must be positive"), std::string::npos) << errors[0];
    // The build skips the flat box with a warning; it was the only source, so there is no mesh.
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(world.get<NavMesh>().built());
    EXPECT_TRUE(world.log().Contains("left out", "warning"));
}

#ifdef DH_NAV_WITH_PHYSICS
TEST_F(NavSceneTest, SourceTakesItsBoxFromTheBoxCollider) {
    GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.05f, 0});
    auto* box = floor.AddComponent<BoxCollider>();
    box->size = {20, 0.1f, 4};
    auto* src = floor.AddComponent<NavMeshSource>();
    src->size = {1, 1, 1};  // ignored: the collider gives the box
    NavMesh& mesh = world.get<NavMesh>();
    // The collider's box reaches 10 m either way in x and 2 m in z, so x = 9 is on the floor and z
    // = 3 beyond it. With the source's own 1 m box, x = 9 would miss.
    EXPECT_TRUE(mesh.SamplePosition({9, 0, 1}, 0.2f));
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 3}, 0.2f));
}
#endif

}  // namespace
}  // namespace engine
