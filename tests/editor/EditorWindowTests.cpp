/*
 * Checks the size the editor window opens at, how it follows a stored zoom and later resizes,
 * which sizes its menu offers and what it paints. Fixture tests build a real editor through
 * open(), with a pretend main display or none, then read back the window bounds and the percentage
 * the content shows. Expected sizes are the 1280 by 816 design size times the scale. The zoom
 * lives in the family settings on disk, so these are cleared around each fixture test, and a
 * stored zoom must be written before the window opens.
 */
#include "core/PlovisProcessor.h"
#include "editor/EditorTheme.h"
#include "editor/PlovisEditor.h"
#include "family/WindowSettings.h"
#include "family/ZoomRules.h"
#include "support/FamilySettingsHome.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using PlovisUI::Palette::background;

class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::resetFamilySettings(); }

    void TearDown() override
    {
        // The framework expects an editor to be gone before its processor, and once closed it can
        // no longer write a zoom into the settings cleared next.
        editor.reset();
        testsupport::resetFamilySettings();
    }

    // The pretend display lasts only until this returns, so a test that depends on the display
    // later must set its own. Reset the editor before calling again: while one is active the
    // framework hands back that same object, and resetting the owner to the pointer it already
    // holds would destroy it.
    PlovisEditor& open (std::optional<juce::Rectangle<int>> display = std::nullopt)
    {
        qev::detail::ScopedMainDisplayArea screen (display);
        editor.reset (dynamic_cast<PlovisEditor*> (processor.createEditorIfNeeded()));
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    // Paints the whole window as the host would see it and keeps a copy for a look.
    juce::Image paintWindow (const juce::String& name)
    {
        auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        const auto file = testsupport::getTestHome().getChildFile (name + ".png");
        // The framework's file stream appends to an existing file, so a picture left by an earlier
        // run has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return image;
    }

    // Compares exactly, so the faint antialiased edge of a glyph counts as ink too.
    static int countInk (const juce::Image& image, juce::Rectangle<int> box)
    {
        int count = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (image.getPixelAt (x, y) != background)
                    ++count;
        return count;
    }

    // Starts from the background and replaces it only with something strictly brighter, so a box
    // without ink returns the background colour.
    static juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> box)
    {
        juce::Colour best = background;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (auto pixel = image.getPixelAt (x, y); pixel.getPerceivedBrightness() > best.getPerceivedBrightness())
                    best = pixel;
        return best;
    }

    PlovisProcessor processor;
    std::unique_ptr<PlovisEditor> editor;
};

//==============================================================================
TEST (EditorDefaultScale, LargestStepThatFitsTheMainDisplay)
{
    // Scales move in steps of 0.05 between 0.7 and 1.25. A quarter step is 0.0125, and 1.1977 is
    // only 0.0023 short of 1.2, so it rounds up instead of dropping to 1.15.
    const std::pair<juce::Rectangle<int>, double> cases[] = {
        { { 0, 0, 1920, 1040 }, 1.15 },
        { { 0, 0, 1920, 1080 }, 1.2 },   // 1.1977 lies within a quarter step below 1.2
        { { 0, 0, 1366, 728 }, 0.75 },
        { { 0, 0, 1280, 680 }, 0.7 },
        { { 0, 0, 1024, 600 }, 0.7 },    // 0.6 is below the smallest scale
        { { 0, 0, 2560, 1400 }, 1.25 },  // capped
        { { 0, 0, 40, 60 }, 0.7 },
    };

    for (auto [area, expected] : cases)
        EXPECT_NEAR (PlovisEditor::defaultEditorScaleFor (area), expected, 1e-9) << area.toString();

    EXPECT_DOUBLE_EQ (PlovisEditor::defaultEditorScaleFor (std::nullopt), 1.0);
}

TEST_F (EditorWindow, OpensAtTheDefaultScaleForTheScreen)
{
    struct Case { juce::Rectangle<int> screen; int width, height, percent; };
    const Case cases[] = {
        { { 0, 0, 1920, 1080 }, 1536, 979, 120 },
        { { 0, 0, 1366, 728 }, 960, 612, 75 },
    };

    for (auto c : cases)
    {
        testsupport::resetFamilySettings();
        auto& window = open (c.screen);
        EXPECT_EQ (window.getWidth(), c.width);
        EXPECT_EQ (window.getHeight(), c.height);
        EXPECT_EQ (window.content.getSizePercent(), c.percent);
        // Opening at the default scale must not store it as though the user had chosen it; a
        // stored zoom would replace the default next time.
        EXPECT_FALSE (testsupport::getFamilySettingsFolder().getChildFile ("Window.settings").exists());
        editor.reset();
    }
}

TEST_F (EditorWindow, RestoresTheStoredZoomAndFollowsResizes)
{
    qev::storeZoom ("Quillox window", 1.5);
    auto& window = open();
    EXPECT_EQ (window.getWidth(), 1920);
    EXPECT_EQ (window.getHeight(), 1224);
    EXPECT_EQ (window.content.getSizePercent(), 150);

    window.setSize (1536, 979);
    EXPECT_EQ (window.content.getSizePercent(), 120);
    EXPECT_EQ (testsupport::readStoredSetting ("Window.settings", "zoom.Quillox window"), "1.2");
    // Only the window changes size: the content keeps its design bounds, so its layout never
    // depends on the zoom.
    EXPECT_EQ (window.content.getBounds(), juce::Rectangle<int> (0, 0, 1280, 816));
}

