/*
 * Saves, finds, lists, loads and compares user presets using a real processor and real files below
 * a test home directory. The fixture wipes the preset tree around each test and owns a fresh
 * processor, so tests share neither files nor parameter values. Some tests go through saving and
 * read the result back; others write preset files by hand, to reach content and names that saving
 * does not produce. The name of the current preset lives in the "userPreset" property of the
 * processor's state, which tests set or blank beforehand to see whether a call touched it.
 */
#include "editor/UserPresetStore.h"
#include "support/ProcessorHarness.h"
#include "UserPresetTestSupport.h"

#include <gtest/gtest.h>

using namespace PlovisUI;
using quilloxtest::setPlain;

namespace
{
// Converts the parameter's normalised value back to its own units, so tests can compare against
// numbers such as a tempo of 180. The id must belong to an existing parameter, because the pointer
// is used without a null check.
float plain (PlovisProcessor& p, const char* id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

/** Counts the change gestures a processor reports to its host. */
struct GestureCounter : juce::AudioProcessorListener
{
    // The counter is registered for exactly its own lifetime, so the processor must outlive it.
    explicit GestureCounter (PlovisProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureCounter() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        // Names are kept in the order the gestures begin, so a test can check which parameters
        // moved and in what sequence, not just how many.
        begun.add (processor.getParameters()[index]->getName (64));
    }

    PlovisProcessor& processor;
    juce::StringArray begun;
};

class UserPresetStore : public ::testing::Test
{
protected:
    // GoogleTest constructs the fixture, and with it the processor member, before calling this, so
    // the wipe happens after the processor's constructor has run.
    void SetUp() override { testsupport::resetUserPresets(); }
    void TearDown() override { testsupport::resetUserPresets(); }

    static juce::File folder() { return testsupport::getUserPresetsFolderUnderTestHome(); }
    // Appends the extension without cleaning the name, so tests can address files whose names the
    // store itself would alter, such as " Pad #".
    static juce::File presetFile (const juce::String& name) { return folder().getChildFile (name + userPresetExtension); }

    PlovisProcessor processor;
};

//==============================================================================
TEST_F (UserPresetStore, TheFolderIsInTheUsersApplicationDataFolder)
{
    EXPECT_EQ (getUserPresetsFolder(), testsupport::getTestHome().getChildFile (".config/Orvalle/QUILLOX/Presets"));
    // Asking for the folder must not create it; SetUp has just removed it, so it may not exist at
    // this point.
    EXPECT_FALSE (getUserPresetsFolder().exists());
}

TEST_F (UserPresetStore, AnUnknownApplicationDataFolderGivesNoFolderRatherThanTheRoot)
{
    // An empty File has no path to build on. The answer must be an equally empty File, not a path
    // that begins at the file system root.
    EXPECT_EQ (getUserPresetsFolderIn (juce::File()), juce::File());
    EXPECT_EQ (getUserPresetsFolderIn (juce::File ("/base")), juce::File ("/base/Orvalle/QUILLOX/Presets"));
}

TEST_F (UserPresetStore, EveryNameAUserMightTypeRoundTripsThroughItsFile)
{
    // Pairs the text typed with the name the file gets. Illegal characters are dropped before the
    // ends are trimmed: "Pad #" first becomes "Pad " and then "Pad". Dots are legal, so
    // "../../escape" loses only its two slashes and becomes "....escape", a plain file name with
    // no way up the tree.
    struct Case { juce::String typed, stored; };
    const Case cases[] = {
        { "  Glass Rain  ", "Glass Rain" },
        { "a/b", "ab" },
        { "Pad #", "Pad" },
        { "..", ".." },
        { "a.b", "a.b" },
        { "trailing blanks   ", "trailing blanks" },
        { "semi;colon: \"quoted\" <x>?", "semicolon quoted x" },
        { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x98\x83 \xe6\xb0\xb4")),
          juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x98\x83 \xe6\xb0\xb4")) },
        { "../../escape", "....escape" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The value to be saved. It is set back to 0 before loading, so a 7 afterwards can only
        // have come from the file.
        setPlain (processor, "xor", 7.0f);

        ASSERT_TRUE (saveUserPreset (c.typed, processor));
        EXPECT_EQ (getUserPresetName (processor), c.stored);
        EXPECT_TRUE (presetFile (c.stored).existsAsFile());
        EXPECT_EQ (getUserPresetFile (c.typed), presetFile (c.stored));
        EXPECT_TRUE (listUserPresets().contains (c.stored));
        EXPECT_EQ (findUserPresetFile (c.stored), presetFile (c.stored));

        // The listed name loads the file just saved and stays current under that name.
        setPlain (processor, "xor", 0.0f);
        // Saving has already made this name current, so it is blanked here; otherwise the name
        // check below would pass even if loading never set it.
        processor.apvts.state.setProperty ("userPreset", "", nullptr);
        ASSERT_TRUE (loadUserPreset (c.stored, processor));
        EXPECT_EQ (plain (processor, "xor"), 7.0f);
        EXPECT_EQ (getUserPresetName (processor), c.stored);
    }

    // Nothing was written anywhere but the presets folder.
    EXPECT_EQ (folder().getParentDirectory().findChildFiles (juce::File::findFiles, true).size(),
               folder().findChildFiles (juce::File::findFiles, false).size());
}

TEST_F (UserPresetStore, ALoadedPresetIsCurrentUnderItsFilesName)
{
    ASSERT_TRUE (saveUserPreset ("Glass Rain", processor));
    processor.apvts.state.setProperty ("userPreset", "", nullptr);

    // The argument has blanks that the file name lacks. Afterwards the current name is the file's
    // name without its extension, not the text passed in.
    ASSERT_TRUE (loadUserPreset ("  Glass Rain  ", processor));
    EXPECT_EQ (getUserPresetName (processor), "Glass Rain");
}

// These names consist only of blanks and characters that are dropped, so nothing remains to name a
// file. The refusal shows as an empty File from the lookup and as false from saving and loading,
// and the current name stays as it was.
TEST_F (UserPresetStore, ANameWithNothingLegalInItIsRefused)
{
    processor.apvts.state.setProperty ("userPreset", "Before", nullptr);

    for (const juce::String name : { "", "   ", "???", "//", "#@ ,;" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (getUserPresetFile (name), juce::File());
        EXPECT_FALSE (saveUserPreset (name, processor));
        EXPECT_FALSE (loadUserPreset (name, processor));
    }

    // With an empty name the path would be the bare extension, so a save that slipped through
    // would leave a file called ".quilloxpreset".
    EXPECT_FALSE (presetFile ("").exists());
    EXPECT_EQ (getUserPresetName (processor), "Before");
}

TEST_F (UserPresetStore, TheFileHoldsTheStateWithoutTheUserPresetAndKeepText)
{
    auto& state = processor.apvts.state;
    processor.setCurrentProgram (3);
    processor.setText ("typed words");
    // Set before saving, so that its absence from the file shows that saving leaves it out, not
    // that it was never there.
    state.setProperty ("keepText", true, nullptr);
    state.setProperty ("fitMode", 1, nullptr);
    state.setProperty ("fitFrom", "abc", nullptr);
    state.setProperty ("fitTo", "xyz", nullptr);
    setPlain (processor, "output", -6.0f);

    ASSERT_TRUE (saveUserPreset ("Format", processor));

    const auto text = presetFile ("Format").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Once the CRLF pairs are removed no line feed may be left over, which proves that no line
    // ends in a lone LF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    EXPECT_TRUE (text.endsWith ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PLOVIS");
    EXPECT_EQ (xml->getStringAttribute ("text"), "typed words");
    EXPECT_EQ (xml->getIntAttribute ("preset"), 3);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), processor.getProgramName (3));
    EXPECT_EQ (xml->getStringAttribute ("fitFrom"), "abc");
    EXPECT_EQ (xml->getStringAttribute ("fitTo"), "xyz");
    EXPECT_TRUE (xml->hasAttribute ("fitMode"));
    EXPECT_FALSE (xml->hasAttribute ("userPreset"));
    EXPECT_FALSE (xml->hasAttribute ("keepText"));

    // The file must hold one PARAM element for each processor parameter. The output level is
    // written like the rest, although loading a preset does not apply it.
    int params = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++params;
        if (child->getStringAttribute ("id") == "output")
            EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), -6.0f);
    }
    EXPECT_EQ (params, processor.getParameters().size());

