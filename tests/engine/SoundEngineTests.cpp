/*
 * Checks the sound engine by listening to it: each test prepares an engine, starts sounds or pad
 * notes, renders a stretch and then measures the samples or reads back the list of live sounds.
 * The helpers at the top do the rendering, measure the level at one frequency and build expected
 * note lists. An engine is prepared with a sample rate before it is given sounds, and its clock
 * moves on with rendering, so successive renders on one engine continue the same timeline. Cases
 * that must not influence each other therefore build a fresh engine.
 */
#include "engine/SoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Plovis::SoundEngine;
namespace Kind = Plovis::SoundKind;

namespace
{
// The three buffers run in parallel: index i is the same moment in each of them.
struct Rendered
{
    std::vector<float> left, right, clean;
};

/** Renders the engine in chunks and collects the output (and the clean bus). */
Rendered renderFor (SoundEngine& engine, int totalSamples, int chunk = 512)
{
    Rendered out;
    std::vector<float> l ((size_t) chunk), r ((size_t) chunk);

    for (int done = 0; done < totalSamples; done += chunk)
    {
        // The last chunk is shortened so that the engine's clock advances by exactly totalSamples:
        // 24000 samples in chunks of 512 are 46 full chunks and one of 448.
        const int n = std::min (chunk, totalSamples - done);
        engine.render (l.data(), r.data(), n);
        out.left.insert (out.left.end(), l.begin(), l.begin() + n);
        out.right.insert (out.right.end(), r.begin(), r.begin() + n);
        // The clean bus is read from its start after every render, so it has to be copied here,
        // before the next chunk replaces it.
        out.clean.insert (out.clean.end(), engine.getCleanBus(), engine.getCleanBus() + n);
    }
    return out;
}

/** Magnitude of the signal's component at one frequency (Goertzel), normalised to amplitude. */
double amplitudeAt (const std::vector<float>& x, double hz, double sr, size_t from = 0, size_t count = 0)
{
    // A count of 0 means everything from `from` to the end. Nothing checks the range: from + count
    // must stay within x, and count must be at least 2 because the window divides by count - 1.
    if (count == 0)
        count = x.size() - from;
    const double w = 2.0 * M_PI * hz / sr;
    // The sums correlate the signal directly with a cosine and a sine, so each frequency asked for
    // costs a full pass over count samples.
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        // Hann window keeps neighbouring partials from leaking into each other.
        const double win = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) (count - 1));
        re += x[from + i] * win * std::cos (w * (double) i);
        im -= x[from + i] * win * std::sin (w * (double) i);
    }
    // The window averages one half and a real sine gives half its amplitude to each of its two
    // mirrored frequencies, so the sums reach amplitude x count / 4. A tone of 0.5 over 4800
    // samples sums to about 600, and 4 x 600 / 4800 gives 0.5 back.
    return 4.0 * std::sqrt (re * re + im * im) / (double) count;
}

/** The strongest frequency between lo and hi, searched in 1 Hz steps. */
double peakFrequency (const std::vector<float>& x, double sr, double lo, double hi, size_t from, size_t count)
{
    // Starting below zero lets the first step win even on silence, and ties keep the lower
    // frequency. A silent signal thus returns lo, so callers should check separately that
    // something sounded.
    double best = lo, bestAmplitude = -1.0;
    for (double hz = lo; hz <= hi; hz += 1.0)
        if (const double a = amplitudeAt (x, hz, sr, from, count); a > bestAmplitude)
            bestAmplitude = a, best = hz;
    return best;
}

// Largest absolute sample; an empty buffer gives 0.
double peakOf (const std::vector<float>& x)
{
    double p = 0.0;
    for (float v : x)
        p = std::max (p, (double) std::abs (v));
    return p;
}

// Rejects NaN, infinities and subnormal values, while exact zero passes. Subnormals are worth
// catching in decaying tails because arithmetic on them is very slow on many processors.
bool allFiniteAndNormal (const std::vector<float>& x)
{
    for (float v : x)
        if (! std::isfinite (v) || (v != 0.0f && std::fpclassify (v) == FP_SUBNORMAL))
            return false;
    return true;
}

/** The pad notes' ripple ids, in list order. */
std::vector<int> padIds (const SoundEngine& e)
{
    // The order is kept because the replacement test checks which note went as well as where the
    // new one was put.
    std::vector<int> ids;
    for (int i = 0; i < e.numPadNotes(); ++i)
        ids.push_back (e.getPadNote (i).rippleId);
    return ids;
}

