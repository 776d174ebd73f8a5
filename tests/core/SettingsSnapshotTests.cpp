/*
 * Checks the step that turns raw parameter values, the mod wheel and the host tempo into one plain
 * Settings record. Each test builds a processor, sets parameters by id, calls snapshotSettings()
 * with a host tempo and compares fields of the returned record. One large table covers the
 * ordinary conversions; smaller tests cover the defaults, raw values that are not usable numbers,
 * a bad wheel value and heap use. The wheel is an input beside the parameters, so it has to be set
 * before the snapshot is taken.
 */
#include "core/PlovisProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using Plovis::Settings;
using quilloxtest::setPlain;

// Reads one field of the record as a number, whatever its type.
template <typename T>
std::function<double (const Settings&)> field (T Settings::*member)
{
    // The member pointer is captured by value, so the reader outlives this call and works on any
    // record. A bool reads as 0 or 1, which lets flags share the table with numbers.
    return [member] (const Settings& s) { return (double) (s.*member); };
}

// One row: the inputs to set, how to read the result, and the number it should give. Parameters
// that a row doesn't list stay at their defaults, so a row has to name each one its result depends
// on.
struct SnapshotCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> parameters;
    float wheel;
    // Handed to snapshotSettings() as the host's tempo. With followTempo on it wins over the tempo
    // parameter (97 gives way to 140); with it off it is ignored. The row for a host without a
    // tempo simply passes 120.
    double hostBpm;
    // Usually made by field(); a row can also combine fields, as the one that adds the natural,
    // sing and arp flags to show that on the beat sets none of them.
    std::function<double (const Settings&)> read;
    double expected;
    // Tight enough for exact conversions. Rows whose expected value is written rounded, such as
    // 7936.74, or whose curve adds floating-point error give their own.
    double tolerance = 1e-9;
};

