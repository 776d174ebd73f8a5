/*
 * Follows a settings string through both of its stages: PresetRecord::parse fills a record of text
 * and numbers in their written units, and toSettings turns that record into the values the engine
 * uses. Tests of parsing look at the record's own fields, while tests of conversion go through
 * settingsOf and look at the result. Unreadable input is expected to be passed over without an
 * error, so these tests pin down what a field holds afterwards. The last test takes the factory
 * rows apart pair by pair, because parse alone would hide a mistyped key.
 */
#include "core/FactoryPresetTable.h"
#include "core/PresetRecord.h"

#include <gtest/gtest.h>

#include <functional>

using Plovis::PresetRecord;
using Plovis::Settings;

namespace
{
// Runs both stages on a temporary record, so a failure here can come from the parsing or from the
// conversion. Tests that need to tell the two apart call parse and read the record directly.
Settings settingsOf (const char* settingsString)
{
    return PresetRecord::parse (settingsString).toSettings();
}

/** Every field of two records, compared one by one so a failure names the field. */
void expectSameRecord (const PresetRecord& a, const PresetRecord& b)
{
    // The list is kept by hand: a field added to the record but not here could change without a
    // test noticing. EXPECT rather than ASSERT lets one run report each field that differs.
    // Doubles are compared exactly, which holds because the callers expect untouched values and
    // not recomputed ones.
    EXPECT_EQ (a.order, b.order);
    EXPECT_EQ (a.timing, b.timing);
    EXPECT_EQ (a.stop, b.stop);
    EXPECT_EQ (a.tempo, b.tempo);
    EXPECT_EQ (a.step, b.step);
    EXPECT_EQ (a.len, b.len);
    EXPECT_EQ (a.spread, b.spread);
    EXPECT_EQ (a.xorValue, b.xorValue);
    EXPECT_EQ (a.rot, b.rot);
    EXPECT_EQ (a.drift, b.drift);
    EXPECT_EQ (a.voice, b.voice);
    EXPECT_EQ (a.padTone, b.padTone);
    EXPECT_EQ (a.pad, b.pad);
    EXPECT_EQ (a.scale, b.scale);
    EXPECT_EQ (a.range, b.range);
    EXPECT_EQ (a.decay, b.decay);
    EXPECT_EQ (a.bits, b.bits);
    EXPECT_EQ (a.drive, b.drive);
    EXPECT_EQ (a.tone, b.tone);
    EXPECT_EQ (a.width, b.width);
    EXPECT_EQ (a.space, b.space);
    EXPECT_EQ (a.size, b.size);
    EXPECT_EQ (a.shimmer, b.shimmer);
    EXPECT_EQ (a.echo, b.echo);
    EXPECT_EQ (a.keyLock, b.keyLock);
    EXPECT_EQ (a.key, b.key);
    EXPECT_EQ (a.keyMode, b.keyMode);
    EXPECT_EQ (a.robot, b.robot);
    EXPECT_EQ (a.says, b.says);
    EXPECT_EQ (a.talk, b.talk);
    EXPECT_EQ (a.robotLevel, b.robotLevel);
    EXPECT_EQ (a.lead, b.lead);
    EXPECT_EQ (a.lilt, b.lilt);
    EXPECT_EQ (a.human, b.human);
    EXPECT_EQ (a.low, b.low);
    EXPECT_EQ (a.mud, b.mud);
    EXPECT_EQ (a.air, b.air);
    EXPECT_EQ (a.letters, b.letters);
    EXPECT_EQ (a.numbers, b.numbers);
    EXPECT_EQ (a.symbols, b.symbols);
}
} // namespace

