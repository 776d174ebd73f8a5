// The ripple records inside the engine: what a late ripple does, how read-on hands a robot voice
// from one note to the next, and what a key-up tells the robot.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EngineTest;

namespace
{
    constexpr int sixteenth = 6000;   // at 120 bpm and 48 kHz

    /** An engine reading "abcdefgh" as typed, one read per sixteenth, with no scatter. */
    struct ReadingEngine : PreparedEngine
    {
        explicit ReadingEngine (int timing = 0)
        {
            engine->field.text = engine->field.setText ("abcdefgh");
            engine->settings.typedOrder = true;
            engine->settings.timing = timing;
            engine->settings.spread = 0.0;
            engine->settings.stopOnRelease = false;
        }

        std::vector<int64_t> readTimes() const
        {
            std::vector<int64_t> times;
            for (const auto& e : listener.events())
                if (e.isRead())
                    times.push_back (e.samplePosition);
            return times;
        }
    };
} // namespace

//==============================================================================
// A ripple left more than a step behind the song clock (as when the host jumped ahead of a
// schedule nothing moved) picks the beat up again instead of firing its missed reads at once.
TEST (RippleSchedule, AnOverdueRippleRejoinsTheBeatWithoutABurst)
{
    for (int timing : { 0, 1 })
    {
        ReadingEngine e (timing);
        e.engine->noteOn (60, 60, 0.8);
        e.render (2 * sixteenth);
        ASSERT_EQ (e.readTimes().size(), 2u);

        e.engine->rippleList.front().nextDue -= 3.0;   // three seconds overdue
        e.render (2048);

        const auto times = e.readTimes();
        ASSERT_EQ (times.size(), 3u) << "timing " << timing;
        EXPECT_EQ (times[2], 2 * sixteenth) << "timing " << timing;   // the next beat, which is now

        e.render (4 * sixteenth);
        const auto later = e.readTimes();
        for (size_t i = 3; i < later.size(); ++i)
            EXPECT_EQ (later[i] - later[i - 1], sixteenth) << "timing " << timing;
    }
}

//==============================================================================
struct ReadOnVoiceEngine : ReadingEngine
{
    static constexpr int slot = 3;

    ReadOnVoiceEngine()
    {
        engine->settings.readOn = true;
        engine->settings.robot = 1;
        engine->settings.robotSays = 2;   // babble: the reading keeps its place
    }

    /** The read-on voice still has words to say for the ripple with this identifier. */
    void voiceSpeaksFor (int rippleId)
    {
        auto& robot = engine->robot;
        robot.robotSlot = slot;
        robot.robotRippleId = rippleId;
        robot.slotRippleIds[(size_t) slot] = rippleId;
        engine->voices[(size_t) slot].queued = 1;
    }
};

TEST (RippleReadOn, ANewNoteTakesOverTheVoiceAndItsSpeechFromTheRippleBefore)
{
    ReadOnVoiceEngine e;
    e.engine->noteOn (60, 60, 0.8);
    e.render (sixteenth);

    auto& first = e.engine->rippleList.front();
    first.speechEnd = 123456;
    first.lastPunctuation = 2;
    e.voiceSpeaksFor (60);

    e.engine->noteOn (62, 62, 0.8);

    const auto& taken = e.engine->rippleList.back();
    EXPECT_EQ (taken.voiceSlot, ReadOnVoiceEngine::slot);
    EXPECT_EQ (taken.speechEnd, 123456);
    EXPECT_EQ (taken.lastPunctuation, 2);
    EXPECT_EQ (e.engine->robot.slotRippleIds[ReadOnVoiceEngine::slot], 62);
    EXPECT_EQ (e.engine->robot.robotRippleId, 62);
    EXPECT_EQ (e.engine->robot.readOnRobotNote, 62);
    EXPECT_TRUE (first.finished);   // the older read-on ripple gives way
}

TEST (RippleReadOn, ATakeOverFromARippleThatIsGoneCopiesNothing)
{
    ReadOnVoiceEngine e;
    e.engine->noteOn (60, 60, 0.8);
    e.render (sixteenth);
    e.voiceSpeaksFor (77);   // a ripple that ended while its voice still speaks

    e.engine->noteOn (62, 62, 0.8);

    const auto& taken = e.engine->rippleList.back();
    EXPECT_EQ (taken.voiceSlot, ReadOnVoiceEngine::slot);
    EXPECT_EQ (taken.speechEnd, -1);
    EXPECT_EQ (taken.lastPunctuation, 0);
}

