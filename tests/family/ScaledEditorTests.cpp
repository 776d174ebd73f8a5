/*
 * Checks how an editor window scales content of a fixed design size, fits it to a display and
 * remembers the zoom in a settings file. The rules for fitting, clamping and rounding are tested
 * first as plain functions, then through real editors that are opened, resized, dragged and driven
 * from their size menu. The fixture supplies one content component and a settings store that is
 * emptied around each test, while a scoped override stands in for the main display. Expected pixel
 * sizes come from multiplying 1280 x 816 by a scale, so changing the design size, the scale limits
 * or the display margins changes most of the tables.
 */
#include "family/FamilySettingsFile.h"
#include "family/ScaledEditor.h"
#include "family/WindowSettings.h"
#include "family/ZoomRules.h"
#include "support/FamilySettingsHome.h"
#include "support/SimulatedMouse.h"
#include "StubProcessor.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace
{
using testsupport::readStoredSetting;

constexpr auto windowName = "Test window";
constexpr auto zoomKey = "zoom.Test window";

class ScaledEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::resetFamilySettings();
        // The size must be set before open(), because the editor's first size and its limits are
        // worked out from it.
        content.setSize (1280, 816);
    }

    void TearDown() override
    {
        // The editor goes first, so that anything it might still write is wiped with the rest of
        // the settings.
        editor.reset();
        testsupport::resetFamilySettings();
    }

    // The display override lasts only until this returns, so it governs the opening alone. A test
    // that later drags the window or builds a menu has to set its own override. An empty display
    // means that none is known.
    qev::ScaledEditor& open (std::optional<juce::Rectangle<int>> display, double defaultScale = 1.0)
    {
        qev::detail::ScopedMainDisplayArea screen (display);
        editor = std::make_unique<qev::ScaledEditor> (processor, content, windowName, 0.7, 2.0, defaultScale);
        return *editor;
    }

    static juce::File windowFile() { return testsupport::getFamilySettingsFolder().getChildFile ("Window.settings"); }

    static std::vector<std::pair<juce::String, bool>> menuItems (const juce::PopupMenu& menu)
    {
        std::vector<std::pair<juce::String, bool>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().text, it.getItem().isTicked);
        return items;
    }

    familytest::StubProcessor processor;
    juce::Component content;
    // Declared last so that it is destroyed first: the editor is built on the processor and
    // content above and must not outlive them.
    std::unique_ptr<qev::ScaledEditor> editor;
};

//==============================================================================
TEST (ZoomRules, FitToDisplaySteps)
{
    // A zoom fits when the scaled width is at most 95 % of the display's and the scaled height at
    // most its height less 80. For 1366 x 728 that leaves 1297 x 648, and 0.75 gives 960 x 612. A
    // zoom that already fits is returned as it is.
    struct Case { double zoom; int w, h; double expected; };
    const Case cases[] = {
        { 1.0, 1366, 728, 0.75 },   // 816 > 648: steps to 0.9, 0.85, then 0.75 fits
        { 0.6, 1920, 1080, 0.6 },
        { 1.25, 1920, 1080, 1.15 }, // 1020 > 1000: the largest smaller size that fits
        { 2.0, 2560, 1440, 1.5 },   // 1428 > 1360 at 175 %
        { 2.0, 2560, 1600, 1.75 },  // 2560 > 2432 at 200 %
        { 1.23, 1920, 1080, 1.15 },
        { 1.5, 2560, 1440, 1.5 },
        { 0.95, 1366, 728, 0.75 },
        { 1.0, 1024, 600, 0.6 },
        { 1.0, 100, 50, 0.6 },      // never below the last step
    };

    for (auto c : cases)
        EXPECT_DOUBLE_EQ (qev::detail::fitZoomToDisplay (c.zoom, 1280, 816, { 0, 0, c.w, c.h }), c.expected)
            << c.zoom << " on " << c.w << "x" << c.h;
}

TEST (ZoomRules, ClampAndRound)
{
    EXPECT_DOUBLE_EQ (qev::detail::clampScale (0.1, 0.7, 2.0), 0.7);
    EXPECT_DOUBLE_EQ (qev::detail::clampScale (5.0, 0.7, 2.0), 2.0);
    EXPECT_DOUBLE_EQ (qev::detail::clampScale (1.3, 0.7, 2.0), 1.3);
    // Zooms are kept to two decimals, which decides when a resize counts as a new value to store.
    EXPECT_DOUBLE_EQ (qev::detail::roundZoom (1.2345), 1.23);
    EXPECT_DOUBLE_EQ (qev::detail::roundZoom (1.2359), 1.24);
}

