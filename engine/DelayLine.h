#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Plovis
{

/** A circular float delay line with one write position, read a whole or a fractional number of
    samples behind it. Sized by prepare (allocates); reading and writing are audio-thread safe.
*/
struct DelayLine
{
    std::vector<float> data;
    int writePosition = 0;

    void setLength (std::size_t length)
    {
        data.assign (length, 0.0f);
        writePosition = 0;
    }

    int length() const noexcept { return (int) data.size(); }

    void clear() noexcept
    {
        std::fill (data.begin(), data.end(), 0.0f);
        writePosition = 0;
    }

    void write (float x) noexcept
    {
        data[(std::size_t) writePosition] = x;

        if (++writePosition >= (int) data.size())
            writePosition = 0;
    }

    float readBehind (int delay) const noexcept
    {
        const int i = writePosition - delay;
        return data[(std::size_t) (i < 0 ? i + (int) data.size() : i)];
    }

    /** A delay of a float's precision (at least 1, less than the length) split once into whole
        samples and fraction; readBehind (FixedDelay) then gives what readBehind (delay) gives, at
        every write position, since every step of that sum is exact for such a delay. */
    struct FixedDelay
    {
        int whole = 1;
        double fraction = 0.0;
    };

    static FixedDelay splitDelay (float delay) noexcept
    {
        const double behind = std::ceil ((double) delay);
        return { (int) behind, behind - delay };
    }

    float readBehind (FixedDelay delay) const noexcept
    {
        int i = writePosition - delay.whole;
        if (i < 0)
            i += (int) data.size();

        const int next = i + 1 < (int) data.size() ? i + 1 : 0;
        const float a = data[(std::size_t) i];
        const float b = data[(std::size_t) next];
        return (float) (a + (b - a) * delay.fraction);
    }

    /** Linear interpolation between the two samples around delay samples behind the write position. */
    float readBehind (double delay) const noexcept
    {
        const int size = (int) data.size();
        double r = writePosition - delay;

        if (r < 0.0)
            r += size;
        else if (r >= size)
            r -= size;

        const int i = std::min ((int) r, size - 1);
        const int next = i + 1 < size ? i + 1 : 0;
        const float a = data[(std::size_t) i];
        const float b = data[(std::size_t) next];
        return (float) (a + (b - a) * (r - i));
    }
};

} // namespace Plovis