    // The live state keeps both properties.
    EXPECT_TRUE ((bool) state.getProperty ("keepText"));
    EXPECT_EQ (getUserPresetName (processor), "Format");
}

TEST_F (UserPresetStore, SavingOverAnExistingNameReplacesItSilently)
{
    setPlain (processor, "xor", 3.0f);
    ASSERT_TRUE (saveUserPreset ("Same", processor));
    setPlain (processor, "xor", 9.0f);
    ASSERT_TRUE (saveUserPreset ("Same", processor));

    // The second save must leave one entry in the list, not two.
    EXPECT_EQ (listUserPresets().joinIntoString ("|"), juce::StringArray ("Same").joinIntoString ("|"));
    // The value is compared on the normalised 0 to 1 scale, and must be that of the second save,
    // 9, not the 3 of the first.
    EXPECT_EQ (getPresetParameterValue (readUserPresetFile (presetFile ("Same")), *processor.apvts.getParameter ("xor")),
               processor.apvts.getParameter ("xor")->convertTo0to1 (9.0f));
}

//==============================================================================
TEST_F (UserPresetStore, LoadingAppliesEveryParameterButTheOutputLevel)
{
    // SetUp removed the folder, and replaceWithText does not create missing parent directories.
    folder().createDirectory();
    // Neither the root tag nor the P element is what saving writes, yet the file loads, because
    // parameters are matched by id and not by tag. The tempo of 999 in the P element therefore
    // comes before the 61 that follows it, and is clamped to 180.
    presetFile ("Fixture").replaceWithText (R"(<?xml version="1.0"?>
<ANYTHING text="hello" preset="9">
  <PARAM id="xor" value="5"/>
  <PARAM id="output" value="-12"/>
  <P id="tempo" value="999"/>
  <PARAM id="tempo" value="61"/>
</ANYTHING>)");

    // Both values differ from what a wrong load would leave: bits must go from 4 to its default of
    // 16, while output must stay at -3 and not take the file's -12.
    setPlain (processor, "bits", 4.0f);
    setPlain (processor, "output", -3.0f);
    const auto generation = processor.stateGeneration;

    GestureCounter gestures (processor);
    ASSERT_TRUE (loadUserPreset ("Fixture", processor));

    EXPECT_EQ (plain (processor, "xor"), 5.0f);
    EXPECT_EQ (plain (processor, "tempo"), 180.0f) << "the first element with the id counts, clamped to the range";
    EXPECT_EQ (plain (processor, "bits"), 16.0f) << "a parameter the file lacks takes its default";
    EXPECT_EQ (plain (processor, "output"), -3.0f);
    EXPECT_EQ (processor.getText(), "hello");
    EXPECT_EQ (getUserPresetName (processor), "Fixture");
    // One load raises the generation by one, however many parameters it moves.
    EXPECT_EQ (processor.stateGeneration, generation + 1);
    EXPECT_TRUE (processor.loadingState.load());
    EXPECT_TRUE (processor.stateChanged.load());
    // Only parameters whose value really changes open a gesture: tempo goes from 120 to 180, xor
    // from 0 to 5 and bits from 4 to 16. The output level is not touched and so is not in the
    // list.
    EXPECT_EQ (gestures.begun, juce::StringArray ({ "Tempo", "Flip", "Bits" }));

    gestures.begun.clear();
    ASSERT_TRUE (loadUserPreset ("Fixture", processor));
    EXPECT_TRUE (gestures.begun.isEmpty()) << "values that already match send no gesture";
}