/** 0 .. count - 1 without `gone`, then `added`. */
std::vector<int> idsWithout (int count, int gone, int added)
{
    // With count 4, gone 1 and added 9 this gives 0, 2, 3, 9: the list after one note left and a
    // new one joined at the end.
    std::vector<int> ids;
    for (int id = 0; id < count; ++id)
        if (id != gone)
            ids.push_back (id);
    ids.push_back (added);
    return ids;
}

// Fixes the arguments these tests do not vary. Mind the order: here the group comes before
// velocity and decay, while startSound takes it last. The offset is in samples from the engine's
// current time.
void start (SoundEngine& e, int kind, double hz, double seconds = 0.5, int offset = 0, int group = 0,
            double velocity = 0.8, double decay = 1.0)
{
    e.startSound (kind, hz, seconds, 0.5, 0.0, offset, velocity, 1.0, decay, group);
}
} // namespace

TEST (SoundEngine, EveryKindSoundsAtItsPitch)
{
    constexpr double sr = 48000.0;
    // Kinds whose fundamental is the sound's frequency (the others bend their pitch on purpose).
    for (int kind : { Kind::warble, Kind::blip, Kind::glass, Kind::pluck, Kind::warm, Kind::soft, Kind::feltPiano,
                      Kind::musicBox, Kind::harp, Kind::hum, Kind::sawBass, Kind::metalBass })
    {
        SCOPED_TRACE (kind);
        SoundEngine e;
        e.prepare (sr);
        start (e, kind, 220.0, 1.0);
        const auto out = renderFor (e, 24000);
        // Needed before the pitch check, since the search below returns a frequency for silence
        // too.
        ASSERT_GT (peakOf (out.left), 0.001);

        // Warble trills a fifth up every other 1/22 s: look only at its lower half.
        const double lo = 150.0, hi = kind == Kind::warble ? 300.0 : 420.0;
        // The search range shuts out neighbours that could win: 420 Hz stays under the octave at
        // 440, and 300 Hz under the warble's fifth at 330. The first 50 ms are skipped to leave
        // out the attack, and the next 400 ms are measured.
        EXPECT_NEAR (peakFrequency (out.left, sr, lo, hi, 2400, 19200), 220.0, 3.0);
    }
}

TEST (SoundEngine, GlassHasItsFourPartialsAndDropsThoseAbove9k)
{
    constexpr double sr = 48000.0;
    SoundEngine e;
    e.prepare (sr);
    start (e, Kind::glass, 600.0, 2.0);
    const auto out = renderFor (e, 48000);

    // The partials stand at 1, 2.76, 5.4 and 8.93 times the fundamental. Each is compared with a
    // spot 90 Hz higher where no partial lies, so the check does not depend on absolute level.
    for (double partial : { 600.0, 1656.0, 3240.0, 5358.0 })
        EXPECT_GT (amplitudeAt (out.left, partial, sr, 0, 24000), 5.0 * amplitudeAt (out.left, partial + 90.0, sr, 0, 24000))
            << partial;

    SoundEngine high;
    high.prepare (sr);
    start (high, Kind::glass, 3500.0, 2.0);
    const auto h = renderFor (high, 48000);
    const double fundamental = amplitudeAt (h.left, 3500.0, sr, 2400, 19200);
    EXPECT_GT (fundamental, 0.0);
    // 9660 Hz is 2.76 x 3500, the second partial, which is just over the limit.
    EXPECT_LT (amplitudeAt (h.left, 9660.0, sr, 2400, 19200), fundamental * 0.01);
}

TEST (SoundEngine, GlassAndMusicBoxSoftenTheirHighNotes)
{
    // Above 523.3 Hz the fundamental's level falls by the tilt (about 2.3 and 1.7 dB per octave);
    // below it, it stays. A short window right after the attack leaves out the notes' own decays.
    constexpr double sr = 48000.0;
    struct Case { int kind; double exponent; };
    // The exponent applies to the ratio of the frequency to 523.3 Hz. For glass, one octave up
    // gives 2^-0.382 = 0.77 and two octaves give 4^-0.382 = 0.59 of the reference level.
    for (const Case c : { Case { Kind::glass, -0.38205980066445183 }, Case { Kind::musicBox, -0.2823920265780731 } })
    {
        SCOPED_TRACE (c.kind);
        const auto fundamentalAt = [&c] (double hz)
        {
            SoundEngine e;
            e.prepare (sr);
            start (e, c.kind, hz, 1.0);
            // Measures from 5 to 15 ms, on a new engine each time so that no earlier note sounds
            // along.
            return amplitudeAt (renderFor (e, 4800).left, hz, sr, 240, 480);
        };
        const double reference = fundamentalAt (523.3);
        ASSERT_GT (reference, 0.01);
        EXPECT_NEAR (fundamentalAt (261.65) / reference, 1.0, 0.03);
        EXPECT_NEAR (fundamentalAt (1046.6) / reference, std::pow (2.0, c.exponent), 0.03);
        EXPECT_NEAR (fundamentalAt (2093.2) / reference, std::pow (4.0, c.exponent), 0.03);
    }
}

