#include "BinaryData.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
juce::String embeddedText (const char* resourceName)
{
    // The lookup fills in the size; a null result becomes an empty text.
    int size = 0;
    auto* data = BinaryData::getNamedResource (resourceName, size);
    return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
}

TEST (Notices, CarryTheLicenceOfEveryEmbeddedFontAndOfTheDictionary)
{
    const auto notices = embeddedText ("NOTICES_txt");
    ASSERT_TRUE (notices.isNotEmpty());

    int licences = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        // The two resource arrays run in parallel: one index gives the file name here and the
        // lookup name below.
        const juce::String file (BinaryData::originalFilenames[i]);
        if (! file.endsWith ("-OFL.txt"))
            continue;

        ++licences;
        EXPECT_TRUE (notices.contains (embeddedText (BinaryData::namedResourceList[i]).trimEnd())) << file;
    }
    // Keeps the loop from passing by finding no licence.
    EXPECT_EQ (licences, 6);

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (juce::String file (BinaryData::originalFilenames[i]); file.endsWith (".ttf"))
            EXPECT_TRUE (notices.contains (file)) << file << " is not named in the notices";

    EXPECT_TRUE (notices.contains ("Copyright (C) 1993-2015 Carnegie Mellon University. All rights reserved."));
    EXPECT_TRUE (notices.contains ("THIS SOFTWARE IS PROVIDED BY CARNEGIE MELLON UNIVERSITY"));
}
} // namespace
