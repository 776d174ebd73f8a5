/*
 * Turns a preset's "key=value;key=value" string into engine settings in two stages. parse splits
 * the string and hands each pair to applyPair, which looks the key up in a table of setters that
 * write into a PresetRecord; fields without a pair keep their defaults. Numbers are read at once,
 * and an unreadable one leaves its field as it was. Text names are stored unchecked and resolved
 * only in toSettings, where names become indices or flags and percentages become fractions.
 */
#include "core/PresetRecord.h"

#include "core/Parameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Plovis
{
namespace
{
    // Keeps every value a person would write while making the conversion to int always defined.
    constexpr double integerLimit = 1000.0;

    /** Leading decimal number of text (blanks skipped, the rest ignored); false when there is none
        or it is not finite, so the caller can keep the field as it was. */
    bool readNumber (const juce::String& text, double& result)
    {
        const std::string s = text.toStdString();
        const char* p = s.c_str();
        const char* const end = p + s.size();

        // from_chars does not skip leading white space, so blanks and the control characters from
        // tab to carriage return are passed over here.
        while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
            ++p;

        // from_chars accepts a minus but no plus. One plus is dropped unless a minus follows, so
        // "+3" reads as 3 while "+-3" still fails instead of becoming -3.
        if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-')
            ++p;

        double value = 0.0;
        const auto [next, error] = std::from_chars (p, end, value);

        // from_chars reads words such as "inf" and "nan" without an error, hence the finite check;
        // a number too large for a double comes back as an error.
        if (error != std::errc() || next == p || ! std::isfinite (value))
            return false;

        result = value;
        return true;
    }

    // Limits to plus or minus 1000, then drops the fraction toward zero: 12.7 gives 12, -2.9 gives
    // -2, 5000 gives 1000. A nan would pass through the clamp, so value must not be one;
    // readNumber never stores one.
    int32_t toInt (double value)
    {
        return (int32_t) std::trunc (std::clamp (value, -integerLimit, integerLimit));
    }

    struct StepName
    {
        const char* name;
        double beats;
    };

    // The step names as settings strings write them, in the order of the step parameter's choices.
    const std::array<StepName, 6>& stepNames()
    {
        // A "T" step lasts two thirds of its plain step: 1/8 is 0.5 beats, so 1/8T is 0.5 * 2 / 3
        // = 1/3. Positions here are the indices stepIndexFor returns.
        static const std::array<StepName, 6> names { { { "1/8", 0.5 }, { "1/8T", 1.0 / 3.0 }, { "1/16", 0.25 },
                                                       { "1/16T", 1.0 / 6.0 }, { "1/32", 0.125 },
                                                       { "1/64", 0.0625 } } };
        return names;
    }

    // The voice names as settings strings write them, in the order of the voice parameter's choices.
    const juce::StringArray& voiceNames()
    {
        static const juce::StringArray names { "Digital", "Glass", "Pluck", "Warm", "Soft", "Piano",
                                               "MusicBox", "Harp", "Hum", "SawBass", "MetalBass" };
        return names;
    }

    // Accepts shortened scale names. A full match is tried first, so a name that also begins an
    // earlier, longer entry still finds itself; otherwise the first entry starting with name is
    // taken, or 0 if there is none.
    int scaleIndexFor (const juce::String& name)
    {
        const auto& scales = choiceLists::scales();

        if (const int exact = scales.indexOf (name); exact >= 0)
            return exact;

        for (int i = 0; i < scales.size(); ++i)
            if (scales[i].startsWith (name))
                return i;

        return 0;
    }

    using FieldSetter = std::function<void (PresetRecord&, const juce::String&)>;

    struct KeyHandler
    {
        const char* key;
        FieldSetter set;
    };

    FieldSetter text (juce::String PresetRecord::*field)
    {
        return [field] (PresetRecord& r, const juce::String& v) { r.*field = v; };
    }

    FieldSetter number (double PresetRecord::*field)
    {
        return [field] (PresetRecord& r, const juce::String& v) { readNumber (v, r.*field); };
    }

    // Reads into a local double because the field is an integer: "4.9" stores 4, and unreadable
    // text skips the assignment.
    FieldSetter integer (int32_t PresetRecord::*field)
    {
        return [field] (PresetRecord& r, const juce::String& v)
        {
            if (double d = 0.0; readNumber (v, d))
                r.*field = toInt (d);
        };
    }

    // Flags are written as numbers: "1" sets and "0" clears. A word such as "true" has no leading
    // number and leaves the flag unchanged.
    FieldSetter flag (bool PresetRecord::*field)
    {
        return [field] (PresetRecord& r, const juce::String& v)
        {
            if (double d = 0.0; readNumber (v, d))
                r.*field = d > 0.5;
        };
    }

    // Keys in the order they are compared; aliases share a field.
    const std::vector<KeyHandler>& keyHandlers()
    {
        using R = PresetRecord;
        // Whole keys are compared, so "pad" cannot catch "padTone". If a string holds both a key
        // and its alias, such as "len" and "length", the later pair in the string wins.
        static const std::vector<KeyHandler> handlers {
            { "order", text (&R::order) },
            { "timing", text (&R::timing) },
            { "stop", flag (&R::stop) },
            { "tempo", number (&R::tempo) },
            { "step", text (&R::step) },
            { "rate", text (&R::step) },
            { "len", integer (&R::len) },
            { "length", integer (&R::len) },
            { "spread", number (&R::spread) },
            { "xor", number (&R::xorValue) },
            { "rot", number (&R::rot) },
            { "rotate", number (&R::rot) },
            { "drift", number (&R::drift) },
            { "voice", text (&R::voice) },
            { "padTone", text (&R::padTone) },
            { "pad", number (&R::pad) },
            { "scale", text (&R::scale) },
            { "range", integer (&R::range) },
            { "decay", number (&R::decay) },
            { "bits", number (&R::bits) },
            { "drive", number (&R::drive) },
            { "tone", number (&R::tone) },
            { "width", number (&R::width) },
            { "space", number (&R::space) },
            { "size", number (&R::size) },
            { "shimmer", number (&R::shimmer) },
            { "echo", number (&R::echo) },
            { "keyLock", flag (&R::keyLock) },
            { "key", [] (R& r, const juce::String& v)
              {
                  if (const int k = choiceLists::keyNames().indexOf (v); k >= 0)
                      r.key = k;
              } },
            { "keyMode", text (&R::keyMode) },
            { "robot", text (&R::robot) },
            { "says", text (&R::says) },
            { "talk", text (&R::talk) },
            { "robotLevel", number (&R::robotLevel) },
            { "lead", text (&R::lead) },
            { "lilt", number (&R::lilt) },
            { "intonation", number (&R::lilt) },
            { "human", number (&R::human) },
            { "low", number (&R::low) },
            { "mud", number (&R::mud) },
            { "air", number (&R::air) },
            { "letters", number (&R::letters) },
            { "numbers", number (&R::numbers) },
            { "symbols", number (&R::symbols) },
        };
        return handlers;
    }
} // namespace

//==============================================================================
PresetRecord PresetRecord::parse (const juce::String& settingsString)
{
    PresetRecord record;
    int position = 0;
    const int length = settingsString.length();

    // The last item needs no semicolon: itemEnd becomes length, position becomes length + 1, and
    // the loop ends.
    while (position < length)
    {
        int itemEnd = settingsString.indexOfChar (position, ';');
        if (itemEnd < 0)
            itemEnd = length;

        const auto item = settingsString.substring (position, itemEnd);
        position = itemEnd + 1;

        // Splits at the first equals sign, so a value may contain another. Items without one, such
        // as the empty item between two semicolons, are skipped. Blanks around a key are not
        // trimmed.
        if (const int equals = item.indexOfChar ('='); equals >= 0)
            record.applyPair (item.substring (0, equals), item.substring (equals + 1));
    }

    return record;
}

bool PresetRecord::applyPair (const juce::String& keyName, const juce::String& value)
{
    for (const auto& handler : keyHandlers())
    {
        if (keyName == handler.key)
        {
            // The true that follows means the key is known, not that the value was readable:
            // "tempo=abc" returns true and keeps the old tempo.
            handler.set (*this, value);
            return true;
        }
    }

    return false;
}

double PresetRecord::stepBeatsFor (const juce::String& stepName)
{
    const int index = stepIndexFor (stepName);
    // Unknown names count as a sixteenth, 0.25 beats, the same as the record's default step.
    return index >= 0 ? stepNames()[(size_t) index].beats : 0.25;
}

int PresetRecord::stepIndexFor (const juce::String& stepName)
{
    const auto& names = stepNames();

    for (size_t i = 0; i < names.size(); ++i)
        if (stepName == names[i].name)
            return (int) i;

    return -1;
}

Settings PresetRecord::toSettings() const
{
    Settings s;

    s.typedOrder = order == "Text";
    s.timing = (timing == "Lock" || timing == "Click") ? 1 : 0;
    s.stopOnRelease = stop;
    s.bpm = tempo;
    s.stepBeats = stepBeatsFor (step);
    s.length = std::clamp (len, 0, 7);
    s.spread = spread / 100.0;
    s.xorMask = toInt (xorValue);
    s.rotate = toInt (rot);
    s.drift = drift / 100.0;
    // indexOf gives -1 for an unlisted name, which max turns into the first voice; keyMode below
    // falls back the same way.
    s.voice = std::max (0, voiceNames().indexOf (voice));
    s.padWarm = padTone == "Warm";
    s.pad = pad / 100.0;
    s.scale = scaleIndexFor (scale);
    s.range = range;
    s.decayFactor = decayFactorCurve.at (decay / 100.0);
    s.bits = toInt (bits);
    s.drive = drive / 100.0;
    s.toneHz = toneCutoffCurve.at (tone / 100.0);
    s.width = width / 100.0;
    s.space = space / 100.0;
    s.size = size / 100.0;
    s.shimmer = shimmer / 100.0;
    s.echo = echo / 100.0;
    s.keyLock = keyLock;
    s.keyRoot = key;
    s.keyMode = std::max (0, choiceLists::keyScales().indexOf (keyMode));

    // "Off" is the first robot choice, so any name it does not list is off as well.
    s.robot = std::max (0, choiceLists::robots().indexOf (robot));
    s.robotSays = says == "Letters" ? 1 : (says == "Babble" ? 2 : 0);
    s.robotNatural = talk == "Natural";
    s.robotSing = talk == "Sing" || talk == "Sing early";
    s.robotArp = talk == "Arp";
    s.robotLevel = robotLevel / 100.0;
    // "Off" is tested first and wins even with "Sing early". Otherwise "Latency" or "Sing early"
    // gives 2 and the rest 1, so the record's defaults give 1.
    s.robotLead = lead == "Off" ? 0 : ((lead == "Latency" || talk == "Sing early") ? 2 : 1);
    s.robotLilt = std::clamp (lilt / 100.0, 0.0, 1.0);
    s.robotHuman = std::clamp (human / 100.0, 0.0, 1.0);
    s.eqLowDb = low;
    s.eqMudDb = mud;
    s.eqAirDb = air;
    s.letterGain = dbToGain (letters);
    s.numberGain = dbToGain (numbers);
    s.symbolGain = dbToGain (symbols);

    return s;
}

} // namespace Plovis
