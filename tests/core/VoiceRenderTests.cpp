// Every voice and sound kind heard through the real processor: a text, a note, the parameters a
// player would turn, and the stereo output measured for pitch, length, decay, level, fades, cuts,
// the bass voices' clean path, the pad, and finite numbers at every rate.
#include "RippleRig.h"
#include "support/AudioMeasures.h"

#include <gtest/gtest.h>

#include <complex>
#include <map>
#include <numeric>

using namespace quilloxtest;
namespace am = audiomeasure;

namespace
{
namespace Voice
{
    enum { digital, glass, pluck, warm, soft, feltPiano, musicBox, harp, hum, sawBass, metalBass, count };
}

constexpr const char* voiceNames[] = { "Digital", "Glass", "Pluck", "Warm", "Soft", "Felt piano",
                                       "Music box", "Harp", "Hum", "Saw bass", "Metal bass" };

// Choice indices of the parameters set here.
constexpr int freeTiming = 0, lockToBeat = 1;
constexpr int stepEighth = 0, stepBar = 8;
constexpr int scaleMachine = 4, scaleOneNote = 5;
constexpr int padFromTheText = 0, padWarm = 1;

double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** The decay knob's length factor in seconds: 0.25 × 16^(decay / 100). */
double decayFactorOf (double decay) { return 0.25 * std::pow (16.0, decay / 100.0); }

/** A processor set up to play one character plainly: free timing, one read per bar at 60 bpm, one note
    scale, no octaves, no echo, reverb, pad or width, the tone open. */
struct PlainRig : RippleRig
{
    explicit PlainRig (int voice, const juce::String& text = "A", double rate = 48000.0, double decay = 50.0)
        : RippleRig (text, rate)
    {
        choose ("timing", freeTiming);
        set ("tempo", 60.0f);
        choose ("step", stepBar);
        choose ("scale", scaleOneNote);
        choose ("range", 0);
        choose ("voice", voice);
        set ("decay", (float) decay);
        set ("tone", 100.0f);
        set ("echo", 0.0f);
        set ("space", 0.0f);
        set ("width", 0.0f);
        set ("pad", 0.0f);
    }

    /** Plays one note from 10 ms in, held for the given time, and renders until `total` seconds. */
    void playNote (int key, double heldSeconds, double totalSeconds)
    {
        const auto on = samplesOf (0.01);
        noteOn (on, key);
        noteOff (on + samplesOf (heldSeconds), key);
        renderTo (samplesOf (totalSeconds));
    }

    /** Mono sum of what was rendered. */
    std::vector<float> mono() const
    {
        std::vector<float> m (output.size());
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = 0.5f * (output[i] + outputRight[i]);
        return m;
    }

    size_t soundStart() const { return am::onset (mono(), 1.0e-5); }
};

/** A case of one sound kind: which voice and flip bring it out of the letter "A" (code 0x41), and
    where its pitch lies relative to the note. */
struct KindCase
{
    const char* name;
    int voice;
    int flip;            // "A" XOR flip is the sound code, whose top three bits choose the kind
    double pitchRatio;   // played frequency / the note's frequency
    double lengthFactor; // seconds per unit of the decay factor
};

// Digital kinds reached by flipping the code: 0x00 warble, 0x41 blip, 0x60 beep, 0x80 chirp;
// the named voices replace kinds 0, 2 and 3, so plain "A" plays them.
const KindCase steadyPitchCases[] = {
    { "warble", Voice::digital, 0x41, 1.0, 0.16 },  { "blip", Voice::digital, 0x00, 1.0, 0.09 },
    { "beep", Voice::digital, 0x21, 1.0, 0.11 },    { "chirp", Voice::digital, 0xC1, 1.0, 0.24 },
    { "Glass", Voice::glass, 0, 2.0, 1.1 },         { "Pluck", Voice::pluck, 0, 1.0, 0.9 },
    { "Warm", Voice::warm, 0, 1.0, 1.0 },           { "Soft", Voice::soft, 0, 1.0, 1.4 },
    { "Felt piano", Voice::feltPiano, 0, 1.0, 1.6 }, { "Music box", Voice::musicBox, 0, 2.0, 1.3 },
    { "Harp", Voice::harp, 0, 1.0, 1.5 },           { "Hum", Voice::hum, 0, 1.0, 0.9 },
    { "Saw bass", Voice::sawBass, 0, 0.5, 0.8 },    { "Metal bass", Voice::metalBass, 0, 0.5, 0.7 },
};

bool isNamedVoice (const KindCase& c) { return c.voice != Voice::digital; }

/** Renders one case's note and returns the mono output with the sound's start. */
std::pair<std::vector<float>, size_t> renderCase (const KindCase& c, int key, double decay, double seconds)
{
    PlainRig rig (c.voice, "A", 48000.0, decay);
    rig.set ("xor", (float) c.flip);
    rig.playNote (key, 0.05, seconds);
    return { rig.mono(), rig.soundStart() };
}
} // namespace

