#include "editor/DrawnGlyphs.h"

namespace PlovisUI
{
namespace
{
constexpr juce::juce_wchar firstBlock = 0x2580, lastBlock = 0x259f;

// The quadrants of U+2596 to U+259F, as bits: upper left 1, upper right 2, lower left 4,
// lower right 8.
constexpr int quadrants[] { 4, 8, 1, 1 | 4 | 8, 1 | 8, 1 | 2 | 4, 1 | 2 | 8, 2, 2 | 4, 2 | 4 | 8 };

/** Fills the part of the cell between fractions of its width and height (from the top). */
struct Cell
{
    juce::Path& path;
    float width, top, height;

    void fill (float x0, float y0, float x1, float y1) const
    {
        path.addRectangle (x0 * width, top + y0 * height, (x1 - x0) * width, (y1 - y0) * height);
    }
};

void addShade (const Cell& cell, int level)
{
    // A 4 x 8 grid of squares: one in four, every other one, or three in four.
    constexpr int columns = 4, rows = 8;

    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            const auto quarter = row % 2 == 0 && (column + row / 2) % 2 == 0;
            const auto half = (row + column) % 2 == 0;
            const auto filled = level == 1 ? quarter : (level == 2 ? half : ! quarter);

            if (filled)
                cell.fill ((float) column / columns, (float) row / rows,
                           (float) (column + 1) / columns, (float) (row + 1) / rows);
        }
    }
}
} // namespace

bool isBlockElement (juce::juce_wchar character) noexcept
{
    return character >= firstBlock && character <= lastBlock;
}

juce::Path makeBlockElementGlyph (juce::juce_wchar c, float width, float ascent, float descent)
{
    juce::Path path;
    const Cell cell { path, width, -ascent, ascent + descent };

    if (c == 0x2580)
        cell.fill (0.0f, 0.0f, 1.0f, 0.5f);                           // upper half
    else if (c >= 0x2581 && c <= 0x2588)
        cell.fill (0.0f, 1.0f - (float) (c - 0x2580) / 8.0f, 1.0f, 1.0f);  // lower eighths to full
    else if (c >= 0x2589 && c <= 0x258f)
        cell.fill (0.0f, 0.0f, (float) (0x2590 - c) / 8.0f, 1.0f);    // left seven eighths to one
    else if (c == 0x2590)
        cell.fill (0.5f, 0.0f, 1.0f, 1.0f);                           // right half
    else if (c >= 0x2591 && c <= 0x2593)
        addShade (cell, (int) (c - 0x2590));                          // light, medium, dark
    else if (c == 0x2594)
        cell.fill (0.0f, 0.0f, 1.0f, 0.125f);                         // upper eighth
    else if (c == 0x2595)
        cell.fill (0.875f, 0.0f, 1.0f, 1.0f);                         // right eighth
    else if (c >= 0x2596 && c <= lastBlock)
    {
        const auto bits = quadrants[c - 0x2596];

        if (bits & 1) cell.fill (0.0f, 0.0f, 0.5f, 0.5f);
        if (bits & 2) cell.fill (0.5f, 0.0f, 1.0f, 0.5f);
        if (bits & 4) cell.fill (0.0f, 0.5f, 0.5f, 1.0f);
        if (bits & 8) cell.fill (0.5f, 0.5f, 1.0f, 1.0f);
    }

    return path;
}

juce::Path makeMissingGlyph (float width, float ascent)
{
    // A box from the baseline to most of the ascent, its frame and cross one tenth of
    // its width thick.
    const juce::Rectangle<float> box (width * 0.12f, -ascent * 0.8f, width * 0.76f, ascent * 0.8f);
    const auto stroke = juce::PathStrokeType (box.getWidth() * 0.1f);

    juce::Path outline;
    outline.addRectangle (box);

    juce::Path cross;
    cross.startNewSubPath (box.getTopLeft());
    cross.lineTo (box.getBottomRight());
    cross.startNewSubPath (box.getTopRight());
    cross.lineTo (box.getBottomLeft());

    juce::Path path;
    stroke.createStrokedPath (path, outline);

    juce::Path strokedCross;
    stroke.createStrokedPath (strokedCross, cross);
    path.addPath (strokedCross);
    return path;
}
} // namespace PlovisUI
