// Primitive meshes, mesh lookup, and baking a skinned mesh's pose.
#include "render_test_support.h"

namespace render_test {
namespace {

// Volume enclosed by a mesh (positive when every face points outward).
double SignedVolume(const Mesh& m) {
    double v = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
        // Each triangle forms a tetrahedron with the origin, whose signed volume is dot(a,
        // cross(b, c)) / 6. For a closed mesh the parts outside cancel and the sum is the enclosed
        // volume. In the unit cube each face gives a pyramid of 1 * 0.5 / 3 = 1/6, and six of them
        // make 1. Inward winding turns the sign round.
        v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return v;
}

// Used for open meshes, which enclose no volume. The cross product of two edges is twice the
// triangle's area, hence the 0.5; its length ignores the winding, so this cannot tell which way a
// face points.
double Area(const Mesh& m) {
    double s = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
        s += 0.5 * double(glm::length(glm::cross(b - a, c - a)));
    }
    return s;
}

// Sound buffers, and every triangle facing the way its vertices' normals say.
void ExpectWellFormed(const Mesh& m) {
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << m.name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << m.name;
    ASSERT_GT(m.indices.size(), 0u) << m.name;
    // This must come before the triangle loop below, which uses the indices on both vertices and
    // normals unchecked.
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size()) << m.name;
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f) << m.name;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const auto i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
        // Left unnormalised on purpose: its length is twice the triangle's area, so the next check
        // can use it to find empty triangles.
        const Vec3 face = glm::cross(m.vertices[i1] - m.vertices[i0], m.vertices[i2] - m.vertices[i0]);
        ASSERT_GT(glm::length(face), 1e-7f) << m.name << " triangle " << t / 3 << " is empty";
        // Each corner normal only has to lie within 90 degrees of the face direction. Smooth
        // normals on round shapes pass, while a flipped triangle or a flipped normal fails.
        for (auto i : {i0, i1, i2}) ASSERT_GT(glm::dot(face, m.normals[i]), 0) << m.name << " triangle " << t / 3;
    }
}

