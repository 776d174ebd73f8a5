/*
 * Read events come in through addEvent, which routes each to a line already printing its ripple,
 * to a line that is free, or to a queue while every line is busy. A timer-style tick advances the
 * private clock that the waiting, idling and fading are measured against, and must keep running
 * for queued ripples to open a line of their own and for idle lines to leave. paint turns the
 * resulting lines into strips whose heights follow their fades. rippleLines and each line's
 * rippleIds describe the same assignment from two sides and have to change together.
 */
#include "editor/PrintoutView.h"

#include "editor/CellGlyph.h"
#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"

#include <algorithm>
#include <cmath>

namespace PlovisUI
{
namespace
{
const juce::Colour dividerColour { 0xff141418 };
const juce::Colour stripColour { 0xff09090a };
const juce::Colour infoColour { 0xffc2c2ca };

// Kinds 0 to 7 have their own colour, 8 to 17 share one, and -2 is the translucent separator.
// Anything else, including -1, comes out faint.
juce::Colour colourForKind (int kind)
{
    static const juce::uint32 kinds[] = { 0xff72c8e0, 0xff72e0a4, 0xffe8e8ee, 0xffb9c2cc,
                                          0xffe0c872, 0xffc79cf0, 0xffe08a72, 0xffa0a8ff };
    if (kind == -2)
        return juce::Colour (0x7372e0a4);
    if (kind >= 0 && kind < 8)
        return juce::Colour (kinds[kind]);
    if (kind >= 8 && kind <= 17)
        return juce::Colour (0xffe8e8ee);
    return Palette::faint;
}

juce::uint8 alphaByte (double a)
{
    // Written as a negated comparison so that NaN also gives 0 and never reaches the rounding.
    if (! (a > 0.0))
        return 0;
    return a >= 1.0 ? (juce::uint8) 255 : (juce::uint8) juce::roundToInt (a * 255.0);
}
} // namespace

// Floor and the double modulo keep negative notes in order: -1 gives octave -3 and index 11, so
// "B-3", where plain integer division would land an octave too high.
juce::String noteName (int note)
{
    static const char* names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int octave = (int) std::floor (note / 12.0) - 2;
    return juce::String (names[((note % 12) + 12) % 12]) + juce::String (octave);
}

juce::String soundName (int kind)
{
    static const char* names[] = { "warble", "tick", "blip", "beep", "chirp", "fall", "static", "rise", "glass",
                                   "pluck", "warm", "soft", "piano", "music box", "harp", "hum", "bass", "metal" };
    return kind >= 0 && kind < 18 ? names[kind] : "rest";
}

//==============================================================================
PrintoutView::PrintoutView()
{
    setOpaque (true);
    lines.reserve (maxLines);
}

void PrintoutView::addEvent (const Plovis::ReadEvent& e)
{
    if (e.isRippleBegin || e.isMutation)
        return;

    // A queued ripple keeps collecting its reads in order. Its end is queued too and then flushes
    // it at once, so a ripple shorter than the wait is still printed whole.
    if (auto it = waiting.find (e.rippleId); it != waiting.end())
    {
        it->second.events.push_back (e);

        if (e.isRippleEnd)
            flushWaiting (e.rippleId);

        return;
    }

    if (e.isRippleEnd)
    {
        if (auto it = rippleLines.find (e.rippleId); it != rippleLines.end())
        {
            if (const int index = it->second; index >= 0 && index < (int) lines.size())
            {
                auto& line = lines[(size_t) index];
                line.rippleIds.erase (e.rippleId);
                repaint();  // the label and the line's brightness follow its ripples

                // The line turns idle when its last ripple leaves, not the first, since several
                // can share it. findFreeLine compares this time.
                if (line.rippleIds.empty())
                    line.idleSince = clock;
            }

            rippleLines.erase (it);
        }

        // An ended ripple may have freed a line, so the longest waiting ripple takes it. Each pass
        // removes one entry from the queue, so the loop ends even when no line becomes busy for
        // good.
        while (! waiting.empty())
        {
            if (lines.empty() || findFreeLine() < 0)
                break;

            // Smallest `since`, then smallest id: the map is in id order, so the first minimum wins.
            auto oldest = std::min_element (waiting.begin(), waiting.end(),
                                            [] (const auto& a, const auto& b) { return a.second.since < b.second.since; });
            flushWaiting (oldest->first);
        }

        return;
    }

    if (rippleLines.count (e.rippleId) == 0)
    {
        const int free = findFreeLine();

        // Waiting makes sense only when there are lines that could become free; on an empty panel
        // the ripple goes straight on and assignLine opens the first line.
        if (free < 0 && ! lines.empty())
        {
            waiting[e.rippleId] = { clock, { e } };
            lastActivity = clock;
            return;
        }

        assignLine (e.rippleId, free);
    }

    appendRead (e);
}

// Picks the idle line that finished last, or -1 when all are busy. With lines idle since 4.0 and
// 7.5 the second is chosen; on a tie the upper one stays. A line that is fading out also counts as
// free.
int PrintoutView::findFreeLine() const
{
    int best = -1;

    for (int i = 0; i < (int) lines.size(); ++i)
        if (! lines[(size_t) i].isBusy() && (best < 0 || lines[(size_t) i].idleSince > lines[(size_t) best].idleSince))
            best = i;

    return best;
}

void PrintoutView::assignLine (int rippleId, int index)
{
    if (index < 0)
    {
        if ((int) lines.size() < maxLines)
        {
            lines.emplace_back();
            index = (int) lines.size() - 1;
        }
        else
        {
            // All six lines exist and none is free, so the ripple shares the bottom one, whose
            // label then shows a count instead of a note.
            index = maxLines - 1;
        }
    }

    auto& line = lines[(size_t) index];

    // A separator marks where a new ripple follows an earlier one. The test must come before the
    // insert below, and a line being shared gets none.
    if (line.rippleIds.empty() && ! line.cells.empty())
        line.cells.push_back ({ (juce::juce_wchar) 124, -2 });

    // Taking over a line that was fading out revives it; tick then raises its fade from wherever
    // it had got to.
    line.closed = false;
    line.rippleIds.insert (rippleId);
    rippleLines[rippleId] = index;
    repaint();
}

void PrintoutView::flushWaiting (int rippleId)
{
    auto it = waiting.find (rippleId);

    // Not an error: a ripple on tick's list may already have been flushed by an earlier one's
    // replay.
    if (it == waiting.end())
        return;

    // The entry has to be gone before the replay, or addEvent would find the ripple still waiting
    // and queue its events again.
    auto events = std::move (it->second.events);
    waiting.erase (it);
    assignLine (rippleId, findFreeLine());

    for (const auto& e : events)
        addEvent (e);
}

void PrintoutView::appendRead (const Plovis::ReadEvent& e)
{
    auto& line = lines[(size_t) rippleLines[e.rippleId]];
    line.note = e.rippleNote;

    line.cells.push_back ({ (juce::juce_wchar) e.character, e.charIndex < 0 ? -1 : e.soundKind });
    // A loop, because assignLine adds its separator without trimming: 240 cells plus a separator
    // plus this read make 242, so two go.
    while (line.cells.size() > (size_t) maxCells)
        line.cells.pop_front();

    // Shifts the row one cell to the right when drawn, so the new character starts at the head and
    // slides into place as tick lets this decay.
    line.flash = 1.0f;

    if (e.charIndex >= 0)
        line.info = "'" + juce::String::charToString ((juce::juce_wchar) e.character) + "' 0x"
                  + juce::String::toHexString (e.soundCode).toUpperCase().paddedLeft ('0', 2) + "  "
                  + soundName (e.soundKind).toUpperCase() + "  " + noteName (e.playedNote);

    lastActivity = clock;
    repaint();
}

void PrintoutView::tick (double dt)
{
    clock += dt;

    // The ids are gathered first because flushing erases from the map being walked.
    std::vector<int> due;
    for (const auto& [id, entry] : waiting)
        if (clock - entry.since > 0.25)
            due.push_back (id);

    // A flush feeds events back through addEvent, which may flush others; look each one up again.
    for (auto id : due)
        flushWaiting (id);

    const bool anyBusy = std::any_of (lines.begin(), lines.end(), [] (const PrintLine& l) { return l.isBusy(); });

    // After three seconds without a read and with no ripple running, only the line that finished
    // last stays; the others start to fade.
    if (! anyBusy && lines.size() >= 2 && clock - lastActivity > 3.0)
    {
        size_t keep = 0;
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i].idleSince > lines[keep].idleSince)
                keep = i;