TEST_F (UserPresetStore, ValuesThatAreNotFiniteTakeTheDefault)
{
    folder().createDirectory();
    // The last value overflows to minus infinity when parsed. None of the three is clamped to an
    // end of its range: an infinite tempo gives the default of 120, whereas clamping would give
    // the upper limit of 180.
    presetFile ("Odd").replaceWithText (
        R"(<PLOVIS text="t"><PARAM id="xor" value="nan"/><PARAM id="tempo" value="inf"/><PARAM id="bits" value="-1e999"/></PLOVIS>)");

    setPlain (processor, "xor", 40.0f);
    setPlain (processor, "tempo", 150.0f);
    setPlain (processor, "bits", 5.0f);
    ASSERT_TRUE (loadUserPreset ("Odd", processor));

    EXPECT_EQ (plain (processor, "xor"), 0.0f);
    EXPECT_EQ (plain (processor, "tempo"), 120.0f);
    EXPECT_EQ (plain (processor, "bits"), 16.0f);
    // The comparison must resolve such values to the same defaults as loading does, or the preset
    // would count as changed the moment it was loaded.
    EXPECT_FALSE (isUserPresetChanged (readUserPresetFile (presetFile ("Odd")), processor));
}

TEST_F (UserPresetStore, AFileThatIsMissingOrNotXmlChangesNothing)
{
    folder().createDirectory();
    presetFile ("Garbage").replaceWithText ("garbage, not a preset");
    presetFile ("Empty").create();
    // Latin-1 and an overlong form: not UTF-8, so not one of our files.
    const char broken[] = "<PLOVIS text=\"caf\xe9 \xc1\x90\"><PARAM id=\"xor\" value=\"3\"/></PLOVIS>";
    // The size leaves out the terminating zero of the string literal, so the bytes that are not
    // UTF-8 are the only thing wrong with the file.
    presetFile ("Broken").replaceWithData (broken, sizeof (broken) - 1);

    setPlain (processor, "xor", 11.0f);
    processor.setText ("kept");
    processor.apvts.state.setProperty ("userPreset", "Before", nullptr);
    // Taking the whole state as XML lets one comparison at the end cover the parameters, the text
    // and the current preset name together.
    const auto before = processor.apvts.copyState().toXmlString();

    for (const juce::String name : { "Garbage", "Empty", "Missing", "Broken" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (loadUserPreset (name, processor));
        EXPECT_FALSE (applyUserPresetFile (presetFile (name), processor));
        EXPECT_FALSE (readUserPresetFile (presetFile (name)).isValid());
    }

    EXPECT_EQ (processor.apvts.copyState().toXmlString(), before);
    // A successful load raises both flags, so a refused one must leave them down as well as
    // leaving the state alone.
    EXPECT_FALSE (processor.loadingState.load());
    EXPECT_FALSE (processor.stateChanged.load());
}

TEST_F (UserPresetStore, WithKeepTextOnLoadingAndComparingLeaveTheTextAlone)
{
    processor.setText ("preset words");
    ASSERT_TRUE (saveUserPreset ("Words", processor));

    // Switched on only after saving. From here on the file's text and the processor's text differ
    // on purpose.
    processor.apvts.state.setProperty ("keepText", true, nullptr);
    processor.setText ("my own words");
    ASSERT_TRUE (loadUserPreset ("Words", processor));

    EXPECT_EQ (processor.getText(), "my own words");
    // The two texts still differ, but with keepText on the text is left out of the comparison, so
    // the preset counts as unchanged.
    EXPECT_FALSE (isUserPresetChanged (readUserPresetFile (presetFile ("Words")), processor));
}

TEST_F (UserPresetStore, TheComparisonFollowsSoundAndTextButNotTheOutputLevel)
{
    // The state has no text property here, yet the saved file must carry the default text. A file
    // without text leaves the current text alone, so without it the last load in this test could
    // not replace "edited".
    ASSERT_FALSE (processor.apvts.state.hasProperty ("text")) << "a fresh instance plays the default text";
    ASSERT_TRUE (saveUserPreset ("Compare", processor));
    const auto tree = readUserPresetFile (presetFile ("Compare"));

    EXPECT_FALSE (isUserPresetChanged (tree, processor));

    setPlain (processor, "output", -10.0f);
    EXPECT_FALSE (isUserPresetChanged (tree, processor));

    setPlain (processor, "xor", 1.0f);
    EXPECT_TRUE (isUserPresetChanged (tree, processor));
    // Puts the sound back to what was saved, so that the text is the only difference in the next
    // check.
    setPlain (processor, "xor", 0.0f);

    processor.setText ("edited");
    EXPECT_TRUE (isUserPresetChanged (tree, processor));

    // Loading it brings the default text back.
    ASSERT_TRUE (loadUserPreset ("Compare", processor));
    EXPECT_EQ (processor.getText(), PlovisProcessor::defaultText);
}

TEST_F (UserPresetStore, AFileWithoutTextKeepsTheTextButComparesAsEmptyText)
{
    folder().createDirectory();
    // An empty root element is still a valid preset: the parameters take their defaults and the
    // text stays.
    presetFile ("Textless").replaceWithText ("<PLOVIS/>");
    processor.setText ("still here");

    ASSERT_TRUE (loadUserPreset ("Textless", processor));
    EXPECT_EQ (processor.getText(), "still here");

    const auto tree = readUserPresetFile (presetFile ("Textless"));
    // Loading ignores missing text but comparing reads it as empty, so this preset counts as
    // changed straight after loading. Clearing the text makes the two equal, since the sound
    // already matches.
    EXPECT_TRUE (isUserPresetChanged (tree, processor));
    processor.setText ("");
    EXPECT_FALSE (isUserPresetChanged (tree, processor));
}

TEST_F (UserPresetStore, APresetMovesItsSoundAndTextToAnotherInstance)
{
    processor.setCurrentProgram (42);
    setPlain (processor, "xor", 17.0f);
    setPlain (processor, "output", -9.0f);
    ASSERT_TRUE (saveUserPreset ("Travel", processor));

    auto otherInstance = std::make_unique<PlovisProcessor>();
    auto& other = *otherInstance;
    ASSERT_TRUE (loadUserPreset ("Travel", other));

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = ranged->getParameterID();
        SCOPED_TRACE (id);
        // Loading leaves the output level alone, so the new instance keeps its default there and
        // does not take the -9 that was saved. The other parameters must match the source closely;
        // the tolerance allows for their trip through text.
        const auto expected = id == "output" ? ranged->getDefaultValue() : ranged->getValue();
        EXPECT_NEAR (other.apvts.getParameter (id)->getValue(), expected, 1e-6);
    }

    EXPECT_EQ (other.getText(), processor.getText());
    EXPECT_FALSE (isUserPresetChanged (readUserPresetFile (presetFile ("Travel")), other));
}