// The expected values are literals in written units, such as a tone of 80 out of 100 and not a
// frequency. Presets leave out pairs and rely on these defaults, so changing one changes the sound
// of each string that omits it.
TEST (SettingsString, DefaultRecordHoldsTheWrittenDefaults)
{
    const PresetRecord r;
    EXPECT_EQ (r.order, "Ripple");
    EXPECT_EQ (r.timing, "Free");
    EXPECT_FALSE (r.stop);
    EXPECT_EQ (r.tempo, 120.0);
    EXPECT_EQ (r.step, "1/16");
    EXPECT_EQ (r.len, 3);
    EXPECT_EQ (r.voice, "Digital");
    EXPECT_EQ (r.padTone, "Text");
    EXPECT_EQ (r.scale, "Minor pentatonic");
    EXPECT_EQ (r.range, 1);
    EXPECT_EQ (r.decay, 50.0);
    EXPECT_EQ (r.bits, 16.0);
    EXPECT_EQ (r.tone, 80.0);
    EXPECT_EQ (r.width, 70.0);
    EXPECT_EQ (r.size, 60.0);
    EXPECT_EQ (r.echo, 30.0);
    EXPECT_EQ (r.keyMode, "Major");
    EXPECT_EQ (r.robot, "Off");
    EXPECT_EQ (r.says, "Words");
    EXPECT_EQ (r.talk, "On the beat");
    EXPECT_EQ (r.robotLevel, 80.0);
    EXPECT_EQ (r.lead, "On");
    EXPECT_EQ (r.lilt, 25.0);
    EXPECT_EQ (r.human, 100.0);
}

// Each string misses being a usable pair in its own way: no items, a bare word with no equals
// sign, an unknown key, or an empty key. "Tempo=90" and "tempo =90" show that keys are matched
// exactly, with neither case nor blanks forgiven, so the tempo stays at 120.
TEST (SettingsString, EmptyMalformedAndUnknownItemsLeaveTheDefaults)
{
    const PresetRecord defaults;
    for (const char* s : { "", ";", ";;;", "tempo", "colour=red", "Tempo=90", "tempo =90", "=5", "voice;;scale" })
        expectSameRecord (PresetRecord::parse (s), defaults);
}

// The four accepted keys are second names: rate, length, rotate and intonation write the same
// fields as step, len, rot and lilt. The return value is the one sign of an unknown key, and the
// factory table test depends on it.
TEST (SettingsString, ApplyPairReportsWhetherItKnowsTheKey)
{
    PresetRecord r;
    EXPECT_TRUE (r.applyPair ("rate", "1/32"));
    EXPECT_EQ (r.step, "1/32");
    EXPECT_TRUE (r.applyPair ("length", "5"));
    EXPECT_EQ (r.len, 5);
    EXPECT_TRUE (r.applyPair ("rotate", "3"));
    EXPECT_EQ (r.rot, 3.0);
    EXPECT_TRUE (r.applyPair ("intonation", "60"));
    EXPECT_EQ (r.lilt, 60.0);

    // The copy is taken after four fields have moved away from their defaults. A rejected pair
    // that reset the record would therefore show up here, which a comparison with a new record
    // could not reveal.
    const auto before = r;
    EXPECT_FALSE (r.applyPair ("Rate", "1/8"));
    EXPECT_FALSE (r.applyPair ("colour", "red"));
    expectSameRecord (r, before);
}

// A pair is split at its first equals sign, so "tempo=100=2" has the value "100=2", of which the
// leading 100 is read. Numbers skip blanks in front and ignore text behind, but text values keep
// their blanks, so " Glass" is not the same name as "Glass". When a key is repeated, the later
// pair wins.
TEST (SettingsString, ValuesKeepBlanksAndReadLeadingNumbers)
{
    EXPECT_EQ (PresetRecord::parse ("tempo=100=2").tempo, 100.0);
    EXPECT_EQ (PresetRecord::parse ("tempo=90bpm").tempo, 90.0);
    EXPECT_EQ (PresetRecord::parse ("tempo=  97.5").tempo, 97.5);
    EXPECT_EQ (PresetRecord::parse ("tempo=+80").tempo, 80.0);
    EXPECT_EQ (PresetRecord::parse ("voice= Glass").voice, " Glass");
    EXPECT_EQ (PresetRecord::parse ("order=Text;order=Ripple").order, "Ripple");
    EXPECT_FALSE (settingsOf ("order=Text;order=Ripple").typedOrder);
}

