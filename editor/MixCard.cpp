/*
 * Shows a card of vertical level faders in two groups and edits one parameter with each. MixFader
 * reads its parameter directly when painting and writes through a ParameterAttachment, whose
 * callback repaints it when the value changes from elsewhere. Its dragging flag mirrors an open
 * host gesture: mouseDown() opens it, and mouseUp() or the destructor closes it. MixCard owns the
 * faders in one flat list, with firstGroupSize marking where the second group starts, and lays
 * them out in resized().
 */
#include "editor/MixCard.h"

#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "family/AboutPanel.h"
#include "family/InfoStrip.h"

#include <cmath>

namespace PlovisUI
{
namespace
{
constexpr float faderWidth = 72.0f, faderHeight = 190.0f, cardHeight = 246.0f, groupGap = 20.0f;
} // namespace

//==============================================================================
MixFader::MixFader (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, juce::String titleText,
                    juce::Colour colour)
    : parameter (tree.getParameter (parameterId)),
      title (std::move (titleText)),
      faderColour (colour)
{
    setRepaintsOnMouseActivity (true);

    // The attachment exists exactly when the parameter does, so the later checks of attachment
    // guard the parameter as well.
    if (parameter != nullptr)
        attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float) { repaint(); }, tree.undoManager);
}

MixFader::~MixFader()
{
    // A card closed mid-drag must not leave the host thinking the level is still held.
    if (dragging && attachment != nullptr)
        attachment->endGesture();
}

float MixFader::normalisedValue() const noexcept
{
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

float MixFader::thumbY() const noexcept
{
    // The top of the track is 1 and the bottom 0, so a value of 0.75 sits a quarter of the way
    // down.
    return trackTop + trackLength() * (1.0f - normalisedValue());
}

void MixFader::setNormalised (float v, bool asPartOfGesture)
{
    if (attachment == nullptr)
        return;

    // The attachment takes values in the parameter's own units, so the normalised value is limited
    // to 0..1 and converted first.
    const auto plain = parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, v));

    // A part of a gesture needs one that is already open; a complete gesture opens and closes its
    // own.
    if (asPartOfGesture)
        attachment->setValueAsPartOfGesture (plain);
    else
        attachment->setValueAsCompleteGesture (plain);
}

void MixFader::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float t = trackX(), length = trackLength();
    const bool hovered = isMouseOverOrDragging();

    g.setColour (Palette::text);
    g.setFont (getDisplayFont (10.5f).withExtraKerningFactor (0.08f));
    g.drawFittedText (title, juce::Rectangle<float> { 0.0f, 0.0f, w, juce::jmin (h, 16.0f) }.toNearestInt(),
                      juce::Justification::centred, 1, 0.85f);

    const juce::Rectangle<float> track { t, trackTop, 14.0f, length };
    g.setColour (Palette::background);
    g.fillRect (track);
    g.setColour (Palette::rule);
    g.drawRect (track, 1.0f);

    // A fader with an unknown parameter still shows its title and an empty track.
    if (parameter == nullptr)
        return;

    const float zero = parameter->convertTo0to1 (0.0f);
    // The zero line is drawn only when plain 0 lies strictly inside the range. On a linear range
    // of -60 to 12 it sits at 60 / 72, about 0.83 of the way up.
    if (zero > 0.0f && zero < 1.0f)
    {
        const float yz = trackTop + length * (1.0f - zero);
        g.setColour (Palette::dimText.withAlpha ((juce::uint8) 0x99));
        g.drawLine (t - 4.0f, yz, t + 18.0f, yz, 1.0f);
    }

    const float v = normalisedValue(), y = thumbY();
    if (v > 0.002f)
    {
        g.setColour (faderColour.withAlpha (hovered ? 0.95f : 0.8f));
        // The fill runs from the thumb's centre down to 3 px above the track's end; the limit
        // keeps its height from going negative when the thumb is nearly at the bottom.
        g.fillRect (juce::Rectangle<float> { t + 3.0f, y, 8.0f, juce::jmax (trackTop + length - y - 3.0f, 0.0f) });
    }

    const auto thumb = juce::Rectangle<float> (28.0f, 6.0f).withCentre ({ t + 7.0f, y });
    g.setColour (Palette::surface);
    g.fillRect (thumb);
    g.setColour (Palette::text);
    g.drawRect (thumb, 1.4f);

    const float s = juce::jmin (h - 16.0f, 18.0f);
    g.setFont (getDisplayFont (11.0f));
    g.drawText (parameter->getCurrentValueAsText(), juce::Rectangle<float> { 0.0f, h - s, w, s }, juce::Justification::centred,
                false);
}

void MixFader::mouseDown (const juce::MouseEvent& e)
{
    // A double-click's second press arrives while the first gesture may still be open.
    if (attachment == nullptr || dragging)
        return;

    // The gesture is opened before the jump below, which is sent as part of it.
    attachment->beginGesture();
    dragging = true;

    const float t = trackX(), length = trackLength();
    const auto p = e.position;

    // A zero-length track (a fader squeezed below 50 px) has nowhere to jump to.
    if (length > 0.0f && std::abs (p.y - thumbY()) > 6.0f && p.x >= t - 8.0f && p.x <= t + 22.0f && p.y >= trackTop
        && p.y <= trackTop + length)
        setNormalised ((trackTop + length - p.y) / length, true);

    // Read after a possible jump, so the drag goes on from the new level.
    valueAtPress = normalisedValue();
}

