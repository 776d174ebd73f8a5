/*
 * Random changes and two kinds of restore share one budget of cell changes. process refills the
 * budget, then runs mutate, restoreAsTheWheelFalls and restoreEverything over one Pass. Each cell
 * write goes through Pass::change, which spends a unit and reports the event, so a restore that
 * runs out keeps its place and resumes in a later chunk.
 */
#include "engine/FieldMutation.h"

#include "engine/XorShift.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

// What one chunk's steps share: the layout they change, and the change itself with its event.
struct FieldMutation::Pass
{
    FieldText& text;
    int32_t cellCount;
    const Chunk& chunk;
    ReadListener* listener;
    // Refers to changeBudget itself, so what a chunk leaves unspent carries over.
    double& budget;

    bool canChange() const noexcept { return budget >= 1.0; }

    // The text repeats across the cells: with 4 characters, cell 10 shows position 2. The text
    // must not be empty here.
    char32_t ownCharacter (int32_t cell) const noexcept { return text.text[(size_t) cell % text.text.size()]; }

    // mutatedCells outlives a chunk while the cell count is passed in anew, so a remembered cell
    // outside the field counts as not differing.
    bool differsFromOwn (int32_t cell) const noexcept
    {
        return ! text.text.empty() && cell >= 0 && cell < cellCount
               && text.cellCodePoints[(size_t) cell] != (int32_t) ownCharacter (cell);
    }

    void change (int32_t cell, char32_t c) noexcept
    {
        text.cellCodePoints[(size_t) cell] = (int32_t) c;
        text.cellCodeBytes[(size_t) cell] = (int32_t) (c & 0xFF);
        budget -= 1.0;

        if (listener != nullptr)
        {
            ReadEvent e;
            e.samplePosition = chunk.sampleClock;
            e.charIndex = cell;
            e.character = (uint32_t) c;
            e.isMutation = true;
            listener->handleReadEvent (e);
        }
    }
};

void FieldMutation::prepare()
{
    mutatedCells.reserve (listCapacity);
}

void FieldMutation::process (FieldText& text, int32_t cellCount, uint32_t& random, const Chunk& chunk,
                             ReadListener* listener) noexcept
{
    // 480 samples at 48000 Hz refill 240 changes; idle time never saves up more than 256.
    changeBudget = std::min (maxChangesPerChunk, changeBudget + chunk.numSamples * changesPerSecond / chunk.sampleRate);

    Pass pass { text, std::min (cellCount, (int32_t) text.cellCodePoints.size()), chunk, listener, changeBudget };

    if (pass.cellCount <= 0)
        return;

    if (chunk.drift > 0.0)
        mutate (pass, random);

    if (! mutatedCells.empty())
        restoreAsTheWheelFalls (pass);

    // Stored after the wheel restore, which needs the previous chunk's value to see a fall.
    lastWheelMutate = chunk.wheelMutate;
    restoreEverything (pass);
}

void FieldMutation::mutate (Pass& pass, uint32_t& random) noexcept
{
    const auto& alphabet = pass.text.alphabet;
    const double d = pass.chunk.drift;
    // At drift 1, 2000 cells and 480 samples at 48000 Hz, the rate is 440 * 0.01 = 4.4: four
    // changes, and a fifth in about 40% of chunks.
    const double rate = (d * d * d * d * 400.0 + d * d * 40.0) * (pass.chunk.numSamples / pass.chunk.sampleRate)
                        * (pass.cellCount / 2000.0);
    const double u = xorshiftUniform (random);
    const auto count = (int64_t) std::floor (rate) + (std::fmod (rate, 1.0) > u ? 1 : 0);

    for (int64_t k = 0; k < count; ++k)
    {
        // Both numbers are drawn before the skip, so the random sequence advances equally whether
        // or not the change is made.
        const uint32_t a = xorshiftDraw (random);
        const uint32_t b = xorshiftDraw (random);

        if (alphabet.empty() || ! pass.canChange())
            continue;

        const int32_t cell = xorshiftIndex (a, pass.cellCount);
        pass.change (cell, alphabet[(size_t) xorshiftIndex (b, (int32_t) alphabet.size())]);

        if (pass.chunk.wheelMutate > 0.0 && mutatedCells.size() < listCapacity)
            mutatedCells.push_back (cell);
    }
}

void FieldMutation::restoreAsTheWheelFalls (Pass& pass) noexcept
{
    const double p = lastWheelMutate, w = pass.chunk.wheelMutate;
    const auto k = (double) mutatedCells.size();

    // With the wheel at rest the debt is raised to a floor rather than added to, so it doesn't
    // pile up chunk after chunk.
    if (w <= 0.001)
        owedWheelRestores = std::max (owedWheelRestores,
                                      std::max ((int64_t) 1, (int64_t) std::floor (k * 8.0 * pass.chunk.numSamples / pass.chunk.sampleRate) + 64));
    else if (p - 0.000001 > w)
        owedWheelRestores += (int64_t) std::ceil (k * (p - w) / std::max (p, 0.000001));

    // The most recent changes go back first; an entry that needs a change waits while the cap is spent.
    while (owedWheelRestores > 0 && ! mutatedCells.empty())
    {
        const int32_t cell = mutatedCells.back();
        const bool needsChange = pass.differsFromOwn (cell);

        if (needsChange && ! pass.canChange())
            return;

        mutatedCells.pop_back();
        --owedWheelRestores;

        if (needsChange)
            pass.change (cell, pass.ownCharacter (cell));
    }

    // Leftover debt would undo later changes as soon as they were listed.
    if (mutatedCells.empty())
        owedWheelRestores = 0;
}

void FieldMutation::restoreEverything (Pass& pass) noexcept
{
    if (pass.chunk.drift > 0.0)
    {
        mutated = true;
        return;
    }

    if (! mutated)
        return;

    auto budget = std::max ((int64_t) 64, 1 + (int64_t) std::floor (8.0 * pass.cellCount * pass.chunk.numSamples / pass.chunk.sampleRate));

    if (restoreCursor >= pass.cellCount)
        restoreCursor = 0;

    for (int32_t visit = 0; visit < pass.cellCount; ++visit)
    {
        if (budget == 0)
            return;

        if (pass.text.text.empty())
        {
            mutated = false;
            return;
        }

        if (pass.differsFromOwn (restoreCursor))
        {
            // Out of changes for this chunk: carry on from this cell in the next.
            if (! pass.canChange())
                return;

            pass.change (restoreCursor, pass.ownCharacter (restoreCursor));
            --budget;
        }

        restoreCursor = (restoreCursor + 1) % pass.cellCount;
    }

    // If the last unit went on the final cell, the flag stays set and the next lap, finding no
    // differences, clears it.
    if (budget > 0)
        mutated = false;
}

} // namespace Plovis
