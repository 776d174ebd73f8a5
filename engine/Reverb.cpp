#include "engine/Reverb.h"
#include "engine/Pi.h"
#include "engine/Settings.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

namespace
{
    constexpr double baseRate = 48000.0;
    constexpr std::array<double, Reverb::numLines> baseLineLengths { 1447, 1811, 2143, 2531, 2957, 3389, 3907, 4523 };
    // Chain A (the first four) feeds lines 0..3, chain B lines 4..7.
    constexpr std::array<double, Reverb::numLines> baseDiffuserLengths { 142, 107, 379, 277, 165, 130, 402, 300 };
    constexpr float allpassGain = 0.62f;

    double fractionalPart (double x) noexcept { return x - std::floor (x); }
}

//==============================================================================
double Reverb::decaySeconds (double size) noexcept
{
    return reverbTimeCurve.at (size);
}

void Reverb::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const double ratio = sampleRate / baseRate;

    for (size_t j = 0; j < (size_t) numLines; ++j)
    {
        lineLengths[j] = baseLineLengths[j] * ratio;
        lines[j].setLength ((size_t) std::ceil (baseLineLengths[j] * ratio * 1.6) + 64);

        diffuserLengths[j] = (int) std::floor (baseDiffuserLengths[j] * ratio + 0.5);
        diffusers[j].setLength ((size_t) diffuserLengths[j] + 4);
    }

    preDelayLine.setLength ((size_t) std::ceil (0.25 * sampleRate));
    shimmerLine.setLength ((size_t) std::ceil (0.2 * sampleRate));
    reset();
}

void Reverb::reset() noexcept
{
    for (auto& line : lines)
        line.clear();

    for (auto& line : diffusers)
        line.clear();

    preDelayLine.clear();
    shimmerLine.clear();
    damping.fill (0.0f);
    shimmerPhase = shimmerHighPass = modPhase = shimmerFeedback = 0.0;
}

float Reverb::diffuse (int chainStart, float x) noexcept
{
    for (int stage = chainStart; stage < chainStart + 4; ++stage)
    {
        auto& line = diffusers[(size_t) stage];
        const float z = line.readBehind (diffuserLengths[(size_t) stage]);
        const float fed = x + allpassGain * z;
        line.write (fed);
        x = z - allpassGain * fed;
    }

    return x;
}