//==============================================================================
TEST (VoiceRender, EveryKindSoundsAtTheNotesPitch)
{
    for (const auto& c : steadyPitchCases)
        for (int key : { 48, 67 })
        {
            SCOPED_TRACE (std::string (c.name) + " at note " + std::to_string (key));
            // A long decay gives the short digital sounds enough cycles to measure.
            const auto [out, start] = renderCase (c, key, 75.0, 1.5);
            ASSERT_LT (start, out.size()) << "silent";

            const double expected = noteHz (key) * c.pitchRatio;
            const double length = std::min (isNamedVoice (c) ? 5.0 : 100.0, c.lengthFactor * decayFactorOf (75.0));
            const am::Spectrum spectrum (out, 48000.0, start, (size_t) (length * 48000.0 * 0.8), 13);

            // The strongest component within a fourth either way is the note, and it is a strong one.
            const double found = spectrum.peakFrequency (expected / 1.33, expected * 1.33);
            EXPECT_NEAR (found / expected, 1.0, 0.012) << found << " Hz";
            const double strongest = *std::max_element (spectrum.power.begin(), spectrum.power.end());
            EXPECT_GT (spectrum.power[(size_t) std::lround (found / spectrum.binHz)], 0.01 * strongest);
        }
}

TEST (VoiceRender, TheSweepingAndNoisyKindsLandWhereTheyShould)
{
    constexpr double sr = 48000.0;
    const int key = 67;
    const double f = noteHz (key);
    const auto render = [&] (int flip)
    {
        // A long decay: 0.24 s of fall or rise, 70 ms of tick, 0.14 s of static.
        return renderCase ({ "", Voice::digital, flip, 1.0, 0.0 }, key, 75.0, 0.6);
    };

    struct Sweep { const char* name; int flip; double length; double startRatio, endRatio; };
    // "fall" (code 0xA0) glides from two octaves above into the note, "rise" (0xE0) from an
    // octave below to an octave above: the pitch of a window at fraction p of the length is
    // the ratio start × (end / start)^p.
    const Sweep sweeps[] = { { "fall", 0xE1, 0.12, 4.0, 1.0 }, { "rise", 0xA1, 0.10, 0.5, 2.0 } };

    for (const auto& sweep : sweeps)
    {
        SCOPED_TRACE (sweep.name);
        const auto [out, start] = render (sweep.flip);
        ASSERT_LT (start, out.size());
        const double length = sweep.length * decayFactorOf (75.0) * sr;

        for (double p : { 0.1, 0.4, 0.7 })
        {
            const auto from = start + (size_t) ((p - 0.05) * length), count = (size_t) (0.1 * length);
            const double expected = f * sweep.startRatio * std::pow (sweep.endRatio / sweep.startRatio, p);
            EXPECT_NEAR (am::zeroCrossingHz (out, sr, from, count) / expected, 1.0, 0.03) << "at " << p;
        }
    }

    {
        // "tick" (code 0x20) rings a resonant band-pass two octaves above the note.
        SCOPED_TRACE ("tick");
        const auto [out, start] = render (0x61);
        ASSERT_LT (start, out.size());
        const am::Spectrum spectrum (out, sr, start, (size_t) (0.07 * sr), 12);
        EXPECT_NEAR (spectrum.peakFrequency (100.0, 8000.0) / (4.0 * f), 1.0, 0.12);
    }

    {
        // "static" (code 0xC0) holds random steps at twice the note: its spectrum is that of a
        // sample-and-hold, with a null at the step rate and strength below it.
        SCOPED_TRACE ("static");
        const auto [out, start] = render (0x81);
        ASSERT_LT (start, out.size());
        const am::Spectrum spectrum (out, sr, start, (size_t) (0.14 * sr), 13);
        const auto bandPower = [&] (double centre)
        {
            double sum = 0.0;
            for (size_t k = (size_t) (0.9 * centre / spectrum.binHz); k <= (size_t) (1.1 * centre / spectrum.binHz); ++k)
                sum += spectrum.power[k];
            return sum;
        };
        EXPECT_GT (bandPower (f), 10.0 * bandPower (2.0 * f));
    }
}

