#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

// What a listener hears in a rendered signal, measured: levels, a spectrum (its peak, centroid and
// low-frequency share), the level of one sine, the time a sound lasts, and whether every sample is
// a finite, normal number. Shared by the tests that render the instrument.
namespace audiomeasure
{

inline double gainToDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }

inline double rms (const std::vector<float>& x, size_t from, size_t count)
{
    double sum = 0.0;
    const size_t end = std::min (x.size(), from + count);

    for (size_t i = from; i < end; ++i)
        sum += (double) x[i] * x[i];

    return end > from ? std::sqrt (sum / (double) (end - from)) : 0.0;
}

inline double peak (const std::vector<float>& x, size_t from = 0, size_t count = (size_t) -1)
{
    double p = 0.0;
    const size_t end = count == (size_t) -1 ? x.size() : std::min (x.size(), from + count);

    for (size_t i = from; i < end; ++i)
        p = std::max (p, (double) std::abs (x[i]));

    return p;
}

/** Finite and not subnormal: a decaying tail that turns denormal would cost the host dearly. */
inline bool allFiniteAndNormal (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v)
                        { return std::isfinite (v) && (v == 0.0f || std::fpclassify (v) == FP_NORMAL); });
}

/** Amplitudes of sines at the given frequencies in x[from, from + count), fitted together by least
    squares (a sine and a cosine each), so that neighbouring tones do not leak into each other. */
inline std::vector<double> sineAmplitudes (const std::vector<float>& x, const std::vector<double>& frequencies,
                                           double sampleRate, size_t from, size_t count)
{
    const size_t m = 2 * frequencies.size();
    std::vector<double> normal (m * (m + 1), 0.0), basis (m);

    for (size_t i = from; i < from + count && i < x.size(); ++i)
    {
        for (size_t k = 0; k < frequencies.size(); ++k)
        {
            const double phase = 2.0 * M_PI * frequencies[k] * (double) i / sampleRate;
            basis[2 * k] = std::sin (phase);
            basis[2 * k + 1] = std::cos (phase);
        }

        for (size_t r = 0; r < m; ++r)
        {
            for (size_t c = 0; c < m; ++c)
                normal[r * (m + 1) + c] += basis[r] * basis[c];
            normal[r * (m + 1) + m] += basis[r] * x[i];
        }
    }

    // Gaussian elimination with partial pivoting on the augmented normal equations.
    for (size_t col = 0; col < m; ++col)
    {
        size_t pivot = col;
        for (size_t r = col + 1; r < m; ++r)
            if (std::abs (normal[r * (m + 1) + col]) > std::abs (normal[pivot * (m + 1) + col]))
                pivot = r;
        for (size_t c = 0; c <= m; ++c)
            std::swap (normal[col * (m + 1) + c], normal[pivot * (m + 1) + c]);
        if (normal[col * (m + 1) + col] == 0.0)
            return std::vector<double> (frequencies.size(), 0.0);

        for (size_t r = 0; r < m; ++r)
        {
            if (r == col)
                continue;
            const double factor = normal[r * (m + 1) + col] / normal[col * (m + 1) + col];
            for (size_t c = col; c <= m; ++c)
                normal[r * (m + 1) + c] -= factor * normal[col * (m + 1) + c];
        }
    }

    std::vector<double> amplitudes;
    for (size_t k = 0; k < frequencies.size(); ++k)
    {
        const double a = normal[2 * k * (m + 1) + m] / normal[2 * k * (m + 1) + 2 * k];
        const double b = normal[(2 * k + 1) * (m + 1) + m] / normal[(2 * k + 1) * (m + 1) + 2 * k + 1];
        amplitudes.push_back (std::hypot (a, b));
    }
    return amplitudes;
}

inline double sineAmplitude (const std::vector<float>& x, double frequency, double sampleRate, size_t from, size_t count)
{
    return sineAmplitudes (x, { frequency }, sampleRate, from, count)[0];
}

/** Power spectrum averaged over half-overlapping Hann frames of 2^order samples. */
struct Spectrum
{
    Spectrum (const std::vector<float>& x, double sampleRate, size_t from, size_t count, int order = 13)
        : size ((size_t) 1 << order), binHz (sampleRate / (double) size), power (size / 2 + 1, 0.0)
    {
        const size_t end = std::min (x.size(), from + count);
        std::vector<std::complex<double>> frame (size);

        // A stretch shorter than a frame is zero-padded into one.
        for (size_t start = from; start < end; start += size / 2)
        {
            const size_t length = std::min (size, end - start);
            for (size_t i = 0; i < size; ++i)
            {
                const double window = i < length ? 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) length) : 0.0;
                frame[i] = i < length ? x[start + i] * window : 0.0;
            }

            transform (frame);
            for (size_t k = 0; k < power.size(); ++k)
                power[k] += std::norm (frame[k]);

            if (start + size >= end)
                break;
        }
    }

    /** The strongest frequency between lo and hi, refined between bins by a parabola through the peak. */
    double peakFrequency (double lo, double hi) const
    {
        const size_t first = std::max<size_t> (1, (size_t) (lo / binHz)), last = std::min (power.size() - 2, (size_t) (hi / binHz) + 1);
        size_t best = first;

        for (size_t k = first; k <= last; ++k)
            if (power[k] > power[best])
                best = k;

        const double a = std::log (power[best - 1] + 1e-30), b = std::log (power[best] + 1e-30), c = std::log (power[best + 1] + 1e-30);
        const double denominator = a - 2.0 * b + c;
        const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        return ((double) best + std::clamp (shift, -0.5, 0.5)) * binHz;
    }

    double centroid() const
    {
        double weighted = 0.0, total = 0.0;
        for (size_t k = 1; k < power.size(); ++k)
        {
            weighted += power[k] * (double) k * binHz;
            total += power[k];
        }
        return total > 0.0 ? weighted / total : 0.0;
    }

    /** Share of the power below the frequency, 0..1. */
    double shareBelow (double hz) const
    {
        double below = 0.0, total = 0.0;
        for (size_t k = 1; k < power.size(); ++k)
        {
            total += power[k];
            if ((double) k * binHz < hz)
                below += power[k];
        }
        return total > 0.0 ? below / total : 0.0;
    }

    size_t size;
    double binHz;
    std::vector<double> power;

