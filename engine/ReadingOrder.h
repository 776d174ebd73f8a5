#pragma once

#include <cstdint>
#include <vector>

namespace Plovis
{

/** One way of walking the field from a start column: the cells in reading order, each with its
    distance from the start point and its relative gap (the ripple stretches its timing by it).

    Built with the field's layout off the audio thread; only read while rendering.
*/
struct ReadingOrder
{
    std::vector<int32_t> cells;
    std::vector<float> distances;
    std::vector<float> levels;

    int32_t size() const noexcept { return (int32_t) cells.size(); }
};

} // namespace Plovis
