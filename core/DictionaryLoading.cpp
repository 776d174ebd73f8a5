#include "core/DictionaryLoading.h"

#include "BinaryData.h"
#include "speech/Dictionary.h"

#include <atomic>
#include <mutex>

namespace Plovis
{
namespace
{
    std::once_flag dictionaryLoaded;
    std::atomic<bool> dictionaryFilled { false };

    void parseIntoDictionary (const char* text, size_t length)
    {
        Dictionary::instance().parse (text, length);
        dictionaryFilled = true;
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

DictionaryLoadInBackground::DictionaryLoadInBackground()
{
    if (dictionaryFilled.load())
        return;

    // Whatever fails here (no thread, no memory) is met again by wait(), on the owner's thread.
    try
    {
        worker = std::thread ([]
        {
            try { loadPronouncingDictionaryOnce(); }
            catch (...) {}
        });
    }
    catch (...) {}
}

DictionaryLoadInBackground::~DictionaryLoadInBackground()
{
    if (worker.joinable())
        worker.join();
}

void DictionaryLoadInBackground::wait()
{
    if (worker.joinable())
        worker.join();

    loadPronouncingDictionaryOnce();
}

} // namespace Plovis