TEST (VoiceRender, EachSoundLastsItsLengthAndTheDecayKnobScalesIt)
{
    for (const auto& c : steadyPitchCases)
        for (double decay : { 25.0, 50.0 })
        {
            SCOPED_TRACE (std::string (c.name) + " at decay " + std::to_string ((int) decay));
            const auto [out, start] = renderCase (c, 60, decay, 3.0);
            ASSERT_LT (start, out.size());

            const double length = std::min (5.0, c.lengthFactor * decayFactorOf (decay));
            const auto end = am::endOfSound (out, start, -50.0, 96);
            const double heard = (double) (end - start) / 48000.0;

            // The digital kinds' cubic fall reaches -50 dB at 85 % of their length; the named voices
            // end with a 30 ms fade at their length.
            EXPECT_GT (heard, (isNamedVoice (c) ? 0.93 : 0.8) * length) << heard << " s of " << length;
            EXPECT_LT (heard, length + 0.01) << heard << " s of " << length;
        }
}

TEST (VoiceRender, RingingVoicesDecayAtTheirOwnRates)
{
    // The amplitude envelopes' time constants times the decay factor (×1 at 50, ×2 at 75).
    // Warm's three detuned saws beat slowly, which blurs its level: a wider tolerance.
    struct Case { int voice; double decay; double timeConstant; double tolerance; };
    const Case cases[] = {
        { Voice::pluck, 50.0, 0.2, 0.15 }, { Voice::warm, 50.0, 0.4, 0.3 }, { Voice::soft, 50.0, 0.6, 0.1 },
        { Voice::hum, 50.0, 0.5, 0.1 },    { Voice::soft, 75.0, 1.2, 0.1 }, { Voice::hum, 75.0, 1.0, 0.1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (voiceNames[c.voice]) + " at decay " + std::to_string ((int) c.decay));
        PlainRig rig (c.voice, "A", 48000.0, c.decay);
        rig.playNote (60, 0.05, 1.5);
        const auto out = rig.mono();
        const auto start = rig.soundStart();

        // After the attack and the filters' opening sweep, before the end fade.
        const auto window = (size_t) rig.samplesOf (0.05);
        const double early = am::rms (out, start + (size_t) rig.samplesOf (0.35), window);
        const double late = am::rms (out, start + (size_t) rig.samplesOf (0.75), window);
        EXPECT_NEAR (am::timeConstant (early, late, 0.4) / c.timeConstant, 1.0, c.tolerance);
    }
}

