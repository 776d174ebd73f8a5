// The robot conductor: which unit of the text the robot says, with which voice, at which pitch
// and when, for the reads of a ripple and for sung notes; and the spoken-word events that show
// it. The arpeggio is in RobotArpeggio.cpp. Audio thread only (under the processor's lock).

#include "engine/Engine.h"
#include "engine/KeyScale.h"
#include "engine/SoundChoice.h"
#include "speech/SpokenNames.h"
#include "speech/Transliteration.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

namespace
{
    // The rows below are filled by position, so a field added, removed or moved here must be
    // changed in each row as well. A row is only a starting point: robotProfile scales its level,
    // jitter, shimmer and breath by the settings and copies the rest unchanged.
    struct RobotRow
    {
        int32_t sourceShape;
        double formantScale, ring;
        uint8_t pitchSyncEcho;
        double ringHz, lowpassHz;
        uint8_t crush;
        double level, jitter, shimmer, breath;
    };

    // "Doris", "Bazza", "Clive", "Reginald", "Little Kevin", "Big Norman".
    constexpr RobotRow robotRows[] = {
        { 0, 1.0,  0.0, 0, 0.0,  20000.0, 0, 0.6,  0.7,  0.6,  0.35 },
        { 1, 1.0,  1.0, 1, 0.0,  20000.0, 0, 0.88, 0.3,  0.3,  0.0 },
        { 1, 1.0,  1.0, 1, 55.0, 20000.0, 0, 1.8,  0.25, 0.25, 0.0 },
        { 1, 1.0,  1.0, 0, 30.0, 20000.0, 0, 1.62, 0.25, 0.25, 0.0 },
        { 0, 1.0,  0.0, 0, 0.0,  3400.0,  1, 0.6,  0.0,  0.0,  0.0 },
        { 1, 0.78, 0.6, 0, 0.0,  20000.0, 0, 1.24, 0.5,  0.4,  0.2 },
    };

    constexpr double robotLevelScale = 0.1592428;
    constexpr double chordSeconds = 0.03;         // note-ons this close sing the same unit
    constexpr double recentReleaseSeconds = 0.05; // a key-up this recent carries its word's tail over
    constexpr double punchLeadSeconds = 0.085;
    constexpr uint32_t blank = 32;
    constexpr int wordsMode = 0, lettersMode = 1;

    bool isAsciiDigit (uint32_t c) noexcept { return c >= '0' && c <= '9'; }
    // A digit counts as speakable, punctuation and blanks do not unless hasLetters accepts them;
    // robotReadCharacter returns at once for whatever fails this test.
    bool isSpeakable (uint32_t c) noexcept { return hasLetters (c) || isAsciiDigit (c); }

    // A phoneme without info is treated as no vowel, so callers need no null check of their own.
    bool isVowel (const Phoneme& p) noexcept
    {
        return p.info != nullptr && (p.info->phonemeClass == PhonemeClass::vowel || p.info->phonemeClass == PhonemeClass::diphthong);
    }