//==============================================================================
TEST_F (UserPresetStore, TheListIsInNaturalOrderIgnoringCase)
{
    EXPECT_TRUE (listUserPresets().isEmpty()) << "an absent folder lists nothing";

    // Also creates the presets folder itself, which must exist before the files below are written
    // into it.
    folder().getChildFile ("sub").createDirectory();
    // Only four of these may be listed. The others have a different extension, lie one folder
    // deeper, have no name in front of the extension, or merely contain the extension in the
    // middle.
    for (const juce::String file : { "Pad 10.quilloxpreset", "Pad 2.quilloxpreset", "apple.quilloxpreset",
                                     "Banana.quilloxpreset", "y.txt", "sub/x.quilloxpreset", ".quilloxpreset",
                                     "z.quilloxpreset.bak" })
        folder().getChildFile (file).replaceWithText ("<PLOVIS/>");
    // A directory can carry the extension too, and must not be taken for a preset.
    folder().getChildFile ("Folder.quilloxpreset").createDirectory();

    // Numbers compare by value, so 2 comes before 10, and case is ignored, so "apple" comes before
    // "Banana". Plain character order would give Banana, Pad 10, Pad 2, apple.
    EXPECT_EQ (listUserPresets().joinIntoString ("|"), juce::StringArray ({ "apple", "Banana", "Pad 2", "Pad 10" }).joinIntoString ("|"));
}

