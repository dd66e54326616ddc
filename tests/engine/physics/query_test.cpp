// Rays, sphere casts and overlaps: which collider is hit, where, and which ones are never hit.
#include "physics_fixture.h"

#include "engine/core/scene_loader.h"
#include "engine/physics/layer_mask.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsTest;

// Builds small scenes of boxes, spheres and meshes and asks Physics what rays, sphere sweeps and
// overlaps meet in them. Expected distances follow from the geometry: a box's front face lies at
// its centre minus half its depth, and a sweep reports how far the sphere's centre travelled.
// Tests that move or add objects after an earlier query call SyncTransforms or step the world
// first, while enabling and activating show in the very next query. The last two tests cover JSON
// input: collider values in scene data, and layer masks.
TEST_F(QueryTest, SphereCastStopsAtNearestColliderOfTheMaskOnly) {
    Box("Near", {0, 0, 2}, {1, 1, 0.2f}, 3);
    Box("Prop", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, 6);
    Box("Beyond", {0, 0, 3.5f}, {1, 1, 0.2f}, 6);

    // Prop's front is at 3 - 0.25 = 2.75, so a sphere of radius 0.2 stops with its centre at 2.55.
    // Near is closer but on layer 3, and Beyond shares layer 6 but starts at 3.4.
    auto hit = physics().SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 4, LayerMaskOf({6}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Prop");
    EXPECT_NEAR(hit->distance, 3 - 0.25f - 0.2f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 2.75f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);

    auto any = physics().SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 4);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->gameObject()->name(), "Near");
    EXPECT_FALSE(physics().SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 4, LayerMaskOf({5, 7})));
}

TEST_F(QueryTest, RayIsBlockedByAWallOnlyWithinItsLength) {
    struct Case { float wallFront; bool blocked; };
    for (const Case c : {Case{1.9f, true}, Case{3.95f, true}, Case{4.1f, false}}) {
        SCOPED_TRACE(c.wallFront);
        // The centre is half the depth behind the front, so wallFront is the distance the ray
        // should report; 3.95 is just within its length of 4 and 4.1 just beyond.
        GameObject& wall = Box("Wall", {0, 1, c.wallFront + 0.1f}, {4, 3, 0.2f}, 8);
        physics().SyncTransforms();
        auto hit = physics().Raycast({0, 1, 0}, {0, 0, 1}, 4, LayerMaskOf({8}));
        EXPECT_EQ(bool(hit), c.blocked);
        if (hit) {
            EXPECT_NEAR(hit->distance, c.wallFront, 1e-4f);
        }
        // Removed at once, because a wall left at 1.9 would also block the 4.1 case.
        world.DestroyImmediate(&wall);
    }
}

TEST_F(QueryTest, ACastStartingInsideAColliderDoesNotHitIt) {
    Box("Around", {0, 0, 0}, {2, 2, 2});
    Box("Ahead", {0, 0, 3}, {2, 2, 0.2f});
    auto ray = physics().Raycast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->gameObject()->name(), "Ahead");
    // The sphere spans z 0.75 to 1.15, across the face of Around at z 1, so merely overlapping a
    // collider at the start is enough to leave it out.
    auto sweep = physics().SphereCast({0, 0, 0.95f}, 0.2f, {0, 0, 1}, 10);  // poking out of "Around"
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->gameObject()->name(), "Ahead");
    EXPECT_EQ(physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 10).size(), 1u);
}

TEST_F(QueryTest, CastsOfNoLengthOrDirectionHitNothing) {
    // The front face is at z -0.1, which is 0.1 ahead of the rays and 0.2 ahead of the sphere's
    // surface, so a cast with a real length would hit it.
    Box("Touching", {0, 0, 0.4f}, {1, 1, 1});
    // NaN compares false with everything, so a plain check for length <= 0 would let it through.
    for (float length : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_FALSE(physics().Raycast({0, 0, -0.2f}, {0, 0, 1}, length)) << length;
        EXPECT_FALSE(physics().SphereCast({0, 0, -0.5f}, 0.2f, {0, 0, 1}, length)) << length;
        EXPECT_TRUE(physics().RaycastAll({0, 0, -0.2f}, {0, 0, 1}, length).empty()) << length;
    }
    EXPECT_FALSE(physics().Raycast({0, 0, -0.2f}, {0, 0, 0}, 5));
    EXPECT_TRUE(physics().Raycast({0, 0, -0.2f}, {0, 0, 5}, 5));  // direction need not be unit length
}

