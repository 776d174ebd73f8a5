#include "core/PlovisProcessor.h"

Plovis::Settings PlovisProcessor::snapshotSettings (double bpm) const
{
    Plovis::Settings s;
    s.bpm = switchParams[sFollowTempo]->isOn() ? bpm : (double) rawValue (pTempo);
    s.timing = rawIndex (pTiming) == 2 ? 1 : rawIndex (pTiming);
    return s;
}
