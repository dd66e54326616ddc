/*
 * Maps the generator's raw 32-bit output onto integer and float ranges.
 */
#include "engine/core/random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
    // Rejection sampling keeps the distribution exact.
    const std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
    std::uint64_t v;
    // Draws past the last whole multiple of span would favour low results: for span 10 the limit
    // is 4294967290, so the top six values are redrawn.
    do { v = gen_(); } while (v >= limit);
    return int(std::int64_t(minInclusive) + std::int64_t(v % span));
}

float Random::value() { return float(double(gen_()) / double(0xffffffffu)); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
