/*
 * Checks that a processor's state survives being saved to a binary blob and loaded into another
 * processor, and what choosing a factory program does to the text, the stored properties and the
 * host reports. Blobs come from saveState or, when they must be damaged or unusual, from makeBlob.
 * After a load the tests compare the parameter tree, the text, stateGeneration and the two flags
 * loadingState and stateChanged. Host reports arrive through the message loop, so a test pumps
 * once before attaching a ReportRecorder, to clear older reports, and again before reading it.
 */
#include "core/FactoryPresetTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace quilloxtest;

namespace
{
juce::MemoryBlock saveState (PlovisProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** A blob built by hand: tag, 0, version, text, 0. */
juce::MemoryBlock makeBlob (const juce::String& tag, int version, const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // writeString appends a zero byte and writeInt writes four bytes, lowest first. With the 12
    // letters of PLOVIS-STATE the XML therefore starts at byte 12 + 1 + 4 = 17.
    out.writeString (tag);
    out.writeInt (version);
    out.writeString (xmlText);
    // The stream may have grown the block beyond what was written. Flushing trims it, which has to
    // happen before the return because the stream is still alive then.
    out.flush();
    return block;
}

juce::String stateText (PlovisProcessor& p)
{
    // copyState first writes the current parameter values into the tree, so equal texts mean equal
    // parameters as well as equal properties.
    return p.apvts.copyState().toXmlString();
}

/** Records the host reports of a processor once the message loop has run. */
struct ReportRecorder : juce::AudioProcessorListener
{
    // Registered for as long as it lives. Declare it after its processor, since the destructor
    // still calls into it.
    explicit ReportRecorder (PlovisProcessor& p) : processor (p) { processor.addListener (this); }
    ~ReportRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        reports.push_back (details);
    }

    bool anyNonParameterStateReport() const
    {
        // A report can also be about latency or parameter info alone; only this flag stands for
        // state outside the parameters, such as the text.
        for (const auto& r : reports)
            if (r.nonParameterStateChanged)
                return true;
        return false;
    }

    // Runs the message loop for 20 ms so that reports posted asynchronously are delivered.
    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    PlovisProcessor& processor;
    std::vector<ChangeDetails> reports;
};

/** A value for every parameter that differs from its default: the far end of its range. */
void setEveryParameterAwayFromItsDefault (PlovisProcessor& p)
{
    // Works on the 0 to 1 scale. Tempo's default of 0.5 is not below one half, so it goes to 0,
    // which is 60; drive's default of 0 goes to 1, which is 100.
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
}
} // namespace

//==============================================================================
TEST (PluginState, BlobStartsWithTagAndVersionAndEndsAfterTheXml)
{
    auto processor = std::make_unique<PlovisProcessor>();
    const auto blob = saveState (*processor);
    const auto* bytes = static_cast<const uint8_t*> (blob.getData());

    // The 12 letters of the tag and its zero, then version 1 as four bytes, lowest first: 17 bytes
    // in all.
    const uint8_t head[] = { 'P', 'L', 'O', 'V', 'I', 'S', '-', 'S', 'T', 'A', 'T', 'E', 0, 1, 0, 0, 0 };
    ASSERT_GT (blob.getSize(), sizeof (head) + 1);
    for (size_t i = 0; i < sizeof (head); ++i)
        EXPECT_EQ (bytes[i], head[i]) << "byte " << i;

    const juce::String xml = juce::String::fromUTF8 ((const char*) bytes + 17);
    EXPECT_TRUE (xml.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PLOVIS"));
    EXPECT_EQ (xml, processor->apvts.copyState().createXml()->toString());
    // The size counts UTF-8 bytes, not characters, as the two differ for text outside ASCII. The
    // last 1 is the closing zero.
    EXPECT_EQ (blob.getSize(), 17 + (size_t) xml.getNumBytesAsUTF8() + 1);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);
}

TEST (PluginState, SavingReplacesWhatTheBlockHeld)
{
    auto processor = std::make_unique<PlovisProcessor>();
    const auto fresh = saveState (*processor);

    // Larger than needed and filled with a pattern, so the save must both overwrite the old bytes
    // and shrink the block; the comparison covers size and contents.
    juce::MemoryBlock used (fresh.getSize() * 3, true);
    used.fillWith (0x5a);
    processor->getStateInformation (used);
    EXPECT_EQ (used, fresh);
}