TEST(Meshes, PrimitivesAreWellFormedFaceOutwardAndHaveTheirSize) {
    const double pi = 3.14159265358979;
    // The measure is a volume for closed shapes and an area for open ones.
    struct Case { const char* name; bool closed; double measure; Vec3 size; };
    // Round shapes have radius 0.5. The cylinder is 2 high, so pi * 0.25 * 2 is about 1.571. The
    // capsule, also 2 high in all, is a cylinder of height 1 (0.785) plus two half spheres
    // (0.524), about 1.309.
    const Case cases[] = {
        {"Cube", true, 1.0, {1, 1, 1}},
        {"Sphere", true, 4.0 / 3.0 * pi * 0.125, {1, 1, 1}},
        {"Capsule", true, pi * 0.25 * 1.0 + 4.0 / 3.0 * pi * 0.125, {1, 2, 1}},
        {"Cylinder", true, pi * 0.25 * 2.0, {1, 2, 1}},
        {"Plane", false, 100.0, {10, 0, 10}},
        {"Quad", false, 1.0, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto m = Meshes::Primitive(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->name, c.name);
        ExpectWellFormed(*m);
        // Tessellated round shapes hold a little less than the true volume.
        if (c.closed) EXPECT_NEAR(SignedVolume(*m), c.measure, c.measure * 0.03) << c.name;
        else EXPECT_NEAR(Area(*m), c.measure, 1e-4) << c.name;
        const Bounds b = m->bounds();
        // The size is held much tighter than the volume, so a round shape needs vertices at its
        // outermost points on every axis however coarse it is.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.size()[k], c.size[k], 1e-4) << c.name << " axis " << k;
        EXPECT_NEAR(glm::length(b.center()), 0.0f, 1e-5f) << c.name;
    }
    EXPECT_GT(Meshes::Plane()->normals[0].y, 0.99f);   // floors face up
    EXPECT_LT(Meshes::Quad()->normals[0].z, -0.99f);   // faces a camera looking along +z
    EXPECT_EQ(Meshes::Primitive("Teapot"), nullptr);
}

using MeshLookup = RenderFixture;

TEST_F(MeshLookup, RenderersFindPrimitivesAndRegisteredMeshes) {
    // Registering takes the mesh's name as its key, so the cube is copied first; renaming the
    // shared one would change it for every user of Cube.
    auto rock = std::make_shared<Mesh>(*Meshes::Cube());
    rock->name = "Rock";
    render().RegisterMesh(rock);
    auto& a = Add<MeshRenderer>(world.CreateObject("A"), "MeshRenderer");
    auto& b = Add<MeshRenderer>(world.CreateObject("B"), "MeshRenderer");
    a.mesh = "Cube";
    b.mesh = "Cube";
    ASSERT_NE(a.sharedMesh(), nullptr);
    EXPECT_EQ(a.sharedMesh(), b.sharedMesh());  // made once, shared
    b.mesh = "Rock";
    // The renderer showed the cube a moment ago, so the lookup must follow the changed name and
    // not hold on to the earlier result.
    EXPECT_EQ(b.sharedMesh(), rock);

    a.mesh = "Missing";
    EXPECT_EQ(a.sharedMesh(), nullptr);
    // The second lookup is deliberate: a renderer may ask many times for a mesh that is missing,
    // and the log must get one warning, not one for each request.
    EXPECT_EQ(a.sharedMesh(), nullptr);
    int warnings = 0;
    for (const auto& e : world.log().entries()) warnings += e.level == "warning" && e.text.find("\"Missing\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(MeshLookup, BakeMeshFreezesTheCurrentPose) {
    GameObject& body = world.CreateObject("Body");
    auto& skin = Add<SkinnedMeshRenderer>(body, "SkinnedMeshRenderer");
    skin.mesh = "Cube";
    skin.SetSharedMaterials({render().GetMaterial("Skin"), render().GetMaterial("Cloth")});

    Mesh rest;
    // With no pose set, baking must give the source vertices and normals exactly, not merely
    // within a tolerance.
    ASSERT_TRUE(skin.BakeMesh(rest));  // rest pose: the mesh as it is
    EXPECT_EQ(rest.vertices, Meshes::Cube()->vertices);
    EXPECT_EQ(rest.normals, Meshes::Cube()->normals);
    EXPECT_EQ(rest.name, "Cube (Baked)");

    skin.poseScale = {2, 1, 1};
    Mesh wide;
    skin.BakeMesh(wide);
    // Stretching one axis must still leave unit normals that agree with the faces, which this
    // checks along with the buffers.
    ExpectWellFormed(wide);
    EXPECT_NEAR(SignedVolume(wide), 2.0, 1e-5);
    EXPECT_NEAR(wide.bounds().size().x, 2.0f, 1e-5f);
    EXPECT_EQ(skin.sharedMesh()->bounds().size().x, 1.0f);  // the source is untouched

    // A pose that moves the top face up: every top corner (there are 12, 4 per face meeting it).
    skin.poseScale = {1, 1, 1};
    // Offsets go by vertex index, so the list is sized to the source mesh and starts at zero.
    skin.poseOffsets.assign(skin.sharedMesh()->vertices.size(), Vec3(0));
    // The cube spans -0.5 to 0.5, so y > 0 picks the top corners. They go from 0.5 to 1.5, the
    // height from 1 to 2, and the volume from 1 to 2.
    for (size_t i = 0; i < skin.poseOffsets.size(); ++i)
        if (skin.sharedMesh()->vertices[i].y > 0) skin.poseOffsets[i] = {0, 1, 0};
    Mesh tall;
    skin.BakeMesh(tall);
    ExpectWellFormed(tall);
    EXPECT_NEAR(SignedVolume(tall), 2.0, 1e-5);
    EXPECT_NEAR(tall.bounds().max.y, 1.5f, 1e-6f);

    // The frozen copy on a plain renderer draws like the skinned one.
    GameObject& statue = world.CreateObject("SkinMeshToMesh");
    auto& copy = Add<MeshRenderer>(statue, "MeshRenderer");
    // The mesh is handed over directly and was never registered; SetMesh also takes over its name,
    // as the last check on this renderer shows.
    copy.SetMesh(std::make_shared<Mesh>(tall));
    copy.SetSharedMaterials(skin.sharedMaterials());
    EXPECT_EQ(copy.sharedMesh()->bounds().max.y, tall.bounds().max.y);
    EXPECT_EQ(copy.sharedMaterials(), skin.sharedMaterials());
    EXPECT_EQ(copy.mesh, "Cube (Baked)");

    skin.mesh.clear();
    // Starts as a filled mesh on purpose: a failed bake must empty its output, so that a caller
    // who reuses one mesh does not go on drawing the old pose.
    Mesh none = tall;
    EXPECT_FALSE(skin.BakeMesh(none));
    EXPECT_TRUE(none.vertices.empty());
}

TEST_F(MeshLookup, SkinnedPoseComesFromSceneData) {
    // One offset is given for a mesh with more vertices, so a list shorter than the mesh has to be
    // accepted.
    Load(R"({ "objects": [ { "name": "Vessa", "components": [ { "type": "SkinnedMeshRenderer", "mesh": "Quad",
        "poseScale": [1, 2, 1], "poseOffsets": [[0, 0, -1]], "materials": ["Skin"] } ] } ] })");
    auto* skin = world.FindPath("Vessa")->GetComponent<SkinnedMeshRenderer>();
    Mesh baked;
    ASSERT_TRUE(skin->BakeMesh(baked));
    EXPECT_NEAR(baked.bounds().size().y, 2.0f, 1e-6f);
    EXPECT_NEAR(baked.bounds().min.z, -1.0f, 1e-6f);  // the first vertex moved
    EXPECT_EQ(skin->sharedMaterial()->name, "Skin");
}

}  // namespace
}  // namespace render_test
