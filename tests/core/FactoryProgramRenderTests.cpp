/*
 * Renders the factory programs offline and holds their sound to measured limits: peak, loudness,
 * brightness, ring and evenness over the keyboard. Two paths lead to the measurements. The first
 * renders a fixed four-note pattern at 48 kHz and condenses it into a set of figures, which the
 * audibility test and the WAV export share. The second goes through the program player at 44.1 kHz
 * for loudness, single keys and low bass notes. Names and categories come from the preset table,
 * and the category decides which limits apply.
 */
#include "FactoryProgramPlayer.h"
#include "core/FactoryPresetTable.h"
#include "support/AudioMeasures.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

using namespace quilloxtest;
namespace am = audiomeasure;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double seconds = 3.0;

/** Three seconds of a program playing a short pattern of four notes. */
juce::AudioBuffer<float> renderProgram (int program, bool* robotChosen = nullptr)
{
    auto processor = std::make_unique<PlovisProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    processor->setCurrentProgram (program);

    // Read straight after the selection, because the caller judges a robot program by a looser
    // limit than the others.
    if (robotChosen != nullptr)
        *robotChosen = processor->apvts.getRawParameterValue ("robot")->load() >= 0.5f;

    renderBlock (*processor, blockSize); // takes the load

    struct Note { double on, off; int key; };
    const Note pattern[] = { { 0.0, 0.4, 60 }, { 0.6, 1.0, 67 }, { 1.2, 1.6, 64 }, { 1.8, 2.4, 72 } };

    // Whole blocks only, rounded down: 144000 samples / 512 gives 281 blocks, or 143872 samples, a
    // little under three seconds.
    const int blocks = (int) (seconds * sampleRate) / blockSize;
    juce::AudioBuffer<float> out (2, blocks * blockSize);

    for (int b = 0; b < blocks; ++b)
    {
        const int64_t start = (int64_t) b * blockSize;
        juce::MidiBuffer midi;

        for (const auto& note : pattern)
        {
            // Event times are turned into offsets within this block, and an event is added only in
            // the block that holds it. The note at 0.6 s is sample 28800, so it falls in block 56,
            // which starts at 28672, at offset 128.
            const auto on = (int64_t) (note.on * sampleRate) - start;
            const auto off = (int64_t) (note.off * sampleRate) - start;
            if (on >= 0 && on < blockSize)
                midi.addEvent (juce::MidiMessage::noteOn (1, note.key, (juce::uint8) 100), (int) on);
            if (off >= 0 && off < blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, note.key), (int) off);
        }

        const auto block = renderBlock (*processor, blockSize, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, b * blockSize, block, c, 0, blockSize);
    }

    return out;
}

// One NaN or infinity in either channel is enough to fail, and the scan stops there.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int s = 0; s < buffer.getNumSamples(); ++s)
            if (! std::isfinite (buffer.getSample (c, s)))
                return false;
    return true;
}

// Programs count from 1 and table rows from 0, so program 1 reads row 0. Program 0 has no row and
// must not be passed: the unsigned index would wrap round.
const juce::String& programName (int program)
{
    return Plovis::getFactoryPresetTable()[(size_t) program - 1].name;
}

const juce::String& programCategory (int program)
{
    return Plovis::getFactoryPresetTable()[(size_t) program - 1].category;
}

/** What a listener would note about a program's pattern: how loud, how bright, how much of it is
    bass, how much rings on after the last key-up, and whether it clips. */
struct Impression
{
    explicit Impression (const juce::AudioBuffer<float>& buffer)
    {
        std::vector<float> mono ((size_t) buffer.getNumSamples());
        // Both channels are averaged for level and spectrum. The buffer must have two channels.
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.5f * (buffer.getSample (0, (int) i) + buffer.getSample (1, (int) i));

        // The pattern's last note ends at 2.4 s, which is sample 115200. This has to follow the
        // pattern in renderProgram if its notes are moved.
        const auto lastKeyUp = (size_t) (2.4 * sampleRate);
        // Peak is taken over the separate channels, not the average, where a peak of 0.9 on one
        // side alone would show as 0.45.
        peakDb = am::gainToDb (buffer.getMagnitude (0, buffer.getNumSamples()));
        // Measured up to the last key-up, so a long silent ending does not pull the level down.
        rmsDb = am::gainToDb (am::rms (mono, 0, lastKeyUp));
        const am::Spectrum spectrum (mono, sampleRate, 0, mono.size(), 12);
        centroidHz = spectrum.centroid();
        lowShare = spectrum.shareBelow (250.0);
        // Level of a stretch that starts 0.3 s after the last key-up, relative to the level while
        // playing: -30 dB there against -20 dB before gives -10.
        tailDb = am::gainToDb (am::rms (mono, lastKeyUp + (size_t) (0.3 * sampleRate), (size_t) (0.3 * sampleRate))) - rmsDb;

        // Counts samples, not moments: a frame at 0.99 or more in both channels adds two.
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                clipped += std::abs (buffer.getSample (c, i)) >= 0.99f ? 1 : 0;
    }

