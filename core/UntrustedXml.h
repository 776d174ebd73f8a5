#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace Plovis
{

/** Parses XML that comes from outside (a host's saved state, a preset file), or gives nothing.

    The bytes must be well-formed UTF-8, since juce::String assumes it, and may hold a processing
    instruction only as the leading declaration: the framework's parser loops forever on one
    followed by text inside an element. Our own writers never produce either.
*/
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* data, size_t size);

} // namespace Plovis