TEST (PluginState, RoundTripRestoresEveryParameterAndProperty)
{
    auto source = std::make_unique<PlovisProcessor>();
    setEveryParameterAwayFromItsDefault (*source);

    // The literal is split before the "e" because a hex escape would take that letter as another
    // digit. The text mixes two-byte and three-byte characters with both kinds of line ending, all
    // of which must come back unchanged from an XML attribute.
    const auto text = juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xe2\x96\x88 caf\xc3\xa9\r\nsecond line\nthird");
    source->setText (text);
    auto& state = source->apvts.state;
    // These properties live directly on the state tree beside the text; the null argument means
    // that no undo step is recorded.
    state.setProperty ("keepText", true, nullptr);
    state.setProperty ("userPreset", "x", nullptr);
    state.setProperty ("fitMode", 1, nullptr);
    state.setProperty ("fitFrom", "abc", nullptr);
    state.setProperty ("fitTo", "a b c", nullptr);
    state.setProperty ("preset", 13, nullptr);
    state.setProperty ("presetName", "Keypad Entry", nullptr);

    auto target = std::make_unique<PlovisProcessor>();
    ReportRecorder::pump();
    ReportRecorder reports (*target);
    const int generation = target->stateGeneration;

    const auto blob = saveState (*source);
    target->setStateInformation (blob.getData(), (int) blob.getSize());

    const auto& sourceParameters = source->getParameters();
    const auto& targetParameters = target->getParameters();
    ASSERT_EQ (sourceParameters.size(), targetParameters.size());
    for (int i = 0; i < sourceParameters.size(); ++i)
    {
        // Without this check the comparison below could pass on a target that had simply kept its
        // defaults.
        EXPECT_NE (targetParameters[i]->getValue(), targetParameters[i]->getDefaultValue()) << i;
        EXPECT_EQ (targetParameters[i]->getValue(), sourceParameters[i]->getValue()) << i;
    }

    EXPECT_EQ (target->getText(), text);
    EXPECT_TRUE (target->getKeepText());
    for (const char* property : { "userPreset", "fitMode", "fitFrom", "fitTo", "preset", "presetName" })
        EXPECT_EQ (target->apvts.state.getProperty (property), state.getProperty (property)) << property;
    // The current program is restored from the "preset" property set to 13 above.
    EXPECT_EQ (target->getCurrentProgram(), 13);

    // One load counts as one generation. Both flags stay raised because no audio block has been
    // rendered since, and it is a block that clears them.
    EXPECT_EQ (target->stateGeneration, generation + 1);
    EXPECT_TRUE (target->loadingState.load());
    EXPECT_TRUE (target->stateChanged.load());

    // The text comes in without a report; a changed robot timing may still report its latency.
    ReportRecorder::pump();
    EXPECT_FALSE (reports.anyNonParameterStateReport());

    EXPECT_EQ (stateText (*target), stateText (*source));
    // Saving what was just loaded must give the same bytes, so repeated saving and loading does
    // not make the state drift.
    EXPECT_EQ (saveState (*target), blob);
}

TEST (PluginState, RejectedBlobsChangeNothing)
{
    auto source = std::make_unique<PlovisProcessor>();
    // Tempo and text differ from the target's, so even a partly applied blob would show.
    setPlain (*source, "tempo", 150);
    source->setText ("elsewhere");
    const auto good = saveState (*source);
    const auto goodXml = source->apvts.copyState().createXml()->toString();

    // Each blob is sound except for the part it is named after, so a rejection can only come from
    // that part.
    std::vector<std::pair<std::string, juce::MemoryBlock>> blobs {
        { "tag in other case", makeBlob ("plovis-state", 1, goodXml) },
        { "other tag", makeBlob ("QUILLOX-STATE", 1, goodXml) },
        { "garbage xml", makeBlob ("PLOVIS-STATE", 1, "<<not xml at all") },
        { "no xml", makeBlob ("PLOVIS-STATE", 1, "") },
        { "other root", makeBlob ("PLOVIS-STATE", 1, "<OTHER text=\"x\"/>") },
    };

    // The lengths sit around the borders of the header: 12 is the tag without its zero, 13 the tag
    // with it, 16 one byte short of the full version, 17 a header with no XML, and 30 reaches 13
    // bytes into the XML.
    for (size_t length : { 0, 5, 12, 13, 16, 17, 30 })
        blobs.push_back ({ "prefix of " + std::to_string (length), juce::MemoryBlock (good.getData(), length) });
    blobs.push_back ({ "cut in the xml", juce::MemoryBlock (good.getData(), good.getSize() / 2) });

    auto target = std::make_unique<PlovisProcessor>();
    setPlain (*target, "tempo", 90);
    target->setText ("kept");
    const auto before = stateText (*target);
    const int generation = target->stateGeneration;

    auto expectUnchanged = [&] (const std::string& what)
    {
        EXPECT_EQ (stateText (*target), before) << what;
        EXPECT_EQ (target->getText(), "kept") << what;
        EXPECT_EQ (target->stateGeneration, generation) << what;
        // The target has never loaded anything, so both flags start out false and a rejected blob
        // must not raise them.
        EXPECT_FALSE (target->loadingState.load()) << what;
        EXPECT_FALSE (target->stateChanged.load()) << what;
    };

    for (const auto& [what, blob] : blobs)
    {
        target->setStateInformation (blob.getData(), (int) blob.getSize());
        expectUnchanged (what);
    }

    // The size is a plausible one, so only the null pointer can be the reason for refusing.
    target->setStateInformation (nullptr, (int) good.getSize());
    expectUnchanged ("null data");
    target->setStateInformation (good.getData(), -1);
    expectUnchanged ("negative size");
    target->setStateInformation (good.getData(), 0);
    expectUnchanged ("zero size");
}

