/*
 * Tests notes against the key's 12-bit mask and searches semitone by semitone for notes that pass.
 */
#include "engine/KeyScale.h"

#include <algorithm>

namespace Plovis
{

bool isInKey (int note, int keyRoot, int keyMode) noexcept
{
    const auto mask = keyModeMasks[std::clamp (keyMode, 0, numKeyModes - 1)];
    // The second modulo handles notes below the root: 58 with root 60 gives -2, then 10.
    const int pitchClass = ((note - keyRoot) % 12 + 12) % 12;
    return ((mask >> pitchClass) & 1) != 0;
}

int snapToKey (int note, int keyRoot, int keyMode) noexcept
{
    for (int i = 0; i <= 6; ++i)
    {
        if (isInKey (note - i, keyRoot, keyMode))
            return note - i;

        // On a tie this waits, and the next turn returns the lower note.
        if (isInKey (note + i + 1, keyRoot, keyMode) && ! isInKey (note - i - 1, keyRoot, keyMode))
            return note + i + 1;
    }

    return note;
}

int stepUpInKey (int note, int steps, int keyRoot, int keyMode) noexcept
{
    while (steps > 0)
    {
        if (note >= 127)
            break;

        ++note;

        if (isInKey (note, keyRoot, keyMode))
            --steps;
    }

    return note;
}

} // namespace Plovis
