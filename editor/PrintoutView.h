#pragma once

#include "engine/ReadEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace PlovisUI
{
/** "C3" for note 60, "C#3" for 61, "C-2" for 0. */
juce::String noteName (int note);

/** The sound's name for a kind, lower case; "rest" outside 0..17. */
juce::String soundName (int kind);

/*  The printout: up to six lines, each printing what one note's ripple reads, newest
    character at the right. Reads and ripple ends arrive from the field view at the
    moment they are heard; a ripple that finds every line busy waits a quarter of a
    second for one to free before it opens its own. Message thread only.
*/
class PrintoutView : public juce::Component
{
public:
    static constexpr int maxLines = 6;
    static constexpr int maxCells = 240;

    struct PrintCell
    {
        juce::juce_wchar character = 32;
        int kind = -1;  // sound kind 0..17, -1 no cell or no sound, -2 separator
    };

    struct PrintLine
    {
        std::deque<PrintCell> cells;
        std::set<int> rippleIds;
        int note = 60;
        juce::String info;
        float flash = 0.0f;
        float fade = 0.001f;
        double idleSince = -1.0;
        bool closed = false;

        bool isBusy() const noexcept { return ! rippleIds.empty(); }
    };

    PrintoutView();

    void addEvent (const Plovis::ReadEvent& event);
    void tick (double dt);
    void clear();

    void paint (juce::Graphics& g) override;

    const std::vector<PrintLine>& getLines() const noexcept { return lines; }
    bool isWaiting (int rippleId) const { return waiting.count (rippleId) != 0; }

    /** The text a line shows, oldest cell first. */
    static juce::String lineText (const PrintLine& line);

private:
    struct WaitingRipple
    {
        double since = 0.0;
        std::vector<Plovis::ReadEvent> events;
    };

    int findFreeLine() const;
    void assignLine (int rippleId, int index);
    void flushWaiting (int rippleId);
    void appendRead (const Plovis::ReadEvent& e);
    void paintLine (juce::Graphics& g, const PrintLine& line, float y, float t, bool isLast, float scale);

    /** A character fitted into a cell of the given width and the font's height, as an alpha
        mask at the device scale; drawn in the brush colour, it saves a text layout per cell. */
    const juce::Image& glyphMask (juce::juce_wchar c, const juce::Font& font, float cellWidth, float scale);

    struct GlyphKey
    {
        juce::juce_wchar character;
        float height, cellWidth, scale;

        bool operator< (const GlyphKey& o) const noexcept
        {
            return std::tie (character, height, cellWidth, scale) < std::tie (o.character, o.height, o.cellWidth, o.scale);
        }
    };

    std::vector<PrintLine> lines;
    std::map<int, int> rippleLines;
    std::map<int, WaitingRipple> waiting;
    double clock = 0.0;
    double lastActivity = -100.0;
    juce::Image overlay;
    std::map<GlyphKey, juce::Image> glyphMasks;
    int32_t glyphFontGeneration = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrintoutView)
};
} // namespace PlovisUI
