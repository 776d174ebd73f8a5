#pragma once

#include <cstdint>

namespace Plovis
{

/** The nine key scales as 12-bit masks: bit n set means the semitone n above the key root is in
    the key. Indexed by the "Key Scale" choice. */
constexpr int numKeyModes = 9;
constexpr uint16_t keyModeMasks[numKeyModes] = { 2741, 1453, 1709, 1451, 2773, 1717, 2477, 661, 1193 };

/** True when the note belongs to the key of the given root and mode (mode clamped to 0..8). */
bool isInKey (int note, int keyRoot, int keyMode) noexcept;

/** The nearest note of the key; of two equally near, the lower. */
int snapToKey (int note, int keyRoot, int keyMode) noexcept;

/** Walks up the given number of in-key steps, stopping at 127. */
int stepUpInKey (int note, int steps, int keyRoot, int keyMode) noexcept;

} // namespace Plovis
