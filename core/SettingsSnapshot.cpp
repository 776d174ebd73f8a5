/*
 * Builds the engine's Settings from the current parameter values. readRawLimits stores the default
 * and range of each raw parameter and has to run before rawValue, which relies on them to replace
 * or clamp what it loads. snapshotSettings converts the values to engine units and applies the mod
 * wheel last, because some wheel modes start from the finished drift, spread or tone.
 */
#include "core/PlovisProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Reading steps in beats, by the "step" choice index.
    constexpr double stepBeatsByIndex[] = { 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125, 0.0625, 1.0, 2.0, 4.0 };

    // Compared with the parameter's choice index in the wheel switch, so the order must match the
    // choices.
    enum ModWheelMode { wheelOff, wheelScramble, wheelMutate, wheelScatter, wheelTone, wheelVibrato };

    enum RobotTiming { onTheBeat, natural, sing, arp, singEarly };
} // namespace

void PlovisProcessor::readRawLimits()
{
    for (size_t i = 0; i < rawLimits.size(); ++i)
    {
        auto* parameter = apvts.getParameter (rawParamIds[i]);
        jassert (parameter != nullptr);

        const auto& range = parameter->getNormalisableRange();
        // getDefaultValue is normalised, so it is converted to the parameter's own units: 0.5 on a
        // range of 0 to 100 is stored as 50.
        rawLimits[i] = { range.convertFrom0to1 (parameter->getDefaultValue()), range.start, range.end };
    }
}

float PlovisProcessor::rawValue (int index) const noexcept
{
    const auto& limits = rawLimits[(size_t) index];
    const float value = rawParams[(size_t) index]->load();

    // A host can hand a float parameter "nan" as text or in a state; it must never reach the engine.
    if (! std::isfinite (value))
        return limits.defaultValue;

    // The finite check has to come first, because std::clamp returns a nan unchanged.
    return std::clamp (value, limits.minimum, limits.maximum);
}

Plovis::Settings PlovisProcessor::snapshotSettings (double bpm) const
{
    const auto fraction = [this] (RawParam p) { return (double) rawValue (p) / 100.0; };
    const auto index = [this] (RawParam p, int lo, int hi) { return std::clamp (rawIndex (p), lo, hi); };

    Plovis::Settings s;

    // The robot can force typed order whatever the order parameter says: robotNeedsTypedOrder is
    // true when a robot is chosen, its says choice is not 2 and its timing is 0 or 1.
    s.typedOrder = rawIndex (pOrder) == 1 || robotNeedsTypedOrder();

    const int timing = rawIndex (pTiming);
    // Choice 2 is not a timing of its own for the engine: it becomes timing 1 with playAtOnce set.
    s.timing = timing == 2 ? 1 : timing;
    s.playAtOnce = timing == 2;

    s.stopOnRelease = switchParams[sStopOnRelease]->isOn();
    s.bpm = switchParams[sFollowTempo]->isOn() ? bpm : (double) rawValue (pTempo);
    // The limits 0 to 8 match the nine table entries; a longer table needs a higher limit here.
    s.stepBeats = stepBeatsByIndex[index (pStep, 0, 8)];

    s.length = index (pLength, 0, 7);
    s.spread = fraction (pSpread);
    s.xorMask = index (pXor, 0, 255);
    s.rotate = index (pRotate, 0, 7);
    s.drift = fraction (pDrift);

    s.voice = index (pVoice, 0, 10);
    s.padWarm = rawIndex (pPadSound) == 1;
    s.pad = fraction (pPad);

    s.scale = index (pScale, 0, 6);
    s.range = index (pRange, 0, 2);
    s.decayFactor = Plovis::decayFactorCurve.at (fraction (pDecay));

    s.bits = index (pBits, 2, 16);
    s.drive = fraction (pDrive);
    s.toneHz = Plovis::toneCutoffCurve.at (fraction (pTone));

    s.width = fraction (pWidth);
    s.space = fraction (pSpace);
    s.size = fraction (pSize);
    s.shimmer = fraction (pShimmer);
    s.echo = fraction (pEcho);

    s.eqLowDb = rawValue (pEqLow);
    s.eqMudDb = rawValue (pEqMud);
    s.eqAirDb = rawValue (pEqAir);

    s.letterGain = Plovis::dbToGain (rawValue (pMixLetters));
    s.numberGain = Plovis::dbToGain (rawValue (pMixNumbers));
    s.symbolGain = Plovis::dbToGain (rawValue (pMixSymbols));

    s.keyLock = switchParams[sKeyLock]->isOn();
    s.keyRoot = index (pKeyRoot, 0, 11);
    s.keyMode = index (pKeyMode, 0, 8);

    s.robot = index (pRobot, 0, 6);
    s.robotSays = index (pRobotSays, 0, 2);

    const int robotTiming = rawIndex (pRobotTiming);
    s.robotNatural = robotTiming == natural;
    s.robotSing = robotTiming == sing || robotTiming == singEarly;
    s.robotArp = robotTiming == arp;
    s.robotLead = robotTiming == singEarly ? 2 : 1;

    s.robotLevel = fraction (pRobotLevel);
    s.robotLilt = fraction (pRobotLilt);

    s.autoVibrato = switchParams[sAutoVibrato]->isOn();
    s.readOn = switchParams[sReadOn]->isOn();

    // The wheel acts on the converted values, so "Mutate" and "Scatter" reach 1 at full wheel.
    const float wheelRaw = modWheelValue.load();
    const double w = std::isfinite (wheelRaw) ? std::clamp ((double) wheelRaw, 0.0, 1.0) : 0.0;

    switch (rawIndex (pModWheel))
    {
        case wheelScramble: s.wheelScramble = w; break;
        // Moves drift toward 1 by the wheel's share of the remaining distance: 0.2 at half wheel
        // becomes 0.2 + 0.8 * 0.5 = 0.6.
        case wheelMutate:   s.wheelMutate = w; s.drift += (1.0 - s.drift) * w; break;
        case wheelScatter:  s.spread += (1.0 - s.spread) * w; break;
        // The cutoff falls exponentially, down to 4 percent at full wheel but not below 300: 10000
        // gives 2000 at half wheel and 400 at full, while 5000 stops at 300.
        case wheelTone:     s.toneHz = std::max (s.toneHz * std::pow (0.04, w), 300.0); break;
        case wheelVibrato:  s.wheelVibrato = w; break;
        case wheelOff:
        default:            break;
    }

    return s;
}
