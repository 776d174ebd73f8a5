#pragma once

#include "RippleRig.h"

#include "engine/Field.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quilloxtest
{

/** One utterance a robot voice was heard to start, as the voice itself played it. */
struct HeardUtterance
{
    int voice = -1;
    int64_t start = 0;       // sample at which its first frame began
    int64_t vowel = -1;      // sample at which its first vowel began (-1: none)
    int64_t end = 0;         // sample at which its planned frames end (release excluded)
    int vowels = 0;          // vowel frames planned
    double pitch = 0.0;      // Hz, as the voice took it
    bool reachedVowel = false;  // a vowel was heard: the unit was said, not cut before it
    Plovis::RobotProfile profile;
};

/** A spoken unit as the spoken-word events showed it: the text positions of its characters. */
struct ShownUnit
{
    int64_t samplePosition = 0;
    int rippleId = 0;
    std::vector<int> positions;
    std::u32string characters;
};

/** The ripple rig with a robot: renders in short blocks and, after each, notes every utterance a
    voice has begun (from the voice's own frames, so start and vowel times are exact to the sample).
    A play head can follow the rendered time, for the host's transport cases. */
class RobotRig : public RippleRig
{
public:
    static constexpr int watchBlock = 128;

    explicit RobotRig (const juce::String& text = "abcdefghij") : RippleRig (text), textCopy (text)
    {
        set ("echo", 0.0f);
        set ("robot", 1.0f);
        head.hasPosition = false;
    }

    enum Timing { onTheBeat = 0, natural = 1, sing = 2, arp = 3, singEarly = 4 };
    enum Says { words = 0, letters = 1, babble = 2 };

    void robot (int robotIndex, Says says, Timing timing)
    {
        choose ("robot", robotIndex);
        choose ("robotSays", says);
        choose ("robotTiming", timing);
    }

    /** Renders up to the sample in short blocks, watching the voices. */
    void play (int64_t sample)
    {
        while (now < sample)
        {
            if (hostPlaying)
                head.play (hostPpqAt (now), hostTempo);

            renderBlockOf ((int) std::min<int64_t> (watchBlock, sample - now));
            watchVoices();
        }
    }

    void playSeconds (double seconds) { play (now + (int64_t) std::llround (seconds * sampleRate)); }

    static int64_t samples (double seconds) { return (int64_t) std::llround (seconds * sampleRate); }

    void setText (const juce::String& text)
    {
        processor.setText (text);
        textCopy = text;
    }

    //==============================================================================
    // The host's transport: ppq follows the rendered samples from an origin, optionally looping.
    void attachPlayHead() { processor.setPlayHead (&head); }

    void startHost (double ppqAtNow = 0.0)
    {
        attachPlayHead();
        hostPlaying = true;
        hostOriginSample = now;
        hostOriginPpq = ppqAtNow;
    }

    void stopHost()
    {
        hostPlaying = false;
        head.stop();
    }

    void jumpHostTo (double ppq)
    {
        hostOriginSample = now;
        hostOriginPpq = ppq;
    }

    /** The host's tempo changes from now on; the position goes on from where it is. */
    void changeHostTempo (double bpm)
    {
        hostOriginPpq = hostPpqAt (now);
        hostOriginSample = now;
        hostTempo = bpm;
    }

    void loopHost (double startPpq, double endPpq)
    {
        loopStart = startPpq;
        loopEnd = endPpq;
        head.loop (startPpq, endPpq);
    }

    double hostPpqAt (int64_t sample) const
    {
        double ppq = hostOriginPpq + (double) (sample - hostOriginSample) / sampleRate * hostTempo / 60.0;

        if (loopEnd > loopStart && ppq >= loopEnd)
            ppq = loopStart + std::fmod (ppq - loopStart, loopEnd - loopStart);

        return ppq;
    }

    //==============================================================================
    /** The spoken units shown so far: reads at one time for one ripple grouped, blanks left out. */
    std::vector<ShownUnit> shownUnits (int64_t from = 0) const
    {
        std::vector<ShownUnit> units;
        const auto laidOut = referenceField().setText (textCopy.toStdString());

        for (const auto& e : events)
        {
            if (! e.isRead() || e.samplePosition < from || e.charIndex < 0)
                continue;

            const auto& typed = laidOut->typedOrders[(size_t) e.startColumn].cells;

            if (units.empty() || units.back().samplePosition != e.samplePosition || units.back().rippleId != e.rippleId)
                units.push_back ({ e.samplePosition, e.rippleId, {}, {} });

            const auto found = std::find (typed.begin(), typed.end(), e.charIndex);
            units.back().positions.push_back (found == typed.end() ? -1 : (int) (found - typed.begin()));
            units.back().characters.push_back ((char32_t) e.character);
        }

        return units;
    }

    /** The first text position of each shown unit, in order. */
    std::vector<int> shownFirstPositions (int64_t from = 0) const
    {
        std::vector<int> firsts;
        for (const auto& u : shownUnits (from))
            firsts.push_back (u.positions.empty() ? -1 : u.positions.front());
        return firsts;
    }

    /** The cells of the as-typed order of a start column (entry p: text position p), for the current text. */
    std::vector<int> typedOrderOf (int column) const
    {
        const auto laidOut = referenceField().setText (textCopy.toStdString());
        const auto& order = laidOut->typedOrders[(size_t) column];
        return { order.cells.begin(), order.cells.end() };
    }

    std::vector<HeardUtterance> heardFrom (int64_t from) const
    {
        std::vector<HeardUtterance> result;
        std::copy_if (heard.begin(), heard.end(), std::back_inserter (result),
                      [from] (const HeardUtterance& h) { return h.start >= from; });
        return result;
    }

    const Plovis::Engine& engine() const { return processor.getEngine(); }

    std::vector<HeardUtterance> heard;
    TestPlayHead head;

private:
    void watchVoices()
    {
        const auto& voices = engine().voices;

        for (size_t k = 0; k < voices.size(); ++k)
        {
            const auto& v = voices[k];
            const auto& frames = v.frames;

            if (frames.empty() || v.frameIndex >= (int64_t) frames.size())
                continue;

            int64_t elapsed = v.frameSample;
            for (int64_t i = 0; i < v.frameIndex; ++i)
                elapsed += frames[(size_t) i].length;

            const int64_t start = now - elapsed;
            const bool inVowel = frames[(size_t) v.frameIndex].anchor && v.frameSample > 0;

            if (lastStarts[k].has_value() && std::abs (*lastStarts[k] - start) <= 1)
            {
                heard[lastHeard[k]].reachedVowel |= inVowel;
                continue;
            }

            lastStarts[k] = start;
            lastHeard[k] = heard.size();

            HeardUtterance h;
            h.voice = (int) k;
            h.start = start;
            h.pitch = v.basePitch;
            h.profile = v.profile;

            int64_t sum = 0;
            for (size_t i = 0; i + 1 < frames.size(); ++i)
            {
                if (frames[i].anchor && h.vowel < 0)
                    h.vowel = start + sum;
                h.vowels += frames[i].anchor ? 1 : 0;
                sum += frames[i].length;
            }

            h.end = start + sum;
            h.reachedVowel = inVowel;
            heard.push_back (h);
        }
    }

    juce::String textCopy;
    std::array<std::optional<int64_t>, 8> lastStarts;
    std::array<size_t, 8> lastHeard {};
    bool hostPlaying = false;
    int64_t hostOriginSample = 0;
    double hostOriginPpq = 0.0;
    double hostTempo = 120.0;
    double loopStart = 0.0, loopEnd = 0.0;
};

inline double hzToNote (double hz) { return 12.0 * std::log2 (hz / 440.0) + 69.0; }

} // namespace quilloxtest
