#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

/** What only the VST3 plug-in can do to show a VST3 host a program the host applied through its
    program parameter: reach the VST3 wrapper's edit controller, which is one of the processor's
    listeners, and through it the host's component handler. Only the VST3 build provides the
    functions (Vst3HostProgramSync.cpp); elsewhere they are null.
*/
namespace HostProgramSync
{
/** The edit controller, if the listener is it, kept alive until releaseController; else null.
    Called while the listener is sure to be registered. */
inline void* (*retainController) (juce::AudioProcessorListener& listener) = nullptr;
inline void (*releaseController) (void* controller) = nullptr;

/** Gives the controller the processor's current values of the parameters whose bits are set in
    changed. */
inline void (*giveControllerValues) (void* controller, juce::AudioProcessor& processor, uint64_t changed) = nullptr;

/** Asks the host, through the component handler it gave the controller (if it still has one),
    to read every parameter again. */
inline void (*askHostToReadValues) (void* controller) = nullptr;
} // namespace HostProgramSync