TEST (SoundEngine, FeltPianoSoundsItsStretchedPartialsBelow15k)
{
    // Eight partials, each a little sharp of its harmonic (inharmonicity 0.00025 at note 60), and
    // nothing at the ninth.
    {
        constexpr double sr = 48000.0, f = 261.6256;
        SoundEngine e;
        e.prepare (sr);
        start (e, Kind::feltPiano, f, 2.0);
        const auto out = renderFor (e, 48000);
        const double fundamental = amplitudeAt (out.left, f, sr, 2400, 19200);

        for (int i = 1; i <= 9; ++i)
        {
            SCOPED_TRACE (i);
            // The stretch grows with the square of the partial's number: the eighth lies at 8 x
            // sqrt(1.016) x 261.6 = 2109.7 Hz instead of 2093.0 Hz. Searching at the plain
            // harmonic would miss it.
            const double partial = i * std::sqrt (1.0 + 0.00025 * i * i) * f;
            const double level = amplitudeAt (out.left, partial, sr, 2400, 19200);
            // Half a fundamental higher is midway between two partials, where little but leakage
            // remains.
            if (i <= 8)
                EXPECT_GT (level, 5.0 * amplitudeAt (out.left, partial + 0.5 * f, sr, 2400, 19200));
            else
                EXPECT_LT (level, 0.001 * fundamental);
        }
    }

    // At note 96 (inharmonicity 0.001) the seventh partial would lie at 15006 Hz: it is left out at
    // every rate, while the sixth (12782 Hz) sounds.
    for (double sr : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (sr);
        constexpr double f = 2093.0045;
        SoundEngine e;
        e.prepare (sr);
        start (e, Kind::feltPiano, f, 2.0);
        const auto out = renderFor (e, (int) sr);
        // Window and start are given in seconds, so both rates look at the same part of the note.
        const auto from = (size_t) (0.05 * sr), count = (size_t) (0.2 * sr);
        const double sixth = amplitudeAt (out.left, 6.0 * std::sqrt (1.036) * f, sr, from, count);
        EXPECT_GT (sixth, 1.0e-4);
        // 1.049 is 1 + 0.001 x 7 x 7. The resulting 15006 Hz is below half of either sample rate,
        // so its absence has to come from the fixed limit and not from the rate.
        EXPECT_LT (amplitudeAt (out.left, 7.0 * std::sqrt (1.049) * f, sr, from, count), 0.01 * sixth);
    }
}

TEST (SoundEngine, StartOffsetIsExactAcrossChunks)
{
    SoundEngine e;
    e.prepare (48000.0);
    // Sample 3000 falls inside the third chunk, 952 samples after its start, so the offset has to
    // be carried over two whole chunks and then met within one.
    start (e, Kind::blip, 440.0, 0.5, 3000);
    const auto out = renderFor (e, 4096, 1024);

    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (out.left[(size_t) i], 0.0f) << i;

    double after = 0.0;
    // Sample 3000 itself is not tested, so the result does not hinge on whether a sound's first
    // sample is zero.
    for (int i = 3001; i < 3100; ++i)
        after = std::max (after, (double) std::abs (out.left[(size_t) i]));
    EXPECT_GT (after, 0.0);
}

