#pragma once

#include "engine/Engine.h"

#include <functional>
#include <memory>
#include <vector>

namespace EngineTest
{

/** Keeps every event the engine sends, with the sample clock at which it arrived. */
struct RecordingListener : Plovis::ReadListener
{
    struct Received
    {
        Plovis::ReadEvent event;
        int64_t clockAtArrival = 0;
    };

    explicit RecordingListener (const Plovis::Engine& e) : engine (e) {}

    void handleReadEvent (const Plovis::ReadEvent& event) override
    {
        received.push_back ({ event, engine.getSampleClock() });
    }

    std::vector<Plovis::ReadEvent> events() const
    {
        std::vector<Plovis::ReadEvent> result;

        for (const auto& r : received)
            result.push_back (r.event);

        return result;
    }

    const Plovis::Engine& engine;
    std::vector<Received> received;
};

/** An engine prepared at a rate, with a recording listener attached. Heap-held: it is large. */
struct PreparedEngine
{
    explicit PreparedEngine (double sampleRate = 48000.0)
    {
        engine->prepare (sampleRate);
        engine->listener = &listener;
    }

    void render (int numSamples)
    {
        left.assign ((size_t) numSamples, 1.0f);
        right.assign ((size_t) numSamples, 1.0f);
        engine->render (left.data(), right.data(), numSamples);
    }

    std::unique_ptr<Plovis::Engine> engine = std::make_unique<Plovis::Engine>();
    RecordingListener listener { *engine };
    std::vector<float> left, right;
};

/** A ripple record as the note calls leave it, for tests that place ripples directly. */
inline Plovis::Ripple makeRipple (int rippleId, int note, double nextDue = Plovis::Ripple::unscheduled)
{
    Plovis::Ripple ripple;
    ripple.rippleId = rippleId;
    ripple.note = note;
    ripple.startColumn = note;
    ripple.nextDue = nextDue;
    return ripple;
}

} // namespace EngineTest
