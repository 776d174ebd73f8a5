/*
 * Plays the processor offline so that a test can ask afterwards what it read and how it sounded.
 * Messages wait in a pending list until a render call reaches their sample; each render advances
 * one clock, appends both output channels and collects the new events, and the queries filter that
 * growing history. Queue a message before rendering past its time, and render before querying.
 * Parameter changes carry no sample time and go straight to the processor, so they fall between
 * blocks.
 */
#pragma once

#include "support/ProcessorHarness.h"

#include "engine/Field.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace quilloxtest
{

/** A real processor (at 48 kHz unless told otherwise) played block by block: MIDI is queued at
    absolute sample times, and every read event is drained from the processor's queue after each block. */
class RippleRig
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    explicit RippleRig (const juce::String& text = "abcdefghijklmnopqrstuvwxyz", double renderRate = sampleRate)
        : rate (renderRate)
    {
        processor.setText (text);
        processor.prepareToPlay (rate, blockSize);
    }

    // Uses the rig's own rate, not the constant, and rounds halves away from zero: 0.125 s at
    // 44100 Hz is 5512.5 and becomes 5513.
    int64_t samplesOf (double seconds) const { return (int64_t) std::llround (seconds * rate); }

    void set (const char* id, float plainValue) { setPlain (processor, id, plainValue); }

    /** Sets a choice parameter by its index. */
    void choose (const char* id, int index) { set (id, (float) index); }

    // Everything is sent on channel 1. A velocity of 0 would count as a note-off, as MIDI defines
    // it.
    void noteOn (int64_t sample, int key, int velocity = 100)
    {
        at (sample, juce::MidiMessage::noteOn (1, key, (juce::uint8) velocity));
    }

    void noteOff (int64_t sample, int key) { at (sample, juce::MidiMessage::noteOff (1, key)); }
    void controller (int64_t sample, int number, int value) { at (sample, juce::MidiMessage::controllerEvent (1, number, value)); }

    // Messages may be queued in any order, since the MIDI buffer sorts them by position when a
    // block is built.
    void at (int64_t sample, const juce::MidiMessage& message) { pending.push_back ({ sample, message }); }

    /** Renders block by block until the clock reaches the given sample. */
    void renderTo (int64_t sample)
    {
        while (now < sample)
        {
            // The last block is cut short so that the clock lands exactly on the target: from 0 to
            // 1000 it renders 512 and then 488. A target already reached renders nothing.
            const int length = (int) std::min<int64_t> (blockSize, sample - now);
            renderBlockOf (length);
        }
    }

    void renderBlockOf (int length)
    {
        juce::MidiBuffer midi;

        for (auto it = pending.begin(); it != pending.end();)
        {
            // A block covers its start but not its end, so a message at now + length waits and
            // comes at offset 0 of the next block.
            if (it->first < now + length)
            {
                // Positions are relative to the block: with the clock at 512, sample 600 becomes
                // 88. A message queued for a time already past is played at the block's start.
                midi.addEvent (it->second, (int) std::max<int64_t> (0, it->first - now));
                it = pending.erase (it);
            }
            else
            {
                ++it;
            }
        }

        juce::AudioBuffer<float> buffer (2, length);
        processor.processBlock (buffer, midi);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
        outputRight.insert (outputRight.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + length);
        // Moves on only after the block is processed, because the offsets above are measured from
        // its start.
        now += length;
        drain();
    }

    void drain()
    {
        Plovis::ReadEvent batch[256];

        // Asks again until nothing comes back, as a full batch may leave more behind: 300 events
        // arrive as 256, then 44, then none.
        for (int count; (count = processor.popReadEvents (batch, 256)) > 0;)
            events.insert (events.end(), batch, batch + count);
    }

    std::vector<Plovis::ReadEvent> readsOf (int rippleId) const
    {
        return select ([rippleId] (const Plovis::ReadEvent& e) { return e.isRead() && e.rippleId == rippleId; });
    }

    std::vector<int64_t> readTimesOf (int rippleId) const
    {
        std::vector<int64_t> times;
        for (const auto& e : readsOf (rippleId))
            times.push_back (e.samplePosition);
        // Several ripples can share an identifier and their events may interleave, so the times
        // are sorted to keep differences between neighbours from being negative. readsOf keeps the
        // queue's order.
        std::sort (times.begin(), times.end());
        return times;
    }

    std::vector<Plovis::ReadEvent> begins() const { return select ([] (const auto& e) { return e.isRippleBegin; }); }
    std::vector<Plovis::ReadEvent> ends() const { return select ([] (const auto& e) { return e.isRippleEnd; }); }

    int endsOf (int rippleId) const
    {
        return (int) std::count_if (events.begin(), events.end(),
                                    [rippleId] (const auto& e) { return e.isRippleEnd && e.rippleId == rippleId; });
    }

    /** The ripples begun and not yet ended, by counting begin and end events per identifier. */
    int ripplesAlive() const
    {
        std::map<int, int> balance;
        // Reads and other events add nothing. Two begins and one end on the same identifier leave
        // one ripple alive.
        for (const auto& e : events)
            balance[e.rippleId] += e.isRippleBegin ? 1 : (e.isRippleEnd ? -1 : 0);

        int alive = 0;
        for (const auto& [id, count] : balance)
            alive += count;
        return alive;
    }

    int soundingTotal() const
    {
        int total = 0;
        for (const auto& count : processor.soundingCounts)
            total += count.load();
        return total;
    }

    template <typename Predicate>
    std::vector<Plovis::ReadEvent> select (Predicate predicate) const
    {
        std::vector<Plovis::ReadEvent> out;
        std::copy_if (events.begin(), events.end(), std::back_inserter (out), predicate);
        return out;
    }

    // Declared before the processor and therefore initialised first; the constructor then prepares
    // the processor with it.
    const double rate;
    PlovisProcessor processor;
    int64_t now = 0;
    std::vector<std::pair<int64_t, juce::MidiMessage>> pending;
    std::vector<Plovis::ReadEvent> events;
    std::vector<float> output;        // left channel of everything rendered
    std::vector<float> outputRight;   // and the right
};

/** Root-mean-square level of the samples [from, to). */
inline double rmsOf (const std::vector<float>& samples, int64_t from, int64_t to)
{
    double sum = 0.0;
    for (auto i = from; i < to; ++i)
        sum += (double) samples[(size_t) i] * samples[(size_t) i];
    // The divisor is at least 1, so an empty range gives 0 rather than a division by zero.
    return std::sqrt (sum / (double) std::max<int64_t> (1, to - from));
}

/** A field of the engine's geometry, to look reading orders up in. */
inline const Plovis::Field& referenceField()
{
    // Built once, on first use, and kept until the program ends, so references to its orders stay
    // valid throughout a test.
    static const Plovis::Field field;
    return field;
}

} // namespace quilloxtest