TEST (RippleReadOn, TheVoiceIsRetunedByTheIntervalBetweenTheNotes)
{
    ReadOnVoiceEngine e;
    e.engine->noteOn (60, 60, 0.8);
    e.render (sixteenth);
    e.voiceSpeaksFor (60);

    auto& voice = e.engine->voices[ReadOnVoiceEngine::slot];
    voice.basePitch = 220.0;   // A3, note 57
    voice.frames.assign (3, Plovis::FormantFrame {});
    voice.frames[2].anchor = 1;   // a vowel still to come
    voice.frameIndex = 0;

    e.engine->noteOn (53, 53, 0.8);   // seven semitones down: D3

    EXPECT_NEAR (voice.basePitch, 440.0 * std::pow (2.0, (50 - 69) / 12.0), 1e-9);
    EXPECT_NEAR (voice.glideRatio, 220.0 / voice.basePitch, 1e-12);
    EXPECT_EQ (voice.pendingPitch, 0.0);
}

//==============================================================================
TEST (RippleRobot, ReleasingASungNoteEndsItsVoicesWordALeadLaterWhenSingingEarly)
{
    for (int robotLead : { 1, 2 })
    {
        ReadingEngine e;
        e.engine->settings.robot = 1;
        e.engine->settings.robotSing = true;
        e.engine->settings.robotLead = robotLead;
        e.engine->noteOn (60, 48, 0.8);

        auto& ripple = e.engine->rippleList.front();
        ASSERT_TRUE (ripple.robotDriven);
        ripple.voiceSlot = 2;
        e.engine->robot.slotRippleIds[2] = 60;
        e.render (1000);

        e.engine->releaseRipple (60);

        EXPECT_TRUE (ripple.finished);
        EXPECT_EQ (e.engine->robot.releasedSlot, 2);
        EXPECT_EQ (e.engine->robot.releasedAt, 1000);
        EXPECT_EQ (e.engine->voices[2].pendingEnd, robotLead == 2 ? 5760 : -1);
    }
}

TEST (RippleRobot, ASungNoteBelowTheRobotsRangeIsSungOctavesHigher)
{
    ReadingEngine e;
    e.engine->settings.robot = 1;   // lowest note 48
    e.engine->settings.robotSing = true;
    e.engine->noteOn (30, 30, 0.8);

    EXPECT_EQ (e.engine->rippleList.front().robotOctave, 24);
}

TEST (RippleRobot, SpeakableUnitsAreSyllablesLettersOrCharactersByMode)
{
    ReadingEngine e;
    e.engine->field.text = e.engine->field.setText ("hi 42!");

    const std::pair<int, int> cases[] = { { 0, 3 }, { 1, 4 }, { 2, 5 } };   // "hi", "four", "two"

    for (const auto& [says, expected] : cases)
    {
        e.engine->settings.robotSays = says;
        EXPECT_EQ (e.engine->countSpeakable(), expected) << "mode " << says;
    }
}

// In natural timing a read the robot does not say waits for the robot's word; the ripple's end
// still comes after it.
TEST (RippleRobot, ARippleEndsNoEarlierThanItsLastReadHeldBackForTheRobot)
{
    ReadingEngine e;
    e.engine->field.text = e.engine->field.setText ("#%&");
    e.engine->settings.robot = 1;
    e.engine->settings.robotNatural = true;
    e.engine->settings.robotSays = 2;
    e.engine->settings.stopOnRelease = true;
    e.engine->noteOn (60, 60, 0.8);
    e.engine->rippleList.front().speechEnd = 30000;   // the robot is still speaking until then

    e.render (1024);
    e.engine->releaseRipple (60);
    e.render (1024);

    const auto events = e.listener.events();
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[1].samplePosition, 30000);
    EXPECT_TRUE (events[2].isRippleEnd);
    EXPECT_GE (events[2].samplePosition, 30000);
}
