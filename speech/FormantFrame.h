#pragma once

#include <cstdint>

namespace Plovis
{

/** One planned stretch of speech: formant targets, source amplitudes and noise settings held for
    `length` samples. The voice planner writes these; the synthesiser glides between them.
*/
struct FormantFrame
{
    int64_t length = 0;                          // samples
    float f1 = 500.0f, f2 = 1500.0f, f3 = 2500.0f;
    float f1End = 0.0f, f2End = 0.0f, f3End = 0.0f;  // glide targets across the frame when f1End > 0
    float b1 = 70.0f, b2 = 100.0f, b3 = 150.0f;
    float voicing = 0.0f;                        // voiced source
    float aspiration = 0.0f;                     // noise through the formants
    float frication = 0.0f;                      // noise through the noise bands (burst amplitude in a burst frame)
    float noise1Hz = 0.0f, noise1Gain = 0.0f;
    float noise2Hz = 0.0f, noise2Gain = 0.0f;
    float broadband = 0.0f;
    float pitchStart = 1.0f, pitchEnd = 1.0f;    // pitch factors across the frame, 1 = the utterance pitch
    float voicingReleaseMs = 4.0f;
    float transitionMs = 16.0f;
    uint8_t fixed = 0;                           // never squeezed, reaches its formants at once
    uint8_t burst = 0;                           // starts a stop burst
    uint8_t anchor = 0;                          // a vowel nucleus
    uint8_t glide = 0;                           // a W or Y frame
};

} // namespace Plovis