TEST_F(QueryTest, AHitOnAChildColliderReportsTheChild) {
    GameObject& item = Box("Item", {5, 0, 0}, {1, 1, 1}, 6);
    GameObject& part = world.CreateObject("Handle");
    part.SetLayer(6);
    part.transform().SetParent(&item.transform(), false);
    // Set in world space after parenting, which puts the handle on the sweep's axis while its
    // parent stays aside at x 5.
    part.transform().SetPosition({0, 0, 2});
    part.AddComponent<SphereCollider>()->radius = 0.3f;

    auto hit = physics().SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 4, LayerMaskOf({6}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &part);
    EXPECT_EQ(hit->collider, part.GetComponent<SphereCollider>());
    EXPECT_EQ(hit->transform(), &part.transform());
}

TEST_F(QueryTest, TriggersAreHitOnlyWhenAsked) {
    Box("Volume", {0, 0, 1}, {2, 2, 0.5f}).GetComponent<BoxCollider>()->isTrigger = true;
    Box("Wall", {0, 0, 3}, {2, 2, 0.2f});
    // Volume's face at 0.75 is nearer than the wall's at 2.9, so the ray reaches the wall only
    // because triggers are skipped by default.
    EXPECT_EQ(physics().Raycast({0, 0, 0}, {0, 0, 1}, 5)->gameObject()->name(), "Wall");
    EXPECT_EQ(physics().Raycast({0, 0, 0}, {0, 0, 1}, 5, kAllLayers, QueryTriggers::Collide)->gameObject()->name(),
              "Volume");
    EXPECT_EQ(physics().SphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, 5)->gameObject()->name(), "Wall");
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    GameObject& near = Box("Near", {0, 0, 1}, {1, 1, 0.2f});
    Box("Far", {0, 0, 3}, {1, 1, 0.2f});
    auto first = [&] { return physics().Raycast({0, 0, 0}, {0, 0, 1}, 5)->gameObject()->name(); };
    near.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(first(), "Far");
    near.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(first(), "Near");
    near.SetActive(false);
    EXPECT_EQ(first(), "Far");
    near.SetActive(true);
    EXPECT_EQ(first(), "Near");
    // Switching Near off and on twice must leave one registration per box, neither lost nor
    // doubled.
    EXPECT_EQ(physics().colliderCount(), 2u);
}

TEST_F(QueryTest, AllVariantsListEachColliderOnceNearestFirst) {
    // Created out of order, so the expected ABC cannot come from creation order.
    Box("C", {0, 0, 6}, {1, 1, 1});
    Box("A", {0, 0, 2}, {1, 1, 1});
    Box("B", {0, 0, 4}, {1, 1, 1});
    Box("Aside", {3, 0, 4}, {1, 1, 1});
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::string s;
        for (const auto& h : hits) s += h.gameObject()->name();
        return s;
    };
    EXPECT_EQ(names(physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 10)), "ABC");
    EXPECT_EQ(names(physics().SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 5)), "AB");

    std::string overlap;
    // A ends at 2.5 and B starts at 3.5, both 0.5 from the centre and so inside the 0.6 radius.
    for (Collider* c : physics().OverlapSphere({0, 0, 3}, 0.6f)) overlap += c->name();
    EXPECT_EQ(overlap, "AB");
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 3}, 0.6f, LayerMaskOf({4})).empty());
}

TEST_F(QueryTest, MovedAndScaledCollidersAreHitWhereTheyAre) {
    GameObject& door = Box("Door", {0, 0, 2}, {1, 2, 0.1f});
    // This first query takes the door in at its old place, so the one after the steps tests the
    // move and not the first registration.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 5));
    door.transform().SetPosition({3, 0, 2});
    world.Step(1 / 60.f);
    world.Step(1 / 60.f);  // at least one fixed step ran
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 5));

    // A parent's scale stretches the child's box: 1 unit wide becomes 4.
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalScale({4, 1, 1});
    GameObject& wide = Box("Wide", {0, 0, 0}, {1, 1, 1}, 0, &parent);
    wide.transform().SetLocalPosition({0, 0, 0});
    physics().SyncTransforms();
    auto hit = physics().Raycast({-5, 0, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3, 1e-3f);
}