        for (size_t i = 0; i < lines.size(); ++i)
            if (i != keep)
                lines[i].closed = true;
    }

    // Once the flash and the fades have settled nothing moves, and nothing is repainted.
    bool moved = false;

    for (auto& line : lines)
    {
        const auto flash = line.flash, fade = line.fade;
        // The step is capped at 1 so that a long frame lands on the target rather than
        // overshooting. With dt 0.015 a flash of 1 drops to 0.75; with 0.06 or more it reaches 0.
        line.flash += (0.0f - line.flash) * (float) std::min (dt / 0.06, 1.0);
        const float target = line.closed ? 0.0f : 1.0f;
        const double tau = line.closed ? 0.35 : 0.18;
        line.fade += (target - line.fade) * (float) std::min (dt / tau, 1.0);
        moved = moved || line.flash != flash || line.fade != fade;
    }

    for (int i = 0; i < (int) lines.size();)
    {
        // A closed line has no ripples, as assignLine reopens any line it uses, so no entry in
        // rippleLines points at the one erased. i stays put after an erase because the next line
        // moves into its place.
        if (! (lines[(size_t) i].closed && lines[(size_t) i].fade < 0.02f))
        {
            ++i;
            continue;
        }

        lines.erase (lines.begin() + i);
        moved = true;

        for (auto& [id, index] : rippleLines)
            if (index > i)
                --index;
    }

    if (moved)
        repaint();
}

