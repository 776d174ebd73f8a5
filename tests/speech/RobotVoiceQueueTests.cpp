/*
 * Plays queued utterances block by block and reads the voice's own counters to see where it is. A
 * queued word waits for its start offset, then its frames replace those now playing; endWord,
 * finishWord and cutNow act by rewriting frame lengths from the current position on. Most tests
 * therefore queue a word, render to a known sample, apply a control and compare the lengths. Three
 * states are kept apart: busy while a held word is unreleased, idle once nothing waits and the
 * first vowel has begun, and silent when no sound is left.
 */
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

using namespace VoiceTest;

namespace
{
    /** Renders exactly n samples in one block. */
    void advance (RobotVoice& voice, int n)
    {
        std::vector<float> buffer ((size_t) n, 0.0f);
        // The samples are dropped; callers only want the voice moved on. The whole of n is one
        // block, which matters to tests that count offsets across blocks.
        voice.renderBlock (buffer.data(), n);
    }

    /** Renders in chunks until the voice reaches frame `index`, plus `into` samples of it. */
    void renderToFrame (RobotVoice& voice, int64_t index, int64_t into)
    {
        // Steps of 16 can overshoot the start of the frame by some samples, so `into` must be
        // larger than that for an exact landing.
        while (voice.frameIndex < index)
            advance (voice, 16);
        // Single steps stop exactly at `into`. The frame has to last at least that long, because
        // this loop does not check that frameIndex stays the same.
        while (voice.frameSample < into)
            advance (voice, 1);
    }
}

//==============================================================================
TEST (RobotVoiceQueue, HoldsEightUtterancesAndKeeps160Phonemes)
{
    auto voice = makeVoice();
    PhonemeList list;
    for (int i = 0; i < 100; ++i)
        for (const auto& p : phonemes ("M AA1"))
            list.push_back (p);

    // Nothing is rendered in between, so no slot is freed. The rising pitch shows which one was
    // lost: slot 7 holds 107, so the utterance with 108 was refused and no older one was pushed
    // out.
    for (int i = 0; i < 9; ++i)
        queue (*voice, list, Say { 100.0 + i });
    EXPECT_EQ (voice->queued, 8) << "the ninth is dropped";
    EXPECT_EQ (voice->queue[0].count, 160);
    for (int i = 0; i < 160; ++i)
        EXPECT_EQ (voice->queue[0].phonemes[(size_t) i].info, list[(size_t) i].info);
    EXPECT_EQ (voice->queue[7].pitch, 107.0);
}