// The leading "tempo=90" tells two outcomes apart: 90 means that the bad value was skipped, while
// 120 would mean that the field fell back to its default. "1e999" belongs here because it
// overflows a double to infinity.
TEST (SettingsString, UnreadableNumbersKeepTheField)
{
    // A value with no leading number, or one that is not finite, leaves the field as it was.
    for (const char* s : { "tempo=fast", "tempo=", "tempo=nan", "tempo=inf", "tempo=1e999", "tempo=+-3" })
        EXPECT_EQ (PresetRecord::parse (juce::String ("tempo=90;") + s).tempo, 90.0) << s;

    // The same rule for a whole-number field: 5 stays, rather than going back to the default 3 or
    // to 0.
    EXPECT_EQ (PresetRecord::parse ("len=5;len=many").len, 5);
}

// Converting a double to an int that cannot hold it is undefined in C++, so the limit of 1000
// either way has to be applied while the value is still a double. For example, 1e300 becomes 1000
// and only then an int.
TEST (SettingsString, HugeIntegersAreLimitedBeforeConversion)
{
    const auto r = PresetRecord::parse ("len=1e300;range=-1e300;bits=1e20;xor=-1e20;rot=5e15");
    EXPECT_EQ (r.len, 1000);
    EXPECT_EQ (r.range, -1000);

    // Length is limited a second time on conversion, from the record's 1000 down to 7. The range
    // has no narrower limit there and passes through as -1000. The last three values are checked
    // only after conversion.
    const auto s = r.toSettings();
    EXPECT_EQ (s.length, 7);
    EXPECT_EQ (s.range, -1000);
    EXPECT_EQ (s.bits, 1000);
    EXPECT_EQ (s.xorMask, -1000);
    EXPECT_EQ (s.rotate, 1000);
}

