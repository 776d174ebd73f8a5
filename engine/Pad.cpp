#include "engine/Phasor.h"
#include "engine/PolyBlep.h"
#include "engine/SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

// The soft pad an octave below each held note: "Warm" saws, or a wave built from the codes read.

namespace Plovis
{

void SoundEngine::startPadNote (int32_t rippleId, double frequency, double level)
{
    if (padNotes.capacity() == 0)
        return;

    PadNote note;
    note.rippleId = rippleId;
    note.frequency = std::min (frequency, 0.2 * sampleRate);
    note.level = level;
    note.held = true;

    for (auto& existing : padNotes)
    {
        if (existing.rippleId == rippleId)
        {
            // Struck again while it sounds: it rises again from where it is, with its phases,
            // filters and wave kept, and the envelope rescaled so that a new level takes over
            // without a step.
            if (note.level > 0.0)
                existing.envelope *= existing.level / note.level;
            existing.frequency = note.frequency;
            existing.level = note.level;
            existing.held = true;
            return;
        }
    }

    if ((int) padNotes.size() >= maxPadNotes)
    {
        const auto released = std::find_if (padNotes.begin(), padNotes.end(), [] (const PadNote& p) { return ! p.held; });
        padNotes.erase (released != padNotes.end() ? released : padNotes.begin());
    }

    padNotes.push_back (note);
}

void SoundEngine::updatePadWave (int32_t rippleId, const int32_t* codes, int32_t count)
{
    if (count <= 0)
        return;

    PadNote* target = nullptr;
    for (auto& p : padNotes)
        if (p.rippleId == rippleId)
            target = &p;

    if (target == nullptr)
        return;

    auto& wave = target->targetWave;
    double mean = 0.0;

    for (int i = 0; i < PadNote::waveLength; ++i)
    {
        wave[(size_t) i] = (float) (codes[i % count] / 127.5 - 1.0);
        mean += wave[(size_t) i];
    }

    mean /= PadNote::waveLength;
    float peak = 0.0f;

    for (auto& w : wave)
    {
        w = (float) (w - mean);
        peak = std::max (peak, std::abs (w));
    }

    if (peak > 0.001f)
        for (auto& w : wave)
            w /= peak;
}

void SoundEngine::releasePadNotes (int32_t rippleId)
{
    for (auto& p : padNotes)
        if (p.rippleId == rippleId)
            p.held = false;
}

void SoundEngine::renderPad (float* left, float* right, int n)
{
    if (padNotes.empty())
        return;

    constexpr double twoPi = 6.283185307179586;
    const double sr = sampleRate;
    const double release = std::exp (-1.0 / (sr * 0.3));
    const double attack = 1.0 / (sr * 0.35);
    const double detuneUp = std::pow (2.0, 1.0 / 300.0);
    const double detuneDown = std::pow (2.0, -1.0 / 300.0);
    const double glide = std::pow (0.96, n * 48000.0 / (sr * 512.0));

    for (size_t index = 0; index < padNotes.size();)
    {
        auto& p = padNotes[index];

        for (int i = 0; i < PadNote::waveLength; ++i)
            p.wave[(size_t) i] += (float) ((p.targetWave[(size_t) i] - p.wave[(size_t) i]) * (1.0 - glide));

        const double k = padWarm ? 3.0 : 5.0;
        const double c = std::exp (-twoPi * std::min (k * p.frequency, 4500.0) / sr);
        const double up = p.frequency * detuneUp / sr;
        const double down = p.frequency * detuneDown / sr;
        const double g = padLevel * p.level;
        // The warm pad's sub-octave sine, by rotation rather than a sine per sample.
        Phasor sub = padWarm ? Phasor (twoPi * p.subPhase, twoPi * down / 2.0) : Phasor();

        // The note's state in locals through the chunk, so that it stays in registers while the
        // output is written, and the wave with its first point repeated at the end for the wrap.
        double envelope = p.envelope, phaseLeft = p.phaseLeft, phaseRight = p.phaseRight;
        double smoothLeft = p.smoothLeft, smoothRight = p.smoothRight, subPhase = p.subPhase;
        const bool held = p.held;
        float wave[PadNote::waveLength + 1];
        std::copy (p.wave.begin(), p.wave.end(), wave);
        wave[PadNote::waveLength] = p.wave[0];

        const auto readWave = [&wave] (double phase)
        {
            const double position = PadNote::waveLength * phase;
            const int j = std::min ((int) position, PadNote::waveLength - 1);
            const double a = wave[j];
            return a + (wave[j + 1] - a) * (position - j);
        };

        // One loop per kind of pad and state of the note, without those choices per sample.
        const auto renderSamples = [&] (auto warmKind, auto heldNote)
        {
            constexpr bool warm = decltype (warmKind)::value, isHeld = decltype (heldNote)::value;

            for (int i = 0; i < n; ++i)
            {
                // Held, it moves to 1 at the attack's pace: from below, or from above after a
                // softer strike of a note that was louder.
                if constexpr (isHeld)
                    envelope = envelope <= 1.0 ? std::min (1.0, envelope + attack) : std::max (1.0, envelope - attack);
                else
                    envelope *= release;
                phaseLeft = wrapPhase (phaseLeft + down);
                phaseRight = wrapPhase (phaseRight + up);

                double xl, xr;

                if constexpr (warm)
                {
                    const double subSine = 0.6 * sub.sine();
                    sub.advance();
                    subPhase = wrapPhase (subPhase + down / 2.0);
                    xl = 0.6 * (2.0 * phaseLeft - 1.0 - polyBlep (phaseLeft, down) + subSine);
                    xr = 0.6 * (2.0 * phaseRight - 1.0 - polyBlep (phaseRight, up) + subSine);
                }
                else
                {
                    xl = readWave (phaseLeft);
                    xr = readWave (phaseRight);
                }

                smoothLeft += (xl - smoothLeft) * (1.0 - c);
                smoothRight += (xr - smoothRight) * (1.0 - c);
                left[i] += (float) (smoothLeft * envelope * g);
                right[i] += (float) (smoothRight * envelope * g);
            }
        };

        if (padWarm)
            held ? renderSamples (std::true_type(), std::true_type()) : renderSamples (std::true_type(), std::false_type());
        else
            held ? renderSamples (std::false_type(), std::true_type()) : renderSamples (std::false_type(), std::false_type());

        p.envelope = envelope;
        p.phaseLeft = phaseLeft;
        p.phaseRight = phaseRight;
        p.smoothLeft = smoothLeft;
        p.smoothRight = smoothRight;
        p.subPhase = subPhase;

        if (! p.held && p.envelope < 0.0001)
            padNotes.erase (padNotes.begin() + (long) index);
        else
            ++index;
    }
}

} // namespace Plovis
