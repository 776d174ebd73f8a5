// Cost of the robot's eight formant voices at 48 kHz: all eight speaking at once (word after word,
// each panned into a stereo speech bus as the engine does), eight silent voices, and the planning
// that the conductor runs when it queues an utterance. "core_%" is the share of one core that
// rendering in real time takes.
#include "speech/Phoneme.h"
#include "speech/RobotVoice.h"

#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int voiceCount = 8;

const char* const words[] = { "DH AX0", "R IH1 V ER0", "R IH0 M EH1 M B ER0 Z", "EH1 V ER0 IY0", "S T OW1 N",
                              "IH1 T", "HH AE1 Z", "P AE1 S T", "OW1 V ER0", "CH IY1 Z", "S K W EH1 R" };

Plovis::RobotProfile robot (int which)
{
    Plovis::RobotProfile p;
    switch (which % 6)
    {
        case 0: p.level = 0.6; p.jitter = 0.7; p.shimmer = 0.6; p.breath = 0.35; break;                            // Doris
        case 1: p.sourceShape = 1; p.ring = 1.0; p.pitchSyncEcho = 1; p.level = 0.88; p.jitter = p.shimmer = 0.3; break;   // Bazza
        case 2: p.sourceShape = 1; p.ring = 1.0; p.pitchSyncEcho = 1; p.ringHz = 55; p.level = 1.8; p.jitter = p.shimmer = 0.25; break;
        case 3: p.sourceShape = 1; p.ring = 1.0; p.ringHz = 30; p.level = 1.62; p.jitter = p.shimmer = 0.25; break;
        case 4: p.lowpassHz = 3400; p.crush = 1; p.level = 0.6; break;                                               // Little Kevin
        default: p.sourceShape = 1; p.formantScale = 0.78; p.ring = 0.6; p.level = 1.24; p.jitter = 0.5; p.shimmer = 0.4; p.breath = 0.2; break;
    }
    p.lilt = 0.25;
    return p;
}

/** Eight voices that never fall silent: each queues its next word as the last one fades. */
struct Choir
{
    std::array<std::unique_ptr<Plovis::RobotVoice>, voiceCount> voices;
    std::vector<Plovis::PhonemeList> lists;
    std::array<int, voiceCount> nextWord {};
    std::vector<float> scratch, left, right;
    int profileChoice;

    Choir (int chunk, int robotChoice, double vibratoCents) : profileChoice (robotChoice)
    {
        for (const auto* w : words)
            lists.push_back (Plovis::parsePhonemes (w));
        for (int k = 0; k < voiceCount; ++k)
        {
            voices[(size_t) k] = std::make_unique<Plovis::RobotVoice>();
            voices[(size_t) k]->prepare (sampleRate);
            voices[(size_t) k]->vibratoCents = vibratoCents;
            nextWord[(size_t) k] = k;
        }
        scratch.resize ((size_t) chunk);
        left.resize ((size_t) chunk);
        right.resize ((size_t) chunk);
    }

    void renderChunk (int n)
    {
        std::fill (left.begin(), left.begin() + n, 0.0f);
        std::fill (right.begin(), right.begin() + n, 0.0f);
        for (int k = 0; k < voiceCount; ++k)
        {
            auto& voice = *voices[(size_t) k];
            if (voice.queued == 0 && voice.frameIndex + 1 >= (int64_t) voice.frames.size())
            {
                const auto& list = lists[(size_t) (nextWord[(size_t) k]++ % (int) lists.size())];
                const auto profile = robot (profileChoice < 0 ? k : profileChoice);
                voice.queueUtterance (list.data(), (int64_t) list.size(), 110.0 * std::exp2 (k / 5.0), profile,
                                      0.0, 0, false, false, -1);
            }
            if (voice.isSilent())
                continue;

            std::fill (scratch.begin(), scratch.begin() + n, 0.0f);
            voice.renderBlock (scratch.data(), n);
            const double pan = -0.7 + 0.2 * k;
            const auto gl = (float) std::sqrt ((1.0 - pan) / 2.0), gr = (float) std::sqrt ((1.0 + pan) / 2.0);
            for (int i = 0; i < n; ++i)
            {
                left[(size_t) i] += scratch[(size_t) i] * gl;
                right[(size_t) i] += scratch[(size_t) i] * gr;
            }
        }
    }
};

