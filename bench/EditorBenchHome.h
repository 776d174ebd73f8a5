#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

/*  Runs an editor benchmark program's body with HOME in a fresh temporary folder, so the
    user's own family settings are neither read nor written, and the framework's GUI
    side initialised. Deletes the folder afterwards.
*/
template <typename Body>
int runWithTemporaryHome (Body&& body)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("quillox-bench-" + juce::Uuid().toString());
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        body();
    }

    home.deleteRecursively();
    return 0;
}
