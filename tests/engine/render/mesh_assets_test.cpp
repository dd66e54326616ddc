// The game's meshes in assets/meshes/: each file the scenes name exists, loads, and has the
// size, origin and facing that scene authors build their colliders and placements on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/render/gltf_mesh.h"

namespace {

using engine::Bounds;
using engine::Mesh;
using engine::Vec3;

// Where the origin sits in the mesh's box.
enum class At { Bottom, Centre, Top, Back, Hinge, Pivot, Grip };

struct MeshEntry {
    const char* name;
    Vec3 size;  // x, y, z in metres
    At origin;
};

const MeshEntry kMeshes[] = {
    {"entry_table", {1.0f, .8f, .5f}, At::Bottom},     {"sofa", {2.0f, .85f, .9f}, At::Bottom},
    {"counter", {5.0f, .9f, .7f}, At::Bottom},         {"console", {1.2f, .8f, .4f}, At::Bottom},
    {"vessa_bed", {1.0f, .6f, 2.0f}, At::Bottom},      {"altar", {1.4f, 1.0f, .6f}, At::Bottom},
    {"tub", {1.6f, .6f, .8f}, At::Bottom},             {"bed", {1.6f, .6f, 2.1f}, At::Bottom},
    {"dresser", {1.2f, .9f, .5f}, At::Bottom},         {"desk", {1.4f, .75f, .7f}, At::Bottom},
    {"bookshelf", {1.0f, 2.0f, .35f}, At::Bottom},     {"tv_table", {1.2f, 1.0f, .45f}, At::Bottom},
    {"tv_table_upset", {1.2f, .55f, 1.0f}, At::Bottom}, {"stool", {.4f, .5f, .4f}, At::Bottom},
    {"wheelchair", {.65f, .95f, .9f}, At::Bottom},     {"wheel", {.05f, .6f, .6f}, At::Centre},
    {"cupboard", {1.0f, 1.9f, .5f}, At::Bottom},       {"cupboard_door", {.5f, 1.8f, .03f}, At::Hinge},
    {"door_panel", {.9f, 2.05f, .05f}, At::Hinge},     {"lighter", {.04f, .08f, .02f}, At::Bottom},
    {"note", {.21f, .005f, .3f}, At::Bottom},          {"portrait", {.6f, .8f, .05f}, At::Centre},
    {"photo", {.15f, .1f, .005f}, At::Centre},         {"kettle", {.25f, .25f, .2f}, At::Bottom},
    {"key", {.08f, .01f, .03f}, At::Bottom},           {"drawer", {.5f, .2f, .45f}, At::Bottom},
    {"tongs", {.05f, .03f, .3f}, At::Bottom},          {"bowl", {.18f, .08f, .18f}, At::Bottom},
    {"pot_rack", {1.0f, .4f, .3f}, At::Top},           {"phone", {.2f, .1f, .2f}, At::Bottom},
    {"fuse_box", {.5f, .6f, .15f}, At::Back},          {"fuse_lever", {.05f, .2f, .05f}, At::Pivot},
    {"switch", {.08f, .12f, .02f}, At::Back},          {"holy_sign", {.3f, .4f, .03f}, At::Centre},
    {"screwdriver", {.03f, .03f, .2f}, At::Bottom},    {"crowbar", {.05f, .05f, .6f}, At::Bottom},
    {"safe_body", {.6f, .7f, .5f}, At::Bottom},        {"safe_door", {.5f, .6f, .04f}, At::Hinge},
    {"safe_dial", {.12f, .12f, .03f}, At::Centre},     {"gun", {.04f, .14f, .22f}, At::Grip},
    {"board", {.9f, .6f, .03f}, At::Centre},           {"candle", {.04f, .15f, .04f}, At::Bottom},
    {"lamp_shade", {.35f, .25f, .35f}, At::Top},       {"vessa", {.6f, 1.7f, .5f}, At::Bottom},
};

std::filesystem::path Folder() { return std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "assets" / "meshes"; }

std::shared_ptr<Mesh> Load(const std::string& name) {
    std::string error;
    auto mesh = engine::LoadGltfMesh(Folder() / (name + ".gltf"), name, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// The box the table promises, from the size and where the origin is.
Bounds Expected(const MeshEntry& s) {
    const Vec3 h = s.size * 0.5f;
    switch (s.origin) {
        case At::Bottom: return {{-h.x, 0, -h.z}, {h.x, s.size.y, h.z}};
        case At::Centre: return {-h, h};
        case At::Top: return {{-h.x, -s.size.y, -h.z}, {h.x, 0, h.z}};
        case At::Back: return {{-h.x, -h.y, -s.size.z}, {h.x, h.y, 0}};
        case At::Hinge: return {{0, 0, -h.z}, {s.size.x, s.size.y, h.z}};
        default: return {};  // checked by size only
    }
}

TEST(MeshAssets, EveryCatalogueMeshLoadsWithItsSizeAndOrigin) {
    for (const MeshEntry& s : kMeshes) {
        SCOPED_TRACE(s.name);
        auto mesh = Load(s.name);
        if (!mesh) continue;
        const Bounds b = mesh->bounds();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.size()[k], s.size[k], 0.1f * s.size[k]) << "axis " << k;
        if (s.origin == At::Pivot || s.origin == At::Grip) {
            // The origin lies inside the mesh's box (the lever's pivot, the gun's grip).
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(b.min[k] < 0 && b.max[k] > 0) << "axis " << k;
            continue;
        }
        const Bounds want = Expected(s);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.min[k], want.min[k], 0.1f * s.size[k]) << "min, axis " << k;
            EXPECT_NEAR(b.max[k], want.max[k], 0.1f * s.size[k]) << "max, axis " << k;
        }
        // Well formed after the loader's mirroring: triangles face the way their normals do,
        // and outwards (closed parts enclose a positive volume).
        double volume = 0;
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
            volume += glm::dot(mesh->vertices[mesh->indices[t]],
                               glm::cross(mesh->vertices[mesh->indices[t + 1]], mesh->vertices[mesh->indices[t + 2]])) / 6.0;
        EXPECT_GT(volume, 0.01 * s.size.x * s.size.y * s.size.z);
        size_t inward = 0;
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const auto i = mesh->indices[t], j = mesh->indices[t + 1], l = mesh->indices[t + 2];
            const Vec3 face = glm::cross(mesh->vertices[j] - mesh->vertices[i], mesh->vertices[l] - mesh->vertices[i]);
            if (glm::dot(face, mesh->normals[i] + mesh->normals[j] + mesh->normals[l]) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0u);
    }
}

