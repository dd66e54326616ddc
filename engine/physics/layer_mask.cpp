/*
 * Reads layer masks from scene data as either an integer or an array of layer numbers, and writes
 * them back as an array. A value that is refused leaves the target mask as it was.
 */
#include "engine/physics/layer_mask.h"

#include <string>

namespace engine {

void FieldCodec<LayerMask>::read(const json& j, LayerMask& v, ReadContext& ctx) {
    if (j.is_number_integer()) {
        const std::int64_t n = j.get<std::int64_t>();
        // The range spans signed and unsigned 32-bit values, so -1 and 4294967295 both end up as
        // the mask with every bit set.
        if (n < INT32_MIN || n > std::int64_t(UINT32_MAX)) {
            ctx.Error("a layer mask as a number is a 32-bit bit mask, found " + codec::Describe(j));
            return;
        }
        v.bits = static_cast<std::uint32_t>(n);
        return;
    }
    if (!j.is_array()) {
        ctx.Error("expected a layer mask: an array of layer numbers 0 to 31 or an integer bit mask, found " +
                  codec::Describe(j));
        return;
    }
    std::uint32_t bits = 0;
    // Bits are gathered aside and stored only if every element was good; the loop still runs on
    // after a bad one so that each gets its own error.
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        if (!j[i].is_number_integer() || j[i].get<std::int64_t>() < 0 || j[i].get<std::int64_t>() > 31) {
            ctx.Error("a layer is a whole number 0 to 31, found " + codec::Describe(j[i]));
            ok = false;
            continue;
        }
        // For [6, 7] this gives 64 | 128 = 192; a repeated layer changes nothing.
        bits |= 1u << j[i].get<int>();
    }
    if (ok) v.bits = bits;
}

json FieldCodec<LayerMask>::write(const LayerMask& v, const TypeRegistry&) {
    json a = json::array();
    // Layers come out ascending and once each, so [7, 6, 7] is written back as [6, 7].
    for (int l = 0; l < 32; ++l)
        if (v.Contains(l)) a.push_back(l);
    return a;
}

}  // namespace engine