//==============================================================================
TEST_F (ScaledEditorTest, FirstOpeningFitsTheDisplayAndStoresNothing)
{
    // Fitting comes before the clamp to 0.7 - 2.0: on 1024 x 600 the fitted zoom is 0.6, which the
    // editor raises to 0.7, giving 896 x 571 (571.2 rounded) even though that is too tall for the
    // display.
    struct Case { const char* stored; int w, h; int width, height; };
    const Case cases[] = {
        { nullptr, 1366, 728, 960, 612 },
        { "0.6", 1920, 1080, 896, 571 },
        { "1.25", 1920, 1080, 1472, 938 },
        { "2.0", 2560, 1440, 1920, 1224 },
        { "2.0", 2560, 1600, 2240, 1428 },
        { "1.5", 2560, 1440, 1920, 1224 },
        { nullptr, 1024, 600, 896, 571 },
    };

    for (auto c : cases)
    {
        testsupport::resetFamilySettings();
        if (c.stored != nullptr)
            qev::storeZoom (windowName, juce::String (c.stored).getDoubleValue());

        auto& opened = open (juce::Rectangle<int> { 0, 0, c.w, c.h });
        EXPECT_EQ (opened.getWidth(), c.width) << c.w << "x" << c.h;
        EXPECT_EQ (opened.getHeight(), c.height) << c.w << "x" << c.h;
        // The fitted zoom is not written back, so a stored 2.0 survives an opening on a smaller
        // display, and an absent key stays absent.
        EXPECT_EQ (readStoredSetting ("Window.settings", zoomKey), c.stored == nullptr ? "" : c.stored);
        editor.reset();
    }
}

TEST_F (ScaledEditorTest, WithoutADisplayTheZoomIsAppliedAndStoredAsRead)
{
    auto& opened = open (std::nullopt, 1.0);
    EXPECT_EQ (opened.getWidth(), 1280);
    EXPECT_EQ (opened.getHeight(), 816);
    // The fallback of -1 tells a stored 1.0 from a missing key: with no display to fit to, opening
    // does write the zoom, unlike the case above.
    EXPECT_DOUBLE_EQ (qev::getStoredZoom (windowName, -1.0), 1.0);
}

TEST_F (ScaledEditorTest, StoredZoomIsRestored)
{
    qev::storeZoom (windowName, 1.5);
    auto& opened = open (std::nullopt);
    EXPECT_EQ (opened.getWidth(), 1920);
    EXPECT_EQ (opened.getHeight(), 1224);
}

TEST_F (ScaledEditorTest, DamagedStoredZoomFallsBackToTheDefault)
{
    // The text is written through a separate properties file because storeZoom takes a number. It
    // must be saved before the editor opens. NaN needs a check of its own, since it fails every
    // ordering comparison and can slip through a plain clamp.
    juce::PropertiesFile other (qev::makeFamilySettingsOptions ("Window"));
    other.setValue (zoomKey, "nan");
    other.saveIfNeeded();

    auto& opened = open (std::nullopt, 1.0);
    EXPECT_EQ (opened.getWidth(), 1280);
    EXPECT_EQ (opened.getHeight(), 816);
}

TEST_F (ScaledEditorTest, ResizingStoresTheRoundedZoomOncePerStep)
{
    auto& opened = open (juce::Rectangle<int> { 0, 0, 2560, 1440 });

    // The zoom comes from the width: 1580 / 1280 = 1.2344 is stored as 1.23, and one pixel more,
    // 1.2352, as 1.24.
    opened.setSize (1580, 1007);
    EXPECT_EQ (readStoredSetting ("Window.settings", zoomKey), "1.23");
    opened.setSize (1581, 1008);
    EXPECT_EQ (readStoredSetting ("Window.settings", zoomKey), "1.24");

    // With the file deleted, any write would bring it back, so its absence shows that an unchanged
    // rounded zoom is not saved again.
    windowFile().deleteFile();
    opened.setSize (1582, 1009);  // still 1.24
    EXPECT_FALSE (windowFile().exists());
}

TEST_F (ScaledEditorTest, ContentKeepsItsDesignBoundsAndIsScaled)
{
    auto& opened = open (std::nullopt);

    for (auto width : { 896, 1280, 2560 })
    {
        opened.setSize (width, juce::roundToInt (width * 816.0 / 1280.0));
        // Layout inside the content stays in design units; only the transform follows the window,
        // from 0.7 at 896 wide to 2.0 at 2560.
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1280, 816));
        EXPECT_EQ (content.getTransform(), juce::AffineTransform::scale ((float) (width / 1280.0)));
    }
}