TEST (PluginState, ABlobWithoutItsFinalZeroOrOfAnotherVersionIsApplied)
{
    auto source = std::make_unique<PlovisProcessor>();
    source->setText ("from the source");
    const auto good = saveState (*source);
    const auto goodXml = source->apvts.copyState().createXml()->toString();

    auto target = std::make_unique<PlovisProcessor>();
    // One byte less drops just the closing zero; the XML itself is complete.
    target->setStateInformation (good.getData(), (int) good.getSize() - 1);
    EXPECT_EQ (target->getText(), "from the source");

    auto other = std::make_unique<PlovisProcessor>();
    // The version is stored but does not decide whether a blob is accepted: 7 loads like 1.
    const auto future = makeBlob ("PLOVIS-STATE", 7, goodXml);
    other->setStateInformation (future.getData(), (int) future.getSize());
    EXPECT_EQ (other->getText(), "from the source");
}

TEST (PluginState, RootInAnotherLetterCaseIsAppliedAndSavedBackAsPlovis)
{
    auto target = std::make_unique<PlovisProcessor>();
    // This blob has no PARAM children at all, so it also shows that a root with only a text is
    // enough.
    const auto blob = makeBlob ("PLOVIS-STATE", 1, "<plovis text=\"lower case root\"/>");
    target->setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (target->getText(), "lower case root");
    EXPECT_EQ (target->apvts.state.getType().toString(), "PLOVIS");

    const auto saved = saveState (*target);
    // Skips the 17 bytes of header to reach the XML.
    EXPECT_TRUE (juce::String::fromUTF8 ((const char*) saved.getData() + 17).contains ("<PLOVIS "));
}

TEST (PluginState, MissingTextAndParametersTakeTheirDefaults)
{
    auto target = std::make_unique<PlovisProcessor>();
    // The target starts with values of its own, so a default found after the load must have been
    // put there by the load.
    target->setText ("typed before");
    setPlain (*target, "tempo", 99);
    setPlain (*target, "drive", 40);

    auto source = std::make_unique<PlovisProcessor>();
    setPlain (*source, "drive", 70);
    auto xml = source->apvts.copyState().createXml();
    xml->removeAttribute ("text");
    auto* tempo = xml->getChildByAttribute ("id", "tempo");
    ASSERT_NE (tempo, nullptr);
    // The second argument deletes the removed element as well, so tempo must not be used after
    // this.
    xml->removeChildElement (tempo, true);

    const auto blob = makeBlob ("PLOVIS-STATE", 1, xml->toString());
    target->setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (target->getText(), PlovisProcessor::defaultText);
    // 70 comes from the blob and replaces the target's own 40.
    EXPECT_EQ (target->apvts.getRawParameterValue ("drive")->load(), 70.0f);
    // Without its PARAM child the framework gives the parameter its default.
    EXPECT_EQ (target->apvts.getRawParameterValue ("tempo")->load(), 120.0f);
}

//==============================================================================
TEST (ProgramSelection, BringsTheProgramsTextUnlessKeepTextIsOn)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& p = *processor;
    const auto& table = Plovis::getFactoryPresetTable();

    struct Case { int program; juce::String text; };
    // Program 0 is the default text and program n is row n - 1 of the table, so 160 reads
    // table[159]. Numbers outside 0 to 161 are clamped: 500 becomes 161, which is table[160], and
    // -5 becomes 0.
    const Case cases[] = { { 160, table[159].text }, { 0, PlovisProcessor::defaultText }, { 1, table[0].text },
                           { 500, table[160].text }, { -5, PlovisProcessor::defaultText } };

    for (const auto& c : cases)
    {
        // Set again for each case, so the empty value found afterwards must come from that program
        // change.
        p.apvts.state.setProperty ("userPreset", "mine", nullptr);
        p.setCurrentProgram (c.program);
        EXPECT_EQ (p.getText(), c.text) << c.program;
        EXPECT_EQ (p.apvts.state.getProperty ("userPreset").toString(), "") << c.program;
        EXPECT_EQ (p.getCurrentProgram(), juce::jlimit (0, 161, c.program));
    }

    p.setText ("my own words");
    // From here on a program change leaves the text alone, but it still clears userPreset and
    // still loads the parameters.
    p.apvts.state.setProperty ("keepText", true, nullptr);
    p.apvts.state.setProperty ("userPreset", "mine", nullptr);
    p.setCurrentProgram (0);
    EXPECT_EQ (p.getText(), "my own words");
    EXPECT_EQ (p.apvts.state.getProperty ("userPreset").toString(), "");
    p.setCurrentProgram (94);
    EXPECT_EQ (p.getText(), "my own words");
    // Voice 2 is "Pluck". It shows that program 94 was really applied although the text stayed.
    EXPECT_EQ (p.apvts.getRawParameterValue ("voice")->load(), 2.0f);
}

