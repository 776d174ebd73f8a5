#pragma once

#include <cstdint>

namespace Plovis
{

/** One step of the engine's 32-bit xorshift generator: advances the state and returns it. */
inline uint32_t nextRandom (uint32_t& state) noexcept
{
    uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

/** A draw as a number in [0, 1). */
inline double randomUnit (uint32_t draw) noexcept { return (double) draw * (1.0 / 4294967296.0); }

/** A draw as an index in [0, count), computed in double so that it never reaches count. */
inline int32_t randomIndex (uint32_t draw, int32_t count) noexcept { return (int32_t) (randomUnit (draw) * count); }

} // namespace Plovis
