#pragma once

#include "support/AudioMeasures.h"
#include "support/ProcessorHarness.h"

#include <memory>
#include <vector>

// Plays factory programs as a listener would try them: a short phrase for their level, every key
// alone for their evenness, and the low keys for a bass's weight.
namespace quilloxtest
{

struct HeldNote
{
    double on, off;
    int key;
};

/** C4, E4 and G4, then C3 with C4 held. */
inline const std::vector<HeldNote>& loudnessPhrase()
{
    static const std::vector<HeldNote> phrase { { 0.0, 0.45, 60 }, { 0.5, 0.95, 64 }, { 1.0, 1.45, 67 },
                                                { 1.5, 2.5, 48 }, { 1.5, 2.5, 60 } };
    return phrase;
}

constexpr double loudnessPhraseSeconds = 3.5;

struct ProgramPlayer
{
    ProgramPlayer (int programNumber, double rate, int blockLength = 512)
        : processor (std::make_unique<PlovisProcessor>()), program (programNumber), sampleRate (rate), blockSize (blockLength)
    {
        processor->prepareToPlay (sampleRate, blockSize);
        reload();
    }

    /** Selects the program again, which stops every note and sound: each play starts from silence. */
    void reload()
    {
        processor->setCurrentProgram (program);
        renderBlock (*processor, blockSize); // takes the load
    }

    /** Left and right of the notes played from the first sample, velocity 100, block by block. */
    std::vector<std::vector<float>> play (const std::vector<HeldNote>& notes, double seconds)
    {
        const int blocks = (int) std::ceil (seconds * sampleRate / blockSize);
        std::vector<std::vector<float>> out (2, std::vector<float> ((size_t) (blocks * blockSize)));

        for (int b = 0; b < blocks; ++b)
        {
            const int64_t start = (int64_t) b * blockSize;
            juce::MidiBuffer midi;

            // Key-ups first, so that a note released and struck in one sample is struck last.
            for (const auto& note : notes)
                if (const auto off = std::llround (note.off * sampleRate) - start; off >= 0 && off < blockSize)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note.key), (int) off);
            for (const auto& note : notes)
                if (const auto on = std::llround (note.on * sampleRate) - start; on >= 0 && on < blockSize)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note.key, (juce::uint8) 100), (int) on);

            const auto block = renderBlock (*processor, blockSize, midi);
            for (int c = 0; c < 2; ++c)
                std::copy (block.getReadPointer (c), block.getReadPointer (c) + blockSize, out[(size_t) c].begin() + start);
        }

        return out;
    }

    /** Integrated loudness of the phrase, LUFS, and its peak in dBFS. */
    std::pair<double, double> phraseLoudnessAndPeak()
    {
        reload();
        const auto out = play (loudnessPhrase(), loudnessPhraseSeconds);
        return { audiomeasure::loudness (out[0], out[1], sampleRate),
                 audiomeasure::gainToDb (std::max (audiomeasure::peak (out[0]), audiomeasure::peak (out[1]))) };
    }

    /** One key alone, struck from silence: held for a second, heard for half a second more (a slow
        program locked to the beat waits up to half a second for its first read). */
    std::vector<std::vector<float>> playKeyAlone (int key)
    {
        reload();
        return play ({ { 0.0, 1.0, key } }, 1.5);
    }

    /** C2, E2 and G2, one after another: where a bass shows its weight. */
    std::vector<std::vector<float>> playLowKeys()
    {
        reload();
        return play ({ { 0.0, 0.4, 36 }, { 0.5, 0.9, 40 }, { 1.0, 1.4, 43 } }, 1.6);
    }

    std::unique_ptr<PlovisProcessor> processor;
    int program;
    double sampleRate;
    int blockSize;
};

/** K-weighted level of a stretch, LUFS (no gating); -200 for digital silence. */
inline double keyLevel (const std::vector<std::vector<float>>& out, double sampleRate)
{
    return audiomeasure::loudness (out[0], out[1], sampleRate, false);
}

/** Share of the energy of both channels between 20 and 150 Hz. */
inline double bassShare (const std::vector<std::vector<float>>& out, double sampleRate)
{
    std::vector<float> mono (out[0].size());
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (out[0][i] + out[1][i]);

    const audiomeasure::Spectrum spectrum (mono, sampleRate, 0, mono.size(), 13);
    return spectrum.shareBelow (150.0) - spectrum.shareBelow (20.0);
}

} // namespace quilloxtest