void Reverb::process (float* left, float* right, int n, double size, double amount, double shimmer) noexcept
{
    if (preDelayLine.data.empty())
        return;

    const double sr = sampleRate;
    const double twoPi = 2.0 * pi;
    const auto damp = (float) (1.0 - std::exp (-twoPi * std::min (8000.0, 0.45 * sr) / sr));
    const double shimmerCut = 1.0 - std::exp (-twoPi * std::min (400.0, 0.45 * sr) / sr);
    const double scale = 0.45 * size + 0.55;
    const double decaySamples = sr * decaySeconds (size);

    for (size_t j = 0; j < (size_t) numLines; ++j)
    {
        lineDelays[j] = (float) (scale * lineLengths[j]);
        lineGains[j] = (float) std::pow (10.0, -3.0 * lineDelays[j] / decaySamples);
    }

    const double preDelay = std::max (1.0, preDelaySeconds * sr);
    const double grainLength = 0.08 * sr;
    const double dryGain = 1.0 - 0.5 * amount * amount;
    const double wetGain = amount;
    const double shimmerGain = 0.55 * shimmer;
    const double modulationDepth = 0.0012 * sr;

    // The odd lines' slow modulation sin ((0.13 j + 0.9) modPhase + j): each sine is set exactly at the
    // chunk start and then turned by a fixed rotation per sample, which saves four sines per sample.
    constexpr int numModulated = numLines / 2;
    double modSin[numModulated], modCos[numModulated], stepSin[numModulated], stepCos[numModulated];

    for (int m = 0; m < numModulated; ++m)
    {
        const double j = 2 * m + 1, rate = 0.13 * j + 0.9;
        modSin[m] = std::sin (rate * modPhase + j);
        modCos[m] = std::cos (rate * modPhase + j);
        stepSin[m] = std::sin (rate * pi / sr);
        stepCos[m] = std::cos (rate * pi / sr);
    }

    // The even lines are not modulated: their reads are split into whole and fraction once.
    DelayLine::FixedDelay fixedDelays[numModulated];

    for (int m = 0; m < numModulated; ++m)
        fixedDelays[m] = DelayLine::splitDelay (lineDelays[(size_t) (2 * m)]);

    // Held in locals for the chunk, so that the compiler keeps them in registers rather than
    // reloading them around every delay-line write.
    auto lineDamping = damping;

    for (int i = 0; i < n; ++i)
    {
        preDelayLine.write ((float) ((left[i] + right[i]) * 0.5 + shimmerFeedback));
        const float s = preDelayLine.readBehind (preDelay);

        const float a = diffuse (0, s);
        const float b = diffuse (4, s);

        // The taps as scalars and the Hadamard written out: kept in registers, they spare the
        // stalls of reading back as one vector what was just stored one by one.
        const float taps[numLines] {
            lines[0].readBehind (fixedDelays[0]), lines[1].readBehind (lineDelays[1] + modSin[0] * modulationDepth),
            lines[2].readBehind (fixedDelays[1]), lines[3].readBehind (lineDelays[3] + modSin[1] * modulationDepth),
            lines[4].readBehind (fixedDelays[2]), lines[5].readBehind (lineDelays[5] + modSin[2] * modulationDepth),
            lines[6].readBehind (fixedDelays[3]), lines[7].readBehind (lineDelays[7] + modSin[3] * modulationDepth),
        };

        for (int m = 0; m < numModulated; ++m)
        {
            const double turned = modSin[m] * stepCos[m] + modCos[m] * stepSin[m];
            modCos[m] = modCos[m] * stepCos[m] - modSin[m] * stepSin[m];
            modSin[m] = turned;
        }

        const auto butterfly = [] (float& x, float& y) noexcept
        {
            const float sum = x + y;
            y = x - y;
            x = sum;
        };

        float h0 = taps[0], h1 = taps[1], h2 = taps[2], h3 = taps[3], h4 = taps[4], h5 = taps[5], h6 = taps[6], h7 = taps[7];
        butterfly (h0, h1); butterfly (h2, h3); butterfly (h4, h5); butterfly (h6, h7);
        butterfly (h0, h2); butterfly (h1, h3); butterfly (h4, h6); butterfly (h5, h7);
        butterfly (h0, h4); butterfly (h1, h5); butterfly (h2, h6); butterfly (h3, h7);
        const float mixed[numLines] { h0, h1, h2, h3, h4, h5, h6, h7 };

        for (size_t j = 0; j < (size_t) numLines; ++j)
        {
            lineDamping[j] += (mixed[j] * 0.35355339f * lineGains[j] - lineDamping[j]) * damp;
            lines[j].write (lineDamping[j] + 0.35f * (j < 4 ? a : b));
        }

        const double wetL = 0.45 * (taps[0] - taps[2] + taps[4] - taps[6] + 0.5 * taps[1]);
        const double wetR = 0.45 * (taps[1] - taps[3] + taps[5] - taps[7] + 0.5 * taps[2]);

        if (shimmerGain > 0.0)
        {
            // Two crossfaded grains read the tail with the read point closing in at one sample per
            // sample, playing it back an octave up; fed back, the octaves stack.
            const double mono = (wetL + wetR) * 0.5;
            shimmerHighPass += (mono - shimmerHighPass) * shimmerCut;
            shimmerLine.write ((float) (mono - shimmerHighPass));
            shimmerPhase = fractionalPart (shimmerPhase - 1.0 / grainLength);

            // The second grain is half a cycle on, so its sin^2 window is the first one's cos^2.
            const double ph0 = shimmerPhase;
            const double ph1 = fractionalPart (shimmerPhase + 0.5);
            const double window = std::sin (pi * ph0);
            const double w0 = window * window;
            const double grains = shimmerLine.readBehind (ph0 * grainLength + 2.0) * w0
                                + shimmerLine.readBehind (ph1 * grainLength + 2.0) * (1.0 - w0);

            shimmerFeedback = grains * shimmerGain;
        }
        else
        {
            shimmerFeedback = 0.0;
        }

        left[i] = (float) (wetL * wetGain + left[i] * dryGain);
        right[i] = (float) (wetR * wetGain + right[i] * dryGain);
        modPhase += pi / sr;
    }

    damping = lineDamping;
}

} // namespace Plovis
