/*
 * Reads a glTF file with tinygltf and flattens its node tree into a single triangle mesh.
 * LoadGltfMesh parses the file, then AddNode walks down from the scene's roots, multiplying
 * matrices, and passes each mesh it meets to AddMesh, which appends world-placed vertices and
 * indices to the shared output. Data goes through small readers that check accessor indices and
 * buffer bounds, because the file's numbers are not taken on faith. The first failure puts a
 * reason in `why`, unwinds the walk with false, and the half-filled mesh is dropped.
 */
#include "engine/render/gltf_mesh.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// Element i of a float vector accessor (VEC3).
// Whether an accessor and the buffer view and buffer it reads exist in the file.
bool Readable(const tinygltf::Model& m, int accessor) {
    // References are plain ints in which a negative value means unset, so the sign is tested
    // before the cast to size_t.
    if (accessor < 0 || size_t(accessor) >= m.accessors.size()) return false;
    const tinygltf::Accessor& a = m.accessors[size_t(accessor)];
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) return false;
    const int buffer = m.bufferViews[size_t(a.bufferView)].buffer;
    return buffer >= 0 && size_t(buffer) < m.buffers.size();
}

bool ReadVec3(const tinygltf::Model& m, int accessor, size_t i, Vec3& out) {
    if (!Readable(m, accessor)) return false;
    const tinygltf::Accessor& a = m.accessors[size_t(accessor)];
    if (a.type != TINYGLTF_TYPE_VEC3 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return false;
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    // A stride of 0 means tightly packed, here three 4-byte floats. With offsets adding up to 100,
    // element 2 starts at byte 124 and needs a buffer of at least 136 bytes.
    const size_t stride = v.byteStride ? v.byteStride : 12;
    const size_t at = v.byteOffset + a.byteOffset + i * stride;
    const auto& data = m.buffers[size_t(v.buffer)].data;
    if (at + 12 > data.size()) return false;
    float f[3];
    // Copying bytes avoids a misaligned float read, since the file decides the offset.
    std::memcpy(f, &data[at], 12);
    out = Vec3(f[0], f[1], f[2]);
    return true;
}

// Element i of a VEC4 accessor of floats or normalized/plain unsigned bytes or shorts.
bool ReadVec4(const tinygltf::Model& m, int accessor, size_t i, Vec4& out) {
    if (!Readable(m, accessor)) return false;
    const tinygltf::Accessor& a = m.accessors[size_t(accessor)];
    if (a.type != TINYGLTF_TYPE_VEC4) return false;
    const int ct = a.componentType;
    // Bytes per component; 0 marks a component type this reader refuses.
    const size_t size = ct == TINYGLTF_COMPONENT_TYPE_FLOAT ? 4 : ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                      : ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? 1 : 0;
    if (!size) return false;
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    const size_t stride = v.byteStride ? v.byteStride : 4 * size;
    const size_t at = v.byteOffset + a.byteOffset + i * stride;
    const auto& data = m.buffers[size_t(v.buffer)].data;
    if (at + 4 * size > data.size()) return false;
    for (int k = 0; k < 4; ++k) {
        const unsigned char* p = &data[at + size_t(k) * size];
        if (size == 4) std::memcpy(&out[k], p, 4);
        else {
            // glTF stores shorts low byte first, so bytes 1 and 2 give 1 + 2 * 256 = 513.
            const float raw = size == 2 ? float(p[0] | (p[1] << 8)) : float(p[0]);
            // Normalized integers map onto 0 to 1, so byte 51 becomes 0.2. Plain ones keep their
            // value, which is what joint indices need.
            out[k] = a.normalized ? raw / (size == 2 ? 65535.0f : 255.0f) : raw;
        }
    }
    return true;
}

// Does not check the accessor's references itself: the caller must have passed it through Readable
// first. False means element i would run past the end of the buffer.
bool ReadIndex(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i, std::uint32_t& out) {
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    const size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? 1 : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2 : 4;
    const size_t stride = v.byteStride ? v.byteStride : size;
    const size_t at = v.byteOffset + a.byteOffset + i * stride;
    const auto& data = m.buffers[size_t(v.buffer)].data;
    if (at + size > data.size()) return false;
    if (size == 1) out = data[at];
    else if (size == 2) out = std::uint32_t(data[at] | (data[at + 1] << 8));
    else std::memcpy(&out, &data[at], 4);
    return true;
}

// The node's transform relative to its parent. A full matrix wins over separate parts; glTF and
// glm both store columns first, so its 16 values are copied in order.
Mat4 NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[size_t(i)]);
        return m;
    }
    // Built as translation * rotation * scale, so scale acts on a point first. With scale 2 and
    // translation (1, 0, 0), the point (1, 0, 0) lands at (3, 0, 0). Parts the node leaves out
    // count as identity.
    Mat4 m(1);
    if (n.translation.size() == 3) m = glm::translate(m, Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
    // glTF orders a quaternion x, y, z, w, while the constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
    return m;
}

