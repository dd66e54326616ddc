#pragma once
// Meshes from glTF 2.0 files (.gltf with its buffers, or .glb) through tinygltf: every
// triangle primitive of every mesh in the file, placed by the default scene's node transforms,
// merged into one mesh. glTF is right-handed; the mesh is mirrored along z into the engine's
// left-handed space with its winding kept outward. Vertex skin weights (JOINTS_0, WEIGHTS_0)
// are kept; the joints' nodes, images and materials are not read (a rig in code poses bones).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

// Null, with `error` set (naming the file and the reason), when the file cannot be read or
// holds no triangles.
std::shared_ptr<Mesh> LoadGltfMesh(const std::filesystem::path& file, std::string name, std::string& error);

}  // namespace engine
