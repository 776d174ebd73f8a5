/*
 * Plays several RobotVoice objects together and checks that they stay independent, in tune and
 * free of allocations. SpeechBus does the work for most tests: it walks the time line in chunks,
 * queues each Cue on its voice in the chunk where it starts, then renders the voices and adds them
 * to left and right. Two tests use voices directly to count allocations while planning and
 * rendering. The last one lays a sentence out in time with planLength, renders it and reads the
 * written wave file back.
 */
#include "support/AllocationCounter.h"
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <iostream>

using namespace VoiceTest;

namespace
{
    constexpr int voiceCount = 8;

    /** A word for one voice at one time, as the robot conductor would hand it over. */
    struct Cue
    {
        int voice;
        int64_t start;   // sample
        PhonemeList phonemes;
        double pitch;
        RobotProfile profile;
        double pan;      // -1 left .. 1 right
    };

    /** Eight voices panned into a stereo speech bus, driven by a list of cues, chunk by chunk. */
    struct SpeechBus
    {
        std::array<std::unique_ptr<RobotVoice>, voiceCount> voices;
        std::array<double, voiceCount> pans {};
        std::vector<float> scratch, left, right;
        // Samples rendered so far, carried on over calls of play. Cue starts are measured on this
        // clock.
        int64_t clock = 0;

        explicit SpeechBus (int maxChunk)
        {
            for (auto& v : voices)
                v = makeVoice();
            // One scratch block serves all voices, so the chunk size given to play must not exceed
            // maxChunk.
            scratch.resize ((size_t) maxChunk);
        }

        void play (const std::vector<Cue>& cues, int64_t numSamples, int chunkSize, double vibratoCents = 0.0)
        {
            for (int64_t done = 0; done < numSamples; done += chunkSize)
            {
                // The last chunk is shorter when the length isn't a multiple of the chunk size.
                const int n = (int) std::min<int64_t> (chunkSize, numSamples - done);
                for (const auto& cue : cues)
                {
                    // Chunks follow each other without gap or overlap, so a cue falls into one of
                    // them and is queued once. With chunks of 480, a start at 1500 falls into the
                    // chunk at 1440 and gets the offset 60.
                    if (cue.start >= clock && cue.start < clock + n)
                    {
                        Say say;
                        say.pitch = cue.pitch;
                        say.profile = cue.profile;
                        say.startOffset = (int) (cue.start - clock);
                        queue (*voices[(size_t) cue.voice], cue.phonemes, say);
                        // The pan belongs to the voice and is applied to the whole chunk, not just
                        // from the start of the word.
                        pans[(size_t) cue.voice] = cue.pan;
                    }
                }

                const auto base = left.size();
                left.resize (base + (size_t) n, 0.0f);
                right.resize (base + (size_t) n, 0.0f);
                for (int k = 0; k < voiceCount; ++k)
                {
                    auto& voice = *voices[(size_t) k];
                    voice.vibratoCents = vibratoCents;
                    // Tested after the cues are queued, so that a voice with a new word can be
                    // heard in the same chunk. A skipped voice adds nothing to the zeros put in by
                    // the resize.
                    if (voice.isSilent())
                        continue;
                    // The scratch block still holds the previous voice.
                    std::fill (scratch.begin(), scratch.begin() + n, 0.0f);
                    voice.renderBlock (scratch.data(), n);
                    // Constant-power panning: the squares of both gains add up to 1. The centre
                    // gives about 0.707 on each side, and -1 gives 1 on the left and 0 on the
                    // right.
                    const auto gl = (float) std::sqrt ((1.0 - pans[(size_t) k]) / 2.0);
                    const auto gr = (float) std::sqrt ((1.0 + pans[(size_t) k]) / 2.0);
                    for (int i = 0; i < n; ++i)
                    {
                        left[base + (size_t) i] += scratch[(size_t) i] * gl;
                        right[base + (size_t) i] += scratch[(size_t) i] * gr;
                    }
                }
                clock += n;
            }
        }
    };

    std::vector<Cue> eightWords()
    {
        const char* words[voiceCount] = { "HH EH0 L OW1", "W ER1 L D", "S T OW1 N", "R IH1 V ER0",
                                          "M AA1 N", "CH IY1 Z", "B L UW1", "F AY1 V" };
        const auto robots = robotProfiles();
        std::vector<Cue> cues;
        // Starts are 1500 samples apart, so the words overlap. Pitches rise from 110 to 220 Hz,
        // pans run from hard left to hard right, and the modulo reuses profiles when there are
        // fewer than eight.
        for (int k = 0; k < voiceCount; ++k)
            cues.push_back ({ k, k * 1500, phonemes (words[k]), 110.0 * std::exp2 (k / 7.0),
                              robots[(size_t) k % robots.size()].profile, -1.0 + k * (2.0 / 7.0) });
        return cues;
    }
}