TEST (SoundEngine, OneAtATimeVoicesFadeThePreviousWithTheDefaultRelease)
{
    constexpr double sr = 48000.0;
    SoundEngine e;
    e.prepare (sr);
    start (e, Kind::harp, 220.0, 2.0, 0, 7);
    renderFor (e, 4800);
    // Same kind of voice and same group: this start schedules the release of the first string at
    // the current time, while that string stays in the list to fade.
    start (e, Kind::harp, 330.0, 2.0, 0, 7);
    ASSERT_EQ (e.numSounds(), 2);
    EXPECT_EQ (e.getSound (0).releaseAt, e.getNow());

    renderFor (e, 480);
    // 45 ms time constant: after 10 ms the first string's fade gain is exp(-10/45).
    EXPECT_NEAR (e.getSound (0).releaseGain, std::exp (-480.0 / (0.045 * sr)), 1e-3);

    // Other groups and the "Soft" voice do not interact.
    start (e, Kind::harp, 440.0, 2.0, 0, 8);
    start (e, Kind::soft, 440.0, 2.0, 0, 7);
    // Sound 1 is the 330 Hz string. A releaseAt of -1 means that no release is scheduled, so
    // neither the harp in group 8 nor the soft sound in its own group 7 has touched it.
    EXPECT_EQ (e.getSound (1).releaseAt, -1);
}

TEST (SoundEngine, SoftSoundsAddUp)
{
    // Renders either sound alone or both together, each time on a fresh engine. Both are in group
    // 3 and overlap, so if one faded the other the sum below would not match.
    const auto render = [] (bool first, bool second)
    {
        SoundEngine e;
        e.prepare (48000.0);
        if (first) start (e, Kind::soft, 300.0, 0.3, 0, 3);
        if (second) start (e, Kind::soft, 450.0, 0.3, 100, 3);
        return renderFor (e, 4096).left;
    };

    // Undo the output stage's soft clip, tanh(0.8 x), to compare what the sounds added.
    const auto beforeClip = [] (float y) { return std::atanh ((double) y) / 0.8; };
    const auto both = render (true, true), a = render (true, false), b = render (false, true);
    for (size_t i = 0; i < both.size(); ++i)
        ASSERT_NEAR (beforeClip (both[i]), beforeClip (a[i]) + beforeClip (b[i]), 1e-5);
}

TEST (SoundEngine, OnlyTheBassesUseTheCleanBusAndItFadesWithThem)
{
    for (int kind = 0; kind < Kind::count; ++kind)
    {
        SoundEngine e;
        e.prepare (48000.0);
        start (e, kind, 110.0, 0.5);
        const auto out = renderFor (e, 4096);
        const bool bass = kind == Kind::sawBass || kind == Kind::metalBass;
        // Checks both directions: a bass must reach the clean bus, and the other kinds must leave
        // it at exact zero.
        EXPECT_EQ (peakOf (out.clean) > 0.0, bass) << kind;
    }

    // A cut bass read is silent in the clean bus too, well before its length ends.
    SoundEngine e;
    e.prepare (48000.0);
    start (e, Kind::sawBass, 110.0, 1.0, 0, 5);
    renderFor (e, 2048);
    e.cutSounds (5, 0);
    // 100 ms of rendering is far longer than a cut's fade but far shorter than the one second the
    // sound was given, so an empty list can only come from the cut.
    const auto out = renderFor (e, 4800);
    EXPECT_EQ (e.numSounds(), 0);
    EXPECT_LT (peakOf ({ out.clean.end() - 1000, out.clean.end() }), 1e-9);
}

TEST (SoundEngine, StaticRedrawsTwoHundredTimesASecondAt100Hz)
{
    // The held value is redrawn at every wrap of a 2 f clock; a redraw may repeat the value, so
    // half a second shows at most 100 jumps and, with three values to draw from, well over 30.
    SoundEngine probe;
    probe.prepare (48000.0);
    // 100 Hz makes a 200 Hz clock, so the value is redrawn every 240 samples and the 24000
    // rendered samples hold 100 redraws.
    start (probe, Kind::staticNoise, 100.0, 1.0);
    const auto out = renderFor (probe, 24000);
    int changes = 0;
    for (size_t i = 1; i < out.left.size(); ++i)
    {
        const double a = out.left[i - 1], b = out.left[i];
        // The envelope moves slowly; a step of the held value is a jump.
        if (std::abs (b - a) > 0.02)
            ++changes;
    }
    EXPECT_LE (changes, 100);
    EXPECT_GT (changes, 30);
}