// Worked values for the curves. Decay fits 4 ^ ((decay - 50) / 50), so 0, 50 and 100 give 0.25, 1
// and 4. Tone fits 300 * 60 ^ (tone / 100), from 300 to 18000 Hz, with 80 giving 7936.74. Mix
// gains fit 10 ^ (dB / 20), except that -30 is cut to exactly 0 where the formula would give about
// 0.032. Steps count in quarter notes and a triplet is two thirds of its straight step: 1/8 T is
// 0.5 * 2 / 3. The step choices aren't sorted by length, so the index says nothing about duration.
const std::vector<SnapshotCase>& snapshotCases()
{
    // Some choices split into several fields. Timing 2 gives the same timing value as 1 plus the
    // playAtOnce flag, and robotTiming 4 sings just as 2 does but with robotLead 2 instead of 1.
    // Typed order can also be forced: with a robot on that says words or letters, on the beat or
    // naturally, typedOrder is 1 even though order is 0. Babble and singing leave the order
    // parameter in charge.
    static const std::vector<SnapshotCase> cases {
        // Tempo and follow.
        { "tempo 97, follow off, host 140", { { "followTempo", 0 }, { "tempo", 97 } }, 0, 140, field (&Settings::bpm), 97 },
        { "tempo 97, follow on, host 140", { { "followTempo", 1 }, { "tempo", 97 } }, 0, 140, field (&Settings::bpm), 140 },
        { "follow on, host gives none", { { "followTempo", 1 }, { "tempo", 97 } }, 0, 120, field (&Settings::bpm), 120 },

        // Timing.
        { "timing free", { { "timing", 0 } }, 0, 120, field (&Settings::timing), 0 },
        { "timing lock", { { "timing", 1 } }, 0, 120, field (&Settings::timing), 1 },
        { "timing lock, play at once", { { "timing", 2 } }, 0, 120, field (&Settings::timing), 1 },
        { "play at once flag", { { "timing", 2 } }, 0, 120, field (&Settings::playAtOnce), 1 },
        { "lock without play at once", { { "timing", 1 } }, 0, 120, field (&Settings::playAtOnce), 0 },

        // Step values for every choice.
        { "step 1/8", { { "step", 0 } }, 0, 120, field (&Settings::stepBeats), 0.5 },
        { "step 1/8 T", { { "step", 1 } }, 0, 120, field (&Settings::stepBeats), 1.0 / 3.0 },
        { "step 1/16", { { "step", 2 } }, 0, 120, field (&Settings::stepBeats), 0.25 },
        { "step 1/16 T", { { "step", 3 } }, 0, 120, field (&Settings::stepBeats), 1.0 / 6.0 },
        { "step 1/32", { { "step", 4 } }, 0, 120, field (&Settings::stepBeats), 0.125 },
        { "step 1/64", { { "step", 5 } }, 0, 120, field (&Settings::stepBeats), 0.0625 },
        { "step 1/4", { { "step", 6 } }, 0, 120, field (&Settings::stepBeats), 1 },
        { "step 1/2", { { "step", 7 } }, 0, 120, field (&Settings::stepBeats), 2 },
        { "step 1 bar", { { "step", 8 } }, 0, 120, field (&Settings::stepBeats), 4 },

        // Decay and tone curves.
        { "decay 0", { { "decay", 0 } }, 0, 120, field (&Settings::decayFactor), 0.25 },
        { "decay 50", { { "decay", 50 } }, 0, 120, field (&Settings::decayFactor), 1.0 },
        { "decay 100", { { "decay", 100 } }, 0, 120, field (&Settings::decayFactor), 4.0 },
        { "tone 0", { { "tone", 0 } }, 0, 120, field (&Settings::toneHz), 300 },
        { "tone 80", { { "tone", 80 } }, 0, 120, field (&Settings::toneHz), 7936.74, 0.01 },
        { "tone 100", { { "tone", 100 } }, 0, 120, field (&Settings::toneHz), 18000, 1e-6 },

        // Mix gains.
        { "symbols at -30 are silent", { { "mixSymbols", -30 } }, 0, 120, field (&Settings::symbolGain), 0 },
        { "symbols at -29.9", { { "mixSymbols", -29.9f } }, 0, 120, field (&Settings::symbolGain), 0.032, 0.0005 },
        { "symbols at 0", { { "mixSymbols", 0 } }, 0, 120, field (&Settings::symbolGain), 1 },
        { "letters at +6", { { "mixLetters", 6 } }, 0, 120, field (&Settings::letterGain), 1.9953, 0.0001 },
        { "numbers at -6", { { "mixNumbers", -6 } }, 0, 120, field (&Settings::numberGain), 0.5012, 0.0001 },

        // Robot timing flags.
        { "sing early sings", { { "robotTiming", 4 } }, 0, 120, field (&Settings::robotSing), 1 },
        { "sing early leads early", { { "robotTiming", 4 } }, 0, 120, field (&Settings::robotLead), 2 },
        { "sing sings", { { "robotTiming", 2 } }, 0, 120, field (&Settings::robotSing), 1 },
        { "sing leads normally", { { "robotTiming", 2 } }, 0, 120, field (&Settings::robotLead), 1 },
        { "natural", { { "robotTiming", 1 } }, 0, 120, field (&Settings::robotNatural), 1 },
        { "natural does not sing", { { "robotTiming", 1 } }, 0, 120, field (&Settings::robotSing), 0 },
        { "arp", { { "robotTiming", 3 } }, 0, 120, field (&Settings::robotArp), 1 },
        { "on the beat is none of them", { { "robotTiming", 0 } }, 0, 120,
          [] (const Settings& s) { return (double) (s.robotNatural + s.robotSing + s.robotArp); }, 0 },

        // Typed order.
        { "as typed", { { "order", 1 } }, 0, 120, field (&Settings::typedOrder), 1 },
        { "nearest first", { { "order", 0 } }, 0, 120, field (&Settings::typedOrder), 0 },
        { "robot words on the beat forces typed",
          { { "order", 0 }, { "robot", 1 }, { "robotSays", 0 }, { "robotTiming", 0 } }, 0, 120, field (&Settings::typedOrder), 1 },
        { "robot letters naturally forces typed",
          { { "order", 0 }, { "robot", 1 }, { "robotSays", 1 }, { "robotTiming", 1 } }, 0, 120, field (&Settings::typedOrder), 1 },
        { "robot babble follows order",
          { { "order", 0 }, { "robot", 1 }, { "robotSays", 2 }, { "robotTiming", 0 } }, 0, 120, field (&Settings::typedOrder), 0 },
        { "singing robot follows order",
          { { "order", 0 }, { "robot", 1 }, { "robotSays", 0 }, { "robotTiming", 2 } }, 0, 120, field (&Settings::typedOrder), 0 },

        // Each mod-wheel target.
        { "wheel off leaves scramble", { { "modWheel", 0 } }, 1, 120, field (&Settings::wheelScramble), 0 },
        { "wheel off leaves tone", { { "modWheel", 0 }, { "tone", 100 } }, 1, 120, field (&Settings::toneHz), 18000, 1e-6 },
        { "wheel scramble", { { "modWheel", 1 } }, 0.5f, 120, field (&Settings::wheelScramble), 0.5 },
        { "wheel mutate amount", { { "modWheel", 2 }, { "drift", 0 } }, 0.5f, 120, field (&Settings::wheelMutate), 0.5 },
        { "wheel mutate pushes drift", { { "modWheel", 2 }, { "drift", 0 } }, 0.5f, 120, field (&Settings::drift), 0.5 },
        { "wheel mutate from drift 40", { { "modWheel", 2 }, { "drift", 40 } }, 0.5f, 120, field (&Settings::drift), 0.7 },
        { "wheel mutate full", { { "modWheel", 2 }, { "drift", 10 } }, 1, 120, field (&Settings::drift), 1 },
        { "wheel scatter", { { "modWheel", 3 }, { "spread", 20 } }, 0.5f, 120, field (&Settings::spread), 0.6 },
        { "wheel scatter leaves drift", { { "modWheel", 3 }, { "drift", 30 } }, 1, 120, field (&Settings::drift), 0.3 },
        { "wheel tone never below 300", { { "modWheel", 4 }, { "tone", 0 } }, 1, 120, field (&Settings::toneHz), 300 },
        { "wheel tone halfway", { { "modWheel", 4 }, { "tone", 100 } }, 0.5f, 120, field (&Settings::toneHz), 3600, 1e-6 },
        { "wheel vibrato", { { "modWheel", 5 } }, 0.75f, 120, field (&Settings::wheelVibrato), 0.75 },
        { "wheel vibrato leaves scramble", { { "modWheel", 5 } }, 0.75f, 120, field (&Settings::wheelScramble), 0 },

        // The remaining conversions.
        { "loop length", { { "length", 7 } }, 0, 120, field (&Settings::length), 7 },
        { "scatter", { { "spread", 40 } }, 0, 120, field (&Settings::spread), 0.4 },
        { "flip", { { "xor", 96 } }, 0, 120, field (&Settings::xorMask), 96 },
        { "shift", { { "rotate", 3 } }, 0, 120, field (&Settings::rotate), 3 },
        { "voice", { { "voice", 10 } }, 0, 120, field (&Settings::voice), 10 },
        { "pad sound warm", { { "padSound", 1 } }, 0, 120, field (&Settings::padWarm), 1 },
        { "pad", { { "pad", 25 } }, 0, 120, field (&Settings::pad), 0.25 },
        { "scale", { { "scale", 6 } }, 0, 120, field (&Settings::scale), 6 },
        { "range", { { "range", 2 } }, 0, 120, field (&Settings::range), 2 },
        { "bits", { { "bits", 8 } }, 0, 120, field (&Settings::bits), 8 },
        { "drive", { { "drive", 35 } }, 0, 120, field (&Settings::drive), 0.35 },
        { "width", { { "width", 70 } }, 0, 120, field (&Settings::width), 0.7 },
        { "reverb", { { "space", 45 } }, 0, 120, field (&Settings::space), 0.45 },
        { "reverb size", { { "size", 60 } }, 0, 120, field (&Settings::size), 0.6 },
        { "shimmer", { { "shimmer", 10 } }, 0, 120, field (&Settings::shimmer), 0.1 },
        { "echo top", { { "echo", 85 } }, 0, 120, field (&Settings::echo), 0.85 },
        { "low shelf", { { "eqLow", -6.5f } }, 0, 120, field (&Settings::eqLowDb), -6.5, 1e-6 },
        { "mud cut", { { "eqMud", 4 } }, 0, 120, field (&Settings::eqMudDb), 4 },
        { "air shelf", { { "eqAir", 3 } }, 0, 120, field (&Settings::eqAirDb), 3 },
        { "key lock", { { "keyLock", 1 } }, 0, 120, field (&Settings::keyLock), 1 },
        { "key root B", { { "keyRoot", 11 } }, 0, 120, field (&Settings::keyRoot), 11 },
        { "key mode minor pentatonic", { { "keyMode", 8 } }, 0, 120, field (&Settings::keyMode), 8 },
        { "robot Big Norman", { { "robot", 6 } }, 0, 120, field (&Settings::robot), 6 },
        { "robot babbles", { { "robotSays", 2 } }, 0, 120, field (&Settings::robotSays), 2 },
        { "robot level", { { "robotLevel", 50 } }, 0, 120, field (&Settings::robotLevel), 0.5 },
        { "intonation", { { "robotLilt", 75 } }, 0, 120, field (&Settings::robotLilt), 0.75 },
        { "auto vibrato off", { { "autoVibrato", 0 } }, 0, 120, field (&Settings::autoVibrato), 0 },
        { "read on", { { "readOn", 1 } }, 0, 120, field (&Settings::readOn), 1 },
        { "stop on release off", { { "stopOnRelease", 0 } }, 0, 120, field (&Settings::stopOnRelease), 0 },
        { "robot humanising stays full", {}, 0, 120, field (&Settings::robotHuman), 1 },
    };
    return cases;
}

