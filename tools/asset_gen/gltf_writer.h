#pragma once
// Writes one mesh as a glTF 2.0 text file with its buffer embedded as a data URI. Positions and
// normals are rounded to 0.1 mm / 1e-4 so the output does not depend on the last bit of libm,
// and equal vertices are shared.
#include <string>
#include <vector>

#include "builder.h"

namespace asset_gen {

struct JointSpec {
    std::string name;
    int parent = -1;
    vec3 head;  // rest position, engine space
};

// `joints` non-empty: the vertices' skin data becomes JOINTS_0 / WEIGHTS_0 and the file gets a
// skin whose joint nodes stand at the rest positions.
std::string GltfText(const std::string& name, const Geo& mesh, const std::vector<JointSpec>& joints = {});

}  // namespace asset_gen
