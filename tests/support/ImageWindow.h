#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace testsupport
{
/*  A desktop window without a display, for running an editor as a host shows it: its peer
    collects the areas that components mark dirty, as a native window does, and at each
    vertical blank (a 60 Hz timer, started with startVBlank) clears them in an image of the
    window and paints the component tree into them with that area as the clip, as the
    Linux peer does. What the window shows is the image. Message thread only.
*/
class ImageWindow : public juce::Component, private juce::Timer
{
public:
    explicit ImageWindow (juce::Component& shown) : content (shown)
    {
        setSize (shown.getWidth(), shown.getHeight());
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
    }

    ~ImageWindow() override
    {
        stopTimer();
        removeFromDesktop();
        removeChildComponent (&content);
    }

    void startVBlank() { startTimerHz (60); }

    /** Paints every area marked dirty since the last paint; returns the pixels painted. */
    int64_t paintDirtyAreas()
    {
        auto* peer = dynamic_cast<Peer*> (getPeer());
        return peer != nullptr ? peer->paintDirty() : 0;
    }

    /** Marks the whole window dirty, as a newly shown window is. */
    void invalidateAll() { repaint(); }

    /** What the window shows now. */
    const juce::Image& getImage() const { return image; }

    /** A fresh full paint of the window into a new image, for comparison. */
    juce::Image paintEverything()
    {
        juce::Image full (juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::LowLevelGraphicsSoftwareRenderer context (full);
        getPeer()->handlePaint (context);
        return full;
    }

    int64_t getPaintCount() const noexcept { return paints; }
    int64_t getPaintedPixels() const noexcept { return paintedPixels; }

    void resized() override { content.setBounds (getLocalBounds()); }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new Peer (*this, styleFlags); }

private:
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (ImageWindow& w, int flags) : ComponentPeer (w, flags), window (w) { bounds = w.getBounds(); }

        int64_t paintDirty()
        {
            if (dirty.isEmpty())
                return 0;

            auto& image = window.image;
            if (image.getWidth() != bounds.getWidth() || image.getHeight() != bounds.getHeight())
            {
                image = juce::Image (juce::Image::ARGB, std::max (bounds.getWidth(), 1), std::max (bounds.getHeight(), 1), true);
                dirty = image.getBounds();
            }

            auto region = dirty;
            dirty.clear();
            region.clipTo (image.getBounds());

            int64_t pixels = 0;
            for (const auto& r : region)
            {
                image.clear (r);
                pixels += (int64_t) r.getWidth() * r.getHeight();
            }

            juce::LowLevelGraphicsSoftwareRenderer context (image, {}, region);
            handlePaint (context);
            ++window.paints;
            window.paintedPixels += pixels;
            return pixels;
        }

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        using ComponentPeer::localToGlobal;
        using ComponentPeer::globalToLocal;
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return false; }
        void toFront (bool) override {}
        void toBehind (ComponentPeer*) override {}
        bool isFocused() const override { return true; }
        void grabFocus() override {}
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
        void repaint (const juce::Rectangle<int>& area) override { dirty.add (area.getIntersection (bounds.withZeroOrigin())); }
        void performAnyPendingRepaintsNow() override { paintDirty(); }
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

    private:
        ImageWindow& window;
        juce::Rectangle<int> bounds;
        juce::RectangleList<int> dirty;
    };

    void timerCallback() override { paintDirtyAreas(); }

    juce::Component& content;
    juce::Image image;
    int64_t paints = 0, paintedPixels = 0;
};
} // namespace testsupport