// Appends the triangles of mesh `index` transformed by `toWorld`; false on a malformed primitive.
bool AddMesh(const tinygltf::Model& model, int index, const Mat4& toWorld, Mesh& out, std::string& why) {
    if (index < 0 || size_t(index) >= model.meshes.size()) {
        why = "a mesh reference outside the file";
        return false;
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // the direction (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    for (const tinygltf::Primitive& p : model.meshes[size_t(index)].primitives) {
        // Points, lines, strips and fans are skipped without an error. A mode of -1 is unset and
        // counts as triangles, the glTF default.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) continue;
        if (!Readable(model, pos->second)) {
            why = "POSITION names no readable accessor";
            return false;
        }
        const size_t count = model.accessors[size_t(pos->second)].count;
        const auto nor = p.attributes.find("NORMAL");
        const auto joints = p.attributes.find("JOINTS_0");
        const auto weights = p.attributes.find("WEIGHTS_0");
        const bool skin = joints != p.attributes.end() && weights != p.attributes.end();
        // Bone data for every vertex once any primitive has it (vertices without: no bone).
        const bool keepSkin = skin || !out.boneWeights.empty();
        // The first skinned primitive pads the bone arrays for the vertices already added. After
        // 100 unskinned vertices, 100 zero entries go in, so that entry i still belongs to vertex
        // i.
        if (skin && out.boneWeights.size() < out.vertices.size()) {
            out.boneIndices.resize(out.vertices.size(), {0, 0, 0, 0});
            out.boneWeights.resize(out.vertices.size(), Vec4(0));
        }
        // File indices count from 0 within a primitive, so they are shifted by the vertices
        // already merged: with a base of 24, index 3 becomes 27.
        const auto base = std::uint32_t(out.vertices.size());
        for (size_t i = 0; i < count; ++i) {
            // The up vector is a placeholder that keeps one normal per vertex when the primitive
            // has none; RecalculateNormals replaces it after the triangles are in.
            Vec3 v, n(0, 1, 0);
            if (!ReadVec3(model, pos->second, i, v)) { why = "POSITION is not a float VEC3 inside its buffer"; return false; }
            if (nor != p.attributes.end() && !ReadVec3(model, nor->second, i, n)) { why = "NORMAL is not a float VEC3 inside its buffer"; return false; }
            v = Vec3(toWorld * Vec4(v, 1));
            n = glm::normalize(normalMatrix * n);
            // Negating z after the node transform mirrors the placed result, so node matrices can
            // stay in glTF's own space.
            out.vertices.push_back(Vec3(v.x, v.y, -v.z));
            out.normals.push_back(Vec3(n.x, n.y, -n.z));
            if (!keepSkin) continue;
            Vec4 j(0), w(0);
            if (skin) {
                if (!ReadVec4(model, joints->second, i, j)) { why = "JOINTS_0 is not an unsigned VEC4 inside its buffer"; return false; }
                if (!ReadVec4(model, weights->second, i, w)) { why = "WEIGHTS_0 is not a VEC4 inside its buffer"; return false; }
                for (int k = 0; k < 4; ++k) {
                    // Joints are stored as 8-bit values, so a larger one would wrap to a different
                    // bone. The negated test also rejects NaN, which fails every comparison.
                    if (!(j[k] >= 0 && j[k] <= 255)) { why = "a joint index outside 0 to 255"; return false; }
                    if (!(w[k] >= 0 && std::isfinite(w[k]))) { why = "a negative or non-finite skin weight"; return false; }
                }
                const float sum = w.x + w.y + w.z + w.w;
                // Rescales the weights to add up to 1: 0.5 and 0.25 become about 0.667 and 0.333.
                // An all-zero set stays zero instead of being divided by zero, and marks a vertex
                // without a bone.
                w = sum > 0 ? w / sum : Vec4(0);
            }
            out.boneIndices.push_back({std::uint8_t(j.x), std::uint8_t(j.y), std::uint8_t(j.z), std::uint8_t(j.w)});
            out.boneWeights.push_back(w);
        }
        std::vector<std::uint32_t> idx;
        if (p.indices >= 0) {
            if (!Readable(model, p.indices)) { why = "indices name no readable accessor"; return false; }
            const tinygltf::Accessor& a = model.accessors[size_t(p.indices)];
            for (size_t i = 0; i < a.count; ++i) {
                std::uint32_t k = 0;
                // Compared with this primitive's own count before the base is added, so an index
                // cannot reach into another primitive's vertices.
                if (!ReadIndex(model, a, i, k) || k >= count) { why = "an index outside the vertices"; return false; }
                idx.push_back(base + k);
            }
        } else {
            // Without indices, each three consecutive vertices form a triangle.
            for (size_t i = 0; i < count; ++i) idx.push_back(base + std::uint32_t(i));
        }
        // Mirroring flips the winding: swap two corners to keep faces pointing out.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) out.indices.insert(out.indices.end(), {idx[i], idx[i + 2], idx[i + 1]});
        if (nor == p.attributes.end()) out.RecalculateNormals();
    }
    return true;
}