TEST (SettingsSnapshot, CaseTable)
{
    for (const auto& c : snapshotCases())
    {
        // A new processor for each row, so no parameter or wheel value leaks from one row into the
        // next.
        PlovisProcessor processor;

        for (const auto& [id, value] : c.parameters)
            setPlain (processor, id, value);

        // For drift and spread the wheel covers part of the way left to 1: drift 0.4 at half wheel
        // gives 0.4 + 0.5 * (1 - 0.4) = 0.7, and spread 0.2 gives 0.6. For tone it pulls down:
        // half wheel takes 18000 Hz to 3600, and 300 Hz stays the floor. A target that isn't
        // chosen keeps its own value even at full wheel.
        processor.modWheelValue = c.wheel;
        EXPECT_NEAR (c.read (processor.snapshotSettings (c.hostBpm)), c.expected, c.tolerance) << c.name;
    }
}

// Works because the record's initial values differ from what the default parameters give. A field
// that the snapshot forgot to fill would keep its placeholder and fail below.
TEST (SettingsSnapshot, DefaultParametersOverwriteTheRecordsPlaceholders)
{
    // These three checks guard the premise: if a placeholder came to equal the parameter's
    // default, the matching check further down would prove nothing.
    const Settings record;
    EXPECT_DOUBLE_EQ (record.spread, 0.2);
    EXPECT_DOUBLE_EQ (record.toneHz, 9000);
    EXPECT_FALSE (record.stopOnRelease);

    PlovisProcessor processor;
    const auto s = processor.snapshotSettings (120);
    EXPECT_DOUBLE_EQ (s.spread, 0);
    // The default tone is 80, the same point on the curve as in the table.
    EXPECT_NEAR (s.toneHz, 7936.74, 0.01);
    EXPECT_TRUE (s.stopOnRelease);
    EXPECT_EQ (s.timing, 1);
    EXPECT_DOUBLE_EQ (s.echo, 0.3);
    EXPECT_DOUBLE_EQ (s.decayFactor, 1.0);
}

