#include "core/ScreenNoteQueue.h"
#include "core/MidiChannelBits.h"

using MidiChannelBits::bitOf;
using MidiChannelBits::isChannel;

ScreenNoteQueue::ScreenNoteQueue (juce::MidiKeyboardState& state, Clock clockToUse)
    : keyboardState (state), clock (clockToUse)
{
    keyboardState.addListener (this);
}

ScreenNoteQueue::~ScreenNoteQueue()
{
    keyboardState.removeListener (this);
}

void ScreenNoteQueue::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    if (! isChannel (channel))
        return;

    // Full but for the reserved note-off slots: hundreds of unplayed clicks; dropping is better than blocking.
    if (fifo.getFreeSpace() < queuedDownCount + 2)
        return;

    auto& down = queuedDown[(size_t) note];

    if ((down & bitOf (channel)) == 0)
    {
        down = (uint16_t) (down | bitOf (channel));
        ++queuedDownCount;
    }

    push (juce::MidiMessage::noteOn (channel, note, velocity));
}

void ScreenNoteQueue::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    if (! isChannel (channel))
        return;

    auto& down = queuedDown[(size_t) note];

    if ((down & bitOf (channel)) == 0)
        return; // its note-on was refused

    down = (uint16_t) (down & ~bitOf (channel));
    --queuedDownCount;
    push (juce::MidiMessage::noteOff (channel, note, velocity));
}

void ScreenNoteQueue::push (const juce::MidiMessage& message)
{
    const auto scope = fifo.write (1);
    jassert (scope.blockSize1 + scope.blockSize2 == 1); // the reserve guarantees a slot

    if (scope.blockSize1 + scope.blockSize2 == 0)
        return;

    auto& entry = entries[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
    const auto* raw = message.getRawData();
    std::copy (raw, raw + 3, entry.bytes);
    entry.arrivalMs = clock();
}

int ScreenNoteQueue::popForBlock (std::array<Note, capacity>& out, int numSamples)
{
    const int ready = fifo.getNumReady();

    if (ready == 0 || numSamples <= 0)
        return 0;

    const auto scope = fifo.read (ready);

    const auto entryAt = [&] (int i) -> const Entry&
    {
        return entries[(size_t) (i < scope.blockSize1 ? scope.startIndex1 + i : scope.startIndex2 + i - scope.blockSize1)];
    };

    // The keyboard state's merge clears, at each new note, those older than it by more than
    // maxAgeMs, then spreads the rest over the block from the first one's time to the newest's.
    // Unsigned differences stay right when the millisecond counter wraps.
    const juce::uint32 newest = entryAt (ready - 1).arrivalMs;
    const auto isRecent = [newest] (const Entry& e) { return newest - e.arrivalMs <= maxAgeMs; };

    int firstRecent = 0;
    while (! isRecent (entryAt (firstRecent)))
        ++firstRecent;

    const juce::uint32 first = entryAt (firstRecent).arrivalMs;
    const double scale = numSamples / (double) (newest - first + 1);
    int count = 0;

    for (int i = 0; i < ready; ++i)
    {
        const auto& e = entryAt (i);
        const juce::MidiMessage message (e.bytes[0], e.bytes[1], e.bytes[2]);
        const bool recent = isRecent (e);
        auto& started = startedDown[(size_t) message.getNoteNumber()];
        const auto bit = bitOf (message.getChannel());

        if (message.isNoteOn())
        {
            if (! recent)
                continue;

            started = (uint16_t) (started | bit);
        }
        else
        {
            if ((started & bit) == 0)
                continue; // nothing to end: its note-on was dropped

            started = (uint16_t) (started & ~bit);
        }

        auto& note = out[(size_t) count++];
        note.message = message;
        note.samplePosition = recent ? juce::jlimit (0, numSamples - 1, juce::roundToInt ((e.arrivalMs - first) * scale)) : 0;
    }

    return count;
}
