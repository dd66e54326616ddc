/*
 * Turns a Geo into the text of a glTF file. GltfText first rounds, mirrors and merges the
 * vertices, keeping a remap from old to new indices that the triangles then go through. Each array
 * is packed into Buffer as a view, and an accessor describes how to read it; nodes, skin and mesh
 * refer to accessors by index. The buffer is encoded last, once every view has been added. Equal
 * input has to give equal text, because the check mode of the tool compares files byte for byte.
 */
#include "gltf_writer.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

namespace asset_gen {

namespace {

using json = nlohmann::ordered_json;

// Snapping to a grid absorbs tiny floating point differences between machines. Negative zero is
// removed because it has other bytes than zero and would change the encoded buffer.
float Round(float v, float step) {
    const float r = std::round(v / step) * step;
    return r == 0 ? 0.0f : r;  // no negative zeros
}

// A rounded float as the shortest decimal (0.3, not 0.30000001192092896).
double D(float v) {
    const double r = std::round(double(v) * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;
}

// Three bytes become four characters, and a short last group is padded with '=': four bytes give
// eight characters, the last two of them padding.
std::string Base64(const std::vector<unsigned char>& data) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        const unsigned v = unsigned(data[i]) << 16 | (i + 1 < data.size() ? unsigned(data[i + 1]) << 8 : 0u) |
                           (i + 2 < data.size() ? unsigned(data[i + 2]) : 0u);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < data.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? table[v & 63] : '=';
    }
    return out;
}

struct Buffer {
    std::vector<unsigned char> bytes;
    json views = json::array();

    // Appends the items as a new view and returns its index. Each view starts on a multiple of 4,
    // as float data needs; after three 16-bit indices (6 bytes) the next one starts at 8, and
    // byteLength leaves the padding out. A target of 0 means the field is omitted.
    template <class T>
    int view(const std::vector<T>& items, int target) {
        while (bytes.size() % 4) bytes.push_back(0);
        const size_t at = bytes.size();
        bytes.resize(at + items.size() * sizeof(T));
        if (!items.empty()) std::memcpy(&bytes[at], items.data(), items.size() * sizeof(T));
        json v = {{"buffer", 0}, {"byteOffset", at}, {"byteLength", items.size() * sizeof(T)}};
        if (target) v["target"] = target;
        views.push_back(v);
        return int(views.size()) - 1;
    }
};

}  // namespace