TEST_F (ScaledEditorTest, ScaleAndWindowLimits)
{
    auto& opened = open (std::nullopt);

    opened.setScale (5.0);
    EXPECT_EQ (opened.getBounds().getWidth(), 2560);
    EXPECT_EQ (opened.getBounds().getHeight(), 1632);
    opened.setScale (0.1);
    EXPECT_EQ (opened.getWidth(), 896);
    EXPECT_EQ (opened.getHeight(), 571);

    auto* limits = opened.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 896);
    EXPECT_EQ (limits->getMinimumHeight(), 571);
    EXPECT_EQ (limits->getMaximumWidth(), 2560);
    EXPECT_EQ (limits->getMaximumHeight(), 1632);
    EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), 1280.0 / 816.0);
    EXPECT_TRUE (opened.isResizable());
}

TEST_F (ScaledEditorTest, CollapsedWindowKeepsTheContentAndStoresNothing)
{
    auto& opened = open (std::nullopt);
    opened.setSize (1600, 1020);
    const auto transform = content.getTransform();

    // A zero size must not reach the transform or the settings: a scale of 0 would make the
    // transform singular and spoil the next opening. The last real zoom, 1600 / 1280 = 1.25, stays
    // in both, while the reported scale does drop to 0.
    opened.setSize (0, 0);
    EXPECT_EQ (content.getTransform(), transform);
    EXPECT_EQ (readStoredSetting ("Window.settings", zoomKey), "1.25");
    EXPECT_DOUBLE_EQ (opened.getCurrentScale(), 0.0);
}

TEST_F (ScaledEditorTest, ContentWithoutASizeDividesByNothing)
{
    content.setSize (0, 0);
    auto& opened = open (juce::Rectangle<int> { 0, 0, 1920, 1080 });
    EXPECT_EQ (opened.getWidth(), 0);
    EXPECT_DOUBLE_EQ (opened.getCurrentScale(), 1.0);
    EXPECT_FALSE (windowFile().exists());
    // A ratio of 0 tells the constrainer to keep no fixed proportions, which avoids working out 0
    // / 0.
    EXPECT_EQ (opened.getConstrainer()->getFixedAspectRatio(), 0.0);
}

TEST_F (ScaledEditorTest, SizeMenuListsTheSizesWithinTheLimitsAndTicksTheCurrentOne)
{
    auto& opened = open (std::nullopt);
    qev::detail::ScopedMainDisplayArea noScreen (std::nullopt);

    const std::vector<juce::String> expectedTexts { "75%", "85%", "100%", "115%", "125%", "150%", "175%", "200%" };
    // The tick allows for small deviations: 1285 / 1280 = 1.004 still counts as 100 %, but 1288 /
    // 1280 = 1.006 matches no entry.
    const std::pair<int, const char*> ticks[] = { { 1280, "100%" }, { 1285, "100%" }, { 1288, nullptr } };

    for (auto [width, ticked] : ticks)
    {
        opened.setSize (width, 816);
        auto items = menuItems (opened.makeSizeMenu());
        ASSERT_EQ (items.size(), expectedTexts.size());

        for (size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].first, expectedTexts[i]);
            EXPECT_EQ (items[i].second, ticked != nullptr && expectedTexts[i] == ticked) << width << " " << items[i].first;
        }
    }
}

TEST_F (ScaledEditorTest, SizeMenuOffersOnlyTheSizesThatFitTheDisplay)
{
    struct Case { int w, h; const char* largest; };
    // The same margins apply as on opening. At 1366 x 768 the height may reach 688, so 85 %
    // (693.6) is left out and 75 % (612) is the last entry.
    const Case cases[] = {
        { 2560, 1600, "175%" },  // 200 % would be 2560 x 1632 before the window's frame
        { 2560, 1440, "150%" },
        { 1920, 1080, "115%" },
        { 1366, 768, "75%" },
        { 800, 600, "75%" },     // nothing fits: the smallest size stays
    };

    for (auto c : cases)
    {
        auto& opened = open (juce::Rectangle<int> { 0, 0, c.w, c.h });
        qev::detail::ScopedMainDisplayArea screen (juce::Rectangle<int> { 0, 0, c.w, c.h });

        const auto items = menuItems (opened.makeSizeMenu());
        ASSERT_FALSE (items.empty());
        EXPECT_EQ (items.front().first, "75%");
        EXPECT_EQ (items.back().first, c.largest) << c.w << "x" << c.h;
        editor.reset();
    }
}