TEST_F (EditorWindow, WithoutADisplayOpensAtDesignSizeShowing100Percent)
{
    auto& window = open();
    EXPECT_EQ (window.getWidth(), 1280);
    EXPECT_EQ (window.getHeight(), 816);
    EXPECT_EQ (window.content.getSizePercent(), 100);
    EXPECT_TRUE (window.isResizable());
}

TEST_F (EditorWindow, SizeMenuSeamReachesTheEditorsMenu)
{
    auto& window = open();
    ASSERT_TRUE (window.content.onSizeMenu != nullptr);

    // Builds a fresh menu on each call, so the entries reflect the display in force at that
    // moment.
    const auto menuTexts = [&]
    {
        juce::StringArray texts;
        const auto menu = window.makeSizeMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().text);
        return texts.joinIntoString (" ");
    };

    {
        qev::detail::ScopedMainDisplayArea noScreen (std::nullopt);
        EXPECT_EQ (menuTexts(), "75% 85% 100% 115% 125% 150% 175% 200%");
    }
    {
        // At 200% the window would be 1632 high, more than the 1600 available, while 175% needs
        // only 1428. Without a display, nothing is left out.
        qev::detail::ScopedMainDisplayArea screen (juce::Rectangle<int> { 0, 0, 2560, 1600 });
        EXPECT_EQ (menuTexts(), "75% 85% 100% 115% 125% 150% 175%");
    }
}

TEST_F (EditorWindow, AStoredSizeThatNoLongerFitsOpensAtTheLargestThatDoes)
{
    qev::storeZoom ("Quillox window", 2.0);
    auto& window = open (juce::Rectangle<int> { 0, 0, 2560, 1600 });
    EXPECT_EQ (window.getWidth(), 2240);
    EXPECT_EQ (window.getHeight(), 1428);
    EXPECT_EQ (window.content.getSizePercent(), 175);
    // The fitted 175% applies to this window only and must not overwrite the stored 2.0.
    EXPECT_EQ (testsupport::readStoredSetting ("Window.settings", "zoom.Quillox window"), "2.0")
        << "the user's choice stays for a larger screen";
}

TEST_F (EditorWindow, TheCornerStopsWhereTheWindowStillFitsTheDisplay)
{
    const juce::Rectangle<int> display { 0, 0, 1920, 1080 };
    auto& window = open (display);
    ASSERT_EQ (window.getWidth(), 1536);
    // The display given to open() has already been withdrawn, and the drag needs one to be limited
    // by.
    qev::detail::ScopedMainDisplayArea screen (display);

    // The drag asks for far more than fits. Height is the limit: it stops at 1000, the width keeps
    // the proportions at 1000 * 1280 / 816, about 1568, and 1000 / 816 gives 123%.
    ASSERT_TRUE (testsupport::dragResizeCorner (window, 400, 400));
    EXPECT_EQ (window.getWidth(), 1568);
    EXPECT_EQ (window.getHeight(), 1000);
    EXPECT_EQ (window.content.getSizePercent(), 123);
}

TEST_F (EditorWindow, PaintsBackgroundWordmarkAndTitleAtDesignSizeAndZoomed)
{
    for (auto scale : { 1.0, 1.25 })
    {
        auto& window = open();
        window.setScale (scale);
        ASSERT_EQ (window.getWidth(), juce::roundToInt (1280 * scale));

        const auto image = paintWindow ("editor-" + juce::String (juce::roundToInt (scale * 100)));
        // Rounds outwards, so glyph edges on fractional pixels at 125% stay inside the box.
        const auto toWindow = [scale] (juce::Rectangle<float> design) { return (design * (float) scale).getSmallestIntegerContainer(); };

        for (auto point : { juce::Point<float> (640, 300), juce::Point<float> (4, 4), juce::Point<float> (1270, 700) })
        {
            const auto p = (point * (float) scale).roundToInt();
            EXPECT_EQ (image.getPixelAt (p.x, p.y), background) << point.toString() << " at " << scale;
        }

        const auto wordmark = toWindow (PlovisContent::getWordmarkArea());
        EXPECT_GT (countInk (image, wordmark), 200) << scale;
        // An exact match needs at least one pixel fully covered by the text colour, which blurred
        // or dimmed lettering would not give.
        EXPECT_EQ (brightest (image, wordmark), PlovisUI::Palette::text) << scale;

        const auto title = toWindow (PlovisContent::getTitleArea());
        EXPECT_GT (countInk (image, title), 100) << scale;

        // Nothing strays into the bare gap between the first two control columns.
        EXPECT_EQ (countInk (image, toWindow ({ 274.0f, 100.0f, 8.0f, 240.0f })), 0) << scale;

        // Closed here so that the next pass gets a new editor and not the one still active.
        editor.reset();
    }
}
} // namespace