TEST (SoundEngine, NeverMoreThan220SoundsAndNoBufferLeaks)
{
    SoundEngine e;
    e.prepare (48000.0);
    uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The low eight bits are
    // dropped because they repeat with short periods. The fixed seed lets a failing step be
    // repeated with the same build; range must be above zero.
    const auto nextInt = [&seed] (int range) { seed = seed * 1664525u + 1013904223u; return (int) ((seed >> 8) % (uint32_t) range); };

    // Counts the sounds that hold a buffer; a negative bufferIndex means the sound has none.
    const auto buffersInUse = [&e]
    {
        int used = 0;
        for (int i = 0; i < e.numSounds(); ++i)
            used += e.getSound (i).bufferIndex >= 0 ? 1 : 0;
        return used;
    };

    for (int step = 0; step < 2000; ++step)
    {
        const int action = nextInt (20);
        // Of 20 equally weighted actions, 16 start a sound, 3 cut a group and 1 renders. Starts
        // far outnumber the chances to finish, which pushes the list towards its limit.
        if (action < 16)
            start (e, nextInt (Kind::count), 100.0 + nextInt (2000), 0.05 + 0.01 * nextInt (50), nextInt (3000), nextInt (8));
        else if (action < 19)
            e.cutSounds (nextInt (8), e.getNow() - nextInt (2000));
        else
            renderFor (e, 2048);

        ASSERT_LE (e.numSounds(), SoundEngine::maxLiveSounds);
        // Every buffer is either free or held by one live sound, after each step. A buffer lost
        // when a sound is dropped makes the sum fall short, and one returned twice makes it too
        // large.
        ASSERT_EQ (e.numFreeBuffers() + buffersInUse(), SoundEngine::voiceBufferCount);
    }

    e.reset();
    EXPECT_EQ (e.numSounds(), 0);
    EXPECT_EQ (e.numFreeBuffers(), SoundEngine::voiceBufferCount);
}

TEST (SoundEngine, CutRemovesWaitingSoundsAndFadesStartedOnesIn3ms)
{
    constexpr double sr = 48000.0;
    SoundEngine e;
    e.prepare (sr);
    start (e, Kind::soft, 300.0, 1.0, 0, 2);
    start (e, Kind::soft, 300.0, 1.0, 10000, 2);
    renderFor (e, 1024);
    e.cutSounds (2, 0);
    // Only 1024 samples were rendered, so the sound due at 10000 had not begun and is removed
    // outright. The one already playing stays in the list for its fade.
    ASSERT_EQ (e.numSounds(), 1);
    EXPECT_NEAR (e.getSound (0).releaseCoefficient, std::exp (-1.0 / (0.003 * sr)), 1e-12);
    // The time constant is 144 samples, and falling by 80 dB takes ln(10000) = 9.21 of them, about
    // 1326 samples; 1400 leaves a small margin.
    renderFor (e, 1400); // 27.6 ms takes the fade below -80 dB
    EXPECT_EQ (e.numSounds(), 0);
}

TEST (SoundEngine, CutCancelsTheFadeItsSoundHadCaused)
{
    SoundEngine e;
    e.prepare (48000.0);
    start (e, Kind::glass, 300.0, 1.0, 0, 4);
    renderFor (e, 512);
    // The second sound begins 256 samples ahead, so the first one's release is scheduled in the
    // future and can still be withdrawn.
    const int64_t secondStart = e.getNow() + 256;
    start (e, Kind::glass, 400.0, 1.0, 256, 4);
    ASSERT_EQ (e.getSound (0).releaseAt, secondStart);
    // Cutting from secondStart reaches only the second sound, as the first began earlier. Its
    // removal has to take the scheduled release back too, or the first would fade for a successor
    // that never plays.
    e.cutSounds (4, secondStart);
    ASSERT_EQ (e.numSounds(), 1);
    EXPECT_EQ (e.getSound (0).releaseAt, -1);
}

