#include "core/DictionaryLoading.h"

#include "BinaryData.h"
#include "speech/Dictionary.h"

#include <mutex>

namespace Plovis
{
namespace
{
    std::once_flag dictionaryLoaded;

    void parseIntoDictionary (const char* text, size_t length)
    {
        Dictionary::instance().parse (text, length);
    }
} // namespace

juce::MemoryBlock unpackEmbeddedDictionary()
{
    juce::GZIPDecompressorInputStream unzipper (
        new juce::MemoryInputStream (BinaryData::cmudict_dict_gz, (size_t) BinaryData::cmudict_dict_gzSize, false),
        true, juce::GZIPDecompressorInputStream::gzipFormat);

    // The text is about four times the gzipped size; reserving that spares the regrowth.
    juce::MemoryBlock text ((size_t) BinaryData::cmudict_dict_gzSize * 4);
    {
        juce::MemoryOutputStream out (text, false);
        out.writeFromInputStream (unzipper, -1);
    }
    return text;
}

void loadPronouncingDictionaryOnce()
{
    std::call_once (dictionaryLoaded, [] {
        const auto text = unpackEmbeddedDictionary();
        parseIntoDictionary (static_cast<const char*> (text.getData()), text.getSize());
    });
}

void loadPronouncingDictionaryOnce (std::string_view dictionaryText)
{
    std::call_once (dictionaryLoaded, [dictionaryText] { parseIntoDictionary (dictionaryText.data(), dictionaryText.size()); });
}

} // namespace Plovis