std::string GltfText(const std::string& name, const Geo& mesh, const std::vector<JointSpec>& joints) {
    // Into glTF's right-handed space: z mirrored, so each triangle's corner order is reversed.
    using Key = std::tuple<float, float, float, float, float, float, unsigned, unsigned, unsigned, unsigned, float, float, float, float>;
    std::map<Key, std::uint32_t> seen;
    std::vector<float> pos, nor, weights;
    std::vector<std::uint8_t> jointIds;
    std::vector<std::uint32_t> remap(mesh.pos.size());
    const bool skinned = !joints.empty();
    for (size_t i = 0; i < mesh.pos.size(); ++i) {
        // Rounded before the lookup, so corners that differ only by noise become one vertex. The
        // normal is part of the key, which keeps hard edges: a box still has 24 vertices.
        const vec3 p(Round(mesh.pos[i].x, 1e-4f), Round(mesh.pos[i].y, 1e-4f), Round(-mesh.pos[i].z, 1e-4f));
        const vec3 n(Round(mesh.nor[i].x, 1e-4f), Round(mesh.nor[i].y, 1e-4f), Round(-mesh.nor[i].z, 1e-4f));
        Skin s;
        // A vertex without skin data in a skinned mesh follows joint 0 fully.
        if (skinned && i < mesh.skin.size()) s = mesh.skin[i];
        vec4 w = s.weights / (s.weights.x + s.weights.y + s.weights.z + s.weights.w);
        for (int k = 0; k < 4; ++k) w[k] = Round(w[k], 1e-3f);
        // The first weight takes the rounding remainder so that the four add up to 1: three equal
        // weights become .334, .333, .333.
        w.x = Round(1.0f - w.y - w.z - w.w, 1e-3f);
        // Cleared so that skin data cannot keep equal vertices of an unskinned mesh apart.
        if (!skinned) w = vec4(0), s.joints = {0, 0, 0, 0};
        const Key key{p.x, p.y, p.z, n.x, n.y, n.z, s.joints[0], s.joints[1], s.joints[2], s.joints[3], w.x, w.y, w.z, w.w};
        auto it = seen.find(key);
        if (it != seen.end()) {
            remap[i] = it->second;
            continue;
        }
        const auto id = std::uint32_t(pos.size() / 3);
        seen.emplace(key, id);
        remap[i] = id;
        pos.insert(pos.end(), {p.x, p.y, p.z});
        nor.insert(nor.end(), {n.x, n.y, n.z});
        if (skinned) {
            jointIds.insert(jointIds.end(), s.joints.begin(), s.joints.end());
            weights.insert(weights.end(), {w.x, w.y, w.z, w.w});
        }
    }
    const size_t count = pos.size() / 3;
    std::vector<std::uint16_t> idx;
    for (size_t t = 0; t + 2 < mesh.idx.size(); t += 3)
        for (int k : {0, 2, 1}) idx.push_back(std::uint16_t(remap[mesh.idx[t + size_t(k)]]));
    // Indices are stored in 16 bits. With 65535 vertices the highest is 65534, which stays clear
    // of 65535, the value glTF reserves. The indices narrowed above are discarded when this
    // throws.
    if (count > 65535) throw std::runtime_error(name + ": too many vertices");

    vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < count; ++i) {
        lo = glm::min(lo, vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]));
        hi = glm::max(hi, vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]));
    }

    Buffer buf;
    json accessors = json::array();
    auto accessor = [&](int view, int componentType, size_t n, const char* type) {
        accessors.push_back({{"bufferView", view}, {"componentType", componentType}, {"count", n}, {"type", type}});
        return int(accessors.size()) - 1;
    };
    // The numbers are glTF's own codes: 34962 vertex data, 34963 index data, 5126 float, 5121
    // unsigned byte, 5123 unsigned short. glTF requires min and max on the positions.
    const int aPos = accessor(buf.view(pos, 34962), 5126, count, "VEC3");
    accessors[size_t(aPos)]["min"] = {D(lo.x), D(lo.y), D(lo.z)};
    accessors[size_t(aPos)]["max"] = {D(hi.x), D(hi.y), D(hi.z)};
    const int aNor = accessor(buf.view(nor, 34962), 5126, count, "VEC3");
    json attributes = {{"POSITION", aPos}, {"NORMAL", aNor}};
    if (skinned) {
        attributes["JOINTS_0"] = accessor(buf.view(jointIds, 34962), 5121, count, "VEC4");
        attributes["WEIGHTS_0"] = accessor(buf.view(weights, 34962), 5126, count, "VEC4");
    }
    const int aIdx = accessor(buf.view(idx, 34963), 5123, idx.size(), "SCALAR");

    json doc;
    doc["asset"] = {{"version", "2.0"}, {"generator", "darkhouse asset_gen"}};
    doc["scene"] = 0;
    json nodes = json::array();
    // Node 0 is the mesh, so joint j becomes node j + 1 in the children, skin and scene lists.
    nodes.push_back({{"name", name}, {"mesh", 0}});
    json sceneNodes = json::array({0});
    if (skinned) {
        nodes[0]["skin"] = 0;
        std::vector<float> inverseBind;
        json jointNodes = json::array();
        for (size_t j = 0; j < joints.size(); ++j) {
            const JointSpec& js = joints[j];
            // Node translations are relative to the parent, while JointSpec heads are absolute.
            // The inverse bind matrices below use the absolute head.
            const vec3 local = js.head - (js.parent >= 0 ? joints[size_t(js.parent)].head : vec3(0));
            json node = {{"name", js.name}, {"translation", {D(local.x), D(local.y), D(-local.z)}}};
            json children = json::array();
            for (size_t c = 0; c < joints.size(); ++c)
                if (joints[c].parent == int(j)) children.push_back(int(c) + 1);
            if (!children.empty()) node["children"] = children;
            nodes.push_back(node);
            jointNodes.push_back(int(j) + 1);
            if (js.parent < 0) sceneNodes.push_back(int(j) + 1);
            // Inverse of the joint's rest placement: a translation by minus its head.
            const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                                 Round(-js.head.x, 1e-4f), Round(-js.head.y, 1e-4f), Round(js.head.z, 1e-4f), 1};
            // Column by column, the translation comes last. Its z is +head.z because mirroring z
            // and inverting cancel out: a head at (0, 1, .2) gives (0, -1, .2).
            inverseBind.insert(inverseBind.end(), m, m + 16);
        }
        const int aBind = accessor(buf.view(inverseBind, 0), 5126, joints.size(), "MAT4");
        // `skeleton` names node 1, so joint 0 has to be the root of the hierarchy.
        doc["skins"] = json::array({{{"inverseBindMatrices", aBind}, {"joints", jointNodes}, {"skeleton", 1}}});
    }
    doc["scenes"] = json::array({{{"nodes", sceneNodes}}});
    doc["nodes"] = nodes;
    doc["meshes"] = json::array({{{"name", name}, {"primitives", json::array({{{"attributes", attributes}, {"indices", aIdx}, {"mode", 4}}})}}});
    doc["accessors"] = accessors;
    doc["bufferViews"] = buf.views;
    doc["buffers"] = json::array({{{"byteLength", buf.bytes.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buf.bytes)}}});
    return doc.dump(1) + "\n";
}

}  // namespace asset_gen