TEST (SoundEngine, StaysFiniteAndNormalAtEveryRate)
{
    for (double sr : { 8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int kind = 0; kind < Kind::count; ++kind)
        {
            SoundEngine e;
            e.prepare (sr);
            // The frequencies go past both ends of the useful range: 30000 Hz is above half the
            // rate up to 48000, and at 8000 even 7000 Hz is. The five sounds play together at full
            // velocity with a long decay, along with a pad note.
            for (double hz : { 9.7, 110.0, 1760.0, 7000.0, 30000.0 })
                start (e, kind, hz, 0.4, 0, -1, 1.0, 2.5);
            e.startPadNote (1, 65.0, 0.35);
            e.padLevel = 1.0;
            const auto out = renderFor (e, (int) (sr * 0.5));
            ASSERT_TRUE (allFiniteAndNormal (out.left)) << "kind " << kind << " at " << sr;
            ASSERT_TRUE (allFiniteAndNormal (out.right));
            // The output stage's tanh cannot exceed 1, however many sounds add up.
            ASSERT_LE (peakOf (out.left), 1.0);
        }
}

TEST (SoundEngine, FrequenciesAreCappedBelowNyquist)
{
    SoundEngine e;
    e.prepare (48000.0);
    start (e, Kind::soft, 30000.0);
    // The cap is 0.45 of the sample rate: 0.45 x 48000 = 21600.
    EXPECT_DOUBLE_EQ (e.getSound (0).frequency, 21600.0);
}

//==============================================================================
TEST (Pad, FromTheTextIsSilentUntilTheFirstReadThenGlidesToItsWave)
{
    constexpr double sr = 48000.0;
    SoundEngine e;
    e.prepare (sr);
    e.padLevel = 1.0;
    e.startPadNote (60, 130.8, 0.35);
    auto out = renderFor (e, 24000);
    // Half a second at full pad level is exactly zero, because the note has no wave until it is
    // given character codes.
    EXPECT_EQ (peakOf (out.left), 0.0);

    const int32_t codes[] = { 't', 'h', 'e', ' ', 'r', 'i', 'v', 'e', 'r' };
    e.updatePadWave (60, codes, 9);
    out = renderFor (e, 48000);
    // Looks at the last 100 ms only, which gives the wave 0.9 s to glide in from silence.
    EXPECT_GT (peakOf ({ out.left.end() - 4800, out.left.end() }), 0.05);
}

TEST (Pad, EqualCodesGiveAFlatWave)
{
    SoundEngine e;
    e.prepare (48000.0);
    e.padLevel = 1.0;
    e.startPadNote (1, 200.0, 0.35);
    const int32_t codes[] = { 'a', 'a', 'a' };
    e.updatePadWave (1, codes, 3);
    const auto out = renderFor (e, 48000);
    // With no difference between the codes there is nothing to hear, and no constant offset may
    // remain either: the comparison is with exact zero.
    EXPECT_EQ (peakOf (out.left), 0.0);
}

TEST (Pad, WarmPlaysItsNoteAndFadesAfterRelease)
{
    constexpr double sr = 48000.0;
    SoundEngine e;
    e.prepare (sr);
    e.padLevel = 1.0;
    e.padWarm = true;
    e.startPadNote (1, 130.8, 0.35);
    const auto held = renderFor (e, 48000);
    // Only the second half is searched, once the note has had half a second to settle.
    EXPECT_NEAR (peakFrequency (held.left, sr, 100.0, 200.0, 24000, 24000), 130.8, 2.0);

    e.releasePadNotes (1);
    // Three seconds let the release run out; the faded note must then leave the list by itself.
    renderFor (e, 48000 * 3);
    EXPECT_EQ (e.numPadNotes(), 0);
}

TEST (Pad, AmountZeroStillRunsTheNotesButAddsNothing)
{
    SoundEngine e;
    e.prepare (48000.0);
    e.padWarm = true;
    e.startPadNote (1, 130.8, 0.35);
    // padLevel is not set here, so the test also relies on its starting value being zero.
    const auto out = renderFor (e, 4800);
    EXPECT_EQ (peakOf (out.left), 0.0);
    EXPECT_EQ (e.numPadNotes(), 1);
}

TEST (Pad, SixtyFifthNoteReplacesTheOldestReleasedOne)
{
    SoundEngine e;
    e.prepare (48000.0);
    for (int id = 0; id < SoundEngine::maxPadNotes; ++id)
        e.startPadNote (id, 100.0, 0.3);
    // Ids 0 to 9 are older but still held, so being released counts for more than age.
    e.releasePadNotes (10);
    e.startPadNote (100, 100.0, 0.3);
    EXPECT_EQ (e.numPadNotes(), SoundEngine::maxPadNotes);
    EXPECT_EQ (padIds (e), idsWithout (SoundEngine::maxPadNotes, 10, 100)) << "the released note went";
    e.startPadNote (100, 150.0, 0.3); // a retrigger overwrites, it does not add
    EXPECT_EQ (e.numPadNotes(), SoundEngine::maxPadNotes);

    // Every note held: the first of all goes.
    auto expected = padIds (e);
    expected.erase (expected.begin());
    expected.push_back (10);
    // Id 10 left the list earlier, so it comes in as a new note. With nothing released, id 0 at
    // the front makes room and 10 joins at the end.
    e.startPadNote (10, 100.0, 0.3);
    EXPECT_EQ (padIds (e), expected);
}