// Each row is one string and a test of the settings it leads to. Scale names are tried for an
// exact match before a prefix: "Major" gives 3, although "Ma" stops at entry 1, the first name
// that starts that way. An unknown step gives 0.25 beats, the length of "1/16", so "1/4" does not
// mean a quarter note.
TEST (SettingsString, ConvertsTheWrittenCases)
{
    struct Case
    {
        const char* settings;
        // A predicate rather than an expected value, since the rows look at fields of different
        // types and some check several fields at once.
        std::function<bool (const Settings&)> holds;
        const char* what;
    };

    // Exact comparison is used where the result is a plain quotient or passes through unchanged,
    // and a tolerance where a power may round. A gain of -6 dB is 10^(-6/20), about 0.501187, but
    // -30 gives exactly 0 instead of 0.0316. Switches turn on above one half, so 0.5 is off and
    // 0.51 is on. "Sing early" sets the lead to 2 only while no lead is written: with "lead=Off"
    // it is 0.
    const Case cases[] = {
        { "scale=Machine", [] (const Settings& s) { return s.scale == 4; }, "prefix Machine" },
        { "scale=Major", [] (const Settings& s) { return s.scale == 3; }, "exact Major before prefix" },
        { "scale=Ma", [] (const Settings& s) { return s.scale == 1; }, "first name starting Ma" },
        { "scale=minor", [] (const Settings& s) { return s.scale == 0; }, "case matters" },
        { "scale=Alien", [] (const Settings& s) { return s.scale == 6; }, "exact Alien" },
        { "step=1/16T", [] (const Settings& s) { return s.stepBeats == 1.0 / 6.0; }, "1/16T" },
        { "step=1/8T", [] (const Settings& s) { return s.stepBeats == 1.0 / 3.0; }, "1/8T" },
        { "step=1/64", [] (const Settings& s) { return s.stepBeats == 0.0625; }, "1/64" },
        { "step=1/16 T", [] (const Settings& s) { return s.stepBeats == 0.25; }, "blank before T" },
        { "step=1/4", [] (const Settings& s) { return s.stepBeats == 0.25; }, "unknown step" },
        { "len=9", [] (const Settings& s) { return s.length == 7; }, "len limited" },
        { "len=2.9", [] (const Settings& s) { return s.length == 2; }, "len truncated" },
        { "len=-4", [] (const Settings& s) { return s.length == 0; }, "len limited below" },
        { "key=F#", [] (const Settings& s) { return s.keyRoot == 6; }, "key F#" },
        { "key=f#", [] (const Settings& s) { return s.keyRoot == 0; }, "key case" },
        { "key=Bb;key=H", [] (const Settings& s) { return s.keyRoot == 10; }, "unknown key keeps" },
        { "stop=1", [] (const Settings& s) { return s.stopOnRelease; }, "stop 1" },
        { "stop=0.5", [] (const Settings& s) { return ! s.stopOnRelease; }, "stop 0.5" },
        { "keyLock=0.51", [] (const Settings& s) { return s.keyLock; }, "keyLock" },
        { "talk=Sing early", [] (const Settings& s) { return s.robotSing && s.robotLead == 2; }, "sing early" },
        { "talk=Sing early;lead=Off", [] (const Settings& s) { return s.robotSing && s.robotLead == 0; }, "lead off" },
        { "lead=Latency", [] (const Settings& s) { return s.robotLead == 2; }, "lead latency" },
        { "talk=Sing", [] (const Settings& s) { return s.robotSing && s.robotLead == 1; }, "sing" },
        { "talk=Natural", [] (const Settings& s) { return s.robotNatural && ! s.robotSing; }, "natural" },
        { "talk=Arp", [] (const Settings& s) { return s.robotArp; }, "arp" },
        { "voice=piano", [] (const Settings& s) { return s.voice == 0; }, "voice case" },
        { "voice=Piano", [] (const Settings& s) { return s.voice == 5; }, "Piano" },
        { "voice=MetalBass", [] (const Settings& s) { return s.voice == 10; }, "MetalBass" },
        { "voice=Saw bass", [] (const Settings& s) { return s.voice == 0; }, "parameter name" },
        { "letters=-30", [] (const Settings& s) { return s.letterGain == 0.0; }, "letters off" },
        { "numbers=0", [] (const Settings& s) { return s.numberGain == 1.0; }, "numbers 0 dB" },
        { "symbols=-6", [] (const Settings& s) { return std::abs (s.symbolGain - 0.501187) < 1e-5; }, "symbols" },
        { "human=250", [] (const Settings& s) { return s.robotHuman == 1.0; }, "human limited" },
        { "lilt=-5", [] (const Settings& s) { return s.robotLilt == 0.0; }, "lilt limited" },
        { "robot=Little Kevin;says=Letters", [] (const Settings& s) { return s.robot == 5 && s.robotSays == 1; }, "kevin" },
        { "robot=Off;says=Babble", [] (const Settings& s) { return s.robot == 0 && s.robotSays == 2; }, "off" },
        { "robot=Robbie;says=Shouts", [] (const Settings& s) { return s.robot == 0 && s.robotSays == 0; }, "unknown" },
        { "keyMode=Harmonic minor", [] (const Settings& s) { return s.keyMode == 6; }, "key mode" },
        { "keyMode=Blues", [] (const Settings& s) { return s.keyMode == 0; }, "unknown key mode" },
        { "timing=Lock", [] (const Settings& s) { return s.timing == 1; }, "Lock" },
        { "timing=Click", [] (const Settings& s) { return s.timing == 1; }, "Click" },
        { "timing=Lock to beat", [] (const Settings& s) { return s.timing == 0; }, "other timing" },
        { "order=Text", [] (const Settings& s) { return s.typedOrder; }, "typed" },
        { "padTone=Warm", [] (const Settings& s) { return s.padWarm; }, "warm pad" },
        { "decay=0", [] (const Settings& s) { return s.decayFactor == 0.25; }, "decay 0" },
        { "decay=100", [] (const Settings& s) { return std::abs (s.decayFactor - 4.0) < 1e-12; }, "decay 100" },
        { "tone=100", [] (const Settings& s) { return std::abs (s.toneHz - 18000.0) < 1e-9; }, "tone 100" },
        { "tone=0", [] (const Settings& s) { return s.toneHz == 300.0; }, "tone 0" },
        { "bits=7.9;xor=96.7;rot=-2.5", [] (const Settings& s) { return s.bits == 7 && s.xorMask == 96 && s.rotate == -2; }, "truncation" },
        { "range=5", [] (const Settings& s) { return s.range == 5; }, "range not limited" },
        { "low=-3;mud=2.5;air=1.3", [] (const Settings& s) { return s.eqLowDb == -3.0 && s.eqMudDb == 2.5 && s.eqAirDb == 1.3; }, "eq" },
        { "spread=40;drift=10;pad=15;echo=85;robotLevel=50", [] (const Settings& s)
          { return s.spread == 0.4 && s.drift == 0.1 && s.pad == 0.15 && s.echo == 0.85 && s.robotLevel == 0.5; }, "percentages" },
    };

    // A lambda cannot be printed, so the label and the string are what identify a failing row.
    for (const auto& c : cases)
        EXPECT_TRUE (c.holds (settingsOf (c.settings))) << c.what << ": " << c.settings;
}

