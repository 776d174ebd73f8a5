// A long random MIDI stream (notes, chords, the pedal, hold, all-notes-off, the wheel and program
// changes) into the real processor at rates from 22.05 to 192 kHz, in blocks of 1 to 4096
// samples: the output stays finite, bounded and free of denormals, and once every note is off
// and the tail has rung out it is silent, with no key counted as sounding.

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace ProcessorTest;
using quilloxtest::setPlain;

namespace
{
constexpr int largestBlock = 4096;

// The output stage limits to one and the output level adds at most 6 dB.
constexpr float outputBound = 2.0f;

// Below -100 dBFS counts as silence; the reverb's and the echo's decays approach zero slowly.
constexpr float silence = 1.0e-5f;

/** What the blocks of a run held that they should not have. */
struct Faults
{
    int64_t notFinite = 0, outOfBounds = 0, denormal = 0;
    float loudest = 0.0f;

    void check (const juce::AudioBuffer<float>& buffer)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const float* samples = buffer.getReadPointer (channel);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = samples[i];

                if (! std::isfinite (x))
                {
                    ++notFinite;
                    continue;
                }

                loudest = std::max (loudest, std::abs (x));
                outOfBounds += std::abs (x) > outputBound ? 1 : 0;
                denormal += std::fpclassify (x) == FP_SUBNORMAL ? 1 : 0;
            }
        }
    }
};

/** Plays the processor block by block with a stream drawn from a fixed seed. */
class RandomStream
{
public:
    RandomStream (PlovisProcessor& p, double rate, unsigned seed)
        : processor (p), sampleRate (rate), random (seed)
    {
        buffer.setSize (2, largestBlock);
        midi.ensureSize (2048);
    }

    /** Plays about the given audio time in blocks of one size. */
    void play (double seconds, int blockSize)
    {
        const auto blocks = (int64_t) std::ceil (seconds * sampleRate / blockSize);

        for (int64_t b = 0; b < blocks; ++b)
        {
            betweenBlocks (blockSize);
            fillBlock (blockSize);
            render (blockSize);
        }
    }

    /** Every note, the pedal and hold off, then renders until silent or the tail time has passed.
        Returns the seconds it took to fall silent, or a negative number if it never did. */
    double ringOut (double tailSeconds)
    {
        setPlain (processor, "hold", 0.0f);
        midi.clear();
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
        held.clear();
        render (largestBlock, false);

        const auto blocks = (int64_t) std::ceil (tailSeconds * sampleRate / largestBlock);

        for (int64_t b = 1; b <= blocks; ++b)
        {
            render (largestBlock);

            if (lastPeak < silence)
                return (double) b * largestBlock / sampleRate;
        }

        return -1.0;
    }

    Faults faults;
    float lastPeak = 0.0f;

private:
    int pick (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (random); }

    /** True with the chance that something happening ratePerSecond times a second happens in a block. */
    bool chance (double ratePerSecond, int blockSize)
    {
        return std::uniform_real_distribution<double> (0.0, 1.0) (random) < ratePerSecond * blockSize / sampleRate;
    }

    /** The message thread's part: programs, hold and the chord shape. */
    void betweenBlocks (int blockSize)
    {
        if (chance (0.6, blockSize))
            processor.setCurrentProgram (pick (0, processor.getNumPrograms() - 1));

        if (chance (0.5, blockSize))
            setPlain (processor, "hold", (float) pick (0, 1));

        if (chance (0.5, blockSize))
            setPlain (processor, "chord", (float) pick (0, 6));
    }

    void add (const juce::MidiMessage& message, int blockSize)
    {
        midi.addEvent (message, pick (0, blockSize - 1));
    }

    void fillBlock (int blockSize)
    {
        midi.clear();

        if (chance (6.0, blockSize))
        {
            // A single note or a hand of up to four at one time, now and then below the piano.
            const int count = pick (0, 2) == 0 ? pick (2, 4) : 1;
            const int at = pick (0, blockSize - 1);

            for (int i = 0; i < count; ++i)
            {
                const int key = pick (15, 110);
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) pick (1, 127)), at);
                held.push_back (key);
            }
        }

        if (! held.empty() && chance (6.0, blockSize))
        {
            const auto index = (size_t) pick (0, (int) held.size() - 1);
            add (juce::MidiMessage::noteOff (1, held[index]), blockSize);
            held.erase (held.begin() + (long) index);
        }

        if (chance (0.7, blockSize))
            add (juce::MidiMessage::controllerEvent (1, 64, pick (0, 1) * 127), blockSize);

        if (chance (3.0, blockSize))
            add (juce::MidiMessage::controllerEvent (1, 1, pick (0, 127)), blockSize);

        if (chance (0.15, blockSize))
        {
            add (juce::MidiMessage::controllerEvent (1, pick (0, 1) == 0 ? 120 : 123, 0), blockSize);
            held.clear();
        }
    }

    void render (int blockSize, bool clearMidi = true)
    {
        buffer.setSize (2, blockSize, false, false, true);
        processor.processBlock (buffer, midi);
        faults.check (buffer);
        lastPeak = std::max (buffer.getMagnitude (0, 0, blockSize), buffer.getMagnitude (1, 0, blockSize));

        if (clearMidi)
            midi.clear();
    }

    PlovisProcessor& processor;
    const double sampleRate;
    std::mt19937 random;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::vector<int> held;
};

class ProcessorSoak : public ::testing::TestWithParam<double> {};
} // namespace

TEST_P (ProcessorSoak, ARandomStreamStaysFiniteAndBoundedAndEndsInSilence)
{
    const double rate = GetParam();
    PreparedProcessor p (rate, largestBlock);
    RandomStream stream (*p.processor, rate, (unsigned) rate);

    // Tiny blocks cost their per-block work once per sample, so they play for less audio time.
    struct Segment { int blockSize; double seconds; };
    const Segment segments[] {
        { 512, 3.0 }, { 1, 0.05 }, { 4096, 4.0 }, { 3, 0.1 }, { 64, 1.0 },
        { 441, 2.0 }, { 17, 0.3 }, { 2048, 3.0 }, { 1000, 2.0 }, { 128, 1.0 },
    };

    for (const auto& segment : segments)
        stream.play (segment.seconds, segment.blockSize);

    const double silentAfter = stream.ringOut (p.processor->getTailLengthSeconds() + 2.0);

    EXPECT_EQ (stream.faults.notFinite, 0);
    EXPECT_EQ (stream.faults.outOfBounds, 0) << "loudest " << stream.faults.loudest;
    EXPECT_EQ (stream.faults.denormal, 0);
    EXPECT_GT (stream.faults.loudest, 0.01f) << "the stream was heard";
    EXPECT_GE (silentAfter, 0.0) << "still at " << stream.lastPeak << " after the tail";

    for (int key = 0; key < PlovisProcessor::numKeys; ++key)
        EXPECT_EQ (p.processor->soundingCounts[(size_t) key].load(), 0) << "key " << key;
}

INSTANTIATE_TEST_SUITE_P (Rates, ProcessorSoak, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& info) { return std::to_string ((int) info.param) + "Hz"; });