TEST_F(QueryTest, MeshCollidersHitFromTheFrontAndReportBadMeshes) {
    GameObject& floor = world.CreateObject("Floor");
    floor.AddComponent<MeshCollider>()->mesh = "Plane";
    physics().SyncTransforms();
    auto down = physics().Raycast({1, 2, 1}, {0, -1, 0}, 5);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->distance, 2, 1e-4f);
    EXPECT_NEAR(down->normal.y, 1, 1e-4f);
    EXPECT_FALSE(physics().Raycast({1, -2, 1}, {0, 1, 0}, 5));  // the back of the plane
    EXPECT_FALSE(physics().Raycast({6, 2, 1}, {0, -1, 0}, 5));  // beyond its 10 x 10

    MeshCollider* custom = world.CreateObject("Ramp").AddComponent<MeshCollider>();
    // The vertex order gives a normal pointing up, so the ray from above meets the front. The
    // triangle lies at z 10 to 12, clear of the plane, which ends at z 5.
    custom->SetTriangles({{0, 1, 10}, {0, 1, 12}, {2, 1, 12}}, {0, 1, 2});
    physics().SyncTransforms();
    EXPECT_NEAR(physics().Raycast({0.5f, 3, 11}, {0, -1, 0}, 5)->distance, 2, 1e-4f);

    GameObject& odd = world.CreateObject("Odd");
    odd.AddComponent<MeshCollider>()->mesh = "Teapot";
    physics().SyncTransforms();
    EXPECT_TRUE(world.log().Contains("MeshCollider on \"Odd\": unknown mesh \"Teapot\"", "error"));
    MeshCollider* broken = world.CreateObject("Broken").AddComponent<MeshCollider>();
    // Entry 2 of the index list has the value 1, while a single vertex allows only 0.
    broken->SetTriangles({{0, 0, 0}}, {0, 0, 1});
    physics().SyncTransforms();
    EXPECT_TRUE(world.log().Contains("index 2 (1) is outside the 1 vertices", "error"));
}

TEST_F(QueryTest, SceneDataBuildsCollidersAndRejectsBadValues) {
    const json doc = json::parse(R"({"scene": "Room", "objects": [
        {"name": "Wall", "layer": 8, "transform": {"position": [0, 1, 3]},
         "components": [{"type": "BoxCollider", "size": [4, 2, 0.2]}]},
        {"name": "Pipe", "components": [{"type": "CapsuleCollider", "direction": 5, "radius": -1}]}]})");
    std::vector<std::string> errors;
    auto scene = SceneLoader(world, ".").Read(doc, "room.json", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
    // Read returns a scene even though Pipe's values are bad. Reading and checking share one error
    // list, so the two messages expected below must cover both; radius comes first although the
    // JSON gives direction first.
    for (const auto& check : reg.types.sceneChecks()) check(*scene, errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Pipe: CapsuleCollider: radius must be a number 0 or more, found -1");
    EXPECT_EQ(errors[1], "Pipe: CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z), found 5");

    auto good = json::parse(R"({"scene": "Room", "objects": [
        {"name": "Wall", "layer": 8, "transform": {"position": [0, 1, 3]},
         "components": [{"type": "BoxCollider", "size": [4, 2, 0.2]}]}]})");
    LoadResult loaded = world.scenes().LoadSceneFromJson(good, "room.json");
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    auto hit = physics().Raycast({0, 1, 0}, {0, 0, 1}, 5, LayerMaskOf({8}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.9f, 1e-4f);
}

TEST(LayerMaskField, ReadsLayerListsAndBitMasks) {
    TypeRegistry types;
    struct Case { const char* text; bool ok; std::uint32_t bits; };
    // Layer n is bit n, so [6, 7] is 64 + 128 = 192 = 0xC0. A plain number is taken as the bits
    // themselves, which makes -1 every layer; in a list, 32 is one past the last bit.
    for (const Case c : {Case{"[6, 7]", true, 0xC0}, Case{"[]", true, 0}, Case{"192", true, 0xC0},
                         Case{"-1", true, 0xFFFFFFFF}, Case{"[32]", false, 0}, Case{"[6, \"7\"]", false, 0},
                         Case{"\"Props\"", false, 0}, Case{"[1.5]", false, 0}}) {
        SCOPED_TRACE(c.text);
        ReadContext ctx(types, "scene.json");
        // 5 matches none of the masks in the table, so a field left alone can be told from one
        // that was cleared.
        LayerMask m(5);
        FieldCodec<LayerMask>::read(json::parse(c.text), m, ctx);
        EXPECT_EQ(ctx.ok(), c.ok);
        EXPECT_EQ(m.bits, c.ok ? c.bits : 5u);  // a bad value leaves the field as it was
    }
    EXPECT_EQ(FieldCodec<LayerMask>::write(LayerMaskOf({0, 7, 31}), types).dump(), "[0,7,31]");
}

}  // namespace
}  // namespace physics_test
