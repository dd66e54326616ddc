#pragma once
// A seeded generator per world; the mapping to ranges is our own so that every standard
// library produces the same sequence for a seed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // A float in [0, 1].
    float value();

private:
    std::mt19937 gen_;
};

}  // namespace engine
