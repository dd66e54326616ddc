// Many statics arriving together (a loaded scene) go into the broadphase as one built tree.
// Whatever path they took, queries, moves, removals and bodies must see them as before.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class BatchLoadTest : public PhysicsTest {
protected:
    // A side x side grid of 0.8 m tiles 1 m apart, from (x0, 0, 0), in x-major order. As a scene
    // load makes them, each collider's fields are set before it registers; made by code, just
    // after (the sync then reshapes it).
    enum class Made { AsLoaded, ByCode };
    std::vector<GameObject*> Tiles(int side, const std::string& prefix, float x0 = 0, Made made = Made::AsLoaded) {
        std::vector<GameObject*> out;
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z) {
                const std::string name = prefix + std::to_string(x) + "," + std::to_string(z);
                const Vec3 at{x0 + float(x), 0, float(z)}, size{0.8f, 0.2f, 0.8f};
                if (made == Made::ByCode) {
                    out.push_back(&Box(name, at, size));
                    continue;
                }
                GameObject& go = world.CreateObject(name);
                go.SetActive(false);
                go.transform().SetPosition(at);
                go.AddComponent<BoxCollider>()->size = size;
                go.SetActive(true);
                out.push_back(&go);
            }
        return out;
    }
};

GameObject* Below(Physics& p, float x, float z) {
    auto hit = p.Raycast({x, 10, z}, {0, -1, 0}, 20);
    return hit ? hit->gameObject() : nullptr;
}

// Grids below and above the batch threshold, loaded or made by code, take different paths to the
// same answers.
TEST_F(BatchLoadTest, EveryStaticOfALoadIsFoundWhereItStands) {
    for (int side : {3, 6, 40, 41}) {
        SCOPED_TRACE(side);
        const float x0 = float(side) * 100;
        const auto tiles = Tiles(side, "T" + std::to_string(side) + ":", x0, side == 41 ? Made::ByCode : Made::AsLoaded);
        Frames(1);
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z) ASSERT_EQ(Below(physics(), x0 + float(x), float(z)), tiles[size_t(x * side + z)]);
        EXPECT_EQ(Below(physics(), x0 + 0.5f, 0.5f), nullptr);  // the gaps between tiles
        // A ray along a row meets its tiles nearest first, each once.
        const auto row = physics().RaycastAll({x0 - 1, 0, 2}, {1, 0, 0}, float(side) + 2);
        ASSERT_EQ(row.size(), size_t(side));
        for (int x = 0; x < side; ++x) EXPECT_EQ(row[size_t(x)].gameObject(), tiles[size_t(x * side + 2)]);
    }
}

TEST_F(BatchLoadTest, StaticsOfALoadCanBeMovedDestroyedAndJoinedByMore) {
    auto tiles = Tiles(30, "A");
    Frames(1);
    tiles[0]->transform().SetPosition({-5, 0, -5});
    world.Destroy(*tiles[31]);
    Frames(1);
    EXPECT_EQ(Below(physics(), 0, 0), nullptr);
    EXPECT_EQ(Below(physics(), -5, -5), tiles[0]);
    EXPECT_EQ(Below(physics(), 1, 1), nullptr);
    EXPECT_EQ(Below(physics(), 1, 2), tiles[32]);

    // A second large load rebuilds the tree with the first one's tiles in it; a small one
    // goes in tile by tile.
    const auto more = Tiles(30, "B", 40);
    Frames(1);
    const auto few = Tiles(2, "C", 80);
    Frames(1);
    EXPECT_EQ(Below(physics(), 40, 0), more[0]);
    EXPECT_EQ(Below(physics(), 69, 29), more.back());
    EXPECT_EQ(Below(physics(), 81, 1), few.back());
    EXPECT_EQ(Below(physics(), -5, -5), tiles[0]);
    EXPECT_EQ(Below(physics(), 29, 29), tiles.back());
    EXPECT_EQ(physics().colliderCount(), size_t(900 - 1 + 900 + 4));
    EXPECT_EQ(physics().OverlapSphere({40, 0, 15}, 100).size(), physics().colliderCount());
}

TEST_F(BatchLoadTest, BodiesMeetStaticsOfALoadWhereverCodePutsThem) {
    auto tiles = Tiles(20, "T");
    auto crate = [this](const std::string& name, Vec3 at) -> GameObject& {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        go.AddComponent<Rigidbody>();
        return go;
    };
    GameObject& resting = crate("Resting", {5, 2, 5});
    GameObject& other = crate("Other", {8, 2, 8});
    GameObject& caught = crate("Caught", {50, 4, 0});
    Frames(10);
    tiles[0]->transform().SetPosition({50, 0, 0});  // slid under the falling one
    Frames(170);
    EXPECT_NEAR(resting.transform().position().y, 0.1f + 0.25f, 0.03f);
    EXPECT_NEAR(caught.transform().position().y, 0.1f + 0.25f, 0.03f);
    // Asleep by now: taken away or moved off, the tile under a body lets it fall.
    world.Destroy(*tiles[size_t(5 * 20 + 5)]);
    tiles[size_t(8 * 20 + 8)]->transform().SetPosition({8, 0, 30});
    Frames(60);
    EXPECT_LT(resting.transform().position().y, -1.0f);
    EXPECT_LT(other.transform().position().y, -1.0f);
}

}  // namespace
}  // namespace physics_test