TEST (VoiceRender, TheVoicesStandAtComparableLevels)
{
    std::map<std::string, double> levels;

    for (const auto& c : steadyPitchCases)
    {
        if (! isNamedVoice (c))
            continue;

        const auto [out, start] = renderCase (c, 60, 50.0, 0.6);
        levels[c.name] = am::gainToDb (am::rms (out, start, 24000));
    }

    // The kinds' gain factors balance the voices: loud and quiet ones stay within a few dB of Soft.
    for (const auto& [name, level] : levels)
    {
        EXPECT_NEAR (level, levels["Soft"], 9.0) << name;
        EXPECT_LT (level, -12.0) << name << " leaves too little headroom for chords";
    }
}

//==============================================================================
namespace
{
/** Two reads of "AB" a quarter second apart (Machine scale: "A" an octave up, "B" a fifth up). */
struct TwoReads
{
    TwoReads (int voice, double rate, int bits)
        : rig (voice, "AB", rate)
    {
        rig.choose ("scale", scaleMachine);
        rig.set ("tempo", 120.0f);
        rig.choose ("step", stepEighth);
        rig.set ("bits", (float) bits);
    }

    /** Plays the note; with locked timing the second read falls on the first step boundary, and the
        key goes up `releaseAfterSecond` seconds after it (or never, when negative). */
    void play (double releaseAfterSecond, double totalSeconds)
    {
        rig.noteOn (rig.samplesOf (0.01), 60);
        if (releaseAfterSecond >= 0.0)
            rig.noteOff (rig.samplesOf (0.25 + releaseAfterSecond), 60);
        rig.renderTo (rig.samplesOf (totalSeconds));
    }

    int64_t readTime (size_t i) const { return rig.readsOf (60)[i].samplePosition; }

    /** Frequencies of the two reads' sounds, from the notes they played (octave moves included),
        then their first harmonics, fitted too so that they do not leak into the fundamentals. */
    std::vector<double> readFrequencies() const
    {
        const auto reads = rig.readsOf (60);
        const double first = noteHz (reads[0].playedNote), second = noteHz (reads[1].playedNote);
        return { first, second, 2.0 * first, 2.0 * second, 3.0 * second };
    }

    /** Amplitude of tone i of the two in a 40 ms window from `seconds` after `secondRead`. */
    double toneAt (const std::vector<double>& tones, size_t i, int64_t secondRead, double seconds) const
    {
        const auto from = (size_t) (secondRead + rig.samplesOf (seconds));
        return am::sineAmplitudes (rig.mono(), tones, rig.rate, from, (size_t) rig.samplesOf (0.04))[i];
    }

    PlainRig rig;
};
} // namespace

TEST (VoiceRender, OneAtATimeVoicesFadeThePreviousSoundIn45msAtEveryRate)
{
    // Bits at 2 leave only the basses' clean sine audible: it must fade with the sound too. The
    // harp's own string decay (a third of a second at this note) adds to its fade.
    struct Case { int voice; int bits; double fadeSeconds; };
    const Case cases[] = { { Voice::sawBass, 2, 0.045 }, { Voice::metalBass, 2, 0.045 },
                           { Voice::harp, 16, 1.0 / (1.0 / 0.045 + 1.0 / 0.33) }, { Voice::soft, 16, 0.0 } };

    for (double rate : { 44100.0, 96000.0, 192000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (voiceNames[c.voice]) + " at " + std::to_string ((int) rate));
            TwoReads reads (c.voice, rate, c.bits);
            reads.play (-1.0, 0.8);
            ASSERT_GE (reads.rig.readsOf (60).size(), 2u);
            const auto tones = reads.readFrequencies();
            const auto second = reads.readTime (1);

            const double before = reads.toneAt (tones, 0, second, -0.06);
            const double soon = reads.toneAt (tones, 0, second, 0.02);
            const double later = reads.toneAt (tones, 0, second, 0.08);
            ASSERT_GT (before, 1.0e-3);

            if (c.fadeSeconds > 0.0)
                EXPECT_NEAR (am::timeConstant (soon, later, 0.06) / c.fadeSeconds, 1.0, 0.12);
            else
                EXPECT_GT (later, 0.7 * before) << "a ringing voice rings on under the next";
        }
}

