/*
 * Parses outside bytes into an XML tree only once a UTF-8 check and a search for processing
 * instructions have both passed.
 */
#include "core/UntrustedXml.h"

#include "core/Utf8Check.h"

#include <string_view>

namespace Plovis
{

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const char* data, size_t size)
{
    if (! isWellFormedUtf8 (data, size))
        return {};

    std::string_view text (data, size);
    const auto start = text.find_first_not_of (" \t\r\n");

    if (start != std::string_view::npos && text.compare (start, 2, "<?") == 0)
    {
        const auto declarationEnd = text.find ("?>", start + 2);

        if (declarationEnd == std::string_view::npos)
            return {};

        // With the declaration cut from the view, a "<?" still found means refusal, even inside a
        // comment; the parser below gets the uncut bytes.
        text.remove_prefix (declarationEnd + 2);
    }

    if (text.find ("<?") != std::string_view::npos)
        return {};

    return juce::parseXML (juce::String::fromUTF8 (data, (int) size));
}

} // namespace Plovis