// A host can type "nan" into a float parameter or put it in a state; raw values can then be
// anything. None of it may reach the engine.
TEST (SettingsSnapshot, UnusableRawValuesBecomeDefaultsOrAreClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct RawCase { const char* id; float raw; std::function<double (const Settings&)> read; double expected; };
    // Two rules apply. NaN and both infinities fall back to the parameter's default and are not
    // clamped: decay at -inf gives the factor 1 of decay 50, not the 0.25 of decay 0, and xor at
    // inf gives 0, not 255. Finite values are clamped to the range before conversion, so echo 300
    // becomes 85 and then 0.85, and rotate 9.6 becomes 7. The tone row rounds its result because
    // 7936.74 is itself rounded and would miss the tight tolerance used here.
    const std::vector<RawCase> cases {
        { "eqLow", nan, field (&Settings::eqLowDb), 0 },
        { "eqAir", -inf, field (&Settings::eqAirDb), 0 },
        { "tempo", nan, field (&Settings::bpm), 120 },
        { "tempo", 1000, field (&Settings::bpm), 180 },
        { "tone", nan, [] (const Settings& s) { return std::round (s.toneHz); }, 7937 },
        { "decay", -inf, field (&Settings::decayFactor), 1 },
        { "echo", 300, field (&Settings::echo), 0.85 },
        { "xor", inf, field (&Settings::xorMask), 0 },
        { "xor", 4000, field (&Settings::xorMask), 255 },
        { "rotate", 9.6f, field (&Settings::rotate), 7 },
        { "rotate", -3, field (&Settings::rotate), 0 },
        { "rotate", nan, field (&Settings::rotate), 0 },
        { "step", nan, field (&Settings::stepBeats), 0.25 },
        { "voice", 40, field (&Settings::voice), 10 },
        { "mixSymbols", nan, field (&Settings::symbolGain), 1 },
        { "bits", -5, field (&Settings::bits), 2 },
    };

    for (const auto& c : cases)
    {
        PlovisProcessor processor;
        // With follow off the tempo rows read the parameter. Otherwise the 120 passed as host
        // tempo would hide it.
        setPlain (processor, "followTempo", 0);
        // Writes straight into the atomic that the parameter tree exposes, past the parameter's
        // own range handling, so the bad number reaches the snapshot as it is.
        processor.apvts.getRawParameterValue (c.id)->store (c.raw);

        const auto s = processor.snapshotSettings (120);
        EXPECT_NEAR (c.read (s), c.expected, 1e-9) << c.id << " = " << c.raw;
    }
}

