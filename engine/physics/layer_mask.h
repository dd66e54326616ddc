#pragma once
// Layer masks: one bit per object layer (0 to 31). Queries and pair tests only see colliders
// whose object's layer is in the mask.
//
// In scene data a mask is an array of layer numbers, [6, 7], or an integer bit mask (192;
// -1 is every layer). Dumps write the array form.
#include <cstdint>
#include <initializer_list>

#include "engine/core/type_registry.h"

namespace engine {

struct LayerMask {
    std::uint32_t bits = 0;

    constexpr LayerMask() = default;
    // Raw bit masks convert, so `1u << 6` can be passed where a mask is expected.
    constexpr LayerMask(std::uint32_t b) : bits(b) {}

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }
};

inline constexpr LayerMask kAllLayers{0xFFFFFFFFu};

// The mask of the given layers; numbers outside 0 to 31 are left out.
constexpr LayerMask LayerMaskOf(std::initializer_list<int> layers) {
    std::uint32_t b = 0;
    for (int l : layers)
        if (l >= 0 && l < 32) b |= 1u << l;
    return LayerMask(b);
}

template <>
struct FieldCodec<LayerMask> {
    static void read(const json& j, LayerMask& v, ReadContext& ctx);
    static json write(const LayerMask& v, const TypeRegistry&);
    static void copy(const LayerMask& s, LayerMask& d, const RefRemap&) { d = s; }
};

}  // namespace engine
