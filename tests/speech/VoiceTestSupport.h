/*
 * Builds robot voices, queues phonemes on them, renders them to a float buffer and measures that
 * buffer. A test calls makeVoice(), then queue(), then render() or renderInto(), and each further
 * render continues where the voice stopped. The measuring functions take sample ranges that
 * include from and exclude to, which samples() works out from seconds. They assume 48 kHz unless
 * given another rate.
 */
#pragma once

#include "speech/Phoneme.h"
#include "speech/RobotVoice.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Shared helpers for the robot voice tests: voices, utterances, rendering and measurements.
namespace VoiceTest
{

using Plovis::Phoneme;
using Plovis::PhonemeList;
using Plovis::RobotProfile;
using Plovis::RobotVoice;

// samples() and the spectrum and pitch functions default to this rate, so a test that prepares a
// voice at another rate has to pass that rate to them too.
constexpr double rate = 48000.0;
constexpr int chunk = 2048;

/** The six robots' sounds, as the conductor builds them (before velocity and level scaling). */
struct NamedProfile
{
    const char* name;
    RobotProfile profile;
};

inline std::vector<NamedProfile> robotProfiles()
{
    // The arguments are positional and mostly plain numbers, so a swapped pair would still
    // compile. Profile fields not listed here keep their defaults.
    const auto make = [] (int shape, double scale, double ring, int sync, double ringHz, double lowpass,
                          int crush, double level, double jitter, double shimmer, double breath) {
        RobotProfile p;
        p.sourceShape = shape;
        p.formantScale = scale;
        p.ring = ring;
        p.pitchSyncEcho = (uint8_t) sync;
        p.ringHz = ringHz;
        p.lowpassHz = lowpass;
        p.crush = (uint8_t) crush;
        p.level = level;
        p.jitter = jitter;
        p.shimmer = shimmer;
        p.breath = breath;
        return p;
    };

    // The order matters: the determinism test takes entry 0 because its jitter, shimmer and breath
    // are all above zero.
    return { { "Doris",        make (0, 1.0,  0.0, 0, 0,  20000, 0, 0.6,  0.7,  0.6,  0.35) },
             { "Bazza",        make (1, 1.0,  1.0, 1, 0,  20000, 0, 0.88, 0.3,  0.3,  0.0) },
             { "Clive",        make (1, 1.0,  1.0, 1, 55, 20000, 0, 1.8,  0.25, 0.25, 0.0) },
             { "Reginald",     make (1, 1.0,  1.0, 0, 30, 20000, 0, 1.62, 0.25, 0.25, 0.0) },
             { "Little Kevin", make (0, 1.0,  0.0, 0, 0,  3400,  1, 0.6,  0.0,  0.0,  0.0) },
             { "Big Norman",   make (1, 0.78, 0.6, 0, 0,  20000, 0, 1.24, 0.5,  0.4,  0.2) } };
}

inline std::unique_ptr<RobotVoice> makeVoice (double sampleRate = rate)
{
    auto voice = std::make_unique<RobotVoice>();
    // prepare() comes before anything is queued, since sizes such as that of the echo line depend
    // on the sample rate.
    voice->prepare (sampleRate);
    return voice;
}

// The arguments of queueUtterance() by name, so that a test sets only those it is about. With hold
// set, the last vowel sounds until endWord() is called.
struct Say
{
    double pitch = 110.0;
    RobotProfile profile {};
    double targetSeconds = 0.0;
    int startOffset = 0;
    bool hold = false;
    bool punchOnset = false;
    int64_t leadTarget = -1;
};

inline void queue (RobotVoice& voice, const PhonemeList& phonemes, const Say& say = {})
{
    // Tests often pass a temporary list, so the pointer is good only until this call returns and
    // not during later rendering.
    voice.queueUtterance (phonemes.data(), (int64_t) phonemes.size(), say.pitch, say.profile, say.targetSeconds,
                          say.startOffset, say.hold, say.punchOnset, say.leadTarget);
}

/** Renders numSamples in chunks of at most chunkSize, appending to out. */
inline void renderInto (RobotVoice& voice, std::vector<float>& out, int64_t numSamples, int chunkSize = chunk)
{
    // One buffer serves all chunks, so it is cleared before each block to keep the previous chunk
    // out of the next. chunkSize must be above zero, or the loop would never advance. 2400 samples
    // come as 2048 and then 352.
    std::vector<float> buffer ((size_t) chunkSize);
    for (int64_t done = 0; done < numSamples;)
    {
        const int n = (int) std::min<int64_t> (chunkSize, numSamples - done);
        std::fill (buffer.begin(), buffer.begin() + n, 0.0f);
        voice.renderBlock (buffer.data(), n);
        out.insert (out.end(), buffer.begin(), buffer.begin() + n);
        done += n;
    }
}

inline std::vector<float> render (RobotVoice& voice, double seconds, int chunkSize = chunk)
{
    std::vector<float> out;
    // The length follows the voice's own sample rate, and a fraction of a sample is dropped,
    // whereas samples() rounds to the nearest.
    renderInto (voice, out, (int64_t) (seconds * voice.sampleRate), chunkSize);
    return out;
}

inline int64_t samples (double seconds, double sampleRate = rate) { return (int64_t) std::llround (seconds * sampleRate); }

inline double rms (const std::vector<float>& x, int64_t from, int64_t to)
{
    double sum = 0.0;
    // A range that runs past the end is cut short, and one that is empty after that gives 0
    // instead of a division by zero.
    to = std::min<int64_t> (to, (int64_t) x.size());
    for (int64_t i = from; i < to; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
}

// The floor keeps silence at -240 dB, where the logarithm of zero would be minus infinity.
inline double decibels (double level) { return 20.0 * std::log10 (std::max (level, 1e-12)); }

/** Index after the last sample that is not exactly zero (0 when all are). */
inline int64_t endOfSound (const std::vector<float>& x)
{
    for (auto i = (int64_t) x.size(); i > 0; --i)
        if (x[(size_t) i - 1] != 0.0f)
            return i;
    return 0;
}

/** Fundamental by normalised autocorrelation with a parabolic peak refinement. */
inline double fundamental (const std::vector<float>& x, int64_t from, int64_t to, double sampleRate = rate,
                           double lowHz = 50.0, double highHz = 1000.0)
{
    const auto minLag = (int64_t) (sampleRate / highHz);
    const auto maxLag = (int64_t) (sampleRate / lowHz);
    // Every lag compares the same number of samples, so the range has to be longer than maxLag,
    // which is 960 samples by default. The extra lag computed at the top reads x[to], so the
    // signal must go on at least one sample past the range.
    const int64_t n = to - from - maxLag;
    std::vector<double> r ((size_t) maxLag + 2, 0.0);
    for (int64_t lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double sxy = 0.0, sxx = 0.0, syy = 0.0;
        for (int64_t i = 0; i < n; ++i)
        {
            const double a = x[(size_t) (from + i)], b = x[(size_t) (from + i + lag)];
            sxy += a * b;
            sxx += a * a;
            syy += b * b;
        }
        // Dividing by the energy of both stretches keeps a change in loudness from favouring a
        // lag. The floor makes silence give 0 rather than 0 / 0.
        r[(size_t) lag] = sxy / std::sqrt (std::max (sxx * syy, 1e-30));
    }

    // The first lag whose correlation comes close to the best one: the period, not a multiple of it.
    double best = 0.0;
    for (int64_t lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[(size_t) lag]);
    int64_t peak = minLag;
    for (int64_t lag = minLag; lag <= maxLag; ++lag)
    {
        // Twice the period correlates about as well as the period itself and may win by a hair, so
        // the first local peak within 5 % of the best is taken. On silence each lag ties at 0, the
        // shortest is chosen and the result is highHz.
        if (r[(size_t) lag] >= 0.95 * best && r[(size_t) lag] >= r[(size_t) lag - 1] && r[(size_t) lag] >= r[(size_t) lag + 1])
        {
            peak = lag;
            break;
        }
    }

    const double a = r[(size_t) peak - 1], b = r[(size_t) peak], c = r[(size_t) peak + 1];
    const double denominator = a - 2.0 * b + c;
    // The parabola through three points finds the peak between whole lags. 110 Hz at 48 kHz has a
    // period of 436.36 samples, while lag 436 alone would give 110.09 Hz.
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return sampleRate / ((double) peak + offset);
}

/** Magnitude of the Hann-windowed spectrum of x[from, to) at one frequency. */
inline double magnitudeAt (const std::vector<float>& x, int64_t from, int64_t to, double hz, double sampleRate = rate)
{
    const double pi = 3.14159265358979323846;
    const int64_t n = to - from;
    const double w = 2.0 * pi * hz / sampleRate;
    double re = 0.0, im = 0.0;
    for (int64_t i = 0; i < n; ++i)
    {
        // The window falls to zero at both ends, which keeps the cut edges from spreading energy
        // over the spectrum. The sum is not divided by the length, so only ranges of equal length
        // compare directly, and the range needs at least two samples.
        const double window = 0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) (n - 1));
        const double v = x[(size_t) (from + i)] * window;
        re += v * std::cos (w * (double) i);
        im -= v * std::sin (w * (double) i);
    }
    return std::sqrt (re * re + im * im);
}

/** Average power spectrum (Welch, Hann windows of `size`) at the given frequencies. */
inline std::vector<double> powerSpectrum (const std::vector<float>& x, int64_t from, int64_t to,
                                          const std::vector<double>& frequencies, int size = 1024, double sampleRate = rate)
{
    std::vector<double> power (frequencies.size(), 0.0);
    int windows = 0;
    // Windows overlap by half, and a remainder shorter than a window is left out. A range shorter
    // than one window gives zeros, since the divisor below is at least 1.
    for (int64_t start = from; start + size <= to; start += size / 2, ++windows)
        for (size_t k = 0; k < frequencies.size(); ++k)
        {
            const double m = magnitudeAt (x, start, start + size, frequencies[k], sampleRate);
            power[k] += m * m;
        }
    for (auto& p : power)
        p /= std::max (windows, 1);
    return power;
}

inline PhonemeList phonemes (const char* text) { return Plovis::parsePhonemes (text); }

} // namespace VoiceTest
