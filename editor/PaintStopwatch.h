#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace PlovisUI
{
/*  Times every paint pass of a component and its children, which JUCE 7 does not report.
    Two invisible, unclipped marks go in as the component's first and last children; the
    framework paints them, whatever else the pass covers, before and after the others
    (children added later, such as overlay cards, come after the end mark).
    Message thread only.
*/
class PaintStopwatch
{
public:
    /** Adds the marks to the component (call before and after adding everything else). */
    void addStartMark (juce::Component& owner) { owner.addAndMakeVisible (startMark, 0); }
    void addEndMark (juce::Component& owner) { owner.addAndMakeVisible (endMark); }
    void setBounds (juce::Rectangle<int> area)
    {
        startMark.setBounds (area);
        endMark.setBounds (area);
    }

    std::function<void (double seconds)> onPainted;

private:
    struct Mark : juce::Component
    {
        explicit Mark (std::function<void()> onPaint) : callback (std::move (onPaint))
        {
            setPaintingIsUnclipped (true);
        }

        void paint (juce::Graphics&) override { callback(); }

        // Never under the pointer, for the mouse or for anything looking for what is there.
        bool hitTest (int, int) override { return false; }

        std::function<void()> callback;
    };

    double startedMs = -1.0;

    Mark startMark { [this] { startedMs = juce::Time::getMillisecondCounterHiRes(); } };
    Mark endMark { [this]
    {
        if (startedMs >= 0.0 && onPainted != nullptr)
            onPainted ((juce::Time::getMillisecondCounterHiRes() - startedMs) / 1000.0);
        startedMs = -1.0;
    } };
};
} // namespace PlovisUI