void MixFader::mouseDrag (const juce::MouseEvent& e)
{
    const float length = trackLength();

    if (! dragging || length <= 0.0f)
        return;

    const float fineness = e.mods.isShiftDown() ? 5.0f : 1.0f;
    const float moved = std::round (e.position.y - e.mouseDownPosition.y);
    // Measured from the press, not from the last event, so limiting at the ends doesn't build up
    // drift. On a 140 px track 14 px up adds 0.1, or 0.02 with Shift.
    setNormalised (valueAtPress - moved / (length * fineness), true);
}

void MixFader::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    attachment->endGesture();
}

void MixFader::mouseDoubleClick (const juce::MouseEvent&)
{
    if (attachment == nullptr)
        return;

    // getDefaultValue() is already normalised, as setNormalised() expects.
    const float standard = parameter->getDefaultValue();

    // Inside the press's open gesture when there is one, so the host never sees two at once.
    setNormalised (standard, dragging);
    // Without this, a drag that goes on after the reset would start again from the old level.
    valueAtPress = normalisedValue();
}

void MixFader::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A sideways scroll has no vertical part and leaves the level alone.
    if (wheel.deltaY == 0.0f)
        return;

    // The step is a fixed hundredth of the range whatever the size of the scroll, and each event
    // is a gesture of its own.
    setNormalised (normalisedValue() + (wheel.deltaY > 0.0f ? 0.01f : -0.01f), false);
}

//==============================================================================
MixCard::MixCard (juce::AudioProcessorValueTreeState& tree, juce::Rectangle<float> mixButtonBounds, juce::Colour faderColour,
                  const std::vector<Entry>& firstGroup, const std::vector<Entry>& secondGroup)
    : anchor (mixButtonBounds),
      firstGroupSize ((int32_t) firstGroup.size())
{
    setWantsKeyboardFocus (true);

    for (const auto* group : { &firstGroup, &secondGroup })
        for (const auto& entry : *group)
        {
            // The card doesn't get ownership through addAndMakeVisible(); the vector holds it. The
            // move comes last because fader is null afterwards.
            auto fader = std::make_unique<MixFader> (tree, entry.parameterId, entry.title, faderColour);
            qev::InfoStrip::setHelpText (*fader, entry.title, entry.help);
            addAndMakeVisible (*fader);
            faders.push_back (std::move (fader));
        }
}

void MixCard::resized()
{
    // Five faders need 5 * 72 + 32 + 20 = 412 px. The group gap is counted even if one group is
    // empty.
    const float width = (float) faders.size() * faderWidth + 32.0f + groupGap;

    auto x = anchor.getCentreX() - width / 2.0f;
    x = x < 8.0f ? 8.0f : juce::jmin (x, (float) getWidth() - width - 8.0f);

    // Above the button if it fits, otherwise below. A button at y = 300 puts the card at 46; at y
    // = 200 it would be -54, so the card goes under the button.
    auto y = anchor.getY() - 8.0f - cardHeight;
    if (y < 8.0f)
        y = anchor.getBottom() + 8.0f;

    card = { x, y, width, cardHeight };

    for (size_t k = 0; k < faders.size(); ++k)
    {
        // Faders from firstGroupSize onwards are shifted by the gap that separates the groups.
        const float fx = card.getX() + 16.0f + faderWidth * (float) k + ((int32_t) k >= firstGroupSize ? groupGap : 0.0f);
        faders[k]->setBounds (juce::Rectangle<float> { fx, card.getY() + 16.0f + 24.0f, faderWidth, faderHeight }.toNearestInt());
    }
}

void MixCard::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x33));
    g.setColour (Palette::surface.brighter (0.15f));
    g.fillRect (card);
    g.setColour (Palette::lightText);
    g.drawRect (card, 1.0f);

    g.setColour (Palette::text);
    g.setFont (getDisplayFont (10.0f).withExtraKerningFactor (0.2f));
    g.drawText ("MIX", juce::Rectangle<float> { card.getX() + 16.0f, card.getY() + 16.0f, card.getWidth() - 32.0f, 16.0f },
                juce::Justification::centredLeft, true);

    // A divider only makes sense with faders on both sides. It stands 10 px left of the second
    // group, in the middle of the 20 px gap.
    if (firstGroupSize >= 1 && firstGroupSize < (int32_t) faders.size())
    {
        const auto& first = *faders[(size_t) firstGroupSize];
        g.setColour (Palette::rule);
        g.fillRect (juce::Rectangle<float> { (float) first.getX() - 10.0f, (float) first.getY() + 4.0f, 1.0f,
                                             (float) first.getHeight() - 8.0f });
    }
}

void MixCard::mouseUp (const juce::MouseEvent& e)
{
    // Clicks on a fader go to that child, so this sees only the card's own area and the space
    // around it.
    if (! card.contains (e.position) && onClose != nullptr)
        onClose();
}

bool MixCard::keyPressed (const juce::KeyPress& key)
{
    if (! qev::family::isPlainEscape (key))
        return false;

    // Called last, with a constant returned after it, so the handler may remove the card without a
    // member being used afterwards.
    if (onClose != nullptr)
        onClose();
    return true;
}
} // namespace PlovisUI
