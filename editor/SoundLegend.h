#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

class PlovisProcessor;

namespace PlovisUI
{
/** One line of the legend: a sound kind and up to eight characters of the text that play it. */
struct LegendRow
{
    int32_t kind = 0;
    juce::String name;
    juce::String characters;
};

/*  The small table of which characters of the text play which sound kind right now,
    after Flip and Shift, for the kinds the current voice can make. Rebuilt only when
    the text, Flip, Shift or the voice changed; the content's refresh asks every
    frame. Message thread only.
*/
class SoundLegend : public juce::Component
{
public:
    explicit SoundLegend (PlovisProcessor& processor);

    /** Brings the rows up to date; cheap when nothing they depend on changed. */
    void rebuildRows();

    void paint (juce::Graphics& g) override;

    const std::vector<LegendRow>& getRows() const noexcept { return rows; }

    /** The rows for a text with the given Flip, Shift and voice. */
    static std::vector<LegendRow> buildRows (const juce::String& text, int flip, int shift, int voice);

    static juce::String kindName (int32_t kind);
    static juce::Colour kindColour (int32_t kind);

private:
    PlovisProcessor& processor;
    // What the rows were built from; nothing is rebuilt while these stay the same.
    struct Inputs
    {
        juce::String text;
        int flip = 0, shift = 0, voice = 0;
        bool built = false;

        bool operator== (const Inputs& o) const
        {
            return built == o.built && flip == o.flip && shift == o.shift && voice == o.voice && text == o.text;
        }
    };
    Inputs shownInputs;
    std::vector<LegendRow> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundLegend)
};
} // namespace PlovisUI
