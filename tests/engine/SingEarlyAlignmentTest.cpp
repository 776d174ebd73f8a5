#include "engine/Sound.h"
#include "engine/SoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int lead = 5760;   // 0.12 s at 48 kHz

    int firstAudible (const std::vector<float>& samples)
    {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs (samples[i]) > 1e-6f)
                return (int) i;

        return -1;
    }

    /** A sound engine at 48 kHz with one sound of a kind started at sample 0, rendered in chunks;
        returns the left output and the clean bus as they left each chunk.
    */
    struct AlignedRender
    {
        AlignedRender (int32_t kind, int latency, int total, int chunk,
                       const float* speechLeft = nullptr, const float* speechRight = nullptr)
        {
            sound->prepare (rate);
            sound->latency = latency;
            sound->startSound (kind, 220.0, 0.3, 0.5, 0.0, 0, 0.8, 1.0, 1.0, 1);

            std::vector<float> l ((size_t) chunk), r ((size_t) chunk);

            for (int start = 0; start < total; start += chunk)
            {
                sound->speechLeftIn = start == 0 ? speechLeft : nullptr;
                sound->speechRightIn = start == 0 ? speechRight : nullptr;
                sound->render (l.data(), r.data(), chunk);
                left.insert (left.end(), l.begin(), l.end());
                clean.insert (clean.end(), sound->getCleanBus(), sound->getCleanBus() + chunk);
            }
        }

        std::unique_ptr<Plovis::SoundEngine> sound = std::make_unique<Plovis::SoundEngine>();
        std::vector<float> left, clean;
    };
} // namespace

TEST (SingEarlyAlignment, CharacterSoundsComeOutALeadLateAcrossChunks)
{
    for (const int chunk : { 512, 2048, 37 })
    {
        const AlignedRender delayed (Plovis::SoundKind::beep, lead, 8192, chunk);
        const AlignedRender direct (Plovis::SoundKind::beep, 0, 8192, chunk);

        ASSERT_EQ (firstAudible (direct.left), 1) << chunk;   // the attack starts from 0
        EXPECT_EQ (firstAudible (delayed.left), lead + 1) << chunk;

        // The same sound, only later.
        for (int i = 0; i < 2000; ++i)
            ASSERT_FLOAT_EQ (delayed.left[(size_t) (lead + i)], direct.left[(size_t) i]) << chunk << " " << i;
    }
}

TEST (SingEarlyAlignment, TheCleanBusIsDelayedWithTheSounds)
{
    const AlignedRender delayed (Plovis::SoundKind::sawBass, lead, 8192, 512);
    const AlignedRender direct (Plovis::SoundKind::sawBass, 0, 8192, 512);

    const int onset = firstAudible (direct.clean);
    ASSERT_GE (onset, 0);
    EXPECT_EQ (firstAudible (delayed.clean), onset + lead);
}

TEST (SingEarlyAlignment, SpeechIsNotDelayed)
{
    std::vector<float> speechLeft (512, 0.0f), speechRight (512, 0.0f);
    speechLeft[10] = 0.5f;

    const AlignedRender render (Plovis::SoundKind::beep, lead, 1024, 512, speechLeft.data(), speechRight.data());

    // Only the speech is heard before the lead, through the output stage's soft clip.
    EXPECT_EQ (firstAudible (render.left), 10);
    EXPECT_FLOAT_EQ (render.left[10], std::tanh (0.8f * 0.5f));

    auto rest = render.left;
    rest[10] = 0.0f;
    EXPECT_EQ (firstAudible (rest), -1);
}

TEST (SingEarlyAlignment, ALeadLongerThanTheLinesIsHeldToThem)
{
    // A quarter second of line (12004 samples at 48 kHz) less two.
    const AlignedRender render (Plovis::SoundKind::beep, 50000, 16384, 2048);

    EXPECT_EQ (firstAudible (render.left), 12002 + 1);
}
