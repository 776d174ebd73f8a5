#pragma once

#include "core/PlovisProcessor.h"
#include "editor/PlovisContent.h"
#include "support/FamilySettingsHome.h"

#include <memory>
#include <vector>

namespace contenttest
{
/*  A real processor at 48 kHz with the content panel built on it, played block by
    block from the test; what the field view passes on is recorded as well as printed.
*/
struct ContentRig
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    explicit ContentRig (const juce::String& text = "abcdefghijklmnopqrstuvwxyz")
    {
        testsupport::resetFamilySettings();
        processor->setText (text);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);  // as a host does
        processor->prepareToPlay (sampleRate, blockSize);
        content = std::make_unique<PlovisContent> (*processor);
        content->stopTimer();  // frames are driven by the test unless it pumps the loop

        auto print = content->fieldView.onRead;
        content->fieldView.onRead = [this, print] (const Plovis::ReadEvent& e)
        {
            passedOn.push_back (e);
            print (e);
        };
    }

    ~ContentRig()
    {
        content.reset();
        testsupport::resetFamilySettings();
    }

    void renderBlock (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        processor->processBlock (buffer, midi);
    }

    void play (int note, int velocity = 100)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 0);
        renderBlock (midi);
    }

    void release (int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        renderBlock (midi);
    }

    void set (const char* id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** The start of the last block, where the view's playhead estimate begins. */
    int64_t blockStart() const
    {
        const auto& info = processor->getTransportInfo();
        return info.sampleCountAtBlockEnd.load() - info.blockLength.load();
    }

    /** Puts an event into the processor's queue as the engine would. */
    void inject (Plovis::ReadEvent e) { processor->handleReadEvent (e); }

    static Plovis::ReadEvent read (int64_t position, int rippleId, int cell, uint32_t character = 'x', int kind = 2)
    {
        Plovis::ReadEvent e;
        e.samplePosition = position;
        e.rippleId = rippleId;
        e.rippleNote = rippleId;
        e.playedNote = rippleId;
        e.charIndex = cell;
        e.character = character;
        e.soundCode = (int) character;
        e.soundKind = kind;
        e.velocity = 0.8;
        e.soundLength = 0.2;
        return e;
    }

    static Plovis::ReadEvent flagged (int64_t position, int rippleId, bool begin, bool end)
    {
        Plovis::ReadEvent e;
        e.samplePosition = position;
        e.rippleId = rippleId;
        e.rippleNote = 60;
        e.startColumn = 80;
        e.isRippleBegin = begin;
        e.isRippleEnd = end;
        e.velocity = 0.8;
        return e;
    }

    std::unique_ptr<PlovisProcessor> processor = std::make_unique<PlovisProcessor>();
    std::unique_ptr<PlovisContent> content;
    std::vector<Plovis::ReadEvent> passedOn;
};
} // namespace contenttest
