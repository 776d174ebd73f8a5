/*
 * Turns a text of phoneme tokens into a list of sounds and pauses, with the acoustic data of each
 * sound taken from one constant table. The parser gathers characters into a pending token; each
 * separator flushes it through addToken, which splits off the stress digit, looks the name up and
 * appends an entry. Entries point at table rows instead of copying them, and a pause is an entry
 * with no row. Group ends are marked on whatever entry is last, so the order is flush, mark, then
 * pause.
 */
#include "speech/Phoneme.h"

#include <cstring>

namespace Plovis
{

// clang-format off
const std::array<PhonemeInfo, phonemeCount> phonemeTable {{
    // name cls v    F1     F2     F3    F1e    F2e    F3e    ms   n1Hz   g1     n2Hz   g2     broadband
    { "IY", 0, 1,  260, 2350, 3050,    0,    0,    0, 140,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "IH", 0, 1,  400, 1850, 2550,    0,    0,    0,  95,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "EH", 0, 1,  540, 1700, 2500,    0,    0,    0, 115,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "AE", 0, 1,  660, 1650, 2450,    0,    0,    0, 165,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "AA", 0, 1,  720, 1180, 2550,    0,    0,    0, 165,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "AO", 0, 1,  600,  950, 2500,    0,    0,    0, 165,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "UH", 0, 1,  450, 1100, 2350,    0,    0,    0,  95,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "UW", 0, 1,  330, 1000, 2250,    0,    0,    0, 150,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "AH", 0, 1,  620, 1220, 2550,    0,    0,    0, 105,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "AX", 0, 1,  500, 1450, 2500,    0,    0,    0,  60,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "ER", 0, 1,  470, 1300, 1600,    0,    0,    0, 150,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "EY", 1, 1,  480, 1750, 2550,  330, 2200, 2650, 190,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "AY", 1, 1,  700, 1200, 2550,  380, 1950, 2550, 210,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "OW", 1, 1,  540, 1050, 2350,  420,  850, 2300, 190,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "AW", 1, 1,  680, 1250, 2550,  420,  950, 2350, 180,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "OY", 1, 1,  560,  900, 2450,  390, 1650, 2450, 170,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "L",  2, 1,  450, 1300, 3000,    0,    0,    0,  85,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "R",  2, 1,  320, 1150, 1500,    0,    0,    0,  85,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "W",  2, 1,  290,  650, 2150,    0,    0,    0,  55,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "Y",  2, 1,  270, 2100, 3000,    0,    0,    0,  45,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "M",  3, 1,  260, 1000, 2150,    0,    0,    0,  70,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "N",  3, 1,  260, 1600, 2600,    0,    0,    0,  70,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "NG", 3, 1,  280, 2300, 2800,    0,    0,    0, 110,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "S",  4, 0,  400, 1700, 2600,    0,    0,    0, 100, 5600, 0.9f,  8200, 0.48f,  0.048f },
    { "Z",  4, 1,  400, 1700, 2600,    0,    0,    0,  65, 5600, 0.58f, 8200, 0.32f,  0.017f },
    { "SH", 4, 0,  400, 1850, 2500,    0,    0,    0, 115, 2700, 1.1f,  4600, 0.6f,   0.02f  },
    { "ZH", 4, 1,  400, 1850, 2500,    0,    0,    0,  85, 2700, 0.42f, 4600, 0.24f,  0.009f },
    { "F",  4, 0,  400, 1000, 2300,    0,    0,    0, 105, 6000, 0.12f, 3500, 0.08f,  0.3f   },
    { "V",  4, 1,  400, 1000, 2300,    0,    0,    0,  80, 7500, 0.17f, 3500, 0.07f,  0.036f },
    { "TH", 4, 0,  400, 1700, 2600,    0,    0,    0,  95, 6500, 0.18f, 8500, 0.06f,  0.14f  },
    { "DH", 4, 1,  400, 1500, 2600,    0,    0,    0,  55, 6500, 0.11f, 3000, 0.055f, 0.024f },
    { "HH", 7, 0,    0,    0,    0,    0,    0,    0,  65,    0, 0.0f,     0, 0.0f,   0.0f   },
    { "P",  5, 0,  300,  900, 2100,    0,    0,    0,  55,  900, 0.48f,  700, 0.29f,  0.0f   },
    { "B",  5, 1,  300,  900, 2100,    0,    0,    0,  45, 1300, 0.225f, 700, 0.15f,  0.038f },
    { "T",  5, 0,  300, 1750, 2650,    0,    0,    0,  55, 4600, 0.45f, 7200, 0.225f, 0.068f },
    { "D",  5, 1,  300, 1750, 2650,    0,    0,    0,  45, 4600, 0.54f, 7200, 0.27f,  0.072f },
    { "K",  5, 0,  300, 2000, 2700,    0,    0,    0,  60, 2400, 0.748f, 4200, 0.238f, 0.027f },
    { "G",  5, 1,  300, 2000, 2700,    0,    0,    0,  50, 2400, 0.54f, 4200, 0.225f, 0.045f },
    { "CH", 6, 0,  300, 1850, 2500,    0,    0,    0, 120, 2900, 2.0f,  4800, 1.25f,  0.06f  },
    { "JH", 6, 1,  300, 1850, 2500,    0,    0,    0,  95, 2900, 1.3f,  4800, 0.8f,   0.06f  },
}};
// clang-format on

namespace
{
    struct PhonemeLevel
    {
        const char* name;
        float db;
    };

