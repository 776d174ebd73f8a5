#pragma once

#include "editor/WaveSurface.h"
#include "engine/Field.h"
#include "engine/ReadEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class PlovisProcessor;

namespace PlovisUI
{
/*  The character field as the user watches it play: the processor's text laid out on
    the editor's own field, each read lit when its audio is heard, halos and rising
    waves for every ripple, a faint rain down the columns. It is the only reader of the
    processor's read-event queue, drained once per frame by update(); clicks on it play
    notes into the processor's keyboard state. Message thread only.
*/
class FieldView : public juce::Component
{
public:
    static constexpr int drainSize = 2048;
    static constexpr int maxPending = 4000;

    explicit FieldView (PlovisProcessor& processor);
    ~FieldView() override;

    /** One frame: takes the queue, releases what is due, animates; dt in 0..0.1 s. */
    void update (double dt);

    /** Reads (with the shown character) and ripple ends, in the order they are heard.
        Ripple ids are the engine's, except that a ripple reusing the id of one still
        playing gets an id of its own (above 65535), so the two stay apart. */
    std::function<void (const Plovis::ReadEvent&)> onRead;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The character a cell shows, with the mod wheel's scramble applied. */
    juce::juce_wchar displayedCharacter (int cell) const;

    /** The note 21..108 whose place across the field lies nearest to x. */
    int noteAtX (float x) const;

    /** Where the processor's audio is being heard now, in engine samples. */
    double estimatePlayhead() const;

    // Inspection (tests, benchmarks).
    const Plovis::Field& getField() const noexcept { return field; }
    int getLevel (int cell) const noexcept { return level[(size_t) cell]; }
    float getGlow (int cell) const noexcept { return glow[(size_t) cell]; }
    double getHoldUntil (int cell) const noexcept { return holdUntil[(size_t) cell]; }
    double getViewTime() const noexcept { return viewTime; }
    size_t getNumPending() const noexcept { return pending.size(); }
    size_t getNumHalos() const noexcept { return halos.size(); }
    const WaveSurface& getSurface() const noexcept { return surface; }
    bool showsIdleHint() const noexcept;
    juce::Image getFrameImage() const { return frameImage; }
    void forceFullRedraw()
    {
        needsFullRedraw = true;
        repaint();
    }

    struct RainDrop
    {
        float speed = 0.0f, phase = 0.0f, trail = 0.0f;
    };
    const RainDrop& getRain (int column) const noexcept { return rain[(size_t) column]; }

    static constexpr double cellUnitsWide = 8.333333333333334;

private:
    struct RippleHalo
    {
        int32_t startColumn = 0;
        double radius = 0.0, targetRadius = 0.0, strength = 0.0, velocity = 0.0;
    };

    void followText();
    void followScramble();
    void releaseEvents();
    void apply (const Plovis::ReadEvent& e);
    void applyLasting (const Plovis::ReadEvent& e);
    void applyRead (const Plovis::ReadEvent& e);
    void endRipple (int32_t shownId);
    void writeMutation (const Plovis::ReadEvent& e);
    void endWord();
    void updateLevels (double dt, double loudness);
    /** Calls use (cell, light) for every cell that a drop of the rain lights now. */
    template <typename UseLight>
    void forEachRainCell (UseLight&& use) const;

    /** Repaints the cells whose drawn level the next paint changes, or the whole view
        when the frame image is redrawn or the idle hint comes or goes. */
    void markChangedAreas();
    uint8_t shownLevel (int cell, juce::juce_wchar ch) const;
    /** The first column from this one on whose level differs from its drawn level (columns when none). */
    int nextLevelChange (int row, int column) const;
    bool cellChanged (int cell) const;
    /** The view area whose repaint covers those cells' device pixels, for a view origin in device pixels. */
    juce::Rectangle<int> cellArea (int column, int row, int endColumn, juce::Point<float> origin) const;
    void repaintRuleRowsReached (const juce::RectangleList<int>& areas, juce::Point<float> origin);
    juce::Rectangle<int> idleHintLine() const;
    juce::Rectangle<int> wholeHintGlyphs (juce::Rectangle<int> area) const;
    const juce::Font& idleHintFont() const;
    bool mapsToWholeDevicePixels() const;
    juce::Point<float> deviceOrigin() const;
    void drawFrameCopy (juce::Graphics& g);
    void drawFrameBetweenPixels (juce::Graphics& g, float scale);
    void drawRuleBetweenPixels (juce::Graphics& g);
    void drawIdleHint (juce::Graphics& g);
    bool validCell (int cell) const noexcept { return cell >= 0 && cell < field.cellCount; }

    // Ripple ids as shown: a begin whose id is still playing gets an id of its own.
    int32_t beginShownId (int32_t rippleId);
    int32_t currentShownId (int32_t rippleId) const;
    int32_t finishShownId (int32_t rippleId);

    void rebuildImages (int w, int h);
    void redrawAll();
    void redrawChangedCells();
    const juce::Image& glyphImage (juce::juce_wchar c, int lit);
    const juce::Image& litGlyphImage (juce::juce_wchar c, int lit);

    void playAt (juce::Point<float> p);
    void releaseHeldNote();

    PlovisProcessor& processor;
    Plovis::Field field;
    juce::String shownText;

    std::vector<float> glow, decaySeconds, ambient;
    bool glowing = false;  // some cell's glow may be above 0
    std::vector<double> holdUntil;
    std::vector<uint8_t> level, drawnLevel;

    int32_t currentWord = -1;
    std::vector<int32_t> wordCells, wordRippleIds;

    std::array<RainDrop, Plovis::Field::fieldColumns> rain {};
    std::map<int32_t, RippleHalo> halos;
    WaveSurface surface;

    std::vector<Plovis::ReadEvent> drainBuffer;
    std::vector<Plovis::ReadEvent> pending;
    std::map<int32_t, std::deque<int32_t>> liveRipples;  // engine id -> shown ids, oldest first
    int32_t nextSharedId = 65536;

    double viewTime = 0.0;
    double lastReadTime = -100.0;
    double scrambleAmount = 0.0;
    int32_t scrambleShift = 0;
    int heldNote = -1;

    juce::Image frameImage, baseImage, screenImage, dotImage;
    std::map<juce::juce_wchar, std::array<juce::Image, 16>> glyphImages, litGlyphImages;
    int32_t fontGeneration = -1;
    bool needsFullRedraw = true;
    bool hintDrawn = false;
    bool drawnAtWholePixels = false;  // the frame image lands on whole device pixels
    float paintScale = 1.0f;  // the device pixels per view unit of the last paint
    juce::GlyphArrangement hintGlyphs;
    juce::Rectangle<float> hintArea;
    juce::Font hintFont;
    std::vector<juce::Range<int>> hintInk;  // view x ranges the hint's glyphs may ink
    std::vector<juce::Rectangle<int>> hintReach;  // per glyph, the area a paint must reach to draw it
    static constexpr size_t hintGroupSize = 8;
    std::vector<juce::Rectangle<int>> hintGroupReach;  // per group of that many glyphs, in order
    mutable juce::Font hintFontInUse;
    mutable int32_t hintFontGeneration = -1;
    float cellW = 1.0f, cellH = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FieldView)
};
} // namespace PlovisUI