// Facing, where the shape shows it: parts that stand at the back or point forward.
TEST(MeshAssets, MeshesFaceTheWayScenesPlaceThem) {
    // Highest point of the mesh's vertices above `y` averaged in z: where the tall parts are.
    auto zOfPartsAbove = [](const Mesh& m, float y) {
        float sum = 0;
        int n = 0;
        for (const Vec3& v : m.vertices)
            if (v.y > y) sum += v.z, ++n;
        return n ? sum / float(n) : 0.0f;
    };
    auto sofa = Load("sofa");
    auto shelf = Load("bookshelf");
    auto gun = Load("gun");
    auto door = Load("door_panel");
    auto vessa = Load("vessa");
    ASSERT_TRUE(sofa && shelf && gun && door && vessa);
    EXPECT_GT(zOfPartsAbove(*sofa, 0.7f), 0.15f);  // the back rest stands at +z, the seat opens to -z
    // The shelf's back panel is at +z: no vertex of the open front face reaches the back.
    float backMost = -1;
    for (const Vec3& v : shelf->vertices) backMost = std::max(backMost, v.z);
    EXPECT_NEAR(backMost, 0.175f, 0.02f);
    // The gun's barrel runs along +z from the grip, the grip hangs below the origin.
    EXPECT_GT(gun->bounds().max.z, 3 * -gun->bounds().min.z);
    EXPECT_LT(gun->bounds().min.y, -0.04f);
    EXPECT_GE(door->bounds().min.x, -1e-4f);  // the panel extends +x from its hinge
    // Vessa faces +z, the way her agent walks: her head and hair lean forward of her hips.
    EXPECT_GT(zOfPartsAbove(*vessa, 1.4f), 0.03f);
}

TEST(MeshAssets, TheFolderHoldsOnlyCatalogueMeshesAndStaysSmall) {
    std::set<std::string> names;
    for (const MeshEntry& s : kMeshes) names.insert(std::string(s.name) + ".gltf");
    std::uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(Folder())) {
        if (e.path().extension() != ".gltf") continue;
        EXPECT_TRUE(names.count(e.path().filename().string())) << e.path().filename() << " is not in the catalogue";
        total += e.file_size();
    }
    EXPECT_LT(total, 2u << 20);
}

}  // namespace
