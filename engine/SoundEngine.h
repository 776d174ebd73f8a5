#pragma once

#include "engine/Phasor.h"
#include "engine/Sound.h"
#include "engine/SoundEffects.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plovis
{

/** Plays the short sound of every character read, and the pad under every note.

    Owned by the engine and used only on the audio thread. Every list is sized in prepare();
    starting, cutting and rendering sounds allocate nothing.
*/
class SoundEngine
{
public:
    static constexpr int maxChunk = 2048;
    static constexpr int maxLiveSounds = 220;
    static constexpr int soundCapacity = 224;
    static constexpr int voiceBufferCount = 228;
    static constexpr int maxPadNotes = 64;

    SoundEngine();

    void prepare (double sampleRate);
    void reset();
    /** All notes off: silences everything like reset but keeps the sound engine's sample time. */
    void resetKeepingTime();

    /** Renders the chunk's sounds and pad, then its effect stages, into left and right (n <= 2048). */
    void render (float* left, float* right, int n);

    void startSound (int32_t kind, double frequency, double length, double gain, double pan, int32_t startOffset,
                     double velocity, double level, double decayFactor, int32_t soundGroup);
    /** Undoes a ripple's reads from sound-engine time `from` on. */
    void cutSounds (int32_t soundGroup, int64_t from);
    void removeSound (int index);

    void startPadNote (int32_t rippleId, double frequency, double level);
    void updatePadWave (int32_t rippleId, const int32_t* codes, int32_t count);
    /** The key of this ripple is up: its pad note fades out. */
    void releasePadNotes (int32_t rippleId);

    int64_t getNow() const noexcept { return now; }
    int numSounds() const noexcept { return (int) sounds.size(); }
    int numPadNotes() const noexcept { return (int) padNotes.size(); }
    int numFreeBuffers() const noexcept { return (int) freeBuffers.size(); }
    const Sound& getSound (int index) const { return sounds[(std::size_t) index]; }
    const PadNote& getPadNote (int index) const { return padNotes[(std::size_t) index]; }
    const float* getCleanBus() const noexcept { return cleanBus.data(); }

    // Copied from the settings every chunk by the engine.
    int32_t bits = 16;
    double drive = 0, padLevel = 0, reverbAmount = 0, reverbSize = 0.6, shimmer = 0;
    bool padWarm = false;

    /** The engine's shared random state; every draw advances it. */
    uint32_t* random = nullptr;

    /** The speech buses for the current chunk, or null when no voice speaks. */
    const float* speechLeftIn = nullptr;
    const float* speechRightIn = nullptr;

    /** Delay for the "Sing early" alignment, in samples. */
    int32_t latency = 0;

private:
    /** What the digital sounds carry through one chunk: the chirp's modulator sine and its decaying
        index, and the pitch ratio of the sweeping "fall" and "rise" with its factor per sample. */
    struct DigitalChunk
    {
        Phasor modulator;
        double index, indexDecay;
        double sweep, sweepStep;
    };

    void renderSound (Sound& sound, float* left, float* right, int first, int n);
    double digitalSample (Sound& sound, DigitalChunk& chunk);
    void renderNamedVoice (Sound& sound, float* left, float* right, int first, int n);
    template <int32_t kind>
    void renderNamedVoiceOf (Sound& sound, float* left, float* right, int first, int n);
    void setupNamedVoice (Sound& sound, VoiceBuffer& buffer, double decayScale);
    void addPartial (VoiceBuffer& buffer, double frequency, double amplitude, double decaySeconds, double fastShare);
    /** Sets the harp string's loop for this pitch: its fundamental falls 60 dB in ringSeconds at every rate. */
    void tuneString (VoiceBuffer& buffer, double frequency, double ringSeconds) const;
    static void removeBurstOffset (VoiceBuffer& buffer) noexcept;
    void renderPad (float* left, float* right, int n);
    void alignForLatency (float* left, float* right, int n);
    void clearAlignLines();
    double noise();

    std::vector<float> cleanBus;
    double sampleRate = 48000.0;

    std::vector<VoiceBuffer> voiceBuffers;
    std::vector<int32_t> freeBuffers;

    int64_t now = 0;
    double defaultRelease = 0.9995;

    std::vector<Sound> sounds;
    std::vector<PadNote> padNotes;

    struct AlignLine
    {
        std::vector<float> samples;
        int32_t writePosition = 0;
    };
    AlignLine alignLeft, alignRight, alignClean;
    int32_t alignDelay = 0;

    /** Drive, reverb and output stage. */
    SoundEffects effects;

    uint32_t ownRandom = 0x9E3779B9u;
};

} // namespace Plovis