TEST_F (UserPresetStore, AHandPlacedFileLoadsAsItselfAndNeverAsAnother)
{
    folder().createDirectory();
    // Cleaning this name would turn it into "Pad", which exists as well. The exact file name must
    // therefore be tried as it stands, or choosing " Pad #" would load the other file.
    presetFile (" Pad #").replaceWithText (R"(<PLOVIS text="hand placed"/>)");
    presetFile ("Pad").replaceWithText (R"(<PLOVIS text="the other one"/>)");

    EXPECT_EQ (listUserPresets().joinIntoString ("|"), juce::StringArray ({ "Pad", " Pad #" }).joinIntoString ("|"));

    ASSERT_TRUE (loadUserPreset (" Pad #", processor));
    EXPECT_EQ (processor.getText(), "hand placed");
    EXPECT_EQ (getUserPresetName (processor), " Pad #");
    EXPECT_EQ (findUserPresetFile (" Pad #"), presetFile (" Pad #"));
}

TEST_F (UserPresetStore, NamesNeverReachOutsideTheFolder)
{
    folder().createDirectory();
    // A readable preset one level above the folder, so that a name which did escape would load it
    // and show up in the text.
    const auto outside = folder().getParentDirectory().getChildFile ("Outside.quilloxpreset");
    outside.replaceWithText (R"(<PLOVIS text="outside"/>)");

    // The last name is the full path without its final 14 characters, the length of
    // ".quilloxpreset". Appending the extension again would point exactly at the outside file.
    for (const auto& name : juce::StringArray { "../Outside", "/etc/passwd", "sub/../../Outside",
                                                outside.getFullPathName().dropLastCharacters (14) })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (findUserPresetFile (name), juce::File());
        EXPECT_FALSE (loadUserPreset (name, processor));
        // A name that finds nothing to load still maps to a legal place for saving: with its
        // slashes dropped it lies directly in the folder.
        EXPECT_EQ (getUserPresetFile (name).getParentDirectory(), folder());
    }

    EXPECT_NE (processor.getText(), "outside");
}