TEST (VoiceRender, AKeyUpRightAfterALockedReadUnsaysItsSoundAndTheBassesCleanSine)
{
    for (const int voice : { Voice::harp, Voice::sawBass })
    {
        SCOPED_TRACE (voiceNames[voice]);
        const int bits = voice == Voice::sawBass ? 2 : 16;

        TwoReads quick (voice, 48000.0, bits), late (voice, 48000.0, bits);
        quick.rig.choose ("timing", lockToBeat);
        late.rig.choose ("timing", lockToBeat);
        quick.play (0.008, 0.8);
        late.play (0.05, 0.8);

        // The second read lands on the first step boundary; unsaid, it never reaches the editor.
        ASSERT_EQ (late.rig.readsOf (60).size(), 2u);
        const auto second = late.readTime (1);
        ASSERT_EQ (second, late.rig.samplesOf (0.25));
        EXPECT_EQ (quick.rig.readsOf (60).size(), 1u);
        const auto tones = late.readFrequencies();

        // Released 8 ms after the read its sound stops; released 50 ms after, it sounds on.
        const double cut = quick.toneAt (tones, 1, second, 0.1);
        const double kept = late.toneAt (tones, 1, second, 0.1);
        ASSERT_GT (kept, 1.0e-3);
        EXPECT_LT (cut, 0.03 * kept);

        // The unsaid read no longer fades the one before it, which rings on.
        EXPECT_GT (quick.toneAt (tones, 0, second, 0.1), 4.0 * late.toneAt (tones, 0, second, 0.1));
    }
}

TEST (VoiceRender, TheBassesSineBypassesTheBitReducer)
{
    // Two bits crush the quiet effect bus to nothing: only a clean-path sine can still be heard.
    for (const int voice : { Voice::sawBass, Voice::metalBass, Voice::soft })
    {
        SCOPED_TRACE (voiceNames[voice]);
        PlainRig rig (voice);
        rig.set ("bits", 2.0f);
        rig.playNote (60, 0.05, 0.6);
        const auto out = rig.mono();

        if (voice == Voice::soft)
        {
            EXPECT_EQ (am::peak (out), 0.0);
            continue;
        }

        const auto start = rig.soundStart();
        ASSERT_LT (start, out.size());
        const double f = noteHz (48);
        const am::Spectrum spectrum (out, 48000.0, start, 19200, 13);
        EXPECT_NEAR (spectrum.peakFrequency (20.0, 2000.0), f, 1.0);

        // A sine: the fundamental carries nearly all of the level.
        const auto window = (size_t) rig.samplesOf (0.1);
        const auto from = start + (size_t) rig.samplesOf (0.05);
        EXPECT_GT (am::sineAmplitude (out, f, 48000.0, from, window) / std::sqrt (2.0), 0.97 * am::rms (out, from, window));
    }
}

