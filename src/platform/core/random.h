#pragma once
// Seedable random numbers; every game run or test owns its own generator.
#include <cstdint>
#include <random>

namespace hs {

class Random {
public:
    explicit Random(std::uint32_t seed = 20261223u) : m_gen(seed) {}
    void Seed(std::uint32_t seed) { m_gen.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_gen);
    }
    // Uniform float in [min, max].
    float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(m_gen); }
    std::mt19937& Generator() { return m_gen; }

private:
    std::mt19937 m_gen;
};

} // namespace hs
