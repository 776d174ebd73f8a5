#include "core/PlovisProcessor.h"
#include "editor/PlovisEditor.h"
#include "family/ZoomRules.h"
#include "support/FamilySettingsHome.h"
#include "support/ImageWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 400;  // two blocks make one 60 Hz frame

/*  The real editor on a real processor in a window that repaints only what was marked
    dirty, with the content's frames driven from the test.
*/
struct EditorInWindow
{
    explicit EditorInWindow (double scale)
    {
        testsupport::resetFamilySettings();
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        editor = std::make_unique<PlovisEditor> (processor);
        editor->content.stopTimer();
        editor->setScale (scale);
        window = std::make_unique<testsupport::ImageWindow> (*editor);
        window->paintDirtyAreas();
    }

    ~EditorInWindow()
    {
        window.reset();
        editor.reset();
        testsupport::resetFamilySettings();
    }

    void frame (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        processor.processBlock (audio, midi);
        juce::MidiBuffer none;
        processor.processBlock (audio, none);
        editor->content.refreshControls (1.0 / 60.0);
        window->paintDirtyAreas();
    }

    void frames (int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    PlovisProcessor processor;
    std::unique_ptr<PlovisEditor> editor;
    std::unique_ptr<testsupport::ImageWindow> window;
};

int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    int different = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            different += a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB() ? 1 : 0;
    return different;
}

juce::MidiBuffer chord()
{
    juce::MidiBuffer midi;
    for (int note : { 40, 64, 88 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
    return midi;
}

// The smallest scale, every size the size menu offers, and the size at which a first start
// opens on a 1920 x 1080 display.
std::vector<double> scalesToCheck()
{
    std::vector<double> scales { PlovisEditor::minimumScale };

    for (const auto& item : qev::detail::makeSizeMenuItems (1.0, PlovisEditor::minimumScale, PlovisEditor::maximumScale,
                                                            PlovisContent::designWidth, PlovisContent::designHeight, std::nullopt))
        scales.push_back (item.percent / 100.0);

    const juce::Rectangle<int> display (0, 0, 1920, 1080);
    scales.push_back (qev::detail::fitZoomToDisplay (PlovisEditor::defaultEditorScaleFor (display),
                                                     PlovisContent::designWidth, PlovisContent::designHeight, display));
    return scales;
}

std::string percentName (const ::testing::TestParamInfo<double>& info)
{
    return "Percent" + std::to_string (juce::roundToInt (info.param * 100.0)) + "_" + std::to_string (info.index);
}

class RepaintedAreas : public ::testing::TestWithParam<double>
{
};

// What the window shows after frames that repaint only their changed areas is exactly
// what a full paint of the same state gives: idle rain, then notes with their waves,
// halos and lit characters, then the fade back.
TEST_P (RepaintedAreas, ComposeTheSamePictureAsAFullPaint)
{
    EditorInWindow rig (GetParam());

    rig.frames (40);
    EXPECT_EQ (countDifferentPixels (rig.window->getImage(), rig.window->paintEverything()), 0) << "idle";

    rig.frame (chord());
    rig.frames (30);
    ASSERT_TRUE (rig.editor->content.fieldView.getSurface().isActive());
    EXPECT_EQ (countDifferentPixels (rig.window->getImage(), rig.window->paintEverything()), 0) << "playing";

    juce::MidiBuffer release;
    for (int note : { 40, 64, 88 })
        release.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    rig.frame (release);
    rig.frames (60);
    EXPECT_EQ (countDifferentPixels (rig.window->getImage(), rig.window->paintEverything()), 0) << "released";
}

INSTANTIATE_TEST_SUITE_P (Scales, RepaintedAreas, ::testing::ValuesIn (scalesToCheck()), percentName);

// With nothing playing only the rain's changed cells are repainted, at every size: the
// field and the printout do not repaint whole every frame.
TEST (IdleEditor, RepaintsOnlyTheRainsCells)
{
    for (double scale : scalesToCheck())
    {
        EditorInWindow rig (scale);
        rig.frames (30);

        const auto before = rig.window->getPaintedPixels();
        rig.frames (60);
        const double perFrame = (double) (rig.window->getPaintedPixels() - before) / 60.0;
        const double windowPixels = (double) rig.window->getWidth() * rig.window->getHeight();

        EXPECT_GT (perFrame, 0.0) << scale;  // the rain still falls
        EXPECT_LT (perFrame, windowPixels * 0.06) << scale;
    }
}

// At a scale that puts the field on fractional device pixels, the window shows the frame
// image pixel for pixel at the whole device pixel nearest the field's place, not resampled.
TEST (FieldInWindow, ShowsItsFrameImageAtWholeDevicePixels)
{
    for (double scale : { 1.25, 1.15, 1.2 })
    {
        EditorInWindow rig (scale);
        auto& view = rig.editor->content.fieldView;
        rig.frame (chord());
        rig.frames (20);  // waves, halos and lit characters; the idle hint is gone

        const auto origin = rig.window->getLocalPoint (&view, juce::Point<float>());
        // The field's top left corner lies between device pixels.
        ASSERT_TRUE (origin.x != std::round (origin.x) || origin.y != std::round (origin.y)) << scale;
        const int left = juce::roundToInt (origin.x), top = juce::roundToInt (origin.y);

        const auto frame = view.getFrameImage();
        const auto& shown = rig.window->getImage();
        ASSERT_EQ (frame.getWidth(), juce::roundToInt (view.getWidth() * scale));

        // Inside the rule round the field's edge.
        const int rim = (int) std::ceil (scale) + 1;
        int compared = 0, different = 0, lit = 0;

        for (int y = rim; y < frame.getHeight() - rim; ++y)
            for (int x = rim; x < frame.getWidth() - rim; ++x)
            {
                const auto expected = frame.getPixelAt (x, y);
                different += shown.getPixelAt (left + x, top + y).getARGB() != expected.getARGB() ? 1 : 0;
                lit += expected.getBrightness() > 0.5f ? 1 : 0;
                ++compared;
            }

        EXPECT_EQ (different, 0) << scale << ": " << different << " of " << compared;
        EXPECT_GT (lit, 20) << scale;
    }
}

// A printout with nothing to show, or whose lines have settled, does not repaint.
TEST (IdleEditor, SettledPrintoutDoesNotRepaint)
{
    EditorInWindow rig (1.0);
    auto& content = rig.editor->content;
    rig.frames (10);

    const auto printoutArea = content.printout.getBoundsInParent();
    int repaintedWithPrintout = 0;

    for (int i = 0; i < 30; ++i)
    {
        content.refreshControls (1.0 / 60.0);
        // A marker pixel inside the printout shows whether the next paint reaches it.
        auto& shown = const_cast<juce::Image&> (rig.window->getImage());
        const auto probe = printoutArea.getCentre();
        shown.setPixelAt (probe.x, probe.y, juce::Colours::red);
        rig.window->paintDirtyAreas();
        repaintedWithPrintout += rig.window->getImage().getPixelAt (probe.x, probe.y) != juce::Colours::red ? 1 : 0;
    }

    EXPECT_EQ (repaintedWithPrintout, 0);
}
} // namespace