    // Voiced levels by name; anything not listed is 0 dB.
    constexpr PhonemeLevel phonemeLevels[] {
        { "IY", 6.7f }, { "IH", 5.8f }, { "EH", 4.5f }, { "AE", 3.1f }, { "AO", 2.1f }, { "UH", 3.5f },
        { "UW", 4.7f }, { "AH", 2.6f }, { "AX", 2.6f }, { "ER", 2.1f }, { "EY", 4.4f }, { "AY", 0.6f },
        { "OW", 3.7f }, { "AW", 1.0f }, { "OY", 2.5f }, { "L", 0.0f },  { "R", 0.0f },  { "W", 3.0f },
        { "Y", 3.0f },  { "M", 0.0f },  { "N", 0.0f },  { "NG", 0.0f },
    };

    constexpr float pauseAfterCommaMs = 260.0f;
    constexpr float pauseAfterFullStopMs = 120.0f;

    // Does nothing on an empty list, so a text that starts with a separator is harmless.
    void markGroupEnd (PhonemeList& list)
    {
        if (! list.empty())
            list.back().groupEnd = 1;
    }

    // Works on ASCII alone, whatever the locale, and leaves digits and other bytes unchanged, so
    // "ah0" becomes "AH0" and matches the upper-case table names.
    char toUpperAscii (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') ? static_cast<char> (c - 'a' + 'A') : c;
    }
} // namespace

// Compares the whole name, case included, so the stress digit has to be gone before the call: "AH"
// is found, "AH0" is not. The pointer refers to the constant table and stays valid for the whole
// run; callers must expect null for an unknown name.
const PhonemeInfo* findPhoneme (std::string_view name) noexcept
{
    for (const auto& info : phonemeTable)
        if (name == info.name)
            return &info;

    return nullptr;
}

// Accepts null, which is what a pause entry carries, and gives 0 dB for it. The names are C
// strings from two separate tables, so their text is compared, not their addresses.
float phonemeLevelDb (const PhonemeInfo* info) noexcept
{
    if (info != nullptr)
        for (const auto& level : phonemeLevels)
            if (std::strcmp (level.name, info->name) == 0)
                return level.db;

    return 0.0f;
}

// Appends at most one entry and leaves the pending token empty, ready for the next one. An empty
// token is ignored, so repeated blanks, or a blank after a comma, add nothing.
void Phonemes::addToken (std::string& pendingToken, PhonemeList& list)
{
    if (pendingToken.empty())
        return;

    std::string_view name (pendingToken);
    // A token without a digit, such as "S" or a bare "AH", counts as stress 1.
    std::int32_t stress = 1;

    if (const char last = name.back(); last >= '0' && last <= '9')
    {
        // Only the last digit is taken off: "AH0" gives "AH" with stress 0, while "AH12" leaves
        // "AH1", which matches no row.
        stress = last - '0';
        name.remove_suffix (1);
    }

    // An unknown name is dropped without a sign to the caller, and the sounds around it become
    // neighbours in the list.
    if (const auto* info = findPhoneme (name))
        list.push_back ({ info, stress, 0, 0.0f });

    // The name is a view into this string, so it may be cleared only once the lookup is done.
    pendingToken.clear();
}

// For example, "HH AH0, W" gives HH with stress 1, AH with stress 0 marked as a group end, a pause
// of 260 ms, and W marked as a group end.
PhonemeList parsePhonemes (std::string_view text)
{
    PhonemeList list;
    std::string pending;

    for (const char c : text)
    {
        switch (c)
        {
            case ' ':
                Phonemes::addToken (pending, list);
                break;

            case '|':
            case ',':
            case '.':
                // The token before the separator may still be pending, as in "AH0,", and must
                // enter the list first, or the mark would land on the sound before it.
                Phonemes::addToken (pending, list);
                markGroupEnd (list);

                // A bar ends the group without a pause. For the other two the pause is added after
                // the marking, so the mark stays on the last sound and not on the silence.
                if (c != '|')
                    list.push_back ({ nullptr, 1, 0, c == ',' ? pauseAfterCommaMs : pauseAfterFullStopMs });
                break;

            // Blanks are the only white space that separates tokens: a tab or line break joins the
            // token, which then matches no row, so "AH0", a line break and "W" would lose both
            // sounds.
            default:
                pending.push_back (toUpperAscii (c));
                break;
        }
    }

    // The text need not end in a separator, so the last token is flushed here and its group
    // closed. After a final full stop nothing is pending, and the mark goes to the pause entry.
    Phonemes::addToken (pending, list);
    markGroupEnd (list);
    return list;
}

} // namespace Plovis