//==============================================================================
TEST (VoiceRender, TheWarmPadHoldsAnOctaveBelowAndFadesAfterTheKeyUp)
{
    // A blank text reads nothing: only the pad sounds.
    PlainRig rig (Voice::digital, " ");
    rig.set ("pad", 100.0f);
    rig.choose ("padSound", padWarm);
    rig.playNote (60, 1.5, 5.0);
    // One channel: the two detuned oscillators, one per side, would beat in a mono sum.
    const auto& out = rig.output;
    const auto on = (size_t) rig.samplesOf (0.01), off = on + (size_t) rig.samplesOf (1.5);
    const auto window = (size_t) rig.samplesOf (0.05);

    const am::Spectrum spectrum (out, 48000.0, on + (size_t) rig.samplesOf (0.5), (size_t) rig.samplesOf (1.0));
    EXPECT_NEAR (spectrum.peakFrequency (90.0, 200.0), noteHz (48), 0.7);

    // A 350 ms attack, then it holds.
    const double rising = am::rms (out, on + (size_t) rig.samplesOf (0.05), window);
    const double held = am::rms (out, on + (size_t) rig.samplesOf (0.8), window);
    EXPECT_GT (held, 0.01);
    EXPECT_LT (rising, 0.35 * held);
    EXPECT_NEAR (am::rms (out, off - window, window) / held, 1.0, 0.1);

    // After the key-up: a 300 ms fade, and silence once it has passed.
    const double fading = am::rms (out, off + (size_t) rig.samplesOf (0.2), window);
    const double faded = am::rms (out, off + (size_t) rig.samplesOf (0.8), window);
    EXPECT_NEAR (am::timeConstant (fading, faded, 0.6), 0.3, 0.03);
    EXPECT_LT (am::peak (out, off + (size_t) rig.samplesOf (3.2)), 1.0e-4 * held);
    EXPECT_EQ (rig.processor.getEngine().soundEngine.numPadNotes(), 0);
}

TEST (VoiceRender, ThePadFromTheTextTakesItsWaveFromTheCodesRead)
{
    struct Case { const char* text; bool heard; };
    // One letter over and over gives a flat wave, which is silent.
    const Case cases[] = { { "the river", true }, { "AAAA", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        PlainRig rig (Voice::digital, c.text);
        rig.set ("mixLetters", -30.0f); // the letters' own sounds are silenced, the pad still learns them
        rig.choose ("step", 2);         // 1/16 at 60 bpm: a read every quarter second
        rig.set ("pad", 100.0f);
        rig.choose ("padSound", padFromTheText);
        rig.playNote (60, 2.0, 2.0);
        const auto out = rig.mono();
        const double level = am::rms (out, (size_t) rig.samplesOf (1.2), (size_t) rig.samplesOf (0.5));

        if (c.heard)
            EXPECT_GT (level, 0.005);
        else
            EXPECT_EQ (level, 0.0);
    }
}

//==============================================================================
TEST (VoiceRender, EveryVoiceWithEveryEffectStaysFiniteNormalAndBoundedAtEveryRate)
{
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        // Letters, digits, symbols and accents bring out every kind under each voice.
        RippleRig rig ("Qz 09 #%~ \xc3\xa9\xc3\xbf AbYx!", rate);
        const std::pair<const char*, float> knobs[] = {
            { "timing", 2.0f }, { "step", 5.0f }, { "tempo", 180.0f }, { "decay", 100.0f }, { "range", 2.0f },
            { "drive", 70.0f }, { "space", 90.0f }, { "size", 100.0f }, { "shimmer", 80.0f }, { "echo", 85.0f },
            { "bits", 6.0f }, { "pad", 100.0f }, { "padSound", 1.0f }, { "eqLow", 12.0f }, { "eqAir", 12.0f },
            { "width", 100.0f },
        };
        for (const auto& [id, value] : knobs)
            rig.set (id, value);

        for (int voice = 0; voice < Voice::count; ++voice)
        {
            rig.choose ("voice", voice);
            const auto from = rig.now;
            for (int key : { 21, 60, 84, 108 })
                rig.noteOn (from + rig.samplesOf (0.01 * key / 21.0), key, 127);
            for (int key : { 21, 60, 84, 108 })
                rig.noteOff (from + rig.samplesOf (0.3), key);
            rig.renderTo (from + rig.samplesOf (0.4));
        }

        rig.renderTo (rig.now + rig.samplesOf (4.0)); // the tails

        // The equaliser's boosts come after the soft clipper, so peaks may pass full scale by their 12 dB.
        for (const auto* channel : { &rig.output, &rig.outputRight })
        {
            EXPECT_TRUE (am::allFiniteAndNormal (*channel));
            EXPECT_LE (am::peak (*channel), 4.0);
        }
        EXPECT_GT (am::peak (rig.output), 0.01);
    }
}

