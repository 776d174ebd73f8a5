/*
 * Turns MIDI messages into engine notes and keeps track of which pitches each key started. A
 * note-on goes through handleMidiMessage to startNote, which asks getChordNotes for the pitches
 * and records them; releaseNote undoes exactly that record, so a key ends properly even if the
 * chord setting changed while it was down. Two flags per key delay its end: latched for the hold
 * switch and releasePending for the sustain pedal.
 */
#include "core/PlovisProcessor.h"

#include "engine/KeyScale.h"

namespace
{
    struct ChordShape
    {
        int count;
        int semitones[PlovisProcessor::maxChordNotes];
        int scaleSteps[PlovisProcessor::maxChordNotes];
    };

    // Indexed by the "Chord" choice. With key lock the key scale decides the chord's quality.
    constexpr ChordShape chordShapes[] = {
        { 1, { 0 }, { 0 } },
        { 3, { 0, 3, 7 }, { 0, 2, 4 } },
        { 3, { 0, 4, 7 }, { 0, 2, 4 } },
        { 3, { 0, 5, 7 }, { 0, 3, 4 } },
        { 3, { 0, 7, 12 }, { 0, 4, 7 } },
        { 4, { 0, 3, 7, 10 }, { 0, 2, 4, 6 } },
        { 4, { 0, 4, 7, 11 }, { 0, 2, 4, 6 } },
    };

    constexpr int lowestPlayedKey = 21;
    // Spaces the ids of a chord's notes so that keys cannot collide: key 60 with three notes uses
    // 60, 188 and 316.
    constexpr int rippleIdsPerChordNote = 128;
} // namespace

void PlovisProcessor::handleMidiMessage (const juce::MidiMessage& message)
{
    if (message.isNoteOnOrOff())
    {
        const int key = message.getNoteNumber();

        // Hand-built messages can carry a data byte above 127; nothing may index past the key tables.
        if (key < 0 || key >= numKeys)
            return;

        if (key < lowestPlayedKey)
        {
            if (message.isNoteOn())
                engine.restartSong();
            return;
        }

        if (message.isNoteOn())
        {
            // A new press cancels the release the pedal was holding back, or lifting the pedal
            // would cut a key that is down again.
            releasePending[(size_t) key] = false;

            if (switchParams[sHold]->isOn())
            {
                if (latched[(size_t) key])
                {
                    // A host loop replays the latching note-on: keep the key latched.
                    if (! transportJumped)
                    {
                        latched[(size_t) key] = false;
                        releaseNote (key);
                    }
                    return;
                }

                latched[(size_t) key] = true;
            }

            startNote (key, message.getFloatVelocity());
            return;
        }

        // A latched key ignores its note-off; it ends on a second press while hold is on, or when
        // the latched keys are released together.
        if (latched[(size_t) key])
            return;

        if (sustainDown)
            releasePending[(size_t) key] = true;
        else
            releaseNote (key);

        return;
    }

    if (! message.isController())
        return;

    const int controller = message.getControllerNumber();
    const int value = message.getControllerValue();

    if (controller == 1)
    {
        modWheelValue = (float) value / 127.0f;
        engine.settings = snapshotSettings (hostBpm);
    }
    else if (controller == 64)
    {
        if (value >= 64)
        {
            sustainDown = true;
        }
        else
        {
            sustainDown = false;

            for (int key = 0; key < numKeys; ++key)
            {
                if (releasePending[(size_t) key])
                {
                    releasePending[(size_t) key] = false;
                    releaseNote (key);
                }
            }
        }
    }
    else if (controller == 123 || controller == 120)
    {
        // Forgets the delayed releases, since every key ends here; the pedal state itself is kept.
        releasePending.fill (false);

        for (int key = 0; key < numKeys; ++key)
        {
            latched[(size_t) key] = false;
            releaseNote (key);
        }

        engine.releaseAll();
    }
}

int PlovisProcessor::getChordNotes (int key, int* out) const
{
    const auto& shape = chordShapes[juce::jlimit (0, 6, rawIndex (pChord))];

    // Off is left out, so a single note keeps its own pitch here even with key lock on.
    if (switchParams[sKeyLock]->isOn() && &shape != &chordShapes[0])
    {
        const int keyRoot = rawIndex (pKeyRoot);
        const int keyMode = rawIndex (pKeyMode);
        const int root = Plovis::snapToKey (key, keyRoot, keyMode);

        for (int i = 0; i < shape.count; ++i)
            out[i] = juce::jlimit (0, 127, Plovis::stepUpInKey (root, shape.scaleSteps[i], keyRoot, keyMode));
    }
    else
    {
        // The limit can make pitches coincide: key 125 with Power gives 125, 127 and 127, and
        // soundingCounts then counts 127 twice.
        for (int i = 0; i < shape.count; ++i)
            out[i] = juce::jlimit (0, 127, key + shape.semitones[i]);
    }

    return shape.count;
}

void PlovisProcessor::startNote (int key, float playedVelocity)
{
    // A repeated note-on would overwrite the record, leaving the first notes with no way to be
    // released or counted down.
    releaseNote (key);

    auto& notes = chordNotes[(size_t) key];
    const int count = getChordNotes (key, notes.data());
    chordNoteCounts[(size_t) key] = count;

    // Scales the distance from 0.85: at 50 percent a played 0.45 becomes 0.65, and at 0 every note
    // gets 0.85.
    const float velocity = 0.85f + (playedVelocity - 0.85f) * rawValue (pVelocity) / 100.0f;

    for (int i = 0; i < count; ++i)
    {
        engine.noteOn (key + rippleIdsPerChordNote * i, notes[(size_t) i], (double) velocity);
        ++soundingCounts[(size_t) notes[(size_t) i]];
    }
}

void PlovisProcessor::releaseNote (int key)
{
    auto& count = chordNoteCounts[(size_t) key];

    for (int i = 0; i < count; ++i)
    {
        engine.releaseRipple (key + rippleIdsPerChordNote * i);
        --soundingCounts[(size_t) chordNotes[(size_t) key][(size_t) i]];
    }

    // A count of zero makes a further call do nothing, so the loops over all keys can include
    // silent ones.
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