TEST (RobotVoiceQueue, StartsAtItsOffsetAndCarriesTheRestToLaterChunks)
{
    auto voice = makeVoice();
    queue (*voice, phonemes ("AA1"), Say { 110.0, {}, 0.0, 100 });
    queue (*voice, phonemes ("IY1"), Say { 220.0, {}, 0.0, 5000 });

    std::vector<float> out;
    renderInto (*voice, out, 2048);
    EXPECT_EQ (voice->queued, 1);
    // Offsets count from the start of the next block, so the 2048 samples just rendered come off:
    // 5000 - 2048 = 2952.
    EXPECT_EQ (voice->queue[0].startOffset, 2952);
    EXPECT_EQ (voice->basePitch, 110.0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (out[(size_t) i], 0.0f) << "nothing before the start offset";
    EXPECT_GT (rms (out, 100, 2048), 0.0);

    // The 4096 samples reach past 2952. The first word, with 9900 samples of vowel, is still
    // sounding then, so the second takes over without waiting for its end.
    renderInto (*voice, out, 4096);
    EXPECT_EQ (voice->queued, 0);
    EXPECT_EQ (voice->basePitch, 220.0);
}

TEST (RobotVoiceQueue, ANegativeStartOffsetStartsAtOnce)
{
    auto voice = makeVoice();
    queue (*voice, phonemes ("AA1"), Say { 110.0, {}, 0.0, -500 });
    advance (*voice, 64);
    EXPECT_EQ (voice->queued, 0) << "a slot that can never be reached would block the voice";
    EXPECT_FALSE (voice->frames.empty());
}

//==============================================================================
TEST (RobotVoiceWordControls, HoldSustainsTheLastVowelUntilReleased)
{
    auto voice = makeVoice();
    Say say;
    say.hold = true;
    queue (*voice, phonemes ("HH EH0 L OW1"), say);
    EXPECT_TRUE (voice->isBusy()) << "a queued holding utterance";
    advance (*voice, 16);

    // Frame 3 is the OW1, the last vowel, while the anchor stays on the first vowel, frame 1. The
    // planned 11400 is kept in heldLength because the frame's own length is overwritten with ten
    // minutes.
    EXPECT_EQ (voice->heldFrame, 3);
    EXPECT_EQ (voice->heldLength, 11400);
    EXPECT_EQ (voice->frames[3].length, samples (600.0));
    EXPECT_EQ (voice->anchorFrame, 1);

    // 3 s is 144000 samples, far beyond the planned word, so a level above -40 dB in the last 10
    // ms can only come from the hold.
    const auto out = render (*voice, 3.0);
    EXPECT_GT (decibels (rms (out, (int64_t) out.size() - 480, (int64_t) out.size())), -40.0);
    EXPECT_TRUE (voice->isBusy());
    EXPECT_EQ (voice->frameIndex, 3);
}

TEST (RobotVoiceWordControls, EndWordReleasesTheHeldVowelSoon)
{
    for (const bool quick : { false, true })
    {
        auto voice = makeVoice();
        Say say;
        say.hold = true;
        queue (*voice, phonemes ("M AA1 N"), say);
        renderToFrame (*voice, 1, 4000);
        ASSERT_EQ (voice->heldFrame, 1);
        // Read before endWord, which rewrites these lengths when quick is set.
        const auto lengthOfN = voice->frames[2].length;
        const auto lengthOfRelease = voice->frames[3].length;

        voice->endWord (quick);
        // The held vowel ends a fixed time after the current sample: 25 ms (1200) when quick,
        // otherwise 40 ms (1920). Only quick also shortens the frames after it, to nine tenths.
        EXPECT_EQ (voice->frames[1].length, 4000 + (quick ? 1200 : 1920));
        EXPECT_EQ (voice->frames[2].length, quick ? (int64_t) (lengthOfN * 0.9) : lengthOfN);
        EXPECT_EQ (voice->frames[3].length, quick ? (int64_t) (lengthOfRelease * 0.9) : lengthOfRelease);
        EXPECT_EQ (voice->heldFrame, -1);
        // The index of the frame after the released vowel; a later finishWord depends on it.
        EXPECT_EQ (voice->releasedFrom, 2);
        EXPECT_FALSE (voice->isBusy());
    }
}

TEST (RobotVoiceWordControls, EndingAWordReleasesTheWordsStillWaiting)
{
    for (const int control : { 0, 1 })
    {
        auto voice = makeVoice();
        Say say;
        say.hold = true;
        // Far enough ahead that the word is still in the queue when the control arrives.
        say.startOffset = 5000;
        queue (*voice, phonemes ("AA1"), say);
        EXPECT_TRUE (voice->isBusy());

        if (control == 0)
            voice->endWord (false);
        else
            voice->finishWord();
        EXPECT_EQ (voice->queue[0].hold, 0);
        EXPECT_FALSE (voice->isBusy());

        // 0.2 s is 9600 samples, enough to pass the offset of 5000 and start the word but not to
        // finish it.
        render (*voice, 0.2);
        EXPECT_EQ (voice->heldFrame, -1) << "it starts without holding";
        EXPECT_EQ (voice->frames[0].length, 9900);
    }
}

TEST (RobotVoiceWordControls, WordControlTimesDoNotFollowTheSpeed)
{
    auto voice = makeVoice();
    Say say;
    say.hold = true;
    say.profile.speed = 2.0;
    queue (*voice, phonemes ("AA1"), say);
    renderToFrame (*voice, 0, 1000);
    voice->endWord (false);
    EXPECT_EQ (voice->frames[0].length, 1000 + 1920) << "0.04 s, whatever the speed";
    // Planning has already divided the release by the speed, 2880 / 2 = 1440, and endWord leaves
    // it alone.
    EXPECT_EQ (voice->frames[1].length, 1440) << "the planned release is halved";
}

TEST (RobotVoiceWordControls, EndWordBeforeTheHeldVowelRestoresItsLength)
{
    auto voice = makeVoice();
    Say say;
    say.hold = true;
    queue (*voice, phonemes ("S AA1"), say);
    // 100 samples in, the S with its 4800 is still playing and the held vowel lies ahead. There is
    // no position in the vowel to count from, so its planned length returns.
    advance (*voice, 100);
    ASSERT_EQ (voice->frameIndex, 0);
    voice->endWord (false);
    EXPECT_EQ (voice->frames[1].length, 9900);
}

TEST (RobotVoiceWordControls, FinishWordSkipsToTheRelease)
{
    auto voice = makeVoice();
    Say say;
    say.hold = true;
    queue (*voice, phonemes ("M AA1 N T S"), say);
    renderToFrame (*voice, 1, 3000);

    voice->finishWord();
    // The vowel gets 20 ms more, and the N, T and S after it are set to zero. The release is left
    // out of that, as it is what lets the sound fade.
    EXPECT_EQ (voice->frames[1].length, 3000 + 960);
    for (size_t i = 2; i + 1 < voice->frames.size(); ++i)
        EXPECT_EQ (voice->frames[i].length, 0) << "frame " << i;
    EXPECT_EQ (voice->frames.back().length, 2880) << "the release frame stays";
    EXPECT_EQ (voice->heldFrame, -1);
}

TEST (RobotVoiceWordControls, FinishWordAfterARelease)
{
    auto voice = makeVoice();
    Say say;
    say.hold = true;
    queue (*voice, phonemes ("M AA1 N T S"), say);
    renderToFrame (*voice, 1, 100);
    voice->endWord (false);
    // After endWord the vowel lasts 100 + 1920 samples and then the N begins, so heldFrame is
    // already -1 here and releasedFrom tells finishWord that the word may still be cut.
    renderToFrame (*voice, 2, 200);   // into the N

    voice->finishWord();
    EXPECT_EQ (voice->frames[2].length, 200 + 720) << "the current frame ends 15 ms from now";
    for (size_t i = 3; i + 1 < voice->frames.size(); ++i)
        EXPECT_EQ (voice->frames[i].length, 0);
    // Cleared once used, so a second finishWord finds nothing to cut.
    EXPECT_EQ (voice->releasedFrom, -1);
}

TEST (RobotVoiceWordControls, CutNowEmptiesTheQueueAndFadesOut)
{
    auto voice = makeVoice();
    queue (*voice, phonemes ("S AA1 N D Z"));
    queue (*voice, phonemes ("AA1"), Say { 110.0, {}, 0.0, 100000 });
    renderToFrame (*voice, 0, 500);

    voice->cutNow();
    EXPECT_EQ (voice->queued, 0);
    // The S would last 4800 samples; it now ends 15 ms after the cut, at 1220.
    EXPECT_EQ (voice->frames[0].length, 500 + 720);
    for (size_t i = 1; i + 1 < voice->frames.size(); ++i)
        EXPECT_EQ (voice->frames[i].length, 0);

    // Rendering starts at the cut, so sound should end after 720 + 2880 = 3600 samples, or 75 ms.
    // The window from 100 to 120 ms lies beyond that.
    const auto out = render (*voice, 0.5, 256);
    EXPECT_LT (decibels (rms (out, samples (0.1), samples (0.12))), -80.0) << "within 15 ms plus the 60 ms release";
    EXPECT_TRUE (voice->isSilent());
}

TEST (RobotVoiceWordControls, CuttingNeverLengthensAFrame)
{
    auto voice = makeVoice();
    queue (*voice, phonemes ("AA1"));
    renderToFrame (*voice, 1, 2800);   // 80 samples before the end of the release frame
    ASSERT_EQ (voice->frameIndex, 1);

    voice->cutNow();
    // 15 ms from here would be 2800 + 720 = 3520, past the planned end, so the smaller value
    // stays.
    EXPECT_EQ (voice->frames[1].length, 2880) << "a frame that ends sooner keeps its end";

    render (*voice, 0.1);
    // The frame index now lies past the last frame, so the calls below must not use it to look up
    // a frame.
    ASSERT_GE (voice->frameIndex, (int64_t) voice->frames.size());
    voice->cutNow();   // no current frame at all
    voice->finishWord();
    voice->endWord (true);
    EXPECT_TRUE (voice->isSilent());
}

TEST (RobotVoiceWordControls, CutNowOnASilentVoiceLeavesItSilent)
{
    auto voice = makeVoice();
    voice->cutNow();
    const auto out = render (*voice, 0.1);
    EXPECT_EQ (endOfSound (out), 0);
}

//==============================================================================
TEST (RobotVoiceWordControls, PendingEndActsOnceAtItsSample)
{
    auto voice = makeVoice();
    Say say;
    say.hold = true;
    queue (*voice, phonemes ("AA1"), say);
    advance (*voice, 512);
    ASSERT_EQ (voice->heldFrame, 0);

    voice->pendingEnd = 300;
    voice->pendingEndQuick = 0;
    advance (*voice, 256);
    // The marker counts down with the samples rendered: 300 - 256 = 44.
    EXPECT_EQ (voice->pendingEnd, 44) << "carried into the next chunk";
    EXPECT_EQ (voice->heldFrame, 0);
    advance (*voice, 256);
    EXPECT_EQ (voice->pendingEnd, -1);
    EXPECT_EQ (voice->heldFrame, -1);
    // The end acts at its own sample and not at a block edge: 44 samples into the third block,
    // plus the usual 40 ms.
    EXPECT_EQ (voice->frames[0].length, 512 + 256 + 44 + 1920);

    // A later held word on the same voice is not ended by the spent marker.
    queue (*voice, phonemes ("IY1"), say);
    // 0.5 s is longer than an unheld IY1 would last, so still being in frame 0 shows that the hold
    // survived.
    render (*voice, 0.5);
    EXPECT_EQ (voice->heldFrame, 0);
    EXPECT_TRUE (voice->isBusy());
}

TEST (RobotVoiceWordControls, StaleMarkersDoNotReachTheNextWord)
{
    auto voice = makeVoice();
    voice->pendingFinish = 100;   // set while the voice was silent
    voice->pendingEnd = 40;
    Say say;
    say.hold = true;
    // The markers are due at 40 and 100, before this word starts at 500. Acting on it while it
    // waits would clear its hold, as endWord does for queued words.
    say.startOffset = 500;
    queue (*voice, phonemes ("AA1"), say);
    render (*voice, 0.3);
    EXPECT_EQ (voice->heldFrame, 0) << "the held word still holds";

    // A released earlier word leaves releasedFrom behind; it must not cut the next word short.
    auto other = makeVoice();
    queue (*other, phonemes ("AA1 M"), say);
    render (*other, 0.05);
    other->endWord (false);
    ASSERT_GE (other->releasedFrom, 0);
    queue (*other, phonemes ("S AA1 N D Z"));
    render (*other, 0.05);
    // A copy of the plan from before the call; finishWord must leave every length as it was, since
    // this word is neither held nor released.
    const auto planned = other->frames;
    other->finishWord();
    for (size_t i = 0; i < planned.size(); ++i)
        EXPECT_EQ (other->frames[i].length, planned[i].length) << "frame " << i;
}

TEST (RobotVoiceWordControls, ANewWordStartsWithoutTheOldRetune)
{
    auto voice = makeVoice();
    queue (*voice, phonemes ("AA1 M"), Say { 200.0 });
    advance (*voice, 256);
    voice->pendingPitch = 300.0;   // a retune for the word now playing
    queue (*voice, phonemes ("IY1 M"), Say { 150.0 });
    advance (*voice, 256);
    // 0 means that no retune is waiting. Starting a word clears it, or the 300 meant for the first
    // word would bend the second.
    EXPECT_EQ (voice->pendingPitch, 0.0);
    render (*voice, 0.5);
    EXPECT_EQ (voice->basePitch, 150.0);
}

//==============================================================================
TEST (RobotVoiceIdle, IdleOncePastTheFirstVowelOnset)
{
    auto voice = makeVoice();
    queue (*voice, phonemes ("S AA1"), Say { 110.0, {}, 0.0, 1000 });
    EXPECT_FALSE (voice->isIdle()) << "queued";
    // 1000 samples of offset and 1000 of the S, which lasts 4800.
    advance (*voice, 2000);
    EXPECT_FALSE (voice->isIdle()) << "in the S";
    // 144 samples are 3 ms, and the limit is strict: at 144 the voice is not idle yet, at 145 it
    // is.
    renderToFrame (*voice, 1, 144);
    EXPECT_FALSE (voice->isIdle()) << "exactly 3 ms into the vowel";
    advance (*voice, 1);
    EXPECT_TRUE (voice->isIdle());
}

TEST (RobotVoiceIdle, WithoutAVowelIdleAsSoonAsNothingWaits)
{
    auto voice = makeVoice();
    const auto list = phonemes ("S T");
    EXPECT_EQ (voice->planLeadIn (list.data(), (int64_t) list.size(), {}, 0.0, 10), 0);
    queue (*voice, list);
    advance (*voice, 64);
    // -1 stands for a word without a vowel. Idle cannot wait for an onset then, so it depends only
    // on the queue.
    EXPECT_EQ (voice->anchorFrame, -1);
    EXPECT_TRUE (voice->isIdle());
    EXPECT_FALSE (voice->isSilent()) << "it still sounds";
}

TEST (RobotVoiceFrameClock, ZeroLengthFramesArePassed)
{
    auto voice = makeVoice();
    queue (*voice, phonemes ("AA1 S T K"));
    advance (*voice, 64);
    // Frame 0 is left alone because it is playing. A run of empty frames has to be stepped over as
    // a whole, release included, or the voice would never reach its end.
    for (size_t i = 1; i < voice->frames.size(); ++i)
        voice->frames[i].length = 0;   // as a finish or a very high speed leaves them
    render (*voice, 0.5);
    EXPECT_GE (voice->frameIndex, (int64_t) voice->frames.size());
    EXPECT_TRUE (voice->isIdle());
    EXPECT_TRUE (voice->isSilent());
}
