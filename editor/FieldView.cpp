#include "editor/FieldView.h"

#include "core/PlovisProcessor.h"
#include "editor/CellGlyph.h"
#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "engine/SoundChoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PlovisUI
{
namespace
{
const juce::Colour screenBackground { 0xff060607 };
const juce::Colour dotColour { 0xff18181b };

// Ids for overlapping ripples of one id return to this number once nextSharedId reaches the
// largest int32.
constexpr int32_t firstSharedId = 65536;
constexpr int runGap = 6;         // unchanged cells a repainted run may bridge
constexpr size_t maxLivePerId = 8;  // a lost end must not pin an id's matching for good

// The rain's draws: a 48-bit linear congruential generator, its seed taken as it is.
struct RainGenerator
{
    uint64_t state = 23;

    double next()
    {
        // The product may wrap at 64 bits without harm, as only its low 48 bits are kept. The
        // upper 32 of those make the fraction, capped just below 1.
        state = (state * 0x5DEECE66Dull + 11ull) & ((1ull << 48) - 1);
        return std::min ((double) (state >> 16) / 4294967296.0, 0.9999999);
    }
};

uint8_t levelByFormula (double light)
{
    // A light of 0.5 gives 0.574 after the power, times 15 is 8.6, so level 9. The light must not
    // be negative, or the power is not a number.
    return (uint8_t) std::min (juce::roundToInt (std::pow (std::min (light, 1.0), 0.8) * 15.0), 15);
}

// The brightness level of a light, as levelByFormula gives it. The formula steps only at
// fifteen lights, found once by halving on the formula itself, so a cell compares its
// light with them instead of taking a power every frame.
uint8_t levelForLight (double light)
{
    static const auto steps = []
    {
        std::array<double, 16> lights {};

        for (int k = 1; k <= 15; ++k)
        {
            // The level at below stays under k and the level at reached is at least k. The halving
            // ends when no double lies between them, which leaves reached as the smallest light of
            // level k. This needs a formula that never falls as the light grows.
            double below = 0.0, reached = 1.0;

            for (;;)
            {
                const double mid = below + (reached - below) * 0.5;
                if (mid <= below || mid >= reached)
                    break;
                (levelByFormula (mid) >= k ? reached : below) = mid;
            }

            lights[(size_t) k] = reached;
        }

        return lights;
    }();

    // steps[0] is not used, and the test for 15 keeps k + 1 inside the array.
    uint8_t k = 0;
    while (k < 15 && light >= steps[(size_t) k + 1])
        ++k;
    return k;
}

// Maps a byte to something visible: a space turns into an underscore, control codes into one of
// two signs by odd or even, and 127 to 159 into blocks, so 127 % 11 = 6 gives U+2583. 160 and 173,
// a no-break space and a soft hyphen, would otherwise show little or nothing.
juce::juce_wchar scrambledGlyph (int v)
{
    static constexpr juce::juce_wchar blocks[] = { 0x2591, 0x2592, 0x2593, 0x2588, 0x2581, 0x2582,
                                                   0x2583, 0x2584, 0x2585, 0x2586, 0x2587 };
    if (v == 32)  return '_';
    if (v < 32)   return (v & 1) != 0 ? (juce::juce_wchar) '~' : (juce::juce_wchar) 0x2248;
    if (v <= 126) return (juce::juce_wchar) v;
    if (v <= 159) return blocks[v % 11];
    if (v == 160) return 0x00B0;
    if (v == 173) return '-';
    return (juce::juce_wchar) v;
}

// A glow of 1 with a decay of 0.2 s gets down to this after 69 time constants, about 14 seconds.
constexpr float unseenGlow = 1.0e-30f;

// A device coordinate that falls on a pixel boundary, short of float noise.
bool onPixelBoundary (float v)
{
    return std::abs (v - std::round (v)) < 0.001f;
}

float parameterValue (PlovisProcessor& p, const char* id)
{
    // An id the processor does not know reads as 0.
    auto* value = p.apvts.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}
} // namespace

//==============================================================================
FieldView::FieldView (PlovisProcessor& p) : processor (p)
{
    // A text must be in place before anything looks at a cell: displayedCharacter and
    // writeMutation go through field.text without testing it.
    field.text = field.setText ({});

    // These arrays run parallel, one entry per cell at row * columns + column, and keep this
    // length from here on; the loops index them without checks.
    const auto n = (size_t) field.cellCount;
    glow.assign (n, 0.0f);
    decaySeconds.assign (n, 0.2f);
    holdUntil.assign (n, 0.0);
    level.assign (n, 0);
    drawnLevel.assign (n, 0);

    // The fixed seed gives each view the same rain. Speeds come out from 2 to 9 rows a second and
    // trails from 4 to 14 rows; changing the order of the three draws changes the whole pattern.
    RainGenerator generator;
    for (auto& drop : rain)
    {
        drop.speed = (float) (generator.next() * 7.0 + 2.0);
        drop.phase = (float) (generator.next() * field.rows * 3.0);
        drop.trail = (float) (generator.next() * 10.0 + 4.0);
    }

    drainBuffer.resize (drainSize);
    // releaseEvents leaves at most maxPending events, so with one drain on top the insert in
    // update stays within this capacity.
    pending.reserve (maxPending + drainSize);

    // Nothing behind an opaque component is painted, so paint has to cover the full bounds.
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

FieldView::~FieldView()
{
    // The host may close the editor while the mouse still holds a note.
    releaseHeldNote();
}

//==============================================================================
void FieldView::update (double dt)
{
    // Text and scramble are followed before the events, so that a mutation released in this frame
    // lands in the new text and a read is passed on with the character now shown.
    followText();
    followScramble();

    const int taken = processor.popReadEvents (drainBuffer.data(), drainSize);
    pending.insert (pending.end(), drainBuffer.begin(), drainBuffer.begin() + taken);

    releaseEvents();

    viewTime += dt;

    for (auto it = halos.begin(); it != halos.end();)
    {
        auto& h = it->second;
        // A halo that gets no new read falls below 0.01 after 0.7 * ln 100, about 3.2 seconds. The
        // radius closes part of its distance each frame; the cap at 1 makes a long frame land on
        // the target instead of passing it.
        h.strength *= std::exp (-dt / 0.7);
        h.radius += (h.targetRadius - h.radius) * std::min (14.0 * dt, 1.0);
        it = h.strength < 0.01 ? halos.erase (it) : std::next (it);
    }

    // A peak of about 0.45 already counts as full loudness. The surface moves first, as
    // updateLevels reads its heights, and the areas are marked last, from the finished levels.
    const double loudness = std::min ((double) processor.getTransportInfo().outputPeak.load() * 2.2, 1.0);
    surface.advance (dt, loudness);
    updateLevels (dt, loudness);
    markChangedAreas();
}

void FieldView::markChangedAreas()
{
    const bool hint = showsIdleHint();

    if (needsFullRedraw || ! frameImage.isValid() || hint != hintDrawn)
    {
        hintDrawn = hint;
        repaint();
        return;
    }

    const int columns = field.columns, rows = field.rows;
    const auto origin = deviceOrigin();
    juce::RectangleList<int> areas;
    int changedCells = 0;

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            c = nextLevelChange (r, c);

            if (c >= columns)
                break;

            if (! cellChanged (r * columns + c))
                continue;

            // One area for each run of changed cells along the row, gaps of a few cells
            // included: the painting's cost grows with the number of areas more than with
            // their size.
            int last = c;
            for (int next = c + 1; next < columns && next - last <= runGap; ++next)
                if (cellChanged (r * columns + next))
                    last = next;

            const int end = last + 1;

            changedCells += end - c;
            areas.add (cellArea (c, r, end, origin));
            c = end;
        }

    if (changedCells == 0)
        return;

    // Past a third of the field, one area costs less than the many.
    if (changedCells * 3 > field.cellCount)
    {
        repaint();
        return;
    }

    const auto hintLine = hint ? idleHintLine() : juce::Rectangle<int>();

    for (const auto& area : areas)
    {
        repaint (area);

        if (const auto crossing = area.getIntersection (hintLine); ! crossing.isEmpty())
            repaint (wholeHintGlyphs (crossing));
    }

    repaintRuleRowsReached (areas, origin);
}

void FieldView::repaintRuleRowsReached (const juce::RectangleList<int>& areas, juce::Point<float> origin)
{
    // Where the rule's top or bottom side lies between device pixels it covers rows in part,
    // and the renderer blends the first pixel of a partly covered run its own way: an area
    // reaching such a side takes the side's whole length along, so its runs start where a
    // whole paint starts them.
    const auto bounds = getLocalBounds();
    const auto deviceRows = [&] (int top, int bottom)
    {
        return juce::Range<float> (origin.y + (float) top * paintScale, origin.y + (float) bottom * paintScale);
    };
    const auto pixelRows = [] (juce::Range<float> rows)
    {
        return juce::Range<int> ((int) std::floor (rows.getStart()), (int) std::ceil (rows.getEnd()));
    };

    for (const auto& side : { bounds.withHeight (1), bounds.withTop (bounds.getBottom() - 1) })
    {
        const auto rows = deviceRows (side.getY(), side.getBottom());

        if (onPixelBoundary (rows.getStart()) && onPixelBoundary (rows.getEnd()))
            continue;

        for (const auto& area : areas)
            if (pixelRows (deviceRows (area.getY(), area.getBottom())).intersects (pixelRows (rows)))
            {
                repaint (side);
                break;
            }
    }
}

// Widens an area sideways only; its top and height stay. Before the hint has been laid out its ink
// is unknown and the full width is taken. The runs in hintInk do not touch one another, so
// widening to one does not reach into the next and a single pass is enough: 100 to 110 over a run
// from 95 to 130 becomes 95 to 130.
juce::Rectangle<int> FieldView::wholeHintGlyphs (juce::Rectangle<int> area) const
{
    // Anti-aliased text comes out differently where a repainted area's side cuts through a
    // glyph, so the area is widened to the whole glyphs it reaches.
    if (hintInk.empty())
        return idleHintLine().withY (area.getY()).withHeight (area.getHeight());

    auto left = area.getX(), right = area.getRight();

    for (const auto& ink : hintInk)
        if (ink.getStart() < right && ink.getEnd() > left)
        {
            left = std::min (left, ink.getStart());
            right = std::max (right, ink.getEnd());
        }

    return { left, area.getY(), right - left, area.getHeight() };
}

// level still follows the light on a space, so it can differ from drawnLevel for as long as the
// light lasts; comparing this value instead keeps such cells from being repainted.
uint8_t FieldView::shownLevel (int cell, juce::juce_wchar ch) const
{
    // A space is always drawn dark.
    return ch == 32 ? (uint8_t) 0 : level[(size_t) cell];
}

int FieldView::nextLevelChange (int row, int column) const
{
    // Most cells keep their level from one frame to the next: eight are compared at once
    // until a group differs.
    const auto* now = level.data() + (size_t) (row * field.columns);
    const auto* drawn = drawnLevel.data() + (size_t) (row * field.columns);
    int c = column;

    // memcpy reads the eight bytes at any alignment. The group that differs, or a tail shorter
    // than eight, is left to mismatch, which gives the row's column count when nothing differs.
    for (uint64_t a, b; c + 8 <= field.columns; c += 8)
    {
        std::memcpy (&a, now + c, sizeof (a));
        std::memcpy (&b, drawn + c, sizeof (b));

        if (a != b)
            break;
    }

    return (int) (std::mismatch (now + c, now + field.columns, drawn + c).first - now);
}

bool FieldView::cellChanged (int cell) const
{
    // An unchanged level needs no look at the character.
    return level[(size_t) cell] != drawnLevel[(size_t) cell]
        && shownLevel (cell, displayedCharacter (cell)) != drawnLevel[(size_t) cell];
}

juce::Rectangle<int> FieldView::cellArea (int column, int row, int endColumn, juce::Point<float> origin) const
{
    // The cells' pixels in the frame image, where the window shows them: the image lies at
    // a whole device pixel next to the view's origin, on whichever side the renderer rounds
    // it to. Mapped back to view coordinates rounding outward, the area's repaint covers
    // those device pixels.
    const float x0 = std::floor (origin.x) + (float) juce::roundToInt (column * cellW);
    const float x1 = std::ceil (origin.x) + (float) juce::roundToInt (endColumn * cellW);
    const float y0 = std::floor (origin.y) + (float) juce::roundToInt (row * cellH);
    const float y1 = std::ceil (origin.y) + (float) juce::roundToInt ((row + 1) * cellH);
    return juce::Rectangle<float>::leftTopRightBottom ((x0 - origin.x) / paintScale, (y0 - origin.y) / paintScale,
                                                      (x1 - origin.x) / paintScale, (y1 - origin.y) / paintScale)
        .getSmallestIntegerContainer();
}

// In a view 400 high with text 11.5 high, the text's bottom is at 390 and the line covers 376 to
// 392, two pixels of margin above and below.
juce::Rectangle<int> FieldView::idleHintLine() const
{
    const float textHeight = idleHintFont().getHeight();
    const int bottom = std::max (getHeight() - 10, 0);
    return { 0, bottom - (int) std::ceil (textHeight) - 2, getWidth(), (int) std::ceil (textHeight) + 4 };
}

const juce::Font& FieldView::idleHintFont() const
{
    // Looked at several times a frame; a new font follows only a change of display font.
    if (const auto generation = getDisplayFontGeneration(); generation != hintFontGeneration)
    {
        hintFontGeneration = generation;
        hintFontInUse = getDisplayFont (11.5f).withExtraKerningFactor (0.12f);
    }

    return hintFontInUse;
}

void FieldView::followText()
{
    const auto text = processor.getText();

    if (text == shownText)
        return;

    // Setting the text replaces the cells, and with them the mutations written so far. The held
    // word refers to cells of the old text, so it ends here.
    shownText = text;
    field.text = field.setText (text.toStdString());
    needsFullRedraw = true;
    endWord();
}

void FieldView::endWord()
{
    // The smaller of the two times ends a running hold now without prolonging one that has already
    // run out.
    for (auto cell : wordCells)
        holdUntil[(size_t) cell] = std::min (holdUntil[(size_t) cell], viewTime);

    currentWord = -1;
    wordCells.clear();
    wordRippleIds.clear();
}

void FieldView::followScramble()
{
    const bool scrambles = juce::roundToInt (parameterValue (processor, "modWheel")) == 1;
    const double amount = scrambles ? (double) processor.modWheelValue.load() : 0.0;
    const int shift = juce::roundToInt (parameterValue (processor, "rotate"));

    // The rotation matters only while the amount is above 0; otherwise displayedCharacter does not
    // use it and a change needs no redraw.
    if (amount != scrambleAmount || std::isnan (amount) || std::isnan (scrambleAmount)
        || (amount > 0.0 && shift != scrambleShift))
    {
        scrambleAmount = amount;
        scrambleShift = shift;
        needsFullRedraw = true;
    }
}

// Counts from the start of the last block and adds the time since its stamp. With a block end at
// 48000, a length of 512 and 10 ms elapsed at 48 kHz, that is 47488 + 480 = 47968. The limit of
// 0.25 s keeps the playhead from running on when no more blocks arrive.
double FieldView::estimatePlayhead() const
{
    const auto& info = processor.getTransportInfo();
    const double elapsed = std::min ((juce::Time::getMillisecondCounterHiRes() - info.timeStampMs.load()) / 1000.0, 0.25);
    return (double) (info.sampleCountAtBlockEnd.load() - info.blockLength.load()) + elapsed * processor.getSampleRate();
}

void FieldView::releaseEvents()
{
    const double playhead = estimatePlayhead();
    const double sr = std::max (processor.getSampleRate(), 1.0);
    size_t kept = 0;

    // Events still to come are moved to the front in their order; kept never passes i, so no
    // unread event is overwritten. At 48 kHz with the playhead at 480000, events after it wait up
    // to 576000, while those beyond that or before 432000 only leave their lasting effects.
    for (size_t i = 0; i < pending.size(); ++i)
    {
        const auto e = pending[i];
        const auto p = (double) e.samplePosition;

        // Events that will never be shown still end their ripples and change their cells,
        // or a lost end would leave a wave, a word or a printout line on for good.
        if (p > playhead + 2.0 * sr || p < playhead - sr)
            applyLasting (e);
        else if (p <= playhead)
            apply (e);
        else
            pending[kept++] = e;
    }

    pending.resize (kept);

    if (pending.size() > (size_t) maxPending)
    {
        // The excess is taken from the front, the events that have waited longest.
        const auto excess = pending.size() - (size_t) maxPending;

        for (size_t i = 0; i < excess; ++i)
            applyLasting (pending[i]);

        pending.erase (pending.begin(), pending.begin() + (std::ptrdiff_t) excess);
    }
}

//==============================================================================
int32_t FieldView::beginShownId (int32_t rippleId)
{
    // The first live ripple of an id keeps it, and one that begins while another is live gets a
    // number of its own. If id 7 begins twice, the two waves can end separately.
    auto& live = liveRipples[rippleId];
    const int32_t shown = live.empty() ? rippleId : nextSharedId++;

    if (nextSharedId == std::numeric_limits<int32_t>::max())
        nextSharedId = firstSharedId;

    live.push_back (shown);

    if (live.size() > maxLivePerId)
    {
        endRipple (live.front());
        live.pop_front();
    }

    return shown;
}

// A read belongs to the newest live ripple of its id, whereas finishShownId closes the oldest. An
// id with no live ripple is used as it is.
int32_t FieldView::currentShownId (int32_t rippleId) const
{
    const auto it = liveRipples.find (rippleId);
    return it == liveRipples.end() || it->second.empty() ? rippleId : it->second.back();
}

int32_t FieldView::finishShownId (int32_t rippleId)
{
    const auto it = liveRipples.find (rippleId);

    if (it == liveRipples.end() || it->second.empty())
        return rippleId;

    // The oldest ripple of an id ends first.
    const auto shown = it->second.front();
    it->second.pop_front();

    if (it->second.empty())
        liveRipples.erase (it);

    return shown;
}

// Does the part of an event that outlasts its moment. A begin starts no wave here but still takes
// its place in the id's queue, so that its end later closes this ripple and not another one. A
// plain read leaves nothing behind and is dropped.
void FieldView::applyLasting (const Plovis::ReadEvent& e)
{
    if (e.isRippleEnd)
    {
        auto end = e;
        end.rippleId = finishShownId (e.rippleId);
        endRipple (end.rippleId);

        if (onRead != nullptr)
            onRead (end);
    }
    else if (e.isRippleBegin)
    {
        beginShownId (e.rippleId);
    }
    else if (e.isMutation)
    {
        writeMutation (e);
    }
}

void FieldView::apply (const Plovis::ReadEvent& e)
{
    if (e.isRippleEnd)
    {
        applyLasting (e);
    }
    else if (e.isRippleBegin)
    {
        const auto shown = beginShownId (e.rippleId);
        // Note 60 gives 0.6, and the rate doubles every 48 semitones: 1.2 at note 108.
        const double rate = std::pow (2.0, (e.rippleNote - 60) / 48.0) * 0.6;
        surface.addSource (shown, (e.startColumn + 0.5) * cellUnitsWide, rate, e.velocity);
    }
    else if (e.isMutation)
    {
        writeMutation (e);

        if (validCell (e.charIndex))
        {
            const auto i = (size_t) e.charIndex;
            // The larger value wins, so a mutation does not dim a cell that is being read, though
            // it does replace the decay time. Without glowing set, updateLevels could take its
            // short path and pass over this glow.
            glow[i] = std::max (glow[i], 0.35f);
            decaySeconds[i] = 0.25f;
            glowing = true;
        }
    }
    else
    {
        applyRead (e);
    }
}

void FieldView::writeMutation (const Plovis::ReadEvent& e)
{
    // The base image holds each cell's dark glyph, so a changed character needs it drawn anew.
    needsFullRedraw = true;

    if (! validCell (e.charIndex))
        return;

    field.text->cellCodePoints[(size_t) e.charIndex] = (int32_t) e.character;
    // The low byte is kept beside the code point because scrambling flips bits of that byte.
    field.text->cellCodeBytes[(size_t) e.charIndex] = (int32_t) (e.character & 0xff);
}

void FieldView::endRipple (int32_t shownId)
{
    surface.endSource (shownId);

    const auto it = std::find (wordRippleIds.begin(), wordRippleIds.end(), shownId);

    if (it == wordRippleIds.end())
        return;

    wordRippleIds.erase (it);

    // Once the word's last ripple has ended, its cells hold for another quarter second and then
    // decay.
    if (wordRippleIds.empty())
        for (auto cell : wordCells)
            holdUntil[(size_t) cell] = viewTime + 0.25;
}

void FieldView::applyRead (const Plovis::ReadEvent& e)
{
    const auto shown = currentShownId (e.rippleId);

    // Later reads of the same ripple reuse its halo. The radius is not set here, so the ring
    // travels on from where it is towards the new distance.
    auto& halo = halos[shown];
    halo.startColumn = e.startColumn;
    halo.targetRadius = e.distance;
    halo.strength = 1.0;
    halo.velocity = e.velocity;

    auto passed = e;
    passed.rippleId = shown;

    if (validCell (e.charIndex))
    {
        const auto i = (size_t) e.charIndex;
        // A velocity of 0 to 1 gives a light of 0.75 to 1, so soft notes remain clearly visible.
        const auto light = (float) (e.velocity * 0.25 + 0.75);
        glow[i] = std::max (glow[i], light);
        decaySeconds[i] = (float) std::max (e.soundLength * 0.5, 0.07);
        glowing = true;

        if (e.holdSeconds > 0.0)
            holdUntil[i] = std::max (holdUntil[i], viewTime + e.holdSeconds);

        if (e.wordIndex >= 0)
        {
            // Only one word is held at a time: a read from another word lets the previous one go
            // before its own cells are gathered.
            if (e.wordIndex != currentWord)
            {
                endWord();
                currentWord = e.wordIndex;
            }

            if (std::find (wordCells.begin(), wordCells.end(), e.charIndex) == wordCells.end())
                wordCells.push_back (e.charIndex);

            if (std::find (wordRippleIds.begin(), wordRippleIds.end(), shown) == wordRippleIds.end())
                wordRippleIds.push_back (shown);

            for (auto cell : wordCells)
            {
                // In effect no end: endRipple or endWord puts a real time here. The word's earlier
                // cells are also lit again, a little weaker than the new one.
                holdUntil[(size_t) cell] = 1e9;
                glow[(size_t) cell] = std::max (glow[(size_t) cell], light * 0.9f);
            }
        }

        // The surface has two rows for each text row. With 80 columns, cell 245 is column 5 of row
        // 3 and splashes at 6.5, midway between surface rows 6 and 7, the pair updateLevels
        // averages for it.
        const int column = e.charIndex % field.columns, row = e.charIndex / field.columns;
        surface.splash (column, 2.0 * row + 0.5, e.velocity);

        // Listeners get the character as shown, scrambling included. Without a valid cell they get
        // the event's own.
        passed.character = (uint32_t) displayedCharacter (e.charIndex);
    }

    lastReadTime = viewTime;

    if (onRead != nullptr)
        onRead (passed);
}

//==============================================================================
template <typename UseLight>
void FieldView::forEachRainCell (UseLight&& use) const
{
    const int columns = field.columns, rows = field.rows;

    for (int c = 0; c < columns; ++c)
    {
        const auto& drop = rain[(size_t) c];
        // At 0 the drop's head is a trail's length above the top, and the cycle ends when its tail
        // has left the bottom, so the wrap is not seen.
        const double pos = std::fmod (viewTime * drop.speed + drop.phase, 2.0 * drop.trail + rows);

        // A drop's trail lies on the rows from pos - 2 trail to pos - trail only.
        const int firstRow = std::max (0, (int) std::floor (pos - 2.0 * drop.trail));
        const int lastRow = std::min (rows - 1, (int) std::floor (pos - drop.trail));

        for (int r = firstRow; r <= lastRow; ++r)
        {
            // With a trail of 5 and pos 12, row 7 is the head with 0.09, row 4 gets 0.036 and row
            // 2, where k reaches 5, gets nothing.
            const double k = pos - drop.trail - r;
            if (k >= 0.0 && k < drop.trail)
                use ((size_t) (r * columns + c), (float) ((1.0 - k / drop.trail) * 0.09));
        }
    }
}

void FieldView::updateLevels (double dt, double loudness)
{
    static const auto darkLevel = levelForLight (0.0);
    const bool surfaceLights = surface.isActive() || surface.hasSources();

    // While nothing plays only the rain lights the field, one drop to a cell: every other
    // cell is dark, as the full pass below would find.
    if (! glowing && halos.empty() && ! surfaceLights)
    {
        std::fill (level.begin(), level.end(), darkLevel);
        forEachRainCell ([this] (size_t cell, float light) { level[cell] = levelForLight (light); });
        return;
    }

    const int columns = field.columns, rows = field.rows;
    ambient.assign ((size_t) field.cellCount, 0.0f);
    forEachRainCell ([this] (size_t cell, float light) { ambient[cell] += light; });

    // A halo only reaches the cells near its ring, so each looks at its own columns only.
    for (const auto& [id, h] : halos)
    {
        const double a = (h.velocity * 0.2 + 0.25) * h.strength * (loudness * 0.6 + 0.7);
        // A cell this far outside the ring is skipped by the test below anyway, and the distance
        // is at least its horizontal part, so the column limits leave out no lit cell.
        const double reach = std::max (h.radius, 0.0) + 38.06;
        const int c0 = std::max (0, (int) std::floor (h.startColumn - reach / field.cellWidth));
        const int c1 = std::min (columns - 1, (int) std::ceil (h.startColumn + reach / field.cellWidth));

        for (int r = 0; r < rows; ++r)
        {
            // Rings are centred on the line at field.height, so y is negative for cells above it.
            const double y = (r + 0.5) * field.cellHeight - field.height;

            for (int c = c0; c <= c1; ++c)
            {
                const double d = std::hypot ((c - h.startColumn) * field.cellWidth, y) - h.radius;

                if (d <= -95.15 || d >= 38.06)
                    continue;

                // The ring's light falls to 1/e about 19 units either side. Inside the ring a
                // weaker tail is added, so 38.06 units inwards the total is 0.018 + 0.055, about
                // 0.07 of a.
                double light = std::exp (-d * d / 362.1409) * a;
                if (d < 0.0)
                    light += std::exp (d / 38.06) * a * 0.15;

                ambient[(size_t) (r * columns + c)] += (float) light;
            }
        }
    }

    if (surfaceLights)
        for (int r = 0; r < rows; ++r)
        {
            // Dims the lowest rows: the last to 0.2, the next to 0.53, then 0.87, and full
            // strength above.
            const double bottomDim = std::min ((rows - r - 1 + 0.6) / 3.0, 1.0);

            for (int c = 0; c < columns; ++c)
            {
                // Mean heights from 0.05 to 0.4 map to 0 to 1: 0.225 gives 0.5 and a light of
                // 0.36. Values at or below 0 are left out, since a power of a negative number is
                // not a number.
                const double w = ((surface.heightAt (2 * r, c) + surface.heightAt (2 * r + 1, c)) * 0.5 - 0.05) / 0.35;
                if (w > 0.0)
                    ambient[(size_t) (r * columns + c)] += (float) (std::pow (std::min (w, 1.0), 0.7) * 0.58 * bottomDim);
            }
        }

    // Found anew on each full pass; the short path is open again only once no cell has any glow
    // left.
    glowing = false;

    for (size_t i = 0; i < (size_t) field.cellCount; ++i)
    {
        // Most cells have no light at all while nothing plays.
        if (glow[i] == 0.0f && ambient[i] == 0.0f)
        {
            level[i] = darkLevel;
            continue;
        }

        // The light is taken before the decay, so a fresh glow shows at full strength for at least
        // one frame.
        const double f = glow[i] + ambient[i];

        if (viewTime >= holdUntil[i] && glow[i] != 0.0f)
        {
            glow[i] *= (float) std::exp (-dt / decaySeconds[i]);

            // A glow this faint changes no level: any other light of the cell is so much
            // larger that the sum is that light, and alone it is far below the first level.
            // Left to decay it would sink into denormal floats, slow to multiply, and stay
            // above 0 for good.
            if (glow[i] < unseenGlow)
                glow[i] = 0.0f;
        }

        glowing = glowing || glow[i] != 0.0f;
        level[i] = levelForLight (f);
    }
}

juce::juce_wchar FieldView::displayedCharacter (int cell) const
{
    if (! validCell (cell))
        return 32;

    const auto code = field.text->cellCodePoints[(size_t) cell];

    // Spaces stay spaces under scrambling, which keeps the layout of the words.
    if (code == 32)
        return 32;

    if (scrambleAmount > 0.0)
    {
        if (const int b = Plovis::flipByte (cell, scrambleAmount); b != 0)
        {
            // Brings any shift into 0 to 7, so -1 becomes 7.
            const int s = ((scrambleShift % 8) + 8) % 8;
            // Rotates the byte to the right: 0x01 by 1 gives 0x80, which turns the byte 0x41 into
            // 0xC1. At 0 the copy shifted by 8 is masked away and the byte is unchanged.
            const int rotated = ((b >> s) | (b << (8 - s))) & 0xff;
            return scrambledGlyph ((field.text->cellCodeBytes[(size_t) cell] ^ rotated) & 0xff);
        }
    }

    return (juce::juce_wchar) code;
}

// The idle hint waits for six seconds without a read and for halos and waves to be gone.
bool FieldView::showsIdleHint() const noexcept
{
    return viewTime - lastReadTime > 6.0 && halos.empty() && ! surface.isActive() && ! surface.hasSources();
}

//==============================================================================
void FieldView::rebuildImages (int w, int h)
{
    fontGeneration = getDisplayFontGeneration();
    frameImage = juce::Image (juce::Image::RGB, w, h, true);
    baseImage = juce::Image (juce::Image::RGB, w, h, true);
    screenImage = juce::Image (juce::Image::ARGB, w, h, true);

    {
        juce::Graphics g (screenImage);
        g.addTransform (juce::AffineTransform::scale ((float) w / (float) std::max (getWidth(), 1),
                                                      (float) h / (float) std::max (getHeight(), 1)));
        drawPanelBackground (g, getLocalBounds().toFloat());
    }

    glyphImages.clear();
    litGlyphImages.clear();
    dotImage = {};
    needsFullRedraw = true;
}

const juce::Image& FieldView::glyphImage (juce::juce_wchar c, int lit)
{
    auto& image = glyphImages[c][(size_t) lit];

    if (image.isValid())
        return image;

    image = juce::Image (juce::Image::ARGB, (int) std::ceil (cellW) + 1, (int) std::ceil (cellH) + 1, true);

    const auto grey = (juce::uint8) juce::roundToInt (std::pow (lit / 15.0, 1.6) * 215.0 + 28.0);
    const auto m = getDisplayFont (100.0f).getStringWidthFloat ("M") / 100.0f;
    const auto font = getDisplayFont (std::min (cellH * 1.1f, cellW * 0.92f / std::max (m, 0.1f)));

    juce::Graphics g (image);
    g.setColour (juce::Colour (grey, grey, (juce::uint8) (grey - 2), (juce::uint8) 255));
    drawCharacterInCell (g, font, c, { 0.0f, 0.0f, cellW, cellH });
    return image;
}

// An opaque form of the glyph in the frame image's pixel format, so that redrawChangedCells can
// copy its rows as they are. The image starts uncleared, so the background fill has to come first.
const juce::Image& FieldView::litGlyphImage (juce::juce_wchar c, int lit)
{
    auto& image = litGlyphImages[c][(size_t) lit];

    if (! image.isValid())
    {
        const auto& glyph = glyphImage (c, lit);
        image = juce::Image (juce::Image::RGB, glyph.getWidth(), glyph.getHeight(), false);
        juce::Graphics g (image);
        g.fillAll (screenBackground);
        g.drawImageAt (glyph, 0, 0);
    }

    return image;
}

// Draws the field with each cell at level 0 into the base image, overlay included, and starts the
// frame from it. Lit cells are missing until redrawChangedCells runs, so it has to follow in the
// same paint.
void FieldView::redrawAll()
{
    const int columns = field.columns, rows = field.rows;

    if (! dotImage.isValid())
    {
        dotImage = juce::Image (juce::Image::ARGB, (int) std::ceil (cellW) + 1, (int) std::ceil (cellH) + 1, true);
        juce::Graphics g (dotImage);
        const float d = std::max (cellW * 0.14f, 1.0f);
        g.setColour (dotColour);
        g.fillEllipse (cellW * 0.5f - d * 0.5f, cellH * 0.55f - d * 0.5f, d, d);
    }

    {
        juce::Graphics g (baseImage);
        g.fillAll (screenBackground);

        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const auto ch = displayedCharacter (r * columns + c);
                g.drawImageAt (ch == 32 ? dotImage : glyphImage (ch, 0),
                               juce::roundToInt (c * cellW), juce::roundToInt (r * cellH));
            }

        g.drawImageAt (screenImage, 0, 0);
    }

    frameImage.clear (frameImage.getBounds());
    juce::Graphics (frameImage).drawImageAt (baseImage, 0, 0);

    needsFullRedraw = false;
    // Matches what the frame now shows, so any cell with light counts as changed.
    std::fill (drawnLevel.begin(), drawnLevel.end(), (uint8_t) 0);
}

