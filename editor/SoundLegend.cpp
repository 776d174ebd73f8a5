/*
 * Builds and draws a small table pairing sound kinds with characters of the text that play them.
 * rebuildRows compares the current text and parameter values with those behind the last table, and
 * only a difference sends them through buildRows and asks for a repaint. buildRows turns each
 * distinct character into a byte, gets its kind from the engine and groups the characters by kind.
 * paint only reads the stored rows, so it draws nothing until rebuildRows has run once.
 */
#include "editor/SoundLegend.h"

#include "core/PlovisProcessor.h"
#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "engine/Field.h"
#include "engine/SoundChoice.h"

#include <array>
#include <unordered_set>

namespace PlovisUI
{
namespace
{
constexpr int numKinds = 18;
constexpr size_t maxCharacters = 8;

const char* const kindNames[numKinds] { "warble", "tick", "blip", "beep", "chirp", "fall", "static", "rise", "glass",
                                        "pluck", "warm", "soft", "piano", "music box", "harp", "hum", "bass", "metal" };

// Parameter values are stored as floats, so they are rounded rather than cut: 2.9999 reads as 3.
// An unknown id reads as 0.
int plainValue (PlovisProcessor& processor, const char* id)
{
    auto* value = processor.apvts.getRawParameterValue (id);
    return value != nullptr ? juce::roundToInt (value->load()) : 0;
}

// The byte a character is sounded from, after Flip (XOR) and Shift (a rotation left within the byte).
int32_t soundByte (juce::juce_wchar c, int flip, int shift)
{
    // Only the low eight bits survive, so U+0141 sounds like 'A' (0x41). With flip 0x80 and shift
    // 1, 'a' goes 0x61, 0xe1, then 0xc3, its top bit wrapping round to the bottom. Shift has to
    // lie within 0 to 8.
    auto b = (uint32_t) ((c ^ (juce::juce_wchar) flip) & 0xff);

    if (shift != 0)
        b = ((b << shift) | (b >> (8 - shift))) & 0xff;

    return (int32_t) b;
}
} // namespace

SoundLegend::SoundLegend (PlovisProcessor& p) : processor (p) {}

juce::String SoundLegend::kindName (int32_t kind)
{
    return kind >= 0 && kind < numKinds ? kindNames[kind] : "";
}

juce::Colour SoundLegend::kindColour (int32_t kind)
{
    switch (kind)
    {
        case 0:  return juce::Colour (0xff72c8e0);
        case 1:  return juce::Colour (0xff72e0a4);
        case 3:  return juce::Colour (0xffb9c2cc);
        case 4:  return juce::Colour (0xffe0c872);
        case 5:  return juce::Colour (0xffc79cf0);
        case 6:  return juce::Colour (0xffe08a72);
        case 7:  return juce::Colour (0xffa0a8ff);
        default: return juce::Colour (0xffe8e8ee);
    }
}

std::vector<LegendRow> SoundLegend::buildRows (const juce::String& text, int flip, int shift, int voice)
{
    std::array<juce::String, numKinds> lists;
    std::unordered_set<juce::juce_wchar> seen;

    for (auto it = text.getCharPointer(); ! it.isEmpty(); ++it)
    {
        const auto c = *it;

        // The field's own blanks never sound, whatever the platform's idea of white space.
        if (Plovis::isFieldBlank ((char32_t) c) || ! seen.insert (c).second)
            continue;

        // Only the kind is kept; besides the byte, the voice is the one argument that varies.
        const auto kind = Plovis::soundForCode (soundByte (c, flip, shift), 60, voice, 0, 1, 1.0, false, 0, 0).kind;

        // Characters stay in order of first appearance, and those after the eighth are dropped.
        if (kind >= 0 && kind < numKinds && (size_t) lists[(size_t) kind].length() < maxCharacters)
            lists[(size_t) kind] += juce::String::charToString (c);
    }

    std::vector<int32_t> shown;
    // Any other voice leads with its own kind, voice + 7: voice 1 gives 8, "glass", and voice 10
    // gives 17, "metal". Characters of kinds not listed here are collected but not shown.
    if (voice == 0)
        shown = { 0, 1, 2, 3, 4, 5, 6, 7 };
    else
        shown = { voice + 7, 1, 6, 4, 5, 7 };

    std::vector<LegendRow> result;
    result.reserve (shown.size());

    for (auto kind : shown)
        result.push_back ({ kind, kindName (kind), kind >= 0 && kind < numKinds ? lists[(size_t) kind] : juce::String() });

    return result;
}

void SoundLegend::rebuildRows()
{
    // The final true differs from the default of shownInputs, so the first call builds rows even
    // for an empty text with all values at 0.
    Inputs inputs { processor.getText(), plainValue (processor, "xor"), plainValue (processor, "rotate"),
                    plainValue (processor, "voice"), true };

    if (inputs == shownInputs)
        return;

    shownInputs = std::move (inputs);
    rows = buildRows (shownInputs.text, shownInputs.flip, shownInputs.shift, shownInputs.voice);
    repaint();
}

void SoundLegend::paint (juce::Graphics& g)
{
    if (rows.empty())
        return;

    // Two columns of four rows hold the longest table, eight kinds. A column needs 54 for the name
    // and 12 spare before characters fit: a width of 160 gives columns of 80 with 14 for
    // characters, while 120 gives 60, which leaves the name 48 and the characters nothing.
    const int colW = getWidth() / 2;
    const int rowH = juce::jmin (getHeight() / 4, 16);
    const bool narrow = colW < 66;
    const int labelW = narrow ? colW - 12 : 54;
    const int valueW = narrow ? 0 : colW - 66;

    const auto nameFont = getDisplayFont (10.5f).withExtraKerningFactor (0.12f);
    const auto characterFont = getDisplayFont (11.5f);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        // Rows fill downwards first: index 5 lands in the second column, second row.
        const int x = (int) (i / 4) * colW, y = (int) (i % 4) * rowH;

        g.setColour (kindColour (row.kind).withAlpha ((juce::uint8) 0xd9));
        g.setFont (nameFont);
        g.drawText (row.name, x, y, labelW, rowH, juce::Justification::centredLeft, false);

        const bool empty = row.characters.isEmpty();
        g.setColour (empty ? Palette::faint : Palette::text);
        g.setFont (characterFont);
        g.drawText (empty ? juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")) : row.characters,
                    x + labelW, y, valueW, rowH, juce::Justification::centredLeft, true);
    }
}
} // namespace PlovisUI
