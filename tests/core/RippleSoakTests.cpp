// A long random performance (notes, chords, the pedal, hold, all-notes-off and the keys below the
// piano) played into the real processor: afterwards no ripple is left, no key counts as sounding,
// and every ripple's events came in time order between its begin and its end.

#include "RippleRig.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using quilloxtest::RippleRig;

struct SoakCase
{
    const char* name;
    int timing, loop, chord;
    bool stopOnRelease, readOn, typedOrder;
    float scatter;
};

class RippleSoak : public ::testing::TestWithParam<SoakCase> {};

/** Checks the events of each ripple identifier: reads only between a begin and an end, and,
    while a single ripple holds the identifier, positions that never go back. */
void expectEventsInOrderPerRipple (const std::vector<Plovis::ReadEvent>& events)
{
    struct Track { int open = 0; bool shared = false; int64_t last = 0; };
    std::map<int, Track> tracks;
    int outOfOrder = 0, orphanReads = 0;

    for (const auto& e : events)
    {
        if (e.isMutation)
            continue;

        auto& t = tracks[e.rippleId];

        if (e.isRippleBegin)
        {
            t.shared = ++t.open > 1;
            t.last = e.samplePosition;
            continue;
        }

        if (t.open == 0)
        {
            ++orphanReads;
            continue;
        }

        if (! t.shared)
        {
            outOfOrder += e.samplePosition < t.last ? 1 : 0;
            t.last = e.samplePosition;
        }

        if (e.isRippleEnd && --t.open == 0)
            t.shared = false;
    }

    EXPECT_EQ (outOfOrder, 0);
    EXPECT_EQ (orphanReads, 0);
}

TEST_P (RippleSoak, ALongRandomPerformanceLeavesNothingBehind)
{
    const auto& c = GetParam();
    RippleRig rig ("the river remembers every stone it has passed over 1 2 3!");
    rig.choose ("timing", c.timing);
    rig.choose ("length", c.loop);
    rig.choose ("chord", c.chord);
    rig.choose ("order", c.typedOrder ? 1 : 0);
    rig.set ("stopOnRelease", c.stopOnRelease ? 1.0f : 0.0f);
    rig.set ("readOn", c.readOn ? 1.0f : 0.0f);
    rig.set ("spread", c.scatter);

    juce::Random random (0x5eed + c.timing * 7 + c.loop);
    std::vector<int> down;
    bool pedal = false, hold = false;

    for (int block = 0; block < 3000; ++block)
    {
        const int64_t start = rig.now;
        const auto somewhere = [&] { return start + random.nextInt (RippleRig::blockSize); };

        if (random.nextInt (4) == 0)
        {
            const int key = 15 + random.nextInt (96);   // a few below the piano's lowest key
            rig.noteOn (somewhere(), key, 1 + random.nextInt (127));
            down.push_back (key);
        }

        if (! down.empty() && random.nextInt (5) == 0)
        {
            const auto index = (size_t) random.nextInt ((int) down.size());
            rig.noteOff (somewhere(), down[index]);
            down.erase (down.begin() + (long) index);
        }

        if (random.nextInt (150) == 0)
        {
            pedal = ! pedal;
            rig.controller (somewhere(), 64, pedal ? 127 : 0);
        }

        if (random.nextInt (300) == 0)
        {
            hold = ! hold;
            rig.set ("hold", hold ? 1.0f : 0.0f);
        }

        if (random.nextInt (400) == 0)
            rig.controller (somewhere(), random.nextBool() ? 123 : 120, 0);

        rig.renderBlockOf (RippleRig::blockSize);
    }

    const auto ripplesBegun = rig.begins().size();

    // Let everything go, then give the loops time to read to their ends.
    rig.set ("hold", 0.0f);
    for (int key : down)
        rig.noteOff (rig.now, key);
    rig.controller (rig.now, 64, 0);
    rig.renderTo (rig.now + (int64_t) (40 * RippleRig::sampleRate));

    EXPECT_GT (ripplesBegun, 500u);
    EXPECT_EQ (rig.ripplesAlive(), 0);
    EXPECT_EQ (rig.soundingTotal(), 0);
    expectEventsInOrderPerRipple (rig.events);
}

INSTANTIATE_TEST_SUITE_P (Settings, RippleSoak, ::testing::Values (
    SoakCase { "LockedStopOnKeyUp", 1, 3, 0, true, false, false, 0.0f },
    SoakCase { "LockedChordsReadOnLoops", 1, 6, 2, false, true, true, 40.0f },
    SoakCase { "FreeEndless", 0, 7, 5, false, false, false, 100.0f },
    SoakCase { "PlayAtOnceScattered", 2, 2, 1, true, true, true, 60.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

} // namespace