TEST (ProgramSelection, FadesOutAndReportsTheNewText)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& p = *processor;
    p.prepareToPlay (48000.0, 256);
    // Delivers whatever preparing the processor posted, so the recorder sees only reports caused
    // by the program change.
    ReportRecorder::pump();
    ReportRecorder reports (p);

    p.setCurrentProgram (160);
    EXPECT_TRUE (p.loadingState.load());
    EXPECT_TRUE (p.stateChanged.load());

    // The silent instrument takes the load at once and sounds again after the block.
    renderBlock (p, 256);
    EXPECT_FALSE (p.loadingState.load());
    EXPECT_FALSE (p.stateChanged.load());

    ReportRecorder::pump();
    // Unlike a state load, which the host started itself, a program change has to tell the host
    // that the text is different.
    EXPECT_TRUE (reports.anyNonParameterStateReport());
}

TEST (PluginState, ALoadThatChangesRobotTimingMayReportLatencyButNotItsText)
{
    auto source = std::make_unique<PlovisProcessor>();
    setPlain (*source, "robotTiming", 4); // "Sing early"
    source->setText ("sung early");
    const auto blob = saveState (*source);

    auto target = std::make_unique<PlovisProcessor>();
    // Preparing first fixes the sample rate from which the latency in samples follows.
    target->prepareToPlay (48000.0, 256);
    ReportRecorder::pump();
    ReportRecorder reports (*target);

    target->setStateInformation (blob.getData(), (int) blob.getSize());
    ReportRecorder::pump();

    // 5760 samples at 48000 per second are 120 ms.
    EXPECT_EQ (target->getLatencySamples(), 5760);
    // A latency change has its own flag in the report, so it does not count as changed state here.
    EXPECT_FALSE (reports.anyNonParameterStateReport());
}

TEST (PluginState, StoredNonNumbersKeepTheParametersCurrentValues)
{
    PlovisProcessor p;
    setPlain (p, "tempo", 95.0f);
    setPlain (p, "output", -6.0f);

    // The two values that aren't finite leave tempo at 95 and output at -6 rather than at their
    // defaults, unlike a PARAM that is missing altogether. The rest of the blob still loads, as
    // voice 9 and the text show.
    const auto xml = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PLOVIS text=\"hello\">"
                                   "<PARAM id=\"tempo\" value=\"nan\"/><PARAM id=\"output\" value=\"-inf\"/>"
                                   "<PARAM id=\"voice\" value=\"9\"/></PLOVIS>");
    const auto blob = makeBlob ("PLOVIS-STATE", 1, xml);
    p.setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("tempo")->load(), 95.0f);
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("output")->load(), -6.0f);
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("voice")->load(), 9.0f);
    EXPECT_EQ (p.getText(), "hello");

    // What it keeps saves as numbers again.
    const auto saved = saveState (p);
    EXPECT_FALSE (juce::String::fromUTF8 (static_cast<const char*> (saved.getData()), (int) saved.getSize()).containsIgnoreCase ("nan"));
}

TEST (PluginState, BrokenUtf8IsRefusedWithoutChangingAnything)
{
    PlovisProcessor p;
    p.setText ("kept");
    const auto before = stateText (p);

    juce::MemoryBlock blob;
    {
        // Written by hand because makeBlob takes a juce::String, which cannot carry broken bytes.
        // The inner scope ends the stream before the blob is used, leaving the block at its
        // written size.
        juce::MemoryOutputStream out (blob, false);
        out.writeString ("PLOVIS-STATE");
        out.writeInt (1);
        // 0xe9 opens a three-byte sequence, but 0xff can't continue one and never occurs in UTF-8.
        // Tag and version are valid, so the encoding alone causes the refusal.
        const char broken[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PLOVIS text=\"\xe9\xff\xfe\"/>";
        out.write (broken, sizeof (broken)); // includes the terminating zero
    }

    p.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (stateText (p), before);
    EXPECT_FALSE (p.loadingState.load());
}