/** Runs one chunk per iteration and reports the share of one core that real time takes: on
    average, and in the fastest stretch of about 0.1 s of audio (the code's own cost on a busy machine). */
template <typename RenderChunk>
void measureLoad (benchmark::State& state, int chunk, RenderChunk&& renderChunk)
{
    using Clock = std::chrono::steady_clock;
    const int64_t batch = std::max<int64_t> (1, (int64_t) (0.1 * sampleRate) / chunk);
    double fastestBatch = 1e30;
    int64_t inBatch = 0;
    const auto start = Clock::now();
    auto batchStart = start;

    for (auto _ : state)
    {
        renderChunk();
        if (++inBatch == batch)
        {
            const auto now = Clock::now();
            fastestBatch = std::min (fastestBatch, std::chrono::duration<double> (now - batchStart).count());
            batchStart = now;
            inBatch = 0;
        }
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;

    const double audioSeconds = (double) state.iterations() * chunk / sampleRate;
    state.counters["core_%"] = 100.0 * elapsed.count() / audioSeconds;
    if (fastestBatch < 1e30)
        state.counters["core_%_best"] = 100.0 * fastestBatch / ((double) (batch * chunk) / sampleRate);
    state.counters["ns_per_voice_sample"] = 1e9 * elapsed.count() / ((double) state.iterations() * chunk * voiceCount);
}

/** range(0): chunk size; range(1): robot (0..5), or -1 for the six robots spread over the voices;
    range(2): 1 for a 35-cent vibrato on every voice. */
void eightVoicesSpeaking (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const auto chunk = (int) state.range (0);
    Choir choir (chunk, (int) state.range (1), state.range (2) > 0 ? 35.0 : 0.0);
    for (int i = 0; i < 50; ++i)
        choir.renderChunk (chunk);   // every voice under way

    measureLoad (state, chunk, [&] {
        choir.renderChunk (chunk);
        benchmark::DoNotOptimize (choir.left.data());
        benchmark::DoNotOptimize (choir.right.data());
    });

    static const char* names[] = { "Doris", "Bazza", "Clive", "Reginald", "Little Kevin", "Big Norman" };
    std::string label = state.range (1) < 0 ? "six robots mixed" : names[state.range (1)];
    state.SetLabel (label + (state.range (2) > 0 ? ", vibrato" : ""));
}

void eightVoicesSilent (benchmark::State& state)
{
    std::array<Plovis::RobotVoice, voiceCount> voices;
    for (auto& v : voices)
        v.prepare (sampleRate);
    std::vector<float> buffer (2048);

    measureLoad (state, 2048, [&] {
        for (auto& v : voices)
            if (! v.isSilent())
                v.renderBlock (buffer.data(), 2048);
    });
}

/** The conductor's queueing of a long utterance: up to eight lead-in plans and one length plan. */
void planLongUtterance (benchmark::State& state)
{
    Plovis::PhonemeList list;
    while (list.size() < 160)
        for (const auto* w : words)
            for (const auto& p : Plovis::parsePhonemes (w))
                list.push_back (p);
    list.resize (160);

    Plovis::RobotVoice voice;
    voice.prepare (sampleRate);
    const auto profile = robot (0);

    for (auto _ : state)
    {
        int64_t total = 0;
        for (int i = 0; i < 8; ++i)
            total += voice.planLeadIn (list.data(), (int64_t) list.size(), profile, 2.0 + i * 0.01, 8000);
        total += voice.planLength (list.data(), (int64_t) list.size(), profile, 2.0, 8000);
        benchmark::DoNotOptimize (total);
    }
}

} // namespace

BENCHMARK (eightVoicesSpeaking)->Args ({ 2048, -1, 0 })->Args ({ 2048, -1, 1 })->Args ({ 32, -1, 0 })
                               ->Args ({ 2048, 0, 0 })->Args ({ 2048, 1, 0 })->Args ({ 2048, 4, 0 })->Args ({ 2048, 5, 0 });
BENCHMARK (eightVoicesSilent);
BENCHMARK (planLongUtterance)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