    double peakDb = 0, rmsDb = 0, centroidHz = 0, lowShare = 0, tailDb = 0;
    int clipped = 0;
};
} // namespace

TEST (FactoryProgramRender, EveryProgramIsAudibleFiniteAndBelowFullScale)
{
    for (int program = 1; program <= 161; ++program)
    {
        SCOPED_TRACE (programName (program));
        bool robotChosen = false;
        const auto buffer = renderProgram (program, &robotChosen);
        const bool finite = allFinite (buffer);
        EXPECT_TRUE (finite);

        // The levels below mean nothing once a NaN is in the buffer, so the loop moves on to the
        // next program.
        if (! finite)
            continue;

        const Impression heard (buffer);
        EXPECT_LT (heard.peakDb, -3.0) << "reaches full scale";
        EXPECT_EQ (heard.clipped, 0);

        // A robot program is heard through its robot, whose levels are its own: here it only has
        // to be heard at all.
        if (robotChosen)
        {
            EXPECT_GT (heard.peakDb, -60.0) << "(robot) is inaudible";
            continue;
        }

        EXPECT_GT (heard.rmsDb, -45.0) << "too quiet to hear over the rest of the bank";

        const auto& category = programCategory (program);
        // Categories are compared by their exact text, so a category renamed in the table would
        // lose these extra limits without a failure.
        if (category == "Music: Bass & Drive")
        {
            EXPECT_LT (heard.centroidHz, 1000.0) << "a bass should sit low";
            EXPECT_GT (heard.lowShare, 0.04) << "a bass should sit low";
        }
        else if (category == "Music: Glass & Bells")
        {
            // The tail may be at most 15 dB below the playing level: -12 passes, -20 fails.
            EXPECT_GT (heard.tailDb, -15.0) << "a bell should ring on after the key-up";
        }
    }
}

//==============================================================================
namespace
{
constexpr double phraseRate = 44100.0;

/** The rows whose settings are given, not authored here: their levels are what they are. */
bool isGivenRow (const juce::String& name)
{
    // These names are exempt from the distance check alone. Their loudness still counts towards
    // the category median, and their peak is still checked.
    static const std::set<juce::String> given { "Ship Computer", "Cathedral Computer", "Warm Code", "Piano Ostinato",
                                                "Doris On The Line", "Kevin Arpeggiates", "Morse SOS" };
    return given.count (name) > 0;
}

// Takes a copy because it sorts. An even count averages the middle two: -20, -18, -17 and -14 give
// -17.5. An empty list would be indexed out of range, so callers must pass at least one value.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}
} // namespace

// Needs two passes, since a category's median is known only after its last program has been
// played. The loudness list is in program order, so program n is found at index n - 1.
TEST (FactoryProgramRender, AuthoredProgramsSitWithinThreeLuOfTheirCategory)
{
    std::vector<double> loudness;
    std::map<juce::String, std::vector<double>> byCategory;

    for (int program = 1; program <= 161; ++program)
    {
        ProgramPlayer player (program, phraseRate);
        const auto [lufs, peakDb] = player.phraseLoudnessAndPeak();
        EXPECT_LT (peakDb, -3.0) << programName (program) << " reaches full scale";
        loudness.push_back (lufs);
        byCategory[programCategory (program)].push_back (lufs);
    }

    for (int program = 1; program <= 161; ++program)
    {
        if (isGivenRow (programName (program)))
            continue;

        // The list is never empty, as the first pass put this very program in it. With a median of
        // -18 LUFS, -15.5 passes and -14.5 fails.
        const auto categoryMedian = median (byCategory[programCategory (program)]);
        EXPECT_NEAR (loudness[(size_t) program - 1], categoryMedian, 3.0)
            << programName (program) << " against the median of " << programCategory (program);
    }
}

/** Every program's keys, one category at a time. */
class FactoryProgramKeys : public ::testing::TestWithParam<const char*>
{
};