TEST_F (UserPresetStore, AFolderThatCannotBeWrittenLosesNothing)
{
    processor.apvts.state.setProperty ("userPreset", "Before", nullptr);

    // Tests run as root, so a file where the folder belongs stands in for a locked folder.
    folder().getParentDirectory().createDirectory();
    // With a plain file in its place the folder cannot be created, so the save has to fail, and
    // must not remove the file to make room.
    folder().replaceWithText ("not a folder");
    EXPECT_FALSE (saveUserPreset ("Blocked", processor));
    EXPECT_EQ (folder().loadFileAsString(), "not a folder");
    EXPECT_TRUE (listUserPresets().isEmpty());
    // The name becomes current only once the file has been written, so a failed save leaves the
    // earlier one.
    EXPECT_EQ (getUserPresetName (processor), "Before");

    // A preset file that cannot be replaced, next to one that must stay as it is.
    folder().deleteFile();
    // Creating a file inside makes "Blocked.quilloxpreset" a directory that is not empty, which a
    // preset file cannot replace.
    presetFile ("Blocked").getChildFile ("inside").create();
    presetFile ("Keep").replaceWithText (R"(<PLOVIS text="keep me"/>)");
    EXPECT_FALSE (saveUserPreset ("Blocked", processor));
    EXPECT_EQ (presetFile ("Keep").loadFileAsString(), R"(<PLOVIS text="keep me"/>)");
    // The three entries are the blocked directory, the file inside it and "Keep". A fourth would
    // be a temporary file left behind by the failed save.
    EXPECT_EQ (folder().findChildFiles (juce::File::findFilesAndDirectories, true).size(), 3);
    EXPECT_EQ (getUserPresetName (processor), "Before");
}
} // namespace