void FieldView::redrawChangedCells()
{
    // Straight pixel copies and blends: most frames change hundreds of cells, and a
    // drawing call per cell costs more than the pixels themselves.
    const juce::Image::BitmapData frame (frameImage, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData base (baseImage, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData screen (screenImage, juce::Image::BitmapData::readOnly);
    // The byte counts and pixel casts below hold only for these pixel sizes.
    jassert (frame.pixelStride == 3 && base.pixelStride == 3 && screen.pixelStride == 4);

    const int columns = field.columns, rows = field.rows;

    for (int r = 0; r < rows; ++r)
    {
        // Both edges are rounded from the grid, so neighbouring rows meet without a gap: at a
        // height of 20.4, row 1 covers 20 to 41 and row 2 covers 41 to 61.
        const int y0 = juce::roundToInt (r * cellH), y1 = std::min (juce::roundToInt ((r + 1) * cellH), frame.height);

        for (int c = 0; c < columns; ++c)
        {
            c = nextLevelChange (r, c);

            if (c >= columns)
                break;

            const int i = r * columns + c;

            const auto ch = displayedCharacter (i);
            const auto target = shownLevel (i, ch);

            if (target == drawnLevel[(size_t) i])
                continue;

            drawnLevel[(size_t) i] = target;

            const int x0 = juce::roundToInt (c * cellW), x1 = std::min (juce::roundToInt ((c + 1) * cellW), frame.width);
            const auto rowBytes = (size_t) (x1 - x0) * 3;

            if (target == 0)
            {
                // The base image already has the dark glyph or dot with the overlay on it, so its
                // pixels are final.
                for (int y = y0; y < y1; ++y)
                    std::memcpy (frame.getPixelPointer (x0, y), base.getPixelPointer (x0, y), rowBytes);

                continue;
            }

            const auto& lit = litGlyphImage (ch, target);
            const juce::Image::BitmapData glyph (lit, juce::Image::BitmapData::readOnly);
            // Glyph images are at least a pixel wider than the cell, and what lies beyond it would
            // overwrite the neighbour.
            const int w = std::min (x1 - x0, glyph.width);

            for (int y = y0; y < std::min (y1, y0 + glyph.height); ++y)
            {
                auto* out = reinterpret_cast<juce::PixelRGB*> (frame.getPixelPointer (x0, y));
                const auto* over = reinterpret_cast<const juce::PixelARGB*> (screen.getPixelPointer (x0, y));
                std::memcpy (out, glyph.getPixelPointer (0, y - y0), (size_t) w * 3);

                // The overlay goes on after the copy, so the scan lines cross lit characters as
                // well.
                for (int x = 0; x < w; ++x)
                    out[x].blend (over[x]);
            }
        }
    }
}

void FieldView::paint (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int w = std::max (juce::roundToInt ((float) getWidth() * scale), 1);
    const int h = std::max (juce::roundToInt ((float) getHeight() * scale), 1);

    if (! frameImage.isValid() || w != frameImage.getWidth() || h != frameImage.getHeight()
        || getDisplayFontGeneration() != fontGeneration)
        rebuildImages (w, h);

    cellW = (float) w / (float) field.columns;
    cellH = (float) h / (float) field.rows;
    paintScale = scale;
    drawnAtWholePixels = mapsToWholeDevicePixels();

    if (needsFullRedraw)
        redrawAll();

    redrawChangedCells();

    if (drawnAtWholePixels)
    {
        drawFrameCopy (g);
    }
    else
    {
        drawFrameBetweenPixels (g, scale);
        drawRuleBetweenPixels (g);
    }

    if (showsIdleHint() && g.clipRegionIntersects (idleHintLine()))
        drawIdleHint (g);
}

void FieldView::drawIdleHint (juce::Graphics& g)
{
    // Laid out as drawText lays it out, but only the glyphs that reach the repainted area
    // are drawn: most frames repaint a few cells under the hint.
    const auto area = juce::Rectangle<int> (12, 10, std::max (getWidth() - 24, 0), std::max (getHeight() - 20, 0)).toFloat();
    const auto font = idleHintFont();

    // The layout, the ink runs and the reach boxes are built together and stay valid until the
    // area or the font changes.
    if (area != hintArea || font != hintFont)
    {
        hintArea = area;
        hintFont = font;
        hintGlyphs.clear();
        hintGlyphs.addCurtailedLineOfText (font, "Play your keyboard, or click the field: low notes left, high right. Each lit character is a sound.",
                                           0.0f, 0.0f, area.getWidth(), false);
        hintGlyphs.justifyGlyphs (0, hintGlyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  juce::Justification::bottomLeft);

        // Where the glyphs' ink lies across the view, from their outlines and a pixel of
        // anti-aliasing either side, as runs of touching glyphs, left to right.
        hintInk.clear();
        hintReach.clear();

        for (int i = 0; i < hintGlyphs.getNumGlyphs(); ++i)
        {
            // A glyph's ink may overhang its box a little.
            const auto box = hintGlyphs.getGlyph (i).getBounds();
            hintReach.push_back (box.expanded (box.getWidth() * 0.34f + 1.0f, 2.0f).getSmallestIntegerContainer());

            juce::Path outline;
            hintGlyphs.getGlyph (i).createPath (outline);

            if (outline.isEmpty())
                continue;

            const auto ink = outline.getBounds().getHorizontalRange().expanded (2.0f);
            const juce::Range<int> pixels ((int) std::floor (ink.getStart()), (int) std::ceil (ink.getEnd()));

            // Pixels 10 to 18 and 17 to 25 become one run from 10 to 25. Spaces have no outline
            // and were skipped above.
            if (! hintInk.empty() && pixels.getStart() <= hintInk.back().getEnd())
                hintInk.back() = hintInk.back().getUnionWith (pixels);
            else
                hintInk.push_back (pixels);
        }

        hintGroupReach.clear();

        // Group n covers the glyphs from n * hintGroupSize on, the same indexing the drawing loop
        // below relies on; the last group may be shorter.
        for (size_t i = 0; i < hintReach.size(); i += hintGroupSize)
        {
            auto reach = hintReach[i];
            for (size_t j = i + 1; j < std::min (i + hintGroupSize, hintReach.size()); ++j)
                reach = reach.getUnion (hintReach[j]);
            hintGroupReach.push_back (reach);
        }
    }

    // A group of glyphs that the repainted areas miss needs no look at its glyphs: the
    // areas' test costs more than anything else here.
    juce::GlyphArrangement reached;
    const auto clipBounds = g.getClipBounds();
    // The cheap test against the clip's bounds comes first and spares many of the costly region
    // tests.
    const auto reaches = [&] (const juce::Rectangle<int>& r) { return r.intersects (clipBounds) && g.clipRegionIntersects (r); };

    juce::Rectangle<int> reachedArea;

    for (size_t group = 0; group < hintGroupReach.size(); ++group)
        if (reaches (hintGroupReach[group]))
            for (size_t i = group * hintGroupSize; i < std::min ((group + 1) * hintGroupSize, hintReach.size()); ++i)
                if (reaches (hintReach[i]))
                {
                    reached.addGlyph (hintGlyphs.getGlyph ((int) i));
                    reachedArea = reachedArea.isEmpty() ? hintReach[i] : reachedArea.getUnion (hintReach[i]);
                }

    if (reached.getNumGlyphs() == 0)
        return;

    // Each glyph is clipped to the repainted areas; narrowed to where the reached glyphs
    // lie, those are a few rectangles instead of the rain's many.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (reachedArea);
    g.setColour (Palette::dimText);
    g.setFont (font);
    reached.draw (g);
}

void FieldView::drawFrameCopy (juce::Graphics& g)
{
    // On whole device pixels the frame image is a plain copy. Filled as an image pattern,
    // the renderer copies it rectangle by rectangle of the repainted areas; drawn as an
    // image, it would first build an edge table of the areas, which costs more than the
    // copying on a frame of many small areas. The pixels are the same.
    const float toViewX = (float) getWidth() / (float) frameImage.getWidth();
    const float toViewY = (float) getHeight() / (float) frameImage.getHeight();

    // The image is in device pixels and the context in view units, so this scale undoes the
    // context's own and one image pixel falls on one device pixel.
    g.setFillType (juce::FillType (frameImage, juce::AffineTransform::scale (toViewX, toViewY)));
    g.fillRect (getLocalBounds());

    g.setColour (Palette::rule);
    const auto bounds = getLocalBounds();

    // The left and right strips leave out the corners, so the four do not overlap.
    for (const auto& side : { bounds.withHeight (1), bounds.withTop (bounds.getBottom() - 1),
                              bounds.reduced (0, 1).withWidth (1), bounds.reduced (0, 1).withLeft (bounds.getRight() - 1) })
        if (g.clipRegionIntersects (side))
            g.fillRect (side);
}

bool FieldView::mapsToWholeDevicePixels() const
{
    const auto origin = deviceOrigin();

    return onPixelBoundary (origin.x) && onPixelBoundary (origin.y)
        && onPixelBoundary ((float) getWidth() * paintScale) && onPixelBoundary ((float) getHeight() * paintScale);
}

void FieldView::drawFrameBetweenPixels (juce::Graphics& g, float scale)
{
    // One unit a device pixel: the frame image, already at device size, is then copied pixel
    // for pixel at the whole device pixel the renderer rounds the view's origin to, so what a
    // pixel shows does not depend on the area being repainted.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    // Filled as an image pattern, as on whole pixels, but the pattern repeats: it fills only
    // the pixels sure to lie inside the image whichever way the origin rounds, all but the
    // outermost rows and columns.
    const int w = frameImage.getWidth(), h = frameImage.getHeight();
    g.setFillType (juce::FillType (frameImage, {}));
    g.fillRect (1, 1, w - 2, h - 2);

    // Those as an image, which lands where the pattern does, through only the areas that
    // reach them.
    juce::RectangleList<int> edges;
    edges.addWithoutMerging ({ 0, 0, w, 1 });
    edges.addWithoutMerging ({ 0, h - 1, w, 1 });
    edges.addWithoutMerging ({ 0, 1, 1, h - 2 });
    edges.addWithoutMerging ({ w - 1, 1, 1, h - 2 });

    if (g.reduceClipRegion (edges))
        g.drawImageAt (frameImage, 0, 0);
}

void FieldView::drawRuleBetweenPixels (juce::Graphics& g)
{
    // Drawn as one rectangle, whose corners come out as they always have, through only the
    // areas that reach its sides: its edge table clipped to the many areas of a frame would
    // cost more than everything else here.
    const auto bounds = getLocalBounds();
    juce::RectangleList<int> sides;

    for (const auto& side : { bounds.withHeight (1), bounds.withTop (bounds.getBottom() - 1),
                              bounds.withWidth (1), bounds.withLeft (bounds.getRight() - 1) })
        sides.addWithoutMerging (side);

    juce::Graphics::ScopedSaveState saved (g);

    if (g.reduceClipRegion (sides))
    {
        g.setColour (Palette::rule);
        g.drawRect (bounds, 1);
    }
}

juce::Point<float> FieldView::deviceOrigin() const
{
    // Where the window's device pixels put the view's origin, at the scale of the last paint.
    auto* top = getTopLevelComponent();
    const auto toDevice = paintScale / (float) juce::Component::getApproximateScaleFactorForComponent (this);
    return top->getLocalPoint (this, juce::Point<float>()) * toDevice;
}

//==============================================================================
int FieldView::noteAtX (float x) const
{
    const double position = x / (double) std::max (getWidth(), 1);
    int best = 21;
    double bestDistance = std::numeric_limits<double>::max();

    // Near-equal distances go to the lower note.
    for (int n = 21; n <= 108; ++n)
        if (const double d = std::abs (Plovis::noteToFieldX (n) - position); d < bestDistance - 1e-9)
        {
            best = n;
            bestDistance = d;
        }

    return best;
}

void FieldView::playAt (juce::Point<float> p)
{
    // At most one note is held, so the previous one is let go before its number is overwritten.
    releaseHeldNote();
    heldNote = noteAtX (p.x);
    // The top edge gives 0.35, the middle 0.675 and the bottom 1. The limit covers drags that
    // leave the view.
    const float velocity = juce::jlimit (0.0f, 1.0f, p.y / (float) std::max (getHeight(), 1)) * 0.65f + 0.35f;
    processor.keyboardState.noteOn (1, heldNote, velocity);
}

void FieldView::releaseHeldNote()
{
    if (heldNote >= 0)
        processor.keyboardState.noteOff (1, heldNote, 0.0f);

    // -1 means no note is held, so calling this again sends nothing; playAt, mouseUp and the
    // destructor can each call it freely.
    heldNote = -1;
}

void FieldView::mouseDown (const juce::MouseEvent& e) { playAt (e.position); }

void FieldView::mouseDrag (const juce::MouseEvent& e)
{
    // Only a change of note plays again; otherwise each small movement would strike the same note
    // anew.
    if (noteAtX (e.position.x) != heldNote)
        playAt (e.position);
}

void FieldView::mouseUp (const juce::MouseEvent&) { releaseHeldNote(); }
} // namespace PlovisUI