// NaN counts as wheel at rest, so spread stays at its own 0.2.
TEST (SettingsSnapshot, UnusableWheelValueActsAsRest)
{
    PlovisProcessor processor;
    setPlain (processor, "modWheel", 3);
    setPlain (processor, "spread", 20);

    processor.modWheelValue = std::numeric_limits<float>::quiet_NaN();
    EXPECT_DOUBLE_EQ (processor.snapshotSettings (120).spread, 0.2);

    // A finite value beyond the range is clamped to full wheel instead: 0.2 + 1 * (1 - 0.2) = 1.0.
    // Without the clamp the same sum would give 5.8.
    processor.modWheelValue = 7.0f;
    EXPECT_DOUBLE_EQ (processor.snapshotSettings (120).spread, 1.0);
}

TEST (SettingsSnapshot, AllocatesNothing)
{
    PlovisProcessor processor;
    // The tone target with the wheel partly up makes the loop run the wheel's tone calculation as
    // well as the plain conversions.
    setPlain (processor, "modWheel", 4);
    processor.modWheelValue = 0.3f;

    Settings s;
    // Declared after the processor and the record, so that building them isn't counted.
    const qtest::ScopedAllocationCount allocations;

    // The host tempo changes on each pass, and one allocation in any of the hundred snapshots is
    // enough to fail.
    for (int i = 0; i < 100; ++i)
        s = processor.snapshotSettings (120 + i);

    EXPECT_EQ (allocations.count(), 0);
    EXPECT_GT (s.bpm, 0);
}

} // namespace