TEST (VoiceRender, TheTickStaysStableUpToTheTopNoteAtLowRates)
{
    for (double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        PlainRig rig (Voice::digital, "A", rate);
        rig.set ("xor", (float) 0x61); // code 0x20: the tick
        rig.choose ("step", 5);        // 1/64
        rig.set ("tempo", 180.0f);
        for (int key = 96; key <= 108; ++key)
            rig.noteOn (rig.samplesOf (0.01 * (key - 95)), key);
        rig.renderTo (rig.samplesOf (1.0));

        const auto out = rig.mono();
        EXPECT_TRUE (am::allFiniteAndNormal (out));
        // Thirteen keys of ticks drive the soft clipper hard; the tone filter's overshoot stays small.
        EXPECT_GT (am::peak (out), 1.0e-3);
        EXPECT_LT (am::peak (out), 1.5);
    }
}

namespace
{
/** The Hann-windowed complex amplitude at hz of x[from, from + count), its phase measured from sample 0. */
std::complex<double> toneAt (const std::vector<float>& x, double hz, double rate, size_t from, size_t count)
{
    std::complex<double> sum;
    const double w = 2.0 * M_PI * hz / rate;
    for (size_t i = 0; i < count; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) (count - 1));
        sum += (double) x[from + i] * window * std::polar (1.0, -w * (double) (from + i));
    }
    return 4.0 * sum / (double) count;
}

/** The frequency of the tone near `guess`, from how its phase moves between windows further and further apart. */
double toneFrequency (const std::vector<float>& x, double guess, double rate, size_t from, size_t window)
{
    double hz = guess;
    for (double apart : { 0.01, 0.05, 0.25 })
    {
        const auto later = from + (size_t) (apart * rate);
        const double turn = std::arg (toneAt (x, hz, rate, later, window) / toneAt (x, hz, rate, from, window));
        hz += turn / (2.0 * M_PI * (double) (later - from) / rate);
    }
    return hz;
}

/** Least-squares slope of y over x. */
double slope (const std::vector<double>& x, const std::vector<double>& y)
{
    const double n = (double) x.size();
    const double mx = std::accumulate (x.begin(), x.end(), 0.0) / n, my = std::accumulate (y.begin(), y.end(), 0.0) / n;
    double sxy = 0.0, sxx = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    return sxy / sxx;
}

/** How a harp string measured: its fundamental's fall, its pitch and its offset. */
struct HarpString
{
    double dbPerSecond, hz, mean, shareBelow20Hz;
};

HarpString measureHarp (int key, double rate)
{
    PlainRig rig (Voice::harp, "A", rate, 50.0);
    rig.playNote (key, 0.05, 1.6);
    const auto out = rig.mono();
    const auto start = rig.soundStart();
    const double ringSeconds = std::clamp (std::pow (2.0, -(key - 48.0) / 16.0) * 6.5, 0.9, 11.0);

    HarpString string {};
    const auto window = (size_t) rig.samplesOf (0.05);
    string.hz = toneFrequency (out, noteHz (key), rate, start + (size_t) rig.samplesOf (0.1), window);

    // From 0.1 s, over the first 40 dB of the fall or 1.2 s, whichever comes first.
    std::vector<double> times, levels;
    const double span = std::min (1.2, 0.67 * ringSeconds);
    for (int k = 0; k <= 10; ++k)
    {
        const double t = 0.1 + span * k / 10.0;
        times.push_back (t);
        levels.push_back (am::gainToDb (std::abs (toneAt (out, string.hz, rate, start + (size_t) rig.samplesOf (t), window))));
    }
    string.dbPerSecond = -slope (times, levels);

    const auto length = (size_t) rig.samplesOf (1.5);
    string.mean = std::accumulate (out.begin() + (long) start, out.begin() + (long) (start + length), 0.0) / (double) length;
    string.shareBelow20Hz = am::Spectrum (out, rate, start, length, 15).shareBelow (20.0);
    return string;
}
} // namespace