TEST_F (ScaledEditorTest, TheCornerStopsWhereTheWindowStillFitsItsDisplay)
{
    // Opened at 100 % (at the smallest size on the small display), then dragged.
    struct Case { std::optional<juce::Rectangle<int>> display; int dx, dy; int width, height; };
    // The larger of the two dragged scales wins, and the other side follows the ratio. Without a
    // display, 400 x 400 asks for 1680 x 1216; 1216 / 816 = 1.49 beats 1.31, so the width becomes
    // 1907. On 1920 x 1080 the height stops at 1000, which gives a width of 1568.
    const Case cases[] = {
        { juce::Rectangle<int> { 0, 0, 1920, 1080 }, 400, 400, 1568, 1000 },       // its height less 80 holds it
        { juce::Rectangle<int> { 0, 0, 1600, 1200 }, 1000, 60, 1520, 969 },        // 95 % of its width holds it
        { juce::Rectangle<int> { 0, 0, 1920, 1080 }, -200, -200, 1080, 688 },      // smaller is free
        { juce::Rectangle<int> { 0, 0, 3840, 2160 }, 4000, 4000, 2560, 1632 },     // the largest scale
        { juce::Rectangle<int> { 0, 0, 800, 600 }, 400, 400, 896, 571 },           // never below the smallest
        { std::nullopt, 400, 400, 1907, 1216 },                                    // no display known: as dragged
    };

    for (const auto& c : cases)
    {
        testsupport::resetFamilySettings();
        auto& opened = open (c.display);
        qev::detail::ScopedMainDisplayArea screen (c.display);
        ASSERT_TRUE (testsupport::dragResizeCorner (opened, c.dx, c.dy));

        const auto where = c.display.has_value() ? c.display->toString() : juce::String ("no display");
        EXPECT_EQ (opened.getWidth(), c.width) << where << " dragged by " << c.dx;
        EXPECT_EQ (opened.getHeight(), c.height) << where << " dragged by " << c.dx;
        // The smallest size is exempt, as it is kept even on a display that it does not fit.
        if (c.display.has_value() && opened.getWidth() > 896)
            EXPECT_TRUE (qev::detail::fitsDisplay (opened.getCurrentScale(), 1280, 816, *c.display)) << where;
        // Without this, the next open() would build a new editor around the shared content before
        // the old one was destroyed.
        editor.reset();
    }
}

TEST_F (ScaledEditorTest, AWindowLargerThanItsDisplayCanBeDraggedSmallerButNotLarger)
{
    qev::storeZoom (windowName, 1.35);
    auto& opened = open (std::nullopt);  // as when it was opened on a larger display
    ASSERT_EQ (opened.getWidth(), 1728);
    ASSERT_EQ (opened.getHeight(), 1102);
    qev::detail::ScopedMainDisplayArea screen (juce::Rectangle<int> { 0, 0, 1920, 1080 });

    // Each drag starts from the size the previous one left, so the order matters. The second ends
    // 1038 high, still over the 1000 allowed, which shows that shrinking is not blocked or snapped
    // to a fitting size.
    const std::tuple<int, int, int, int> drags[] = {
        { 100, 100, 1728, 1102 },   // too large already: no larger
        { -100, -64, 1628, 1038 },  // smaller, as far as dragged
        { -200, -128, 1428, 910 },
        { 400, 400, 1568, 1000 },   // fitting now, it grows only as far as it still fits
    };

    for (auto [dx, dy, width, height] : drags)
    {
        ASSERT_TRUE (testsupport::dragResizeCorner (opened, dx, dy));
        EXPECT_EQ (opened.getWidth(), width) << dx;
        EXPECT_EQ (opened.getHeight(), height) << dx;
    }
}

TEST_F (ScaledEditorTest, SizeMenuChoiceResizesAndDoesNothingOnceTheEditorHasGone)
{
    auto& opened = open (std::nullopt);
    qev::detail::ScopedMainDisplayArea noScreen (std::nullopt);
    auto menu = opened.makeSizeMenu();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "150%")
            it.getItem().action();

    EXPECT_EQ (opened.getWidth(), 1920);

    // The menu outlives its editor here, as an open popup can. Its actions must therefore notice
    // that the editor has gone instead of using a dangling reference, and each item needs a
    // callable action, since calling an empty std::function throws.
    editor.reset();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        it.getItem().action();
    SUCCEED();
}
} // namespace
