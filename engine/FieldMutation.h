#pragma once

#include "engine/FieldText.h"
#include "engine/ReadEvent.h"

#include <cstdint>
#include <vector>

namespace Plovis
{

/** Makes the engine's field drift: at a rate that grows steeply with the "Mutate" amount, random
    cells take another character of the text; when the amount returns to zero every cell is put
    back, and cells changed while the mod wheel drove the amount are put back as the wheel falls.

    Every change is reported as a mutation event, since the editor's own copy of the field learns
    of changes only that way. Changes per chunk are capped (with a budget that refills with time),
    so that a restore never overflows the event queue and leaves the editor showing a character
    the engine has already put back; a capped restore carries on in the next chunk.
    Audio thread only; prepare reserves the list, process allocates nothing.
*/
class FieldMutation
{
public:
    static constexpr std::size_t listCapacity = 16384;
    static constexpr double maxChangesPerChunk = 256.0;
    static constexpr double changesPerSecond = 24000.0;

    struct Chunk
    {
        int numSamples = 0;
        double sampleRate = 48000.0;
        int64_t sampleClock = 0;    // where the chunk starts; mutation events carry no speech lead
        double drift = 0.0;         // the "Mutate" amount after the mod wheel, 0..1
        double wheelMutate = 0.0;   // the mod wheel's amount while it drives "Mutate", else 0
    };

    /** Reserves the list; changed cells, the list and the restore state survive a prepare. */
    void prepare();

    /** Mutates, then restores as the wheel falls, then restores everything once drift is 0. */
    void process (FieldText& text, int32_t cellCount, uint32_t& random, const Chunk& chunk, ReadListener* listener) noexcept;

    const std::vector<int32_t>& getMutatedCells() const noexcept { return mutatedCells; }
    bool isMutated() const noexcept { return mutated; }

private:
    struct Pass;

    void mutate (Pass&, uint32_t& random) noexcept;
    void restoreAsTheWheelFalls (Pass&) noexcept;
    void restoreEverything (Pass&) noexcept;

    std::vector<int32_t> mutatedCells;      // in the order they were changed, duplicates allowed
    double lastWheelMutate = 0.0;
    bool mutated = false;                   // a chunk ran with drift above 0 since the last full restore
    int32_t restoreCursor = 0;

    double changeBudget = maxChangesPerChunk;
    int64_t owedWheelRestores = 0;          // list entries the wheel's fall asked back but the cap held over
};

} // namespace Plovis