// Some engine settings have no key in the string, and the conversion must leave them as a new
// Settings object has them. They are compared with such an object and not with literals, so the
// test still holds if an engine default changes.
TEST (SettingsString, FieldsWithoutAKeyKeepTheEngineDefaults)
{
    const Settings defaults;
    const auto s = settingsOf ("tempo=97;voice=Harp;drift=40");
    EXPECT_EQ (s.playAtOnce, defaults.playAtOnce);
    EXPECT_EQ (s.wheelScramble, defaults.wheelScramble);
    EXPECT_EQ (s.wheelMutate, defaults.wheelMutate);
    EXPECT_EQ (s.wheelVibrato, defaults.wheelVibrato);
    EXPECT_EQ (s.readOn, defaults.readOn);
    EXPECT_EQ (s.autoVibrato, defaults.autoVibrato);
    EXPECT_EQ (s.bpm, 97.0);
    EXPECT_EQ (s.voice, 7);
    EXPECT_EQ (s.spread, 0.0); // the record's 0, not the engine's own default 0.2
    // No tone is written, so the record's default of 80 is converted: 300 * 60^0.8, about 7937 Hz.
    // The same curve gives 300 Hz at 0 and 18000 Hz at 100.
    EXPECT_NEAR (s.toneHz, 300.0 * std::pow (60.0, 0.8), 1e-9);
}

// Parsing skips what it does not know, so a misspelt key in a row would only make that preset
// sound wrong. Splitting the row here and passing each pair to applyPair turns such a mistake into
// a failure that names the row and the item.
TEST (FactoryTable, EveryRowParsesWithKnownKeysAndALegalStep)
{
    for (const auto& row : Plovis::getFactoryPresetTable())
    {
        // Only the return values of applyPair matter for this record; what it collects is not
        // looked at. The step is read from a separate parse of the whole row.
        PresetRecord probe;
        juce::StringArray items;
        // The empty set of quote characters keeps quotation marks from shielding a semicolon, so
        // the row is cut at each one.
        items.addTokens (row.settings, ";", {});

        for (const auto& item : items)
        {
            // The index is -1 without an equals sign and 0 with an empty key, and both are
            // refused. So is the empty item that a doubled semicolon would leave. ASSERT ends the
            // whole test here, so later rows go unchecked until this one is mended.
            ASSERT_GT (item.indexOfChar ('='), 0) << row.name << ": " << item;
            EXPECT_TRUE (probe.applyPair (item.upToFirstOccurrenceOf ("=", false, false),
                                          item.fromFirstOccurrenceOf ("=", false, false)))
                << row.name << ": " << item;
        }

        const auto record = PresetRecord::parse (row.settings);
        // The record keeps the step as text, and an unknown one would quietly play as 0.25 beats.
        // Looking up its index, which is negative for an unknown name, is what exposes it.
        EXPECT_GE (PresetRecord::stepIndexFor (record.step), 0) << row.name << ": " << record.step;
    }
}
