// Listening files: the robots rendered through the real processor and written as WAV files into a
// temporary folder, so a person can hear what the conductor makes of a sentence and an arpeggio.

#include "RobotRig.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <iostream>

using namespace quilloxtest;

namespace
{
    /** Writes mono samples as a 24-bit WAV file and reads it back; returns the samples read. */
    std::vector<float> writeAndReadBack (const juce::File& file, const std::vector<float>& samples)
    {
        file.deleteFile();
        juce::WavAudioFormat wav;

        {
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (new juce::FileOutputStream (file), RobotRig::sampleRate, 1, 24, {}, 0));

            if (writer == nullptr)
                return {};

            const float* channels[] = { samples.data() };
            writer->writeFromFloatArrays (channels, 1, (int) samples.size());
        }

        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> buffer (1, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
    }

    juce::File listeningFolder()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillox-robot-voices");
        folder.createDirectory();
        return folder;
    }

    void expectSpeechIn (const std::vector<float>& samples, const char* what)
    {
        ASSERT_FALSE (samples.empty()) << what;

        float peak = 0.0f;
        for (const auto x : samples)
        {
            ASSERT_TRUE (std::isfinite (x)) << what;
            peak = std::max (peak, std::abs (x));
        }

        EXPECT_GT (rmsOf (samples, 0, (int64_t) samples.size()), 1e-3) << what << " is inaudible";
        EXPECT_LT (peak, 1.0f) << what << " reaches full scale";
    }
} // namespace

TEST (RobotVoiceRender, DorisSaysASentenceWordByWord)
{
    RobotRig rig ("hello there, how are you?");
    rig.robot (1, RobotRig::words, RobotRig::natural);
    rig.set ("stopOnRelease", 0.0f);
    rig.choose ("length", 7);   // endless: the whole sentence, not a loop of 16
    rig.play (1000);

    // One key held while the ripple reads the sentence once, in typed order.
    rig.noteOn (rig.now, 60);
    rig.noteOff (rig.now + RobotRig::samples (3.2), 60);
    rig.playSeconds (5.0);

    // Five words, each one utterance; the events show each word with its number.
    EXPECT_GE (rig.heard.size(), 5u);

    std::vector<int> words;
    for (const auto& e : rig.events)
        if (e.isRead() && e.wordIndex >= 0 && (words.empty() || words.back() != e.wordIndex))
            words.push_back (e.wordIndex);

    EXPECT_EQ (std::vector<int> (words.begin(), words.begin() + std::min<size_t> (5, words.size())),
               (std::vector<int> { 0, 1, 2, 3, 4 }));

    const auto file = listeningFolder().getChildFile ("doris-sentence.wav");
    const auto readBack = writeAndReadBack (file, rig.output);
    ASSERT_EQ (readBack.size(), rig.output.size());
    expectSpeechIn (readBack, "Doris");
    std::cout << "written " << file.getFullPathName() << "\n";
}

TEST (RobotVoiceRender, LittleKevinArpeggiatesLetters)
{
    RobotRig rig ("quillox");
    rig.robot (5, RobotRig::letters, RobotRig::arp);
    rig.play (RobotRig::samples (0.125));

    const auto at = rig.now;
    for (const int key : { 60, 63, 67, 70 })
    {
        rig.noteOn (at, key);
        rig.noteOff (at + RobotRig::samples (2.0), key);
    }
    rig.playSeconds (2.5);

    // A unit on each step of 1/16 at 120 bpm, in Little Kevin's voice.
    EXPECT_GE (rig.heard.size(), 15u);
    for (const auto& h : rig.heard)
    {
        EXPECT_EQ (h.profile.crush, 1);
        EXPECT_EQ (h.profile.lowpassHz, 3400.0);
    }

    const auto file = listeningFolder().getChildFile ("little-kevin-arpeggio.wav");
    const auto readBack = writeAndReadBack (file, rig.output);
    ASSERT_EQ (readBack.size(), rig.output.size());
    expectSpeechIn (readBack, "Little Kevin");
    std::cout << "written " << file.getFullPathName() << "\n";
}