bool AddNode(const tinygltf::Model& model, int node, const Mat4& parent, Mesh& out, std::string& why, int depth) {
    // Roots have depth 0, so 65 levels are accepted. The limit also ends the recursion when a node
    // is listed among its own descendants.
    if (node < 0 || size_t(node) >= model.nodes.size() || depth > 64) { why = "a node reference outside the file"; return false; }
    const tinygltf::Node& n = model.nodes[size_t(node)];
    // The parent stands on the left, so a point goes through the node's own transform before those
    // of its ancestors.
    const Mat4 m = parent * NodeMatrix(n);
    if (n.mesh >= 0 && !AddMesh(model, n.mesh, m, out, why)) return false;
    for (int c : n.children)
        if (!AddNode(model, c, m, out, why, depth + 1)) return false;
    return true;
}

}  // namespace

std::shared_ptr<Mesh> LoadGltfMesh(const std::filesystem::path& file, std::string name, std::string& error) {
    tinygltf::TinyGLTF loader;
    // Accepts each image without decoding it, so a textured file still loads for its geometry.
    loader.SetImageLoader(
        [](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                           : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
    if (!ok) {
        error = file.string() + ": " + (err.empty() ? "not a glTF 2.0 file" : err);
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    std::string why;
    bool good = true;
    // A file that names no default scene falls back to its first one.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (size_t(sceneIndex) < model.scenes.size()) {
        // Once one root fails, `good` short-circuits the rest, which keeps the first reason in
        // `why`.
        for (int n : model.scenes[size_t(sceneIndex)].nodes) good = good && AddNode(model, n, Mat4(1), *mesh, why, 0);
    } else {
        // With no scene to place them, meshes are added once each, untransformed.
        for (size_t i = 0; i < model.meshes.size() && good; ++i) good = AddMesh(model, int(i), Mat4(1), *mesh, why);
    }
    if (!good) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    // Reached when the file is well formed but holds, for example, only lines or empty meshes.
    if (mesh->indices.empty()) {
        error = file.string() + ": no triangles";
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
