/*
 * Plans speech in two stages: each phoneme becomes one to three frames with their own length,
 * formants, amplitudes and pitch, then the lengths are adjusted to a wanted lead-in or total.
 * Neighbouring phonemes shape each frame, so planFrames works through a view that answers safely
 * beyond the list and at pauses. The frame flags anchor, fixed and glide carry decisions from
 * planning to fitting: anchors stretch, fixed frames keep their length and glides get a higher
 * floor. The release frame is added after the total is fitted, so it never counts toward the
 * target. The planLeadIn and planLength queries use the same steps on scratchFrames and leave the
 * playing frames untouched.
 */
#include "speech/RobotVoice.h"

#include <algorithm>
#include <cmath>

// Turning a phoneme list into formant frames: durations, transitions, amplitudes, noise and the
// pitch contour, then the fitting of the frames to a lead-in or a total length.

namespace Plovis
{

namespace
{
    using Class = std::int32_t;
    // Lies below every real class, so the vowel, consonant and stop tests are all false for it.
    constexpr Class noPhoneme = -1;   // a pause, or before the first / after the last item

    // Comparing two characters is enough for names of one or two letters: for "R" the second is
    // the terminating zero, which keeps it apart from longer names. Null is accepted, so a missing
    // neighbour can be passed directly.
    bool named (const PhonemeInfo* info, const char* name) noexcept
    {
        return info != nullptr && info->name[0] == name[0] && info->name[1] == name[1];
    }

    /** A phoneme list seen from one item: neighbours outside the list or pauses have no class. */
    struct ItemView
    {
        const Phoneme* items;
        int64_t count;

        Class classAt (int64_t i) const noexcept
        {
            if (i < 0 || i >= count || items[i].info == nullptr)
                return noPhoneme;
            return items[i].info->phonemeClass;
        }

        const PhonemeInfo* infoAt (int64_t i) const noexcept
        {
            return (i < 0 || i >= count) ? nullptr : items[i].info;
        }

        /** The next phoneme after i that is neither a stop nor HH; the search ends at a pause. */
        const PhonemeInfo* nextSounding (int64_t i) const noexcept
        {
            for (int64_t k = i + 1; k < count && items[k].info != nullptr; ++k)
            {
                const Class c = items[k].info->phonemeClass;
                if (c != PhonemeClass::stop && c != PhonemeClass::aspirate)
                    return items[k].info;
            }
            return nullptr;
        }

        /** The next vowel, diphthong, liquid or glide after i; the search ends at a pause. */
        const PhonemeInfo* nextVowelLike (int64_t i) const noexcept
        {
            for (int64_t k = i + 1; k < count && items[k].info != nullptr; ++k)
                if (items[k].info->phonemeClass <= PhonemeClass::liquid)
                    return items[k].info;
            return nullptr;
        }
    };

    bool isVowelClass (Class c) noexcept { return c == PhonemeClass::vowel || c == PhonemeClass::diphthong; }
    bool isConsonantClass (Class c) noexcept { return c >= PhonemeClass::liquid; }
    bool isStopOrAffricate (Class c) noexcept { return c == PhonemeClass::stop || c == PhonemeClass::affricate; }

    // Needs an item with a phoneme, not a pause. An unstressed vowel shrinks to 62 percent but an
    // unstressed consonant to 80.
    double stressFactor (const Phoneme& item) noexcept
    {
        const Class c = item.info->phonemeClass;
        if (item.stress == 0)
            return isVowelClass (c) ? 0.62 : 0.8;
        if (item.stress == 2)
            return 0.85;
        return 1.0;
    }

    float vowelTransitionMs (const PhonemeInfo* previous) noexcept
    {
        // The names are tested before the class because W, Y, L and R are all liquids and would
        // otherwise get the default of 10 ms.
        if (previous == nullptr)
            return 10.0f;
        if (named (previous, "W") || named (previous, "Y"))
            return 60.0f;
        if (named (previous, "L"))
            return 25.0f;
        if (named (previous, "R"))
            return 70.0f;

        switch (previous->phonemeClass)
        {
            case PhonemeClass::vowel:
            case PhonemeClass::diphthong:  return 60.0f;
            case PhonemeClass::nasal:      return 80.0f;
            case PhonemeClass::stop:
            case PhonemeClass::affricate:  return 40.0f;
            case PhonemeClass::fricative:
            case PhonemeClass::aspirate:   return 30.0f;
            default:                       return 10.0f;
        }
    }