//==============================================================================
TEST (RobotVoiceEnsemble, EightVoicesAtOnceSoundAsEachAlone)
{
    juce::ScopedNoDenormals noDenormals;
    const auto cues = eightWords();
    const auto length = samples (1.2);

    SpeechBus together (480);
    together.play (cues, length, 480, 35.0);

    std::vector<std::vector<float>> solo;
    for (int k = 0; k < voiceCount; ++k)
    {
        SpeechBus alone (480);
        // Same chunk size and vibrato as in the mix, so that each voice goes through the same
        // calculation in both.
        alone.play ({ cues[(size_t) k] }, length, 480, 35.0);
        solo.push_back (alone.left);
        // Both sides are added because the last voice is panned hard right and leaves next to
        // nothing on the left.
        EXPECT_GT (rms (alone.left, 0, length) + rms (alone.right, 0, length), 0.0) << "voice " << k;
    }

    // The mix is exactly the sum of the voices heard alone: no voice disturbs another.
    std::vector<float> expectedLeft ((size_t) length, 0.0f);
    // Adds in voice order, as SpeechBus does. Float sums depend on their order, and the comparison
    // below is exact.
    for (int k = 0; k < voiceCount; ++k)
        for (size_t i = 0; i < (size_t) length; ++i)
            expectedLeft[i] += solo[(size_t) k][i];
    EXPECT_EQ (together.left, expectedLeft);

    // Panned hard left, the first voice never reaches the right side.
    SpeechBus first (480);
    first.play ({ cues[0] }, length, 480);
    EXPECT_GT (rms (first.left, 0, length), 0.0);
    EXPECT_LT (rms (first.right, 0, length), 1e-6 * rms (first.left, 0, length));
}

TEST (RobotVoiceEnsemble, EachVoiceKeepsItsOwnPitchInTheMix)
{
    juce::ScopedNoDenormals noDenormals;
    RobotProfile plain;
    std::vector<Cue> cues;
    // Pitches of 100 to 359 Hz in steps of 37, with the same vowel, profile and pan, so the pitch
    // is what tells the voices apart.
    for (int k = 0; k < voiceCount; ++k)
        cues.push_back ({ k, 0, phonemes ("AA1"), 100.0 + 37.0 * k, plain, 0.0 });

    for (int k = 0; k < voiceCount; ++k)
    {
        SpeechBus alone (512);
        alone.play ({ cues[(size_t) k] }, samples (0.25), 512);
        // The tolerance is half a percent: 0.5 Hz at 100 Hz.
        EXPECT_NEAR (fundamental (alone.left, samples (0.05), samples (0.2)), cues[(size_t) k].pitch,
                     cues[(size_t) k].pitch * 0.005);
    }
}

TEST (RobotVoiceEnsemble, NothingAllocatesOnceTheVoicesArePrepared)
{
    juce::ScopedNoDenormals noDenormals;
    std::array<std::unique_ptr<RobotVoice>, voiceCount> voices;
    for (auto& v : voices)
        v = makeVoice();
    const auto words = eightWords();
    std::vector<float> buffer (2048, 0.0f);
    PhonemeList longList;
    // Makes a word of 60 times 8, or 480, phonemes, far longer than a normal one, to put the
    // voice's lists under load.
    for (int i = 0; i < 60; ++i)
        for (const auto& p : phonemes ("S T R EH1 NG K TH S"))
            longList.push_back (p);

    // Counting starts here, after the voices, words and buffers are built, since building them
    // allocates.
    qtest::ScopedAllocationCount allocations;
    for (int k = 0; k < voiceCount; ++k)
    {
        auto& voice = *voices[(size_t) k];
        const auto& cue = words[(size_t) k];
        voice.planLeadIn (longList.data(), (int64_t) longList.size(), cue.profile, 0.5, 4000);
        voice.planLength (cue.phonemes.data(), (int64_t) cue.phonemes.size(), cue.profile, 0.0, -1);
        Say say;
        say.profile = cue.profile;
        say.hold = true;
        queue (voice, cue.phonemes, say);
        // The second word starts at sample 3000, beyond the first block of 2048, so it has to wait
        // in the voice while the first one plays.
        say.startOffset = 3000;
        queue (voice, longList, say);
        for (int c = 0; c < 20; ++c)
        {
            // Goes through the ways to end a word while blocks keep running, so that each is
            // followed by rendering. Five blocks are rendered from the reset on.
            if (c == 5) voice.pendingEnd = 100;
            if (c == 8) voice.endWord (true);
            if (c == 10) voice.finishWord();
            if (c == 12) voice.cutNow();
            if (c == 15) voice.reset();
            voice.renderBlock (buffer.data(), 2048);
        }
    }
    EXPECT_EQ (allocations.count(), 0);
}

