/*
 * Checks the fonts and licence texts embedded in the binary, and the accessors that hand them out.
 * Some tests compare typeface pointers, since the accessors must share one instance per style and
 * not load a new one for each call. Others walk the resource table itself, so a newly embedded
 * .ttf file is covered without a change here. A font counts as usable when it loads, has a name
 * and gives a visible outline for a letter.
 */
#include "family/FamilyFonts.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace
{
// Matches on the original file name but returns the resource name, because that is the key
// getNamedResource looks up. The two arrays run in parallel, so one index serves both.
std::vector<juce::String> embeddedFilesEndingWith (const juce::String& suffix)
{
    std::vector<juce::String> names;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (juce::String (BinaryData::originalFilenames[i]).endsWith (suffix))
            names.push_back (BinaryData::namedResourceList[i]);
    return names;
}

// Lays out the text and turns it into a path. An empty path means the font had no shape to draw,
// which a successful load alone would not reveal.
juce::Path outlineOf (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

TEST (FamilyFonts, StylesPickTheirTypefaceAndAnyOtherIsRegular)
{
    const auto regular = qev::getFamilyTypeface (0);
    // Compares pointers, not names: a style above or below the known range must give the very same
    // instance as style 0.
    EXPECT_EQ (qev::getFamilyTypeface (7).get(), regular.get());
    EXPECT_EQ (qev::getFamilyTypeface (-1).get(), regular.get());

    const std::pair<int, const char*> styles[] = { { 0, "Regular" }, { 1, "Medium" }, { 2, "SemiBold" }, { 3, "Bold" } };
    for (auto [style, name] : styles)
    {
        // Two calls in a row must return one object, which shows that the typeface is kept between
        // calls.
        EXPECT_EQ (qev::getFamilyTypeface (style).get(), qev::getFamilyTypeface (style).get());
        EXPECT_EQ (qev::getFamilyTypeface (style)->getName(), "Inter") << name;
        EXPECT_EQ (qev::getFamilyTypeface (style)->getStyle(), name);
    }
}

TEST (FamilyFonts, ConcurrentFirstUseMakesOneTypeface)
{
    std::array<juce::Typeface*, 4> seen {};
    std::vector<std::thread> threads;
    // Each thread writes its own array slot, so the results need no lock, and the joins below
    // finish before any slot is read.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = qev::getFamilyTypeface (2).get(); });
    for (auto& t : threads)
        t.join();

    // Comparing with one later call also proves the four results equal to each other.
    for (auto* typeface : seen)
        EXPECT_EQ (typeface, qev::getFamilyTypeface (2).get());
}

TEST (FamilyFonts, EveryEmbeddedFontIsAUsableTrueTypeOrOpenTypeFile)
{
    const auto fonts = embeddedFilesEndingWith (".ttf");
    // Guards the loop below: with an empty list it would run no checks and still pass.
    ASSERT_GE (fonts.size(), 10u);

    for (auto& name : fonts)
    {
        int size = 0;
        auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        // Must stop the test here, because the next checks read the first four bytes.
        ASSERT_GT (size, 4) << name;

        // WOFF files load on Linux but not on every platform the product ships on.
        const auto trueType = data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0;
        // A TrueType file starts with the bytes 0, 1, 0, 0, and an OpenType file with CFF outlines
        // starts with the letters OTTO.
        EXPECT_TRUE (trueType || juce::String (data, 4) == "OTTO") << name;

        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_TRUE (typeface->getName().isNotEmpty()) << name;
        EXPECT_FALSE (outlineOf (juce::Font (typeface).withHeight (20.0f), "A").isEmpty()) << name;
    }
}

TEST (FamilyFonts, AccessorsGiveTheirTypefaceHeightAndSpacing)
{
    const auto label = qev::getLabelFont (11.0f);
    EXPECT_FLOAT_EQ (label.getHeight(), 11.0f);
    EXPECT_FLOAT_EQ (label.getExtraKerningFactor(), 0.12f);
    // The label font shares the typeface of style 2 and differs in its letter spacing, 0.12 of the
    // height.
    EXPECT_EQ (label.getTypefacePtr().get(), qev::getFamilyTypeface (2).get());

    EXPECT_FLOAT_EQ (qev::getFamilyFont (13.0f, 1).getHeight(), 13.0f);
    EXPECT_EQ (qev::getFamilyFont (13.0f, 1).getTypefacePtr().get(), qev::getFamilyTypeface (1).get());

    const auto monoBold = qev::getMonoFont (10.0f, true);
    const auto monoRegular = qev::getMonoFont (10.0f, false);
    // The flag has to choose another typeface, not just set a bold style on the same one.
    EXPECT_NE (monoBold.getTypefacePtr().get(), monoRegular.getTypefacePtr().get());
    EXPECT_EQ (monoRegular.getTypefacePtr()->getName(), "JetBrains Mono");
    EXPECT_EQ (qev::getTitleFont (17.0f).getTypefacePtr()->getName(), "Michroma");

    // Bold letters are wider, so this shows that the style reaches the measured text as well as
    // the typeface pointer.
    EXPECT_GT (qev::getFamilyFont (13.0f, 3).getStringWidthFloat ("Wordmark"),
               qev::getFamilyFont (13.0f, 0).getStringWidthFloat ("Wordmark"));
}

TEST (FamilyFonts, FontDataThatCannotBeLoadedFallsBackToTheDefaultTypeface)
{
    const char garbage[] = "this is not a font file at all";

    // Covers both ways to fail: bytes that are no font, and no bytes at all. Either must still
    // yield a typeface that can draw.
    for (auto [data, size] : { std::pair<const void*, size_t> { garbage, sizeof (garbage) },
                               std::pair<const void*, size_t> { nullptr, 0 } })
    {
        auto typeface = qev::detail::loadTypefaceOrDefault (data, size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_TRUE (typeface->getName().isNotEmpty());
        EXPECT_FALSE (outlineOf (qev::detail::makeFont (typeface, 20.0f), "A").isEmpty());
    }
}

TEST (FamilyFonts, LicenceTextCarriesEachFamilyFontsLicenceInOrder)
{
    const auto text = qev::getFontLicenceText();

    // Walks through the text one licence at a time. It counts characters, not bytes, as length()
    // and substring() do, so a multi-byte character does not shift the next slice.
    int position = 0;
    for (auto* resource : { "InterOFL_txt", "JetBrainsMonoOFL_txt", "MichromaOFL_txt", "ChakraPetchOFL_txt" })
    {
        int size = 0;
        auto* data = BinaryData::getNamedResource (resource, size);
        ASSERT_NE (data, nullptr) << resource;

        const auto licence = juce::String::fromUTF8 (data, size) + "\n\n";
        EXPECT_EQ (text.substring (position, position + licence.length()), licence) << resource;
        position += licence.length();
    }

    // Ending exactly at the end shows that nothing follows the fourth licence and its blank line.
    EXPECT_EQ (position, text.length());

    int count = 0;
    // The step past each match is needed: searching again from the same index would find the same
    // match for ever.
    for (int from = 0; (from = text.indexOf (from, "SIL OPEN FONT LICENSE Version 1.1")) >= 0; ++from)
        ++count;
    EXPECT_EQ (count, 4);
}

TEST (FamilyFonts, EveryEmbeddedFontFamilyHasItsLicence)
{
    for (auto& name : embeddedFilesEndingWith (".ttf"))
    {
        int index = 0;
        // Needs no end check, because each name was taken from this same list.
        while (name != BinaryData::namedResourceList[index])
            ++index;

        // Takes the part before the first hyphen, so a file called Inter-Bold.ttf gives Inter and
        // leads to InterOFL_txt. A new font family therefore needs a licence resource named after
        // its files.
        const auto family = juce::String (BinaryData::originalFilenames[index]).upToFirstOccurrenceOf ("-", false, false);
        int size = 0;
        EXPECT_NE (BinaryData::getNamedResourceOriginalFilename ((family + "OFL_txt").toRawUTF8()), nullptr) << family;
        EXPECT_NE (BinaryData::getNamedResource ((family + "OFL_txt").toRawUTF8(), size), nullptr) << family;
    }
}
} // namespace