    float consonantTransitionMs (Class c) noexcept
    {
        switch (c)
        {
            case PhonemeClass::liquid:
            case PhonemeClass::nasal:      return 40.0f;
            case PhonemeClass::fricative:
            case PhonemeClass::aspirate:   return 25.0f;
            // Stops and affricates end up here; vowels use vowelTransitionMs instead.
            default:                       return 35.0f;
        }
    }

    void setFormants (FormantFrame& f, const PhonemeInfo& info, double scale) noexcept
    {
        f.f1 = (float) (info.f1 * scale);
        f.f2 = (float) (info.f2 * scale);
        f.f3 = (float) (info.f3 * scale);
    }

    void setNoise (FormantFrame& f, const PhonemeInfo& info) noexcept
    {
        f.noise1Hz = info.noise1Hz;
        f.noise1Gain = info.noise1Gain;
        f.noise2Hz = info.noise2Hz;
        f.noise2Gain = info.noise2Gain;
        f.broadband = info.broadbandGain;
    }

    // Starts with a level pitch; vowels overwrite both ends with their contour.
    FormantFrame newFrame (double pitchFactor) noexcept
    {
        FormantFrame f;
        f.pitchStart = f.pitchEnd = (float) pitchFactor;
        return f;
    }

    int64_t sumLengths (const std::vector<FormantFrame>& list, size_t from, size_t to) noexcept
    {
        int64_t total = 0;
        for (size_t i = from; i < to; ++i)
            total += list[i].length;
        return total;
    }

    size_t firstAnchor (const std::vector<FormantFrame>& list) noexcept
    {
        const auto a = RobotVoice::firstAnchorIndex (list);
        return a < 0 ? list.size() : (size_t) a;
    }

