/*
 * Inflates the gzipped dictionary built into the binary and feeds its text to the shared
 * Dictionary instance. Both loaders go through one once flag, so the first call of either decides
 * the contents and later calls return without parsing. Unpacking touches no shared state and can
 * be called on its own.
 */
#include "core/DictionaryLoading.h"

#include "BinaryData.h"
#include "speech/Dictionary.h"

#include <algorithm>
#include <limits>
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
    const auto* packed = reinterpret_cast<const juce::uint8*> (BinaryData::cmudict_dict_gz);
    const auto packedSize = (size_t) BinaryData::cmudict_dict_gzSize;

    // The decompressor owns and deletes the memory stream (true), which reads the embedded bytes
    // in place without copying them (false).
    juce::GZIPDecompressorInputStream unzipper (new juce::MemoryInputStream (packed, packedSize, false),
                                                true, juce::GZIPDecompressorInputStream::gzipFormat);

    // A gzip file ends with its inflated size; inflating straight into a block of that size, in
    // one read, spares the copying through a small buffer. One byte more tells a short count.
    const size_t expected = packedSize >= 4 ? (size_t) juce::ByteOrder::littleEndianInt (packed + packedSize - 4) : 0;
    juce::MemoryBlock text (expected + 1);
    size_t filled = 0;

    // A read may deliver less than asked, so the loop goes on until the block is full or the
    // stream ends or fails.
    while (filled < text.getSize())
    {
        const auto wanted = (int) std::min<size_t> (text.getSize() - filled, (size_t) std::numeric_limits<int>::max());
        const auto got = unzipper.read (static_cast<char*> (text.getData()) + filled, wanted);

        if (got <= 0)
            break;

        filled += (size_t) got;
    }

    text.setSize (filled);

    // Reaching the spare byte means the stream holds more than its trailer said: with 100 expected
    // and 101 read, the remainder is appended. The braces matter, because the output stream trims
    // the block to its final size when destroyed, before the return.
    if (filled == expected + 1)
    {
        juce::MemoryOutputStream rest (text, true);
        rest.writeFromInputStream (unzipper, -1);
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