// The clock runs on. A ripple still sounding gets a new line at its next read, and an end for a
// forgotten ripple finds nothing to release.
void PrintoutView::clear()
{
    lines.clear();
    rippleLines.clear();
    waiting.clear();
    repaint();
}

juce::String PrintoutView::lineText (const PrintLine& line)
{
    juce::String text;
    for (const auto& cell : line.cells)
        text += juce::String::charToString (cell.kind == -1 ? (juce::juce_wchar) 0x00B7 : cell.character);
    return text;
}

//==============================================================================
void PrintoutView::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    g.fillAll (Palette::background);
    g.setColour (Palette::rule);
    g.fillRect (0, 0, w, 1);
    g.fillRect (0, h - 1, w, 1);
    g.setColour (stripColour);
    g.fillRect (0, 1, w, h - 2);

    if (lines.empty())
    {
        g.setColour (Palette::dimText);
        g.setFont (getDisplayFont (11.0f).withExtraKerningFactor (0.12f));
        g.drawText ("PRINTOUT  -  play a note: each note's ripple prints what it reads here, one line per note",
                    juce::Rectangle<int> (14, 1, std::max (w - 28, 0), std::max (h - 2, 0)),
                    juce::Justification::centredLeft, false);
        return;
    }

    // Dividing by the summed fades makes the strips fill the height exactly while lines come and
    // go: 120 pixels with fades 1, 1 and 0.5 split into 48, 48 and 24.
    float total = 0.0f;
    for (const auto& line : lines)
        total += line.fade;

    if (! (total > 0.0f))
        return;

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Font size follows strip height, so every animated step can add new masks; the limit stops
    // that growth. Clearing here, before any line is drawn, keeps the references from glyphMask
    // valid throughout the pass.
    if (glyphFontGeneration != getDisplayFontGeneration() || glyphMasks.size() > 4000)
    {
        glyphMasks.clear();
        glyphFontGeneration = getDisplayFontGeneration();
    }

    float y = 1.0f;

    for (size_t i = 0; i < lines.size(); ++i)
    {
        const float t = (float) (h - 2) * lines[i].fade / total;
        paintLine (g, lines[i], y, t, i + 1 == lines.size(), scale);
        y += t;
    }

    const int pw = std::max (juce::roundToInt ((float) w * scale), 1);
    const int ph = std::max (juce::roundToInt ((float) h * scale), 1);

    if (! overlay.isValid() || overlay.getWidth() != pw || overlay.getHeight() != ph)
    {
        overlay = juce::Image (juce::Image::ARGB, pw, ph, true);
        juce::Graphics og (overlay);
        // Scaled by the rounded pixel size over the logical size, not by the scale factor, so the
        // drawing meets the image edges exactly.
        og.addTransform (juce::AffineTransform::scale ((float) pw / (float) std::max (w, 1), (float) ph / (float) std::max (h, 1)));
        drawPanelBackground (og, juce::Rectangle<float> (0.0f, 1.0f, (float) w, (float) (h - 2)));
    }

    g.drawImage (overlay, getLocalBounds().toFloat());
}

const juce::Image& PrintoutView::glyphMask (juce::juce_wchar c, const juce::Font& font, float cellWidth, float scale)
{
    // A miss inserts an invalid image, which is then filled in place. Map references survive later
    // inserts, so returning one is fine until the masks are cleared.
    auto& mask = glyphMasks[{ c, font.getHeight(), cellWidth, scale }];

    if (! mask.isValid())
    {
        // The extra pixel leaves room for antialiased edges at the right and bottom.
        mask = juce::Image (juce::Image::ARGB, (int) std::ceil (cellWidth * scale) + 1, (int) std::ceil (font.getHeight() * scale) + 1, true);
        juce::Graphics g (mask);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colours::white);
        drawCharacterInCell (g, font, c, { 0.0f, 0.0f, cellWidth, font.getHeight() });
    }

    return mask;
}

