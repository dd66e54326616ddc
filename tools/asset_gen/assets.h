#pragma once
// The meshes the generator makes, by file name (without ".gltf").
#include <string>
#include <vector>

#include "builder.h"
#include "gltf_writer.h"

namespace asset_gen {

struct Asset {
    std::string name;
    Geo geo;
    std::vector<JointSpec> joints;  // skinned meshes only
};

// Where a fitted mesh has its origin: the bottom centre, the centre, the top centre, the centre
// of its back (+z face), the bottom of its hinge edge (-x edge, z centred), or as modelled.
enum class Origin { Bottom, Centre, Top, Back, Hinge, Custom };

// Moves `g` to `origin` and scales it to exactly `size`; throws when the model is far off it.
void Fit(const std::string& name, Geo& g, vec3 size, Origin origin);

std::vector<Asset> Props();
Asset Vessa();

}  // namespace asset_gen
