#pragma once

#include "speech/Phoneme.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Plovis
{

/** One step of the robot's arpeggio: the unit a voice says for a held note on the beat grid. */
struct RobotArpStep
{
    int64_t time = -1;             // sample clock when the unit starts
    int32_t rippleId = -1;
    int32_t voice = -1;
    int32_t previousArpNote = -1;
    int32_t previousUnit = -1;
    int64_t releaseTime = -1;      // set when its key goes up
    uint8_t taken = 0;             // retuned or withdrawn already
    int32_t unit = -1;
    int32_t startColumn = 0;
    int32_t rippleNote = 0;
    int32_t robotNote = 0;
    double velocity = 0.85;
};

/** One unit the robot can say: a view of its phonemes (count 0: nothing to say) and the text
    positions [first, end) it stands for. Points into the field text or the spoken-name table.
*/
struct RobotUnit
{
    const Phoneme* phonemes = nullptr;
    int32_t count = 0;
    int32_t first = -1;
    int32_t end = -1;

    bool isEmpty() const noexcept { return count <= 0; }
};

/** What the robot conductor remembers between chunks: its place in the song, the voice slots,
    the arpeggio steps and the read-on position. Owned by the engine; audio thread only.
*/
struct RobotConductorState
{
    static constexpr int numVoices = 8;
    static constexpr int prefixCapacity = 16;
    static constexpr size_t joinListCapacity = 128;
    static constexpr double noTime = -1e30;
    static constexpr int64_t longAgo = -1000000;
    static constexpr int maxHeldRipples = 32;

    /** Reserves the join lists; called when the engine prepares (allocates). */
    void reserveLists();

    /** Scheduling state back to its start; the pending step and the read-on position stay. */
    void clearForPrepare() noexcept;

    /** All notes off: the prepare values, both arpeggio steps emptied and the song restarted. */
    void clearForReset() noexcept;

    /** The song starts again from its first unit; voices that sound are left alone. */
    void restartSong() noexcept;

    /** Calls fn with a reference to each of the robot's scheduled song times that is set. */
    template <typename Fn>
    void forEachScheduledTime (Fn&& fn)
    {
        for (auto* time : { &robotArpTime, &robotArpPendingTime })
            if (*time > noTime)
                fn (*time);
    }

    // The unit spoken last (a view of its phonemes; none when count is 0).
    const Phoneme* robotLastUnit = nullptr;
    int32_t robotLastUnitCount = 0;
    std::array<Phoneme, prefixCapacity> robotPrefix {};
    int32_t robotPrefixCount = 0;

    int32_t releasedSlot = -1;
    int64_t releasedAt = -1;

    std::array<std::vector<Phoneme>, numVoices> joinLists;

    std::array<int64_t, numVoices> robotVoiceStart {};
    std::array<int32_t, numVoices> slotRippleIds { -1, -1, -1, -1, -1, -1, -1, -1 };
    std::array<double, numVoices> slotPans {};

    int32_t robotNextVoice = 0;
    int32_t robotUnitCounter = -1;
    int64_t robotLastTalk = -1;
    double robotArpTime = noTime;

    // Read-on state.
    int64_t lastNoteOnTime = longAgo;
    int32_t readOnCounter = 0;
    int32_t readOnPosition = 0;
    int32_t robotSlot = -1;
    int32_t robotRippleId = -1;
    int32_t readOnRobotNote = 60;

    uint8_t robotArpSnap = 0;
    int32_t robotLastArpNote = -1;
    RobotArpStep robotArpCurrent, robotArpPending;
    uint8_t robotArpRestart = 0;
    double robotArpPendingTime = noTime;
};

} // namespace Plovis