void PrintoutView::paintLine (juce::Graphics& g, const PrintLine& line, float y, float t, bool isLast, float scale)
{
    const float w = (float) getWidth();
    const juce::String label = line.rippleIds.size() <= 1 ? noteName (line.note) : "+" + juce::String ((int) line.rippleIds.size());

    if (t < 2.0f)
        return;

    const bool busy = line.isBusy();
    const double a = (busy ? 1.0 : 0.62) * juce::jlimit (0.0f, 1.0f, line.fade);

    if (! isLast)
    {
        g.setColour (dividerColour);
        g.fillRect (0.0f, y + t - 1.0f, w, 1.0f);
    }

    // The label and info columns take their width first and the cells get the rest: a width of 600
    // leaves 340, and at 260 or less nothing remains for them.
    const float labelW = std::min (w, 64.0f);
    const float infoW = std::min (w - labelW, 196.0f);
    const float xi = w - infoW;
    const float xc = labelW, wc = xi - labelW;
    const float f = juce::jlimit (9.0f, 24.0f, t * 0.62f);

    g.setColour (Palette::rule);
    g.fillRect (xi, y + 3.0f, 1.0f, t - 6.0f);

    g.setColour (Palette::accent.withAlpha (alphaByte (a)));
    g.setFont (getDisplayFont (juce::jlimit (9.0f, 13.0f, f * 0.75f)));
    g.drawText (label, juce::Rectangle<float> (12.0f, y, std::max (labelW - 12.0f, 0.0f), t), juce::Justification::centredLeft, false);

    g.setColour (infoColour.withAlpha (alphaByte (a)));
    g.setFont (getDisplayFont (juce::jlimit (9.0f, 12.5f, f * 0.7f)));
    g.drawText (line.info, juce::Rectangle<float> (xi + 12.0f, y, std::max (infoW - 12.0f, 0.0f), t), juce::Justification::centredLeft, true);

    const auto font = getDisplayFont (f);
    const float c = font.getStringWidthFloat ("M") * 1.08f;
    const float head = xc + wc - 14.0f;

    {
        juce::Graphics::ScopedSaveState state (g);
        // Keeps the character sliding in at the head, and those leaving on the left, out of the
        // neighbouring columns.
        g.reduceClipRegion (juce::Rectangle<float> (xc, y, wc, t).toNearestInt());
        const float glyphY = y + (t - font.getHeight()) * 0.5f;

        int k = 0;
        for (auto it = line.cells.rbegin(); it != line.cells.rend(); ++it, ++k)
        {
            const float x = head - 6.0f - ((float) k + 1.0f - line.flash) * c;

            // Cells run from newest to oldest, each further left, so the first one fully outside
            // ends the loop.
            if (x + c < xc)
                break;

            const auto colour = colourForKind (it->kind);
            // Characters dim over the left 30 percent of the column, down to 0.3. With 340 pixels
            // the ramp is 102 wide, so a cell 51 pixels in is drawn at half strength.
            const double fadeIn = juce::jlimit (0.3, 1.0, (double) (x - xc) / std::max ((double) wc * 0.3, 1.0));
            // Starts from the colour's own alpha so the separator stays translucent: 115 on an
            // idle line becomes 71.
            const int alpha = std::min (juce::roundToInt (colour.getAlpha() * fadeIn * a), 255);
            g.setColour (colour.withAlpha ((juce::uint8) alpha));

            const juce::juce_wchar shown = it->kind == -1 ? (juce::juce_wchar) 0x00B7
                                         : it->kind == -2 ? (juce::juce_wchar) '|' : it->character;
            // Whole device pixels keep the image draw a plain copy.
            const auto snap = [scale] (float v) { return (float) juce::roundToInt (v * scale) / scale; };
            // The mask is in device pixels, so it is shrunk by the scale before being placed; the
            // final true uses it as a stencil for the current colour.
            g.drawImageTransformed (glyphMask (shown, font, c, scale),
                                    juce::AffineTransform::scale (1.0f / scale).translated (snap (x), snap (glyphY)), true);
        }
    }

    // The head marker is drawn after the clip is restored, a wide faint band under a thin brighter
    // bar, both weaker while the line is idle.
    g.setColour (Palette::accent.withAlpha (alphaByte ((busy ? 0.18 : 0.05) * line.fade)));
    g.fillRect (head - 2.0f, y + 3.0f, 6.0f, t - 6.0f);
    g.setColour (Palette::accent.withAlpha (alphaByte ((busy ? 0.85 : 0.25) * line.fade)));
    g.fillRect (head, y + 3.0f, 1.5f, t - 6.0f);
}
} // namespace PlovisUI