    int64_t clampedCount (int64_t count) noexcept
    {
        return std::clamp<int64_t> (count, 0, Utterance::maxPhonemes);
    }
}

//==============================================================================
int64_t RobotVoice::samplesForMs (double ms, const RobotProfile& utteranceProfile) const noexcept
{
    // The lower limit keeps a zero or negative speed from dividing by zero or giving negative
    // lengths. At 48 kHz and speed 1.25, 100 ms becomes 3840 samples.
    const double speed = std::max (utteranceProfile.speed, 0.25);
    return (int64_t) (ms / 1000.0 * sampleRate / speed);
}

// Real time, not divided by the speed, unlike samplesForMs. Floors and release times therefore
// stay the same for fast and slow robots.
int64_t RobotVoice::secondsToSamples (double seconds) const noexcept
{
    return (int64_t) (seconds * sampleRate);
}

// Works on a unit shape in semitones and multiplies it by twice the lilt at the end. The stressed
// vowel is the peak, with a rise before it and a fall after it. A lilt of 0 or less, or no vowels,
// gives a flat contour.
VowelContour RobotVoice::vowelContour (int vowel, int vowelCount, int stressedVowel, const RobotProfile& utteranceProfile)
{
    const double depth = 2.0 * utteranceProfile.lilt;
    if (depth <= 0.0 || vowelCount <= 0)
        return {};

    double start, end;
    if (vowelCount == 1)
    {
        start = 0.3;
        end = -0.3;
    }
    else if (vowel < stressedVowel)
    {
        // Here n is at least 1, since an earlier vowel exists. With the stress on vowel 2, vowel 0
        // goes from -0.3 to 0.25 and vowel 1 from 0.25 to 0.8, so neighbouring vowels join without
        // a jump.
        const double n = stressedVowel;           // a rise toward the stress
        start = vowel * 1.1 / n - 0.3;
        end = (vowel + 1) * 1.1 / n - 0.3;
    }
    else if (vowel == stressedVowel)
    {
        start = 1.0;
        end = (stressedVowel == vowelCount - 1) ? -0.3 : 0.5;
    }
    else
    {
        // With four vowels and the stress on vowel 1, n is 2: vowel 2 falls from 0.3 to -0.25 and
        // vowel 3 from there to -0.8.
        const double n = vowelCount - 1 - stressedVowel;   // a fall after it
        const int k = vowel - stressedVowel - 1;
        start = 0.3 - k * 1.1 / n;
        end = 0.3 - (k + 1) * 1.1 / n;
    }

    // The ending is added on top of the shape. For a single vowel with lilt 1, a rising end goes
    // from 0 to 1.4, which is 2.8 semitones after scaling.
    if (vowel == vowelCount - 1)
    {
        switch (utteranceProfile.contourEnd)
        {
            case 1: end -= 0.5; break;
            case 2: start = std::min (start, 0.0); end = 1.4; break;
            case 3: end += 0.5; break;
            default: break;
        }
    }

    return { start * depth, end * depth };
}

//==============================================================================
void RobotVoice::planFrames (std::vector<FormantFrame>& list, const Phoneme* phonemes, int64_t count,
                             double targetSeconds, const RobotProfile& utteranceProfile) const
{
    // Clearing keeps the reserved capacity, which lets planning run on the audio thread without
    // allocating.
    list.clear();
    count = clampedCount (count);   // only what a queue slot can hold is ever played
    const ItemView view { phonemes, count };
    const double fs = utteranceProfile.formantScale;
    const auto ms = [&] (double lengthMs) { return samplesForMs (lengthMs, utteranceProfile); };

    // Vowel ordinals in one pass: their number and the stressed vowel (the first primary one).
    int vowelCount = 0, stressedVowel = -1;
    for (int64_t i = 0; i < count; ++i)
    {
        if (! isVowelClass (view.classAt (i)))
            continue;
        if (stressedVowel < 0 && phonemes[i].stress == 1)
            stressedVowel = vowelCount;
        ++vowelCount;
    }
    // Without a primary stress the first vowel takes the peak, so a word of unstressed syllables
    // falls from its start.
    if (stressedVowel < 0)
        stressedVowel = 0;

    // Consonants before the first vowel are spoken at the pitch that vowel starts with. Dividing
    // semitones by 12 and raising 2 to the result gives a frequency factor, so 12 semitones would
    // double the pitch.
    double runningPitch = std::exp2 (vowelContour (0, vowelCount, stressedVowel, utteranceProfile).start / 12.0);
    int vowelOrdinal = 0;

    for (int64_t i = 0; i < count; ++i)
    {
        // Checked before each phoneme, which adds at most three frames, so even from 1015 the list
        // reaches 1018 and the release still fits in 1024.
        if ((int64_t) list.size() >= planningFrameLimit)
            break;

        const Phoneme& item = phonemes[i];
        if (item.info == nullptr)
        {
            auto pause = newFrame (runningPitch);
            // Pauses pass through the speed too, so a fast robot also pauses for less time.
            pause.length = ms (item.pauseMs);
            list.push_back (pause);
            continue;
        }

        const PhonemeInfo& info = *item.info;
        const Class cls = info.phonemeClass;
        const Class prevClass = view.classAt (i - 1);
        const Class nextClass = view.classAt (i + 1);
        const PhonemeInfo* prev = prevClass == noPhoneme ? nullptr : view.infoAt (i - 1);
        const PhonemeInfo* next = nextClass == noPhoneme ? nullptr : view.infoAt (i + 1);
        const bool isVowel = isVowelClass (cls);
        // True at the start of the list and after a pause. A group end on the previous item alone
        // does not set it, since that neighbour is still seen.
        const bool groupStart = prev == nullptr;
        const bool endsHere = item.groupEnd != 0 || next == nullptr;   // group end, list end or a pause next

        // The context factors below multiply each other. An unstressed vowel of 100 ms that ends a
        // group gets 100 * 0.62 * 1.25 = 77.5 ms.
        double d = info.durationMs * stressFactor (item);
        if (cls == PhonemeClass::liquid && (prevClass == PhonemeClass::fricative || prevClass == PhonemeClass::stop))
            d *= 1.25;
        if (isVowel && item.groupEnd)
            d *= 1.25;
        // Between a vowel and a consonant R nearly vanishes, while the rule below lengthens the
        // vowel before it by 30 percent.
        if (named (&info, "R") && isVowelClass (prevClass) && isConsonantClass (nextClass) && ! item.groupEnd)
            d *= 0.3;
        if (isVowel && named (next, "R") && isConsonantClass (view.classAt (i + 2)))
            d *= 1.3;
        if (isVowel && item.stress == 0 && prevClass == PhonemeClass::nasal && nextClass == PhonemeClass::nasal)
            d *= 1.3;

        auto f = newFrame (runningPitch);
        setFormants (f, info, fs);
        f.transitionMs = isVowel ? vowelTransitionMs (prev) : consonantTransitionMs (cls);

        if (isVowel)
        {
            // The ordinal must advance by the same vowel test as the counting pass above, or the
            // contour peak would land on the wrong vowel. The end pitch is then carried to the
            // consonants and pauses that follow.
            const auto contour = vowelContour (vowelOrdinal++, vowelCount, stressedVowel, utteranceProfile);
            f.pitchStart = (float) std::exp2 (contour.start / 12.0);
            f.pitchEnd = (float) std::exp2 (contour.end / 12.0);
            runningPitch = f.pitchEnd;
        }

        // Turns the level into a linear factor: 0 dB gives 1 and -6 dB about 0.5. Fricatives and
        // stops use fixed amplitudes instead.
        const double gain = std::pow (10.0, phonemeLevelDb (&info) / 20.0);

        switch (cls)
        {
            case PhonemeClass::vowel:
            {
                f.voicing = (float) gain;
                f.anchor = 1;
                // The vowel moves 70 percent of the way toward the nasal. An F2 of 1800 Hz before
                // a nasal at 1200 Hz ends at 1380 Hz, before scaling; NG pulls toward its own
                // fixed targets.
                if (nextClass == PhonemeClass::nasal)
                {
                    const bool ng = named (next, "NG");
                    const double n2 = ng ? 2200.0 : next->f2;
                    const double n3 = ng ? 2400.0 : next->f3;
                    f.f1End = f.f1;
                    f.f2End = (float) ((info.f2 + (n2 - info.f2) * 0.7) * fs);
                    f.f3End = (float) ((info.f3 + (n3 - info.f3) * 0.7) * fs);
                }
                f.length = ms (d);
                list.push_back (f);
                break;
            }

            case PhonemeClass::diphthong:
            {
                f.voicing = (float) gain;
                f.anchor = 1;
                f.f1End = (float) (info.f1End * fs);
                f.f2End = (float) (info.f2End * fs);
                f.f3End = (float) (info.f3End * fs);
                f.length = ms (d);
                list.push_back (f);
                break;
            }

            case PhonemeClass::liquid:
            {
                const bool wy = named (&info, "W") || named (&info, "Y");
                const bool afterStop = prevClass == PhonemeClass::stop;
                f.glide = wy ? 1 : 0;
                // W and Y keep full level even after a stop; the other liquids are softer, and
                // less so right after a stop.
                f.voicing = (float) (gain * (wy ? 1.0 : afterStop ? 0.75 : 0.55));
                f.b1 = wy ? 90.0f : 60.0f;
                f.b2 = 120.0f;
                // The dark form is used before a consonant, a pause or the end of the list. A
                // group end followed by a vowel keeps the table's formants.
                if (named (&info, "L") && (nextClass == noPhoneme || isConsonantClass (nextClass)))
                {
                    f.f2 = (float) (950.0 * fs);   // dark L
                    f.f3 = (float) (2600.0 * fs);
                }
                if (named (&info, "R") && (named (prev, "B") || named (prev, "P")))
                    f.f2 = (float) (1350.0 * fs);

                if (named (&info, "R") && item.groupEnd && isVowelClass (prevClass))
                {
                    // An r-coloured vowel that closes the group.
                    f.voicing = 0.7f;
                    f.b1 = 80.0f;
                    f.b2 = 120.0f;
                    // As an anchor this frame is stretched like a vowel in fitting, and being
                    // later than the vowel before it, it is the one a held word sustains. It does
                    // not count in the pitch contour and stays at the pitch that vowel ended on.
                    f.anchor = 1;
                    f.transitionMs = 60.0f;
                    f.f1 = (float) (450.0 * fs);
                    f.f2 = (float) (1300.0 * fs);
                    f.f3 = (float) (1650.0 * fs);
                    f.length = ms (95.0);
                    list.push_back (f);
                }
                else if (afterStop && ! (prev != nullptr && phonemes[i - 1].groupEnd) && ! wy)
                {
                    // Released from a stop: a breathy onset, then the voiced part.
                    auto onset = f;
                    onset.voicing = 0.0f;
                    onset.aspiration = 0.85f;
                    onset.transitionMs = 10.0f;
                    onset.length = ms (d * 0.45);
                    list.push_back (onset);
                    f.transitionMs = 10.0f;
                    f.length = ms (d * 0.55);
                    list.push_back (f);
                }
                else
                {
                    if (afterStop)
                        f.transitionMs = 15.0f;
                    f.length = ms (d);
                    list.push_back (f);
                }
                break;
            }

            case PhonemeClass::nasal:
            {
                // The group-final form overrides the formants and two bandwidths set for nasals in
                // general, so it has to come after them.
                const bool finalNg = named (&info, "NG") && item.groupEnd;
                f.b1 = 110.0f;
                f.b2 = 150.0f;
                f.b3 = 250.0f;
                if (finalNg)
                {
                    f.f2 = (float) (2200.0 * fs);
                    f.f3 = (float) (2450.0 * fs);
                    f.b2 = 90.0f;
                    f.b3 = 150.0f;
                }
                if (groupStart)
                {
                    f.voicing = (float) (gain * 0.4);
                    d *= 0.8;
                }
                else
                {
                    f.voicing = (float) (gain * 0.5);
                    // Shortening before a stop or affricate takes precedence over lengthening a
                    // final NG, and neither applies at a group start.
                    if (isStopOrAffricate (nextClass))
                        d *= 0.7;
                    else if (finalNg)
                        d *= 1.15;
                }
                f.length = ms (d);
                list.push_back (f);
                break;
            }

            case PhonemeClass::fricative:
            {
                f.frication = 1.0f;
                if (info.voiced)
                {
                    // At a group end both the voice and the noise of a voiced fricative are
                    // weaker. A voiceless one keeps full frication.
                    f.voicing = item.groupEnd ? 0.5f : 0.6f;
                    if (item.groupEnd)
                        f.frication = 0.7f;
                }
                setNoise (f, info);
                f.length = ms (d);
                list.push_back (f);
                break;
            }

            case PhonemeClass::aspirate:
            {
                // Breath shaped like its neighbour: the sound that follows, else the one before.
                if (const auto* target = view.nextSounding (i))
                    setFormants (f, *target, fs);
                else if (prev != nullptr && prevClass != PhonemeClass::aspirate)
                    setFormants (f, *prev, fs);
                else
                {
                    f.f1 = (float) (500.0 * fs);
                    f.f2 = (float) (1500.0 * fs);
                    f.f3 = (float) (2500.0 * fs);
                }
                f.aspiration = 0.9f;
                f.length = ms (d);
                list.push_back (f);
                break;
            }

            case PhonemeClass::stop:
            case PhonemeClass::affricate:
            {
                const bool affricate = cls == PhonemeClass::affricate;
                const bool voiced = info.voiced != 0;
                const bool isP = named (&info, "P");
                const bool isB = named (&info, "B");

                // A stop or affricate becomes a near-silent closure, a noise burst and, when
                // voiceless, a breath. They must be pushed in this order because frames play as
                // listed.
                auto closure = f;
                closure.b1 = 150.0f;
                closure.b2 = 100.0f;
                closure.voicing = voiced ? 0.05f : 0.0f;
                closure.voicingReleaseMs = 25.0f;
                // After silence a long closure would just delay the word, so it is 12 ms whatever
                // d is. Elsewhere a P with d of 80 ms closes for 92 ms.
                closure.length = groupStart ? ms (12.0) : affricate ? ms (45.0) : ms (d + (isP ? 12.0 : 0.0));
                list.push_back (closure);

                auto burst = f;
                // Protects the burst from both fitting methods, which would blur it, and marks it
                // for the onset boost in startUtterance.
                burst.fixed = 1;
                burst.burst = affricate ? 0 : 1;
                burst.b1 = 70.0f;
                burst.b2 = 100.0f;
                setNoise (burst, info);
                // The factors stack. A P that ends a word gets 3.2 * 1.5 * 0.4 * 0.7, about 1.34;
                // a B inside one gets 1.3 * 1.8 * 0.7, about 1.64. The broadband values below must
                // come after setNoise, which writes that field.
                double g = affricate ? 1.6 : voiced ? 1.3 : 3.2;
                if (isP)
                {
                    g *= 1.5;
                    burst.broadband = 0.07f;
                }
                if (isB)
                {
                    g *= 1.8;
                    burst.broadband = 0.08f;
                }
                if (! affricate && endsHere)
                    g *= 0.4;
                burst.frication = (float) (g * 0.7);
                if (voiced)
                    burst.voicing = 0.3f;
                else
                    burst.aspiration = 0.3f;
                if (named (&info, "K") || named (&info, "G"))
                {
                    // The release takes the colour of the vowel it leads into; without one, its own.
                    if (const auto* vowelLike = view.nextVowelLike (i))
                    {
                        // An F2 of 2000 Hz puts the bands at 2300 and 4025 Hz. An F2 of 1000 Hz
                        // would give 1150, so the limit raises it to 1400 and the second band to
                        // 2450. The table's F2 is used without the formant scale.
                        const double centre = std::clamp (vowelLike->f2 * 1.15, 1400.0, 3000.0);
                        burst.noise1Hz = (float) centre;
                        burst.noise2Hz = (float) (1.75 * centre);
                    }
                }
                burst.length = affricate ? ms (d - 40.0) : isP ? ms (12.0) : ms (8.0);
                list.push_back (burst);

                // Voiced stops go straight from the burst to the next sound. The breath starts
                // with the stop's own formants and takes those of the next sounding phoneme when
                // there is one.
                if (! voiced)
                {
                    auto breath = newFrame (runningPitch);
                    setFormants (breath, info, fs);
                    if (const auto* target = view.nextSounding (i))
                        setFormants (breath, *target, fs);
                    breath.transitionMs = 40.0f;
                    const double a = isP ? 0.95 : 0.45;
                    // A closing stop fades with half the breath over 18 ms. Before a liquid the
                    // breath is short and strong, and all but P add some of their own noise to it.
                    if (endsHere)
                    {
                        breath.aspiration = (float) (a * 0.5);
                        breath.length = ms (18.0);
                    }
                    else if (! affricate && nextClass == PhonemeClass::liquid)
                    {
                        breath.aspiration = 0.8f;
                        breath.length = ms (25.0);
                        if (! isP)
                        {
                            setNoise (breath, info);
                            breath.frication = 0.4f;
                        }
                    }
                    else
                    {
                        breath.aspiration = (float) a;
                        breath.length = affricate ? ms (12.0) : isP ? ms (55.0) : ms (28.0);
                    }
                    list.push_back (breath);
                }
                break;
            }

            default:
                break;
        }
    }

    // The target is real time, so the speed changes the proportions but not the wanted total. Zero
    // or less keeps the natural lengths.
    if (targetSeconds > 0.0)
        fitTotal (list, 0, targetSeconds * sampleRate);

    // Added even to an empty list, so a planned list has at least one frame. finishWord, cutNow
    // and planLength depend on it being last. Taking over the last frame's formants and pitch
    // keeps the fade from sliding to another sound.
    auto release = newFrame (1.0);
    if (! list.empty())
    {
        const auto& last = list.back();
        release.f1 = last.f1;
        release.f2 = last.f2;
        release.f3 = last.f3;
        release.pitchStart = release.pitchEnd = last.pitchEnd;
    }
    release.transitionMs = 40.0f;
    release.length = ms (60.0);
    list.push_back (release);
}

//==============================================================================
void RobotVoice::fitFrames (std::vector<FormantFrame>& list, int64_t target) const
{
    // Nothing can be squeezed when the first frame is already a vowel or when the list has none.
    const size_t a = firstAnchor (list);
    if (a == 0 || a >= list.size())
        return;

    int64_t fixedSum = 0, squeezable = 0;
    for (size_t i = 0; i < a; ++i)
        (list[i].fixed ? fixedSum : squeezable) += list[i].length;

    if (squeezable <= 0 || squeezable + fixedSum <= target)
        return;

    // Fixed frames use up part of the target first. With 400 fixed samples, 4000 others and a
    // target of 2400, the ratio is 0.5. It stays below 1 because of the check above, and a target
    // smaller than the fixed part gives 0.
    const double ratio = (double) std::max<int64_t> (target - fixedSum, 0) / (double) squeezable;
    for (size_t i = 0; i < a; ++i)
    {
        auto& f = list[i];
        if (f.fixed)
            continue;
        // Glide is tested first because W and Y are voiced too and would otherwise get 45 ms.
        // These floors can leave the lead-in longer than the target.
        const double floorMs = f.glide ? 75.0 : f.aspiration > 0.0f ? 20.0 : (f.voicing > 0.0f || f.frication > 0.0f) ? 45.0 : 4.0;
        // A frame already shorter than its floor keeps its length, so squeezing cannot lengthen
        // it.
        const double floorSamples = std::min ((double) f.length, (double) secondsToSamples (floorMs / 1000.0));
        f.length = (int64_t) std::max ((double) f.length * ratio, floorSamples);
    }
}

void RobotVoice::fitTotal (std::vector<FormantFrame>& list, size_t first, double targetSamples) const
{
    int64_t anchors = 0, others = 0;
    for (size_t i = first; i < list.size(); ++i)
        (list[i].anchor ? anchors : others) += list[i].length;

    // Without a vowel nothing can absorb the difference, and the last step would divide by zero,
    // so the lengths stay as planned.
    if (anchors == 0)
        return;

    // Reserves 30 ms for the vowels together, or their whole length if that is less. At 48 kHz
    // with a target of 9600 samples, 1440 are kept and the consonants must fit in 8160.
    const double keep = std::min (0.03 * sampleRate, (double) anchors);

    // Squeeze the consonants only when there are some: with nothing to share out, 0/0 would follow.
    if (others > 0 && (double) others > targetSamples - keep)
    {
        const double room = std::max (targetSamples - keep, 0.0);
        for (size_t i = first; i < list.size(); ++i)
        {
            auto& f = list[i];
            if (f.anchor || f.fixed)
                continue;
            const double floorMs = f.aspiration > 0.0f ? 20.0 : (f.voicing > 0.0f || f.frication > 0.0f) ? 40.0 : 3.0;
            const double floorSamples = std::min ((double) f.length, (double) secondsToSamples (floorMs / 1000.0));
            f.length = (int64_t) std::max ((double) f.length * room / (double) others, floorSamples);
        }

        // Floors, fixed frames and rounding keep the sum from matching the room exactly, so it is
        // counted again before the vowels get the rest.
        others = 0;
        for (size_t i = first; i < list.size(); ++i)
            if (! list[i].anchor)
                others += list[i].length;
    }

    // Vowels can grow as well as shrink: with a target of 12000, consonants of 2400 and vowels of
    // 4800, the room is 9600 and each vowel doubles. If the consonants take too much, the vowels
    // fall back to keep and the total exceeds the target.
    const double vowelRoom = std::max (keep, targetSamples - (double) others);
    for (size_t i = first; i < list.size(); ++i)
        if (list[i].anchor)
            list[i].length = (int64_t) ((double) list[i].length * vowelRoom / (double) anchors);
}

//==============================================================================
void RobotVoice::planInto (std::vector<FormantFrame>& list, const Phoneme* phonemes, int64_t count,
                           const RobotProfile& utteranceProfile, double targetSeconds, int64_t leadTarget)
{
    planFrames (list, phonemes, count, targetSeconds, utteranceProfile);
    if (leadTarget >= 0)
        fitFrames (list, leadTarget);
}

int64_t RobotVoice::planLeadIn (const Phoneme* phonemes, int64_t count, const RobotProfile& utteranceProfile,
                                double targetSeconds, int64_t leadTarget)
{
    // Overwrites scratchFrames, so the result of an earlier query does not survive this call.
    planInto (scratchFrames, phonemes, count, utteranceProfile, targetSeconds, leadTarget);
    const size_t a = firstAnchor (scratchFrames);
    return a >= scratchFrames.size() ? 0 : sumLengths (scratchFrames, 0, a);
}

int64_t RobotVoice::planLength (const Phoneme* phonemes, int64_t count, const RobotProfile& utteranceProfile,
                                double targetSeconds, int64_t leadTarget)
{
    planInto (scratchFrames, phonemes, count, utteranceProfile, targetSeconds, leadTarget);
    // A list of one frame holds just the release, so its length is 0. Otherwise the sum stops
    // before the last frame.
    return scratchFrames.size() < 2 ? 0 : sumLengths (scratchFrames, 0, scratchFrames.size() - 1);
}

} // namespace Plovis
