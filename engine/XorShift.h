#pragma once

#include <cstdint>

namespace Plovis
{

/** One draw of a 32-bit xorshift state: advances the state and returns it. */
inline uint32_t xorshiftDraw (uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

/** A draw as a uniform number in [0, 1). */
inline double xorshiftUniform (uint32_t& state) noexcept
{
    return (double) xorshiftDraw (state) * (1.0 / 4294967296.0);
}

/** A draw as an index in [0, count), computed in double so that it never reaches count. */
inline int32_t xorshiftIndex (uint32_t draw, int32_t count) noexcept
{
    return (int32_t) ((double) draw * (1.0 / 4294967296.0) * count);
}

} // namespace Plovis
