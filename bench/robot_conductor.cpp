// Cost of the robot singing: the real processor at 48 kHz in 512-sample blocks, an eight-note chord
// on every 1/16 step at 120 bpm, each held until the next, so that every voice is always saying
// a word ("soundingVoices" counts them per block). Prints render time over audio time ("renderOverAudio"; below 1 is
// faster than real time) for a short text and for a 100,000-character one (the conductor's
// tables keep a note's cost independent of the text's length), sung and arpeggiated.
#include "core/PlovisProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int stepSamples = 6000;   // 1/16 at 120 bpm

void setChoice (PlovisProcessor& p, const char* id, int index)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
}

juce::String textOfLength (int length)
{
    const juce::String sentence ("the river remembers every stone it has passed over ");
    juce::String text;

    while (text.length() < length)
        text += sentence;

    return text.substring (0, length);
}

void singChordPattern (benchmark::State& state)
{
    const int textLength = (int) state.range (0);
    const bool arpeggio = state.range (1) != 0;

    juce::ScopedNoDenormals noDenormals;
    auto processor = std::make_unique<PlovisProcessor>();
    processor->setText (textOfLength (textLength));
    processor->prepareToPlay (sampleRate, blockSize);
    setChoice (*processor, "robot", 1);
    setChoice (*processor, "robotSays", 1);                // letters: one unit per letter
    setChoice (*processor, "robotTiming", arpeggio ? 3 : 2);

    juce::AudioBuffer<float> buffer (2, blockSize);
    int64_t now = 0;
    int chord = 0;
    double renderSeconds = 0.0, audioSeconds = 0.0, busySum = 0.0;
    int blocks = 0;

    const int chords[][8] = { { 48, 55, 60, 64, 67, 72, 76, 79 }, { 50, 57, 62, 65, 69, 74, 77, 81 },
                              { 52, 59, 64, 67, 71, 76, 79, 83 }, { 53, 60, 65, 69, 72, 77, 81, 84 } };

    for (auto _ : state)
    {
        // One second of audio per iteration.
        for (int b = 0; b < (int) (sampleRate / blockSize); ++b)
        {
            juce::MidiBuffer midi;

            for (int64_t step = (now + stepSamples - 1) / stepSamples * stepSamples; step < now + blockSize; step += stepSamples)
            {
                const auto offset = (int) (step - now);
                const auto* on = chords[chord % 4];
                const auto* off = chords[(chord + 3) % 4];   // the chord before

                for (int k = 0; k < 8; ++k)
                    midi.addEvent (juce::MidiMessage::noteOff (1, off[k]), offset);
                for (int k = 0; k < 8; ++k)
                    midi.addEvent (juce::MidiMessage::noteOn (1, on[k], (juce::uint8) 100), offset);

                ++chord;
            }

            const auto start = std::chrono::steady_clock::now();
            processor->processBlock (buffer, midi);
            renderSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            audioSeconds += blockSize / sampleRate;
            now += blockSize;

            int busy = 0;
            for (const auto& voice : processor->getEngine().voices)
                busy += voice.isSilent() ? 0 : 1;
            busySum += busy;
            ++blocks;

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }

    state.counters["renderOverAudio"] = renderSeconds / std::max (audioSeconds, 1e-9);
    state.counters["soundingVoices"] = busySum / std::max (blocks, 1);
    state.SetLabel (std::string (arpeggio ? "arpeggio" : "sung") + ", text of " + std::to_string (textLength));
}
} // namespace

BENCHMARK (singChordPattern)->Args ({ 51, 0 })->Args ({ 100000, 0 })->Args ({ 51, 1 })->Args ({ 100000, 1 })
    ->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