private:
    static void transform (std::vector<std::complex<double>>& a)
    {
        const size_t n = a.size();

        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (a[i], a[j]);
        }

        for (size_t length = 2; length <= n; length <<= 1)
        {
            const std::complex<double> step = std::polar (1.0, -2.0 * M_PI / (double) length);
            for (size_t i = 0; i < n; i += length)
            {
                std::complex<double> w (1.0);
                for (size_t k = 0; k < length / 2; ++k, w *= step)
                {
                    const auto u = a[i + k], v = a[i + k + length / 2] * w;
                    a[i + k] = u + v;
                    a[i + k + length / 2] = u - v;
                }
            }
        }
    }
};

/** Frequency of a sine-like signal in x[from, from + count), from its rising zero crossings
    (interpolated between samples). 0 when fewer than two crossings are found. */
inline double zeroCrossingHz (const std::vector<float>& x, double sampleRate, size_t from, size_t count)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = from + 1; i < from + count && i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double at = (double) (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }

    return crossings >= 2 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

/** Levels of consecutive windows of the given length (root mean square). */
inline std::vector<double> levelEnvelope (const std::vector<float>& x, size_t window)
{
    std::vector<double> levels;
    for (size_t from = 0; from + window <= x.size(); from += window)
        levels.push_back (rms (x, from, window));
    return levels;
}

/** Index of the first sample after from whose magnitude exceeds the threshold, or x.size(). */
inline size_t onset (const std::vector<float>& x, double threshold, size_t from = 0)
{
    for (size_t i = from; i < x.size(); ++i)
        if (std::abs (x[i]) > threshold)
            return i;
    return x.size();
}

/** Sample index at which the sound started at from has fallen for good below the given level
    relative to its loudest window (windows of the given length). */
inline size_t endOfSound (const std::vector<float>& x, size_t from, double belowDb, size_t window)
{
    double loudest = 0.0;
    for (size_t i = from; i + window <= x.size(); i += window)
        loudest = std::max (loudest, rms (x, i, window));

    const double floor = loudest * std::pow (10.0, belowDb / 20.0);
    size_t end = from;

    for (size_t i = from; i + window <= x.size(); i += window)
        if (rms (x, i, window) > floor)
            end = i + window;

    return end;
}

/** Time constant of an exponential fall between the levels of two stretches, in seconds. */
inline double timeConstant (double earlierLevel, double laterLevel, double secondsApart)
{
    return secondsApart / std::log (earlierLevel / laterLevel);
}

/** The K-weighting of loudness measurement (a high shelf of about +4 dB above 1.7 kHz, then a
    high-pass near 38 Hz), designed for the given rate from its analogue prototype. */
inline std::vector<double> kWeighted (const std::vector<float>& x, double sampleRate)
{
    struct Section { double b0, b1, b2, a1, a2; };

    const auto shelf = [sampleRate]
    {
        const double k = std::tan (M_PI * 1681.974450955533 / sampleRate), q = 0.7071752369554196;
        const double vh = std::pow (10.0, 3.999843853973347 / 20.0), vb = std::pow (vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        return Section { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                         2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
    }();

    const auto highPass = [sampleRate]
    {
        const double k = std::tan (M_PI * 38.13547087602444 / sampleRate), q = 0.5003270373238773;
        const double a0 = 1.0 + k / q + k * k;
        return Section { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
    }();

    std::vector<double> y (x.begin(), x.end());

    for (const auto& s : { shelf, highPass })
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& v : y)
        {
            const double out = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1; x1 = v; y2 = y1; y1 = out;
            v = out;
        }
    }

    return y;
}

/** Loudness of a stereo signal in LUFS, K-weighted: integrated over 400 ms blocks (75 % overlap)
    gated at -70 LUFS and 10 LU under the ungated mean, or, with gating off, the plain K-weighted
    level of the whole stretch. Silence gives -200. */
inline double loudness (const std::vector<float>& left, const std::vector<float>& right, double sampleRate, bool gated = true)
{
    const auto l = kWeighted (left, sampleRate), r = kWeighted (right, sampleRate);
    const auto lufs = [] (double meanSquare) { return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10 (meanSquare) : -200.0; };
    const auto power = [&] (size_t from, size_t count)
    {
        double sum = 0.0;
        for (size_t i = from; i < from + count; ++i)
            sum += l[i] * l[i] + r[i] * r[i];
        return count > 0 ? sum / (double) count : 0.0;
    };

    const auto block = (size_t) (0.4 * sampleRate), hop = block / 4;
    if (! gated || l.size() < block)
        return lufs (power (0, l.size()));

    std::vector<double> blocks;
    for (size_t from = 0; from + block <= l.size(); from += hop)
        blocks.push_back (power (from, block));

    const auto gatedMean = [&] (double threshold)
    {
        double sum = 0.0;
        int count = 0;
        for (auto b : blocks)
            if (lufs (b) > threshold)
            {
                sum += b;
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    };

    return lufs (gatedMean (std::max (-70.0, lufs (gatedMean (-70.0)) - 10.0)));
}

} // namespace audiomeasure