TEST (RobotVoiceEnsemble, AVoiceNotYetPreparedPlansWithoutAllocating)
{
    RobotVoice voice;   // lists reserved at construction
    PhonemeList list;
    // Four phonemes a round make exactly 160, which the frame count below relies on: three frames
    // each are 480, plus one for the release.
    while (list.size() < 160)
        for (const auto& p : phonemes ("P T K CH"))
            list.push_back (p);

    qtest::ScopedAllocationCount allocations;
    const auto length = voice.planLength (list.data(), (int64_t) list.size(), {}, 0.0, -1);
    EXPECT_EQ (allocations.count(), 0);
    EXPECT_GT (length, 0);
    EXPECT_EQ (voice.scratchFrames.size(), 160u * 3u + 1u) << "closure, burst and breath for each, and the release";
}

//==============================================================================
TEST (RobotVoiceEnsemble, SpeaksASentenceToAWaveFile)
{
    juce::ScopedNoDenormals noDenormals;
    const char* sentence[] = { "DH AX0", "R IH1 V ER0", "R IH0 M EH1 M B ER0 Z", "EH1 V ER0 IY0", "S T OW1 N",
                               "IH1 T", "HH AE1 Z", "P AE1 S T", "OW1 V ER0" };
    // Semitones from 130 Hz, one for each word of the sentence, so both arrays must have the same
    // length. A 7 gives about 195 Hz, and -3 about 109 Hz.
    const double melody[] = { 0, 2, 4, 2, 7, 4, 2, 0, -3 };

    // Each robot in turn says the sentence at a natural pace, one word per voice, spread across the stereo field.
    std::vector<Cue> cues;
    int64_t time = samples (0.2);
    int voice = 0;
    // Used just for measuring words, apart from the voices of the bus that speak them.
    auto planner = makeVoice();
    for (const auto& robot : robotProfiles())
    {
        for (size_t w = 0; w < std::size (sentence); ++w)
        {
            auto profile = robot.profile;
            profile.speed = 0.85;
            profile.lilt = 0.25;
            // Just the last word of the sentence gets contourEnd 1.
            profile.contourEnd = w + 1 == std::size (sentence) ? 1 : 0;
            const auto words = phonemes (sentence[w]);
            // Nine words in steps of 0.15 run from -0.6 to 0.6.
            cues.push_back ({ voice, time, words, 130.0 * std::exp2 (melody[w] / 12.0), profile, -0.6 + 0.15 * (double) w });
            // The next word starts when this one's planned length is over, plus a gap of 60 ms.
            time += planner->planLength (words.data(), (int64_t) words.size(), profile, 0.0, -1) + samples (0.06);
            // The next word goes to another voice, so the end of this one can still ring. Nine
            // words on eight voices mean that each robot starts one voice further on.
            voice = (voice + 1) % voiceCount;
        }
        // Separates the robots, and after the last one leaves room for its sound to fade before
        // the bus stops.
        time += samples (0.6);
    }

    SpeechBus bus (512);
    bus.play (cues, time, 512);

    float peak = 0.0f;
    // One peak is taken over both sides, so that scaling keeps the stereo balance.
    for (size_t i = 0; i < bus.left.size(); ++i)
        peak = std::max ({ peak, std::abs (bus.left[i]), std::abs (bus.right[i]) });
    // Must stop here on silence, because the samples are divided by the peak below.
    ASSERT_GT (peak, 0.0f);

    const auto folder = juce::File (::testing::TempDir()).getChildFile ("quillox-robot-voices");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("robots-say-the-river.wav");
    // A JUCE FileOutputStream appends to an existing file, so the result of an earlier run has to
    // go first.
    file.deleteFile();

    juce::AudioBuffer<float> audio (2, (int) bus.left.size());
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        // Brings the loudest sample to 0.9, just below full scale for the 16-bit file.
        audio.setSample (0, i, bus.left[(size_t) i] * 0.9f / peak);
        audio.setSample (1, i, bus.right[(size_t) i] * 0.9f / peak);
    }
    {
        // The inner scope destroys the writer, which completes the wave header and closes the file
        // before it is read again.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
    }

    std::cout << "Robot sentence written to " << file.getFullPathName() << std::endl;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->lengthInSamples, audio.getNumSamples());
    EXPECT_GT (reader->lengthInSamples, samples (15.0)) << "six robots, about three seconds each";
}