// Runs once per category, and each run walks the whole bank and skips programs of other
// categories. That keeps a failure tied to its category and lets one category be run alone by its
// test name.
TEST_P (FactoryProgramKeys, EveryKeySoundsAndNoneIsMoreThanTwentyDbFromAnother)
{
    for (int program = 1; program <= 161; ++program)
    {
        if (programCategory (program) != GetParam())
            continue;

        SCOPED_TRACE (programName (program));
        ProgramPlayer player (program, phraseRate);
        // The starting levels are placeholders: a key of -1 means none seen yet, so the first key
        // sets both extremes whatever its level.
        double quietest = 0.0, loudest = -200.0;
        int quietestKey = -1, loudestKey = -1;

        for (int key = 36; key <= 96; ++key)
        {
            const auto out = player.playKeyAlone (key);
            // Exact zero is meant here, not a low level. A silent key also measures -200 LUFS, so
            // it breaks the spread limit below as well.
            const bool silent = audiomeasure::peak (out[0]) == 0.0 && audiomeasure::peak (out[1]) == 0.0;
            EXPECT_FALSE (silent) << "key " << key << " gives digital silence";

            const auto level = keyLevel (out, phraseRate);
            if (quietestKey < 0 || level < quietest)
                std::tie (quietest, quietestKey) = std::make_pair (level, key);
            if (loudestKey < 0 || level > loudest)
                std::tie (loudest, loudestKey) = std::make_pair (level, key);
        }

        // The spread is the loudest level minus the quietest: -14 and -31 LUFS give 17, which
        // passes.
        EXPECT_LE (loudest - quietest, 20.0) << "key " << loudestKey << " at " << loudest << " LUFS, key " << quietestKey
                                             << " at " << quietest << " LUFS";
    }
}

// These texts must match the table's categories exactly. A category left out of this list has its
// keys played by no run, and a misspelt one matches no program and passes without playing
// anything.
INSTANTIATE_TEST_SUITE_P (Categories, FactoryProgramKeys,
                          ::testing::Values ("Sound Design: Computers", "Sound Design: UI & Interfaces",
                                             "Sound Design: Beeps & Signals", "Sound Design: Alien & Creature",
                                             "Sound Design: Machines & Weapons", "Sound Design: Steam & Clockwork",
                                             "Sound Design: Alarms & Glitch", "Music: Leads", "Music: Glass & Bells",
                                             "Music: Plucks & Keys", "Music: Arps & Riffs", "Music: Bass & Drive",
                                             "Music: Beds & Lullabies", "Robot Voices", "Showcase"),
                          [] (const auto& info)
                          {
                              // GoogleTest takes only letters, digits and underscores in a
                              // parameter name, so the rest is dropped: "Music: Bass & Drive"
                              // becomes MusicBassDrive. The results must stay distinct.
                              std::string name;
                              for (const char* c = info.param; *c != 0; ++c)
                                  if (std::isalnum ((unsigned char) *c))
                                      name += *c;
                              return name;
                          });

TEST (FactoryProgramRender, EveryBassPutsItsWeightBelow150HzOnTheLowKeys)
{
    for (int program = 1; program <= 161; ++program)
    {
        if (programCategory (program) != "Music: Bass & Drive")
            continue;

        ProgramPlayer player (program, phraseRate);
        // At least 30% of the energy has to lie between 20 and 150 Hz. The keys played are low
        // enough for their fundamentals to fall in that band, G2 being about 98 Hz.
        EXPECT_GT (bassShare (player.playLowKeys(), phraseRate), 0.3) << programName (program);
    }
}

// A listening aid: writes every program's pattern to a WAV file in the temporary folder and prints
// its levels. Run with --gtest_also_run_disabled_tests --gtest_filter='*WritesEveryProgram*'.
TEST (FactoryProgramRender, DISABLED_WritesEveryProgramToWavFiles)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillox-programs");
    folder.createDirectory();
    juce::WavAudioFormat wav;

    for (int program = 1; program <= 161; ++program)
    {
        const auto buffer = renderProgram (program);
        // Three digits keep the files in program order when sorted by name: 7 becomes 007.
        const auto name = juce::String (program).paddedLeft ('0', 3) + " " + programName (program);
        const auto file = folder.getChildFile (juce::File::createLegalFileName (name) + ".wav");
        // JUCE's FileOutputStream continues at the end of an existing file, so a file from an
        // earlier run has to go first.
        file.deleteFile();

        // The writer owns the stream, and its destruction at the end of each turn completes the
        // file.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());

        const Impression heard (buffer);
        std::cout << juce::String (name).paddedRight (' ', 32) << juce::String (programCategory (program)).paddedRight (' ', 34)
                  << " peak " << juce::String (heard.peakDb, 1) << " rms " << juce::String (heard.rmsDb, 1)
                  << " centroid " << juce::String ((int) heard.centroidHz) << " low " << juce::String (heard.lowShare, 2)
                  << " tail " << juce::String (heard.tailDb, 1) << " clipped " << heard.clipped << "\n";
    }

    std::cout << "written to " << folder.getFullPathName() << "\n";
}
