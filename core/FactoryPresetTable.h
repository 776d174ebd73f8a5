#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Plovis
{

/** One built-in factory preset as written: its category, name, field text and settings string. */
struct FactoryPresetRow
{
    juce::String category;
    juce::String name;
    juce::String text;
    juce::String settings;
};

/** The 161 factory presets in bank order, rows of one category together.
    Built on the first call (any thread that constructs a processor) and kept for the process. */
const std::vector<FactoryPresetRow>& getFactoryPresetTable();

} // namespace Plovis