TEST (VoiceRender, HarpStringsFall60dBInTheirRingTimeAtEveryRateInTuneAndWithoutOffset)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int key : { 36, 48, 60, 69, 72, 81, 84, 96 })
        {
            SCOPED_TRACE ("note " + std::to_string (key) + " at " + std::to_string ((int) rate));
            const auto string = measureHarp (key, rate);
            const double ringSeconds = std::clamp (std::pow (2.0, -(key - 48.0) / 16.0) * 6.5, 0.9, 11.0);
            EXPECT_NEAR (string.dbPerSecond / (60.0 / ringSeconds), 1.0, 0.1) << string.dbPerSecond << " dB/s";
            EXPECT_NEAR (1200.0 * std::log2 (string.hz / noteHz (key)), 0.0, 1.0) << string.hz << " Hz";
            EXPECT_LT (std::abs (string.mean), 0.001);
            EXPECT_LT (string.shareBelow20Hz, 0.001);
        }
}

namespace
{
/** The largest sample-to-sample step of x in [from, from + count). */
double largestStep (const std::vector<float>& x, size_t from, size_t count)
{
    double step = 0.0;
    for (size_t i = std::max<size_t> (from, 1); i < from + count && i < x.size(); ++i)
        step = std::max (step, (double) std::abs (x[i] - x[i - 1]));
    return step;
}
} // namespace

TEST (VoiceRender, APadStruckAgainRisesFromWhereItIsWithoutAStep)
{
    // A blank text reads nothing: only the warm pad sounds. What the strike adds to the largest step
    // in the 10 ms after it may be no more than a new key's (struck as hard) largest step in its
    // own first 10 ms.
    struct Case { const char* name; bool upBefore; int firstVelocity, secondVelocity; };
    const Case cases[] = {
        { "while it fades", true, 100, 100 },
        { "while held", false, 100, 100 },
        { "softer, while it fades", true, 127, 40 },
        { "harder, while it fades", true, 40, 127 },
    };

    const auto padRig = []
    {
        auto rig = std::make_unique<PlainRig> (Voice::digital, " ");
        rig->set ("pad", 100.0f);
        rig->choose ("padSound", padWarm);
        return rig;
    };
    const auto window = (size_t) padRig()->samplesOf (0.01);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto fresh = padRig();
        const auto on = fresh->samplesOf (0.01);
        fresh->noteOn (on, 60, c.secondVelocity);
        fresh->renderTo (fresh->samplesOf (0.1));
        const double newKey = largestStep (fresh->output, (size_t) on, window);

        auto rig = padRig();
        const auto again = rig->samplesOf (1.2);
        rig->noteOn (on, 60, c.firstVelocity);
        if (c.upBefore)
            rig->noteOff (rig->samplesOf (1.0), 60);
        rig->noteOn (again, 60, c.secondVelocity);
        rig->noteOff (rig->samplesOf (2.0), 60);
        rig->renderTo (rig->samplesOf (2.2));

        const auto& out = rig->output;
        const double before = largestStep (out, (size_t) again - window, window);
        const double after = largestStep (out, (size_t) again, window);
        ASSERT_GT (before, 1.0e-4) << "the pad still sounds";
        EXPECT_LE (after - before, newKey) << "the strike adds " << am::gainToDb (after - before) << " dBFS, a new key "
                                           << am::gainToDb (newKey) << " dBFS";

        // A fading note struck as hard rises again toward its held level.
        if (c.upBefore && c.firstVelocity == c.secondVelocity)
        {
            const auto level = (size_t) rig->samplesOf (0.05);
            EXPECT_GT (am::rms (out, (size_t) again + (size_t) rig->samplesOf (0.4), level), 1.2 * am::rms (out, (size_t) again - level, level));
        }
    }
}
