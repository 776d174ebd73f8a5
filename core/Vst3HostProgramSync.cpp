// Built into the VST3 plug-in only: it talks to the VST3 wrapper's edit controller and, through
// it, to the host's component handler.
#include "core/HostProgramReport.h"
#include "core/HostProgramSync.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace
{
using Steinberg::Vst::EditController;

void* retainController (juce::AudioProcessorListener& listener)
{
    auto* controller = dynamic_cast<EditController*> (&listener);

    if (controller != nullptr)
        controller->addRef();

    return controller;
}

void releaseController (void* controller)
{
    static_cast<EditController*> (controller)->release();
}

void giveControllerValues (void* retained, juce::AudioProcessor& processor, uint64_t changed)
{
    auto* controller = static_cast<EditController*> (retained);
    const auto& parameters = processor.getParameters();

    // The wrapper lists the processor's parameters first, in the processor's order.
    HostProgramReport::forEachIn (changed, parameters.size(), [&] (int index)
    {
        Steinberg::Vst::ParameterInfo info {};

        if (controller->getParameterInfo (index, info) == Steinberg::kResultOk)
            controller->setParamNormalized (info.id, (Steinberg::Vst::ParamValue) parameters.getUnchecked (index)->getValue());
    });
}

void askHostToReadValues (void* retained)
{
    // The handler is the host's; a controller the host has let go of has none.
    if (auto* handler = static_cast<EditController*> (retained)->getComponentHandler())
        handler->restartComponent (Steinberg::Vst::kParamValuesChanged);
}

[[maybe_unused]] const bool installed = []
{
    HostProgramSync::retainController = retainController;
    HostProgramSync::releaseController = releaseController;
    HostProgramSync::giveControllerValues = giveControllerValues;
    HostProgramSync::askHostToReadValues = askHostToReadValues;
    return true;
}();
} // namespace
