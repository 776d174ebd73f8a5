// Share of one core that the real processor needs at 48 kHz in 512-sample blocks: a typical
// performance (the default program, a three-note chord held), and the heaviest the instrument
// allows (a ringing voice at its longest, reads as fast as they go, 220 sounds alive, the pad
// notes near their 64, every effect on). The counter "core %" is render time divided by audio time, in percent.
#include "tests/support/ProcessorHarness.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Performance
{
    Performance (bool heaviest, int voice, int flip)
        : heavy (heaviest)
    {
        processor->prepareToPlay (sampleRate, blockSize);

        if (heavy)
        {
            const std::pair<const char*, float> knobs[] = {
                { "voice", (float) voice }, { "xor", (float) flip }, { "decay", 100.0f }, { "timing", 0.0f }, { "step", 5.0f }, { "tempo", 180.0f },
                { "length", 7.0f }, { "pad", 100.0f }, { "padSound", 1.0f }, { "space", 100.0f }, { "size", 100.0f },
                { "shimmer", 100.0f }, { "drive", 60.0f }, { "bits", 8.0f }, { "echo", 85.0f }, { "width", 100.0f },
                { "eqLow", 6.0f }, { "eqMud", 4.0f }, { "eqAir", 6.0f }, { "stopOnRelease", 0.0f },
            };
            for (const auto& [id, value] : knobs)
                quilloxtest::setPlain (*processor, id, value);
        }

        // Long enough for the sounds and the pad notes to reach their caps.
        for (int b = 0; b < 600; ++b)
            renderNextBlock();
    }

    void renderNextBlock()
    {
        juce::MidiBuffer midi;

        if (block == 1)
            for (int key : { 57, 60, 64 })
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);

        // Ten keys held, and a stream of short notes that keeps 64 pad notes fading.
        if (heavy)
        {
            if (block < 10)
                midi.addEvent (juce::MidiMessage::noteOn (1, 30 + block, (juce::uint8) 127), 0);

            if (block % 2 == 0)
            {
                const int key = 41 + (block / 2) % 68;
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 127), 10);
                midi.addEvent (juce::MidiMessage::noteOff (1, key), 400);
            }
        }

        processor->processBlock (buffer, midi);
        ++block;
    }

    int liveSounds() const { return processor->getEngine().soundEngine.numSounds(); }
    int livePadNotes() const { return processor->getEngine().soundEngine.numPadNotes(); }

    std::unique_ptr<PlovisProcessor> processor = std::make_unique<PlovisProcessor>();
    juce::AudioBuffer<float> buffer { 2, blockSize };
    const bool heavy;
    int block = 0;
};

void renderPerformance (benchmark::State& state)
{
    const bool heaviest = state.range (0) != 0;
    const int voice = (int) state.range (1), flip = (int) state.range (2);
    Performance performance (heaviest, voice, flip);
    double sounds = 0.0, padNotes = 0.0;
    const auto cpuStart = std::clock();

    for (auto _ : state)
    {
        performance.renderNextBlock();
        benchmark::DoNotOptimize (performance.buffer.getReadPointer (0));
        sounds += performance.liveSounds();
        padNotes += performance.livePadNotes();
    }

    // Processor time over audio time, in percent of one core (processor time, so that other
    // programs on a busy machine do not count).
    const double cpuSeconds = (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double iterations = (double) state.iterations();
    const double audioSeconds = iterations * blockSize / sampleRate;
    state.counters["core %"] = 100.0 * cpuSeconds / audioSeconds;
    state.counters["sounds"] = sounds / iterations;
    state.counters["pad notes"] = padNotes / iterations;
    static const char* const voices[] = { "Digital", "Glass", "Pluck", "Warm", "Soft", "Felt piano", "Music box", "Harp", "Hum" };
    // Under "Digital" the default text's lower-case letters are beeps; flipped, falls or chirps.
    const std::string heavySounds = voice != 0 ? voices[voice] : (flip == 224 ? "chirps" : (flip == 192 ? "falls" : "beeps"));
    state.SetLabel (heaviest ? "heaviest: " + heavySounds + " read as fast as they go, the pad notes at their cap, every effect"
                             : "typical: default program, a chord");
}
} // namespace

// Arguments: heaviest or typical, the voice, the flip. The heaviest voices are the ones that ring
// together rather than one at a time: "Hum" (the costliest per sample), "Soft", "Warm", "Pluck",
// and the digital beeps, falls and chirps (plain, flip 192, flip 224).
BENCHMARK (renderPerformance)
    ->Args ({ 0, 0, 0 })
    ->Args ({ 1, 8, 0 })
    ->Args ({ 1, 4, 0 })
    ->Args ({ 1, 3, 0 })
    ->Args ({ 1, 2, 0 })
    ->Args ({ 1, 0, 0 })
    ->Args ({ 1, 0, 192 })
    ->Args ({ 1, 0, 224 })
    ->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce; // the processor posts its host reports through the message loop

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