    // Takes a fractional note, as robotReadCharacter passes one that lies between semitones. Note
    // 69 gives 440 Hz and note 57 gives 220 Hz.
    double noteToHz (double note) noexcept { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

    /** The punctuation kind of a character: "." "!" 1, "?" 2, "," ":" ";" 3, else 0. */
    int punctuationKind (uint32_t c) noexcept
    {
        switch (c)
        {
            case '.': case '!': return 1;
            case '?':           return 2;
            case ',': case ':': case ';': return 3;
            default:            return 0;
        }
    }

    /** Samples in a number of seconds, rounded. */
    int64_t samplesFor (double seconds, double sampleRate) noexcept
    {
        return (int64_t) std::llround (seconds * sampleRate);
    }
} // namespace

//==============================================================================
RobotProfile Engine::robotProfile (double velocity) const noexcept
{
    // The setting counts from 1 and the table from 0. The clamp keeps the index in the table: a
    // setting of 0 takes the first row and 9 the last.
    const auto& row = robotRows[std::clamp (settings.robot - 1, 0, 5)];
    const double human = std::clamp (settings.robotHuman, 0.0, 1.0);

    RobotProfile profile;
    profile.sourceShape = row.sourceShape;
    profile.formantScale = row.formantScale;
    profile.ring = row.ring;
    profile.pitchSyncEcho = row.pitchSyncEcho;
    profile.ringHz = row.ringHz;
    profile.lowpassHz = row.lowpassHz;
    profile.crush = row.crush;
    profile.level = row.level * faderGain (velocity) * settings.robotLevel * robotLevelScale;
    // The human setting can only reduce the three irregularities in the row: at 0 they vanish, at
    // 1 they have the row's full amount.
    profile.jitter = row.jitter * human;
    profile.shimmer = row.shimmer * human;
    profile.breath = row.breath * human;
    return profile;
}

int Engine::robotNote (const Ripple& ripple) const noexcept
{
    // The key lock comes before the octave shift; since the shift is added afterwards it is not
    // snapped again.
    int n = settings.keyLock ? snapToKey (ripple.note, settings.keyRoot, settings.keyMode) : ripple.note;
    n += ripple.robotOctave;

    // Folded by whole octaves into the robot's range (floor division, also for negative values).
    const auto floorDiv12 = [] (int x) { return x >= 0 ? x / 12 : -((-x + 11) / 12); };

    // A note above 74 lands in 63 to 74 and one below 21 in 21 to 32, keeping its pitch class.
    // Note 80 gives 17 / 12 = 1 octave down, so 68; note 10 gives 22 / 12 = 1 octave up, so 22.
    if (n > 74)
        n -= 12 * floorDiv12 (n - 63);
    else if (n < 21)
        n += 12 * floorDiv12 (32 - n);

    return n;
}

// Finds the phonemes and the letter range of one unit, where a unit is a syllable, a letter or a
// non-blank character depending on robotSays. The result only points into the text's syllables or
// the table of names, so it is valid no longer than those lists stay unchanged. An out-of-range
// unit gives the default result, which robotSpeak tests with isEmpty.
RobotUnit Engine::robotPhonemesFor (int unit) const noexcept
{
    RobotUnit result;

    if (field.text == nullptr || unit < 0 || unit >= countSpeakable())
        return result;

    const auto& t = *field.text;
    const PhonemeList* phonemes = nullptr;

    if (settings.robotSays == wordsMode)
    {
        const auto& syllable = t.syllables[(size_t) unit];
        phonemes = &syllable.phonemes;
        result.first = syllable.firstLetter;
        result.end = syllable.endLetter;
    }
    else
    {
        const int p = settings.robotSays == lettersMode ? t.letterPositions[(size_t) unit] : t.nonBlankPositions[(size_t) unit];
        const auto c = t.text[(size_t) p];

        if (settings.robotSays == lettersMode)
        {
            phonemes = &spokenNameFor (spokenNames(), c);
        }
        else
        {
            // The zeros stand where scrambledWord passes the cell and the scramble amount, so the
            // scramble wheel has no part in units said through here.
            const int byte = soundCode ((int) (c & 0xFF), settings.xorMask, settings.rotate, 0, 0.0);
            phonemes = &spokenNames()[(size_t) (babbleBase + byte)];
        }

        result.first = p;
        result.end = p + 1;
    }

    result.phonemes = phonemes->data();
    result.count = (int32_t) phonemes->size();
    return result;
}

//==============================================================================
int Engine::takeRobotVoice (Ripple& ripple) noexcept
{
    // Voices are handed out in turn, wrapping to 0 after the last; robotNextUnit sets
    // robotNextVoice beforehand when it wants a certain voice again. The previous owner keeps its
    // old voiceSlot, so a ripple owns a slot only while slotRippleIds also holds its id.
    const int v = std::clamp (robot.robotNextVoice, 0, RobotConductorState::numVoices - 1);
    robot.robotNextVoice = (v + 1) % RobotConductorState::numVoices;
    ripple.voiceSlot = v;
    robot.slotRippleIds[(size_t) v] = ripple.rippleId;
    return v;
}

// Says one unit for a ripple at the pitch from robotNote. It serves both sung notes, which hold
// and join, and arpeggio steps, which pass a length and may leave the events to showArpStep when
// started ahead of the beat.
bool Engine::robotSpeak (Ripple& ripple, int unitIndex, int startOffset, double targetSeconds, bool hold, bool join,
                         bool emitEvents)
{
    const auto unit = robotPhonemesFor (unitIndex);

    // Tested before a voice is taken, so a unit with nothing to say does not advance the voice
    // rotation or cut into another ripple's slot.
    if (unit.isEmpty())
        return false;

    const int v = takeRobotVoice (ripple);

    const Phoneme* phonemes = unit.phonemes;
    int count = unit.count;
    auto& joined = robot.joinLists[(size_t) v];

    // The consonants carried over from the interrupted word go in front of the new unit, in a list
    // belonging to this voice. If both together exceed the list's capacity, the unit is said
    // without them.
    if (join && robot.robotPrefixCount > 0
        && (size_t) (robot.robotPrefixCount + unit.count) <= RobotConductorState::joinListCapacity)
    {
        joined.clear();
        joined.insert (joined.end(), robot.robotPrefix.begin(), robot.robotPrefix.begin() + robot.robotPrefixCount);
        joined.insert (joined.end(), unit.phonemes, unit.phonemes + unit.count);
        phonemes = joined.data();
        count = (int) joined.size();
    }

    // The unit itself is remembered, not the joined list, so carried-over consonants are not
    // carried over a second time by the next note.
    if (join || ! hold)
    {
        robot.robotLastUnit = unit.phonemes;
        robot.robotLastUnitCount = unit.count;
    }

    const int lead = speechLeadSamples();
    // The start is dated at the intended beat including the lead, and setRobotVibrato measures
    // from it how long the vowel has been held.
    robot.robotVoiceStart[(size_t) v] = sampleClock + startOffset + lead;
    robot.slotPans[(size_t) v] = 0.0;

    const int note = robotNote (ripple);
    robotQueue (v, phonemes, count, noteToHz (note), robotProfile (ripple.velocity), targetSeconds, startOffset, hold,
                true, -1);

    if (emitEvents)
        emitSpokenWordEvents (unit, ripple.rippleId, ripple.startColumn, ripple.velocity, ripple.note, note,
                              sampleClock + startOffset + lead);

    return true;
}

// Queues an utterance on a voice and returns when its first vowel and its end fall, as absolute
// sample times. With robotLead at 0 the consonants begin at startOffset and the vowel follows
// them; otherwise the start is moved forward by the measured lead-in so that the vowel falls at
// startOffset plus the lead, as far as time allows.
Engine::SpeechTimes Engine::robotQueue (int v, const Phoneme* phonemes, int count, double pitch, const RobotProfile& profile,
                                        double targetSeconds, int startOffset, bool hold, bool punchOnset,
                                        int64_t earliestStart)
{
    auto& voice = voices[(size_t) v];
    const double sr = sampleRate;
    SpeechTimes times;

    if (settings.robotLead == 0)
    {
        // At 48000 Hz a punched onset aims at 0.085 * 48000 = 4080 samples before the vowel; -1 is
        // passed when there is no punch.
        const int64_t leadTarget = punchOnset ? samplesFor (punchLeadSeconds, sr) : -1;
        voice.queueUtterance (phonemes, count, pitch, profile, targetSeconds, startOffset, hold, punchOnset, leadTarget);
        times.vowel = sampleClock + startOffset + voice.planLeadIn (phonemes, count, profile, targetSeconds, leadTarget);
        times.end = sampleClock + startOffset + voice.planLength (phonemes, count, profile, targetSeconds, leadTarget);
        return times;
    }

    const int64_t lead = speechLeadSamples();
    const double stepSeconds = 60.0 / settings.bpm * settings.stepBeats;

    // How long the part before the first vowel may take.
    int64_t limit;

    // Fast steps get a shorter lead-in, within 0.1 to 0.16 seconds. At 120 bpm with half-beat
    // steps a step lasts 0.25 seconds, so a punched onset may take 0.125.
    if (hold)
        limit = lead > 0 ? lead : samplesFor (punchLeadSeconds, sr);
    else if (targetSeconds <= 0.0)
        limit = samplesFor (0.2, sr);
    else if (punchOnset)
        limit = samplesFor (std::max (0.1, std::min (0.16, stepSeconds / 2.0)), sr);
    else
        limit = samplesFor (0.16, sr);

    // The lead-in depends on the length the utterance is fitted to, which includes the lead-in.
    const auto measureLeadIn = [&]
    {
        int64_t leadIn = voice.planLeadIn (phonemes, count, profile, targetSeconds, limit);

        if (targetSeconds > 0.0)
        {
            // Each round feeds the last lead-in back into the length until it repeats itself. The
            // bound of six keeps the work fixed on the audio thread; if it has not settled by
            // then, the last value is used.
            for (int i = 0; i < 6; ++i)
            {
                const auto again = voice.planLeadIn (phonemes, count, profile, targetSeconds + (double) leadIn / sr, limit);

                if (again == leadIn)
                    break;

                leadIn = again;
            }
        }

        return leadIn;
    };

    int64_t leadIn = measureLeadIn();

    // There is too little time left before the beat for the full lead-in, so it is measured again
    // with a tighter limit, though not below the punch lead. With 3000 samples left at 48000 Hz
    // the limit becomes 4080; if the lead-in then measures 4080, the word starts at 0 and its
    // vowel is 1080 samples late.
    if (startOffset + lead < leadIn)
    {
        limit = std::max<int64_t> (startOffset + lead, samplesFor (punchLeadSeconds, sr));
        leadIn = measureLeadIn();
    }

    int64_t start = std::max<int64_t> (0, lead + startOffset - leadIn);

    // earliestStart is an absolute sample time and start counts from sampleClock, hence the
    // subtraction. It can only delay the word, and the vowel time returned below moves with it.
    if (earliestStart >= 0)
        start = std::max (start, earliestStart - sampleClock);

    // Bounds the value so that the cast to int32_t below cannot overflow.
    start = std::min<int64_t> (start, (int64_t) 1 << 30);

    // The target counts from the vowel, so the lead-in is added: 0.23 seconds with 4800 samples at
    // 48000 Hz becomes 0.33. A target of 0 stays 0 and asks for no fitting.
    const double fittedTarget = targetSeconds > 0.0 ? targetSeconds + (double) leadIn / sr : 0.0;

    voice.queueUtterance (phonemes, count, pitch, profile, fittedTarget, (int32_t) start, hold, punchOnset, limit);
    times.vowel = sampleClock + start + leadIn;
    // The plan must get the same profile, length and limit as the queued utterance, or the end
    // time would describe a different one.
    times.end = sampleClock + start + voice.planLength (phonemes, count, profile, fittedTarget, limit);
    return times;
}

//==============================================================================
void Engine::emitSpokenWordEvents (const RobotUnit& unit, int rippleId, int startColumn, double velocity, int rippleNote,
                                   int playedNote, int64_t sampleTime)
{
    if (listener == nullptr || unit.isEmpty() || field.text == nullptr)
        return;

    const auto& t = *field.text;
    const int length = t.length();

    if (length <= 0)
        return;

    // A unit's letters may point at the end of the text; never past it.
    const int first = std::clamp (unit.first, 0, length - 1);
    // When the clamped end is not past first, no letters are sent, though the blank before the
    // word still may be.
    const int end = std::min (unit.end, length);

    ReadEvent event;
    event.samplePosition = sampleTime;
    event.startColumn = startColumn;
    event.rippleId = rippleId;
    event.rippleNote = rippleNote;
    event.velocity = velocity;

    if (first > 0 && t.text[(size_t) first - 1] == blank)
    {
        event.playedNote = rippleNote;
        send (event);   // a blank in the printout before a new word
    }

    // The word number, as a read in "Words" reading carries it, so the syllables or letters of one
    // word stay one word for the editor whichever way they were said.
    const int wordNumber = (size_t) first < t.wordIndex.size() ? t.wordIndex[(size_t) first] : -1;
    // The typed order for the start column maps a position in the text to a cell of the field; the
    // events below carry that cell, or -1 where the order is too short.
    const auto& typed = t.typedOrders[(size_t) std::clamp (startColumn, 0, (int) t.typedOrders.size() - 1)];

    for (int p = first; p < end; ++p)
    {
        const auto c = t.text[(size_t) p];
        event.charIndex = p < typed.size() ? typed.cells[(size_t) p] : -1;
        event.character = c;
        event.soundCode = (int) (c & 0xFF);
        // The kind of sound is worked out from the ripple's own note, while playedNote carries the
        // note the robot sings, which may lie octaves away.
        event.soundKind = soundForCode (event.soundCode, rippleNote, settings.voice, settings.scale, settings.range,
                                        settings.decayFactor, settings.keyLock, settings.keyRoot, settings.keyMode).kind;
        event.playedNote = playedNote;
        event.wordIndex = wordNumber;
        send (event);
    }
}

//==============================================================================
void Engine::robotTalkOnNote (Ripple& ripple)
{
    const int n = countSpeakable();

    if (n <= 0)
        return;

    const auto chordSamples = (int64_t) (chordSeconds * sampleRate);

    // The first note of a chord moves on to the next unit and ends the other words; the notes
    // after it skip all this and sing the same unit. Since robotLastTalk is renewed on each note,
    // the window runs from the previous note: notes at 0, 20 and 40 ms all share one unit.
    if (robot.robotLastTalk < 0 || sampleClock - robot.robotLastTalk >= chordSamples)
    {
        robot.robotUnitCounter = robot.robotUnitCounter < 0 ? 0 : (robot.robotUnitCounter + 1) % n;

        const auto speaksFor = [this] (const Ripple& other)
        {
            const int slot = other.voiceSlot;
            // The id must match too, since voiceSlot stays set after another ripple has taken the
            // slot; without this test a stale ripple would end someone else's word.
            return other.robotDriven && slot >= 0 && slot < RobotConductorState::numVoices
                   && robot.slotRippleIds[(size_t) slot] == other.rippleId;
        };

        bool busy = false;

        for (const auto& other : rippleList)
            if (&other != &ripple && speaksFor (other) && voices[(size_t) other.voiceSlot].isBusy())
                busy = true;

        const bool recent = robot.releasedAt >= 0 && sampleClock - robot.releasedAt < (int64_t) (recentReleaseSeconds * sampleRate);

        // An interrupted word's final consonants start the next utterance.
        robot.robotPrefixCount = 0;

        if ((busy || recent) && robot.robotLastUnit != nullptr && robot.robotLastUnitCount > 0)
        {
            // Staying at -1 means the unit has no vowel, and the whole unit is then carried over.
            // For consonant, vowel, consonant, consonant the index is 1, so phonemes 2 and 3 are
            // copied, as far as the prefix has room.
            int lastVowel = -1;

            for (int i = 0; i < robot.robotLastUnitCount; ++i)
                if (isVowel (robot.robotLastUnit[i]))
                    lastVowel = i;

            for (int i = lastVowel + 1; i < robot.robotLastUnitCount && robot.robotPrefixCount < RobotConductorState::prefixCapacity; ++i)
                if (robot.robotLastUnit[i].info != nullptr)
                    robot.robotPrefix[(size_t) robot.robotPrefixCount++] = robot.robotLastUnit[i];
        }

        const bool withPrefix = robot.robotPrefixCount > 0;
        const int lead = speechLeadSamples();

        // The old words end at the same lead by which the new one is dated. The ending differs
        // because a prefix already says the old word's final consonants in the new utterance.
        for (const auto& other : rippleList)
            if (&other != &ripple && speaksFor (other))
                endRobotWordAt (other.voiceSlot, lead, withPrefix ? WordEnding::finish : WordEnding::quick);

        if (withPrefix && recent)
            endRobotWordAt (robot.releasedSlot, lead, WordEnding::finish);
    }

    // A later chord note does not go through the modulo above, and the text may have become
    // shorter since the last note.
    robot.robotUnitCounter = std::min (robot.robotUnitCounter, n - 1);
    robot.robotLastTalk = sampleClock;

    // A target of 0 leaves the length unfitted, as the length of a held note is not known yet.
    robotSpeak (ripple, robot.robotUnitCounter, 0, 0.0, true, true, true);
}

//==============================================================================
const PhonemeList* Engine::scrambledWord (int cell, int position, int wordLength, int startColumn)
{
    // Builds the babble for a word in which the scramble has changed at least one letter, and
    // returns null otherwise so that the caller keeps the normal word. The list is shared and
    // rewritten on the next call, so its result must be used before then. The caller makes sure
    // that there is a text.
    const auto& t = *field.text;
    const double amount = settings.wheelScramble;
    const int columns = std::max (1, field.columns);
    // Neighbouring cells can be used only if the word does not run past the row or the field. With
    // 16 columns, a 3-letter word at column 14 would need 17, so its further letters are looked up
    // in the typed order.
    const bool inOneRow = cell % columns + wordLength <= columns && cell + wordLength <= field.cellCount;
    const auto& typed = t.typedOrders[(size_t) startColumn];

    const auto cellOf = [&] (int i)
    {
        if (i == 0 || inOneRow)
            return cell + i;

        const int q = position + i;
        return q < typed.size() ? typed.cells[(size_t) q] : cell;
    };

    bool anyFlipped = false;

    for (int i = 0; i < wordLength && ! anyFlipped; ++i)
        anyFlipped = flipByte (cellOf (i), amount) != 0;

    if (! anyFlipped)
        return nullptr;

    const auto& names = spokenNames();
    scrambleList.clear();

    for (int i = 0; i < wordLength; ++i)
    {
        const int c = cellOf (i);
        // One changed letter turns the whole word to babble: the unchanged letters also go through
        // the table here.
        const int byte = soundCode (t.cellCodeBytes[(size_t) c], settings.xorMask, settings.rotate, c, amount);
        const auto& babble = names[(size_t) (babbleBase + byte)];

        // Whole syllables only; the list never grows past what was reserved.
        if (scrambleList.size() + babble.size() > scrambleListCapacity)
            break;

        scrambleList.insert (scrambleList.end(), babble.begin(), babble.end());
    }

    return &scrambleList;
}

// Says what a ripple reads at a cell. The result is 0 when there is nothing speakable, 2 for a
// later letter of a word said at its first letter, and 1 otherwise, also when suppressed or
// without phonemes.
int Engine::robotReadCharacter (Ripple& ripple, int cell, uint32_t u, int code, double frequency, double pan, int offset,
                                int& wordNumber, bool suppress)
{
    wordNumber = -1;

    if (! isSpeakable (u) || field.text == nullptr || field.text->length() <= 0)
        return 0;

    const auto& t = *field.text;
    const int length = t.length();
    // The text repeats over the field, so with 10 characters cell 23 reads position 3.
    const int p = cell % length;
    const auto& names = spokenNames();

    const PhonemeList* phonemes = nullptr;
    int spokenLength = 1;

    // The cell must still show the text's own character; one changed by mutation no longer belongs
    // to the word and is said by its name.
    if (settings.robotSays == wordsMode && t.wordIndex[(size_t) p] >= 0 && t.text[(size_t) p] == u)
    {
        if (t.wordStart[(size_t) p] == 0)
            return 2;   // a later letter of a word already said

        const int w = t.wordIndex[(size_t) p];
        spokenLength = std::max (1, t.wordLengths[(size_t) w]);
        wordNumber = w;
        phonemes = &t.wordPhonemes[(size_t) w];

        if (settings.wheelScramble > 0.0)
            if (const auto* scrambled = scrambledWord (cell, p, spokenLength, ripple.startColumn))
                phonemes = scrambled;
    }
    else if (settings.robotSays == wordsMode)
    {
        phonemes = &spokenNameFor (names, u);   // a cell that mutation changed
    }
    else if (settings.robotSays == lettersMode)
    {
        phonemes = flipByte (cell, settings.wheelScramble) != 0 ? &names[(size_t) (babbleBase + (code & 0xFF))]
                                                                : &spokenNameFor (names, u);
    }
    else
    {
        phonemes = &names[(size_t) (babbleBase + (code & 0xFF))];
    }

    const int after = std::min (p + spokenLength, length);
    // Blanks are skipped, so in "HI !" the two-letter word still finds the mark at position 3. The
    // lookup can be made with after equal to the length, so the table needs an entry for that too.
    const int nextVisible = t.nextNonBlank[(size_t) after];
    const int punctuation = nextVisible < length ? punctuationKind (t.text[(size_t) nextVisible]) : 0;

    if (phonemes->empty() || suppress)
    {
        // Nothing new was queued for this read, so it is shown where it was read, not at an
        // older word's time; a word said ahead by the look-ahead keeps its time.
        if (! suppress)
            ripple.speechStart = -1;

        return 1;
    }

    const int v = takeRobotVoice (ripple);

    // The robot follows the character's own sound, moved by octaves into its range.
    double note = 12.0 * std::log2 (std::max (std::isfinite (frequency) ? frequency : 20.0, 20.0) / 440.0) + 69.0;

    // Whole octaves are moved here on a fractional note: 440 Hz is note 69, which is 7 above 62
    // and so goes down one octave to 57. Notes from 36 to 62 stay as they are.
    if (note > 62.0)
        note -= 12.0 * std::ceil ((note - 62.0) / 12.0);
    else if (note < 36.0)
        note += 12.0 * std::ceil ((36.0 - note) / 12.0);

    auto profile = robotProfile (ripple.velocity);
    const double lilt = std::clamp (settings.robotLilt, 0.0, 1.0);
    profile.lilt = lilt * lilt;
    profile.contourEnd = punctuation;

    double target = 0.0;
    int64_t earliest = -1;

    if (settings.robotNatural)
    {
        profile.speed = 0.85;
        // The pause depends on the punctuation after the previous word, so it must be read before
        // lastPunctuation is overwritten below. After a full stop it is 0.28 seconds, or 13440
        // samples at 48000 Hz.
        const double pause = ripple.lastPunctuation == 1 || ripple.lastPunctuation == 2 ? 0.28
                           : ripple.lastPunctuation == 3                                 ? 0.16
                                                                                         : 0.08;
        if (ripple.speechEnd >= 0)
            earliest = ripple.speechEnd + (int64_t) (pause * sampleRate);
    }
    else
    {
        // A word gets one step per letter, less a small gap. At 120 bpm with quarter-beat steps,
        // four letters take 0.5 seconds, of which 0.46 are spoken.
        target = 60.0 / settings.bpm * settings.stepBeats * spokenLength * 0.92;
    }

    robot.slotPans[(size_t) v] = std::clamp (pan, -1.0, 1.0);
    ripple.lastPunctuation = punctuation;

    const auto times = robotQueue (v, phonemes->data(), (int) phonemes->size(), noteToHz (note), profile, target, offset,
                                   false, false, earliest);
    // This is the time of the vowel, not of the first consonant; speechEnd is what the next
    // natural read of this ripple waits for.
    ripple.speechStart = times.vowel;
    ripple.speechEnd = times.end;
    return 1;
}

//==============================================================================
void Engine::setRobotVibrato()
{
    // The floor of 20 bpm keeps the division finite and a beat no longer than 3 seconds.
    const double beat = 60.0 / std::max (settings.bpm, 20.0);

    for (size_t v = 0; v < voices.size(); ++v)
    {
        double depth = settings.wheelVibrato;

        // A held vowel starts to waver after a beat and reaches its full depth after two.
        if (settings.autoVibrato && voices[v].isBusy())
        {
            const double held = (double) (sampleClock - robot.robotVoiceStart[v]) / sampleRate;
            // The wheel is never weakened, only topped up to at most half depth, which is 35
            // cents. At 120 bpm a vowel held for 0.75 seconds is halfway through the second beat
            // and gets 0.25. Before the start time the held time is negative and the clamp gives
            // 0.
            depth = std::max (depth, 0.5 * std::clamp ((held - beat) / beat, 0.0, 1.0));
        }

        voices[v].vibratoCents = depth * 70.0;
    }
}

} // namespace Plovis
