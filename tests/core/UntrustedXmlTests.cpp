#include "core/UntrustedXml.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::unique_ptr<juce::XmlElement> parse (const std::string& text) { return Plovis::parseUntrustedXml (text.data(), text.size()); }
} // namespace

TEST (UntrustedXml, ParsesOurOwnDocumentsWithOrWithoutTheirDeclaration)
{
    const auto withDeclaration = parse ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PLOVIS text=\"caf\xc3\xa9\"/>");
    ASSERT_NE (withDeclaration, nullptr);
    EXPECT_EQ (withDeclaration->getStringAttribute ("text"), juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_NE (parse ("  <PLOVIS><PARAM id=\"tempo\" value=\"90\"/></PLOVIS>"), nullptr);
}

TEST (UntrustedXml, RefusesWhatTheFrameworksParserCannotTakeSafely)
{
    // A processing instruction followed by text inside an element sends the framework's parser round
    // for ever; it must be refused, and at once.
    EXPECT_EQ (parse ("<PLOVIS text=\"a\"><?xml version=\"1.0\"?>'''\n</PLOVIS>"), nullptr);
    EXPECT_EQ (parse ("<?xml version=\"1.0\"?><PLOVIS><?pi x?>text</PLOVIS>"), nullptr);
    EXPECT_EQ (parse ("<?xml version=\"1.0\" <PLOVIS/>"), nullptr); // a declaration never closed
    EXPECT_EQ (parse ("<PLOVIS text=\"\xc1\x90\"/>"), nullptr);      // not UTF-8
    EXPECT_EQ (parse (""), nullptr);
}
