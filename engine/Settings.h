#pragma once

namespace Plovis
{

/** Snapshot of every parameter the engine reads, taken by the processor once per block.
    (Placeholder: only the fields the block loop needs so far.)
*/
struct Settings
{
    int timing = 0;
    double bpm = 120.0;
    double stepBeats = 0.25;
};

} // namespace Plovis
