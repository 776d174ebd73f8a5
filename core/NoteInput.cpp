#include "core/PlovisProcessor.h"

void PlovisProcessor::handleMidiMessage (const juce::MidiMessage& message)
{
    if (message.isController() && message.getControllerNumber() == 1)
    {
        modWheelValue = (float) message.getControllerValue() / 127.0f;
        engine.settings = snapshotSettings (hostBpm);
    }
}

void PlovisProcessor::startNote (int, float) {}

void PlovisProcessor::releaseNote (int key)
{
    auto& count = chordNoteCounts[(size_t) key];

    for (int i = 0; i < count; ++i)
    {
        engine.releaseRipple (key + 128 * i);
        --soundingCounts[(size_t) chordNotes[(size_t) key][(size_t) i]];
    }

    count = 0;
}

void PlovisProcessor::releaseLatchedNotes()
{
    for (int key = 0; key < numKeys; ++key)
    {
        if (latched[(size_t) key])
        {
            latched[(size_t) key] = false;
            releaseNote (key);
        }
    }
}

void PlovisProcessor::allNotesOff()
{
    engine.reset();

    for (int key = 0; key < numKeys; ++key)
    {
        latched[(size_t) key] = false;
        releasePending[(size_t) key] = false;
        releaseNote (key);
    }

    for (auto& count : soundingCounts)
        count = 0;

    outputMuted = false;
}
