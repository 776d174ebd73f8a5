#include "core/ScreenNoteQueue.h"

ScreenNoteQueue::ScreenNoteQueue (juce::MidiKeyboardState& state) : keyboardState (state)
{
    keyboardState.addListener (this);
}

ScreenNoteQueue::~ScreenNoteQueue()
{
    keyboardState.removeListener (this);
}

void ScreenNoteQueue::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    push (juce::MidiMessage::noteOn (channel, note, velocity));
}

void ScreenNoteQueue::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    push (juce::MidiMessage::noteOff (channel, note, velocity));
}

void ScreenNoteQueue::push (const juce::MidiMessage& message)
{
    const auto scope = fifo.write (1);

    if (scope.blockSize1 + scope.blockSize2 == 0)
        return; // full: hundreds of unplayed clicks; dropping is better than blocking

    auto& entry = entries[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
    const auto* raw = message.getRawData();
    std::copy (raw, raw + 3, entry.bytes);
    entry.arrivalMs = juce::Time::getMillisecondCounter();
}

int ScreenNoteQueue::popForBlock (std::array<Note, capacity>& out, int numSamples)
{
    const int ready = fifo.getNumReady();

    if (ready == 0 || numSamples <= 0)
        return 0;

    const auto scope = fifo.read (ready);
    int count = 0;

    const auto take = [&] (int start, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            const auto& e = entries[(size_t) (start + i)];
            out[(size_t) count].message = juce::MidiMessage (e.bytes[0], e.bytes[1], e.bytes[2]);
            out[(size_t) count].samplePosition = (int) e.arrivalMs; // converted below
            ++count;
        }
    };

    take (scope.startIndex1, scope.blockSize1);
    take (scope.startIndex2, scope.blockSize2);

    // Spread over the block by arrival time, as the keyboard state's merge does.
    const int first = out[0].samplePosition;
    const int last = out[(size_t) (count - 1)].samplePosition;
    const double scale = numSamples / (double) (last + 1 - first);

    for (int i = 0; i < count; ++i)
    {
        auto& note = out[(size_t) i];
        note.samplePosition = juce::jlimit (0, numSamples - 1, juce::roundToInt ((note.samplePosition - first) * scale));
    }

    return count;
}
