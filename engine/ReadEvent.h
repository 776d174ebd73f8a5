#pragma once

namespace Plovis
{

/** One read event reported by the engine. (Placeholder.) */
struct ReadEvent
{
    double samplePosition = 0.0;
};

/** Receives the engine's read events on the audio thread. */
class ReadListener
{
public:
    virtual ~ReadListener() = default;
    virtual void handleReadEvent (const ReadEvent& event) = 0;
};

} // namespace Plovis
