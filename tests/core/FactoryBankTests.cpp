/*
 * Follows the presets along their whole path: text rows in the table, numeric entries built from
 * them, and the bank that writes those entries to the processor's parameters. Settings such as
 * step=1/32 become values in a fixed order of ids. Selecting program n applies entry n - 1,
 * because program 0 is Default and has no entry. The bank stores the number and the name in the
 * parameter state and works out the current program from these two. Expected names are spelled out
 * in table order, so adding or moving a row means changing the lists here too.
 */
#include "core/FactoryBank.h"
#include "core/FactoryPresetTable.h"
#include "core/PlovisProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace quilloxtest;

namespace
{
// Reads the value in the parameter's own units, not the normalised 0 to 1. An unknown id yields a
// null pointer, so pass ids that exist.
float plain (PlovisProcessor& p, const char* id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

/** Counts the change gestures of every parameter of a processor. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers itself with the processor's parameters and is removed from them in the destructor,
    // so the processor must outlive the counter. Declaring it after the processor gives that
    // order.
    explicit GestureCounter (PlovisProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int, float) override { ++changes; }
    // Counts the start of a gesture and ignores its end, so a begin and end pair adds one.
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }

    PlovisProcessor& processor;
    int gestures = 0;
    int changes = 0;
};

// The parameters a program sets: the 29 ids that an entry lists, plus robotLilt, which entries
// leave out. That makes 30, the upper limit for gestures in one selection.
const char* const followedIds[] = { "order", "tempo", "step", "length", "spread", "xor", "rotate", "drift", "voice",
                                    "padSound", "pad", "scale", "range", "decay", "bits", "drive", "tone", "width",
                                    "space", "size", "shimmer", "echo", "robot", "robotSays", "robotTiming",
                                    "robotLevel", "eqLow", "eqMud", "eqAir", "robotLilt" };

struct Category
{
    const char* name;
    std::vector<const char*> presets;
};

// The bank's categories and names, in table order.
const std::vector<Category>& expectedCategories()
{
    // The order is part of the test, since rows are compared one by one. The lists hold 161 names;
    // program numbers are positions in this sequence counted from 1, so "Warm Code", after 93
    // others, is program 94.
    static const std::vector<Category> categories {
        { "Sound Design: Computers", { "Ship Computer", "Hacker Terminal", "Cathedral Computer", "Mainframe Room",
                                       "Docking Sequence", "Terminal Login", "Holo Interface", "Life Support",
                                       "Boot Sequence", "Diagnostic Scan", "Mission Clock", "Archive Search",
                                       "Keypad Entry", "Cockpit Readout" } },
        { "Sound Design: UI & Interfaces", { "Menu Blips", "Confirm Chime", "Error Buzz", "Hologram Flicker",
                                             "Scanner Sweep", "Notification Rain", "HUD Readout", "Loading Bar" } },
        { "Sound Design: Beeps & Signals", { "Robot Chatter", "Droid Argument", "Alien Transmission",
                                             "Satellite Uplink", "Radar Sweep", "Neural Link", "Servo Talk",
                                             "Tiny Droid", "The Machine", "Morse Distress", "Sonar Ping",
                                             "Number Station" } },
        { "Sound Design: Alien & Creature", { "Hive Mind", "Insect Swarm", "Alien Market", "Space Whale",
                                              "Crystal Entity", "Spore Cloud" } },
        { "Sound Design: Machines & Weapons", { "Power Up", "Laser Volley", "Charging Coil", "Energy Shield",
                                                "Mech Footsteps", "Teleporter", "Warp Drive", "Tractor Beam" } },
        { "Sound Design: Steam & Clockwork", { "Pressure Gauge", "Clockwork Toy", "Telegraph Office", "Gear Train",
                                               "Boiler Room", "Automaton" } },
        { "Sound Design: Alarms & Glitch", { "Alarm", "Self Destruct", "Data Burst", "Interference", "Glitch Storm",
                                             "Bit Rot", "Ghost in the Machine", "Reactor Meltdown", "Lockdown",
                                             "Countdown Beeps", "Static Burst", "Overload", "Data Corruption" } },
        { "Music: Leads", { "Hum Lead", "Erhu Line", "Guzheng Tremolo", "Mandolin Code", "Glass Melody", "Warm Lead",
                            "Singing Machine", "Piano Melody", "Felt Lead", "Music Box Tune", "Chip Lead", "Ocarina",
                            "Flute Trills", "Bell Lead", "Lyric Harp", "Hero Theme", "Data Singer",
                            "Moonlight Lead" } },
        { "Music: Glass & Bells", { "Glass Letters", "Snow Code", "Music Box Memory", "Ice Machine", "Crystal Rain",
                                    "Server Room Nocturne", "Tin Box Lullaby", "Glass Rain" } },
        { "Music: Plucks & Keys", { "Warm Code", "Pluck Poem", "Paper Strings", "Pizzicato Logic", "Warm Letters",
                                    "Analog Diary", "Felt Letters", "Midnight Piano", "Harp Code", "Harp Rain",
                                    "Jade Garden", "Lantern Festival", "Mountain Temple" } },
        { "Music: Arps & Riffs", { "Pocket Melody", "Bit Arp", "Word Riff", "Typewriter Groove", "Arp Engine",
                                   "Chip Lullaby", "Glass Arp", "Chiptune Hero", "Neon Drive", "Piano Ostinato" } },
        { "Music: Bass & Drive", { "Djent Grid", "Chug Machine", "Overdrive Arp", "Acid Line", "Rolling Bass",
                                   "Industrial Pulse", "Crushed Sub", "Neuro Crawl", "Clockwork Bass", "Steam Engine",
                                   "Brass Boiler", "Gear Grinder", "Reese Roll", "Drop Tuned", "Gallop Riff",
                                   "Robot Funk" } },
        { "Music: Beds & Lullabies", { "Night Bed", "Lullaby Protocol", "Soft Signals", "Choir of Vowels",
                                       "Humming Machine", "Data Snow", "Warm Terminal" } },
        { "Robot Voices", { "Mayday Bazza", "Doris On The Line", "Clive Counts", "Little Kevin Spells",
                            "Reginald Gossips", "Robot Choir", "Big Norman", "Robot Arp", "Kevin Arpeggiates",
                            "Babble Arp", "Bazza Sings", "Ground Control" } },
        { "Showcase", { "Game Dialogue", "Numbers Broadcast", "Remain Calm", "Beeping Alarm", "Hull Breach",
                        "Access Granted", "Mainframe Boot", "Countdown", "Morse SOS", "System Failure" } },
    };
    return categories;
}

// Returns a reference into the vector passed in, so that vector has to outlive the result; a
// temporary would leave it dangling.
const Plovis::FactoryPreset& presetNamed (const std::vector<Plovis::FactoryPreset>& presets, const char* name)
{
    for (const auto& preset : presets)
        if (preset.name == name)
            return preset;

    // Static because it is returned by reference. A missing name is recorded as a failure without
    // stopping the test, and the empty preset lets the caller carry on.
    static const Plovis::FactoryPreset none;
    ADD_FAILURE() << "no preset " << name;
    return none;
}

float valueOf (const Plovis::FactoryEntry& entry, const char* id)
{
    for (const auto& value : entry.values)
        if (value.first == id)
            return value.second;

    // A missing id fails the test here, whatever the caller compares the -1 with.
    ADD_FAILURE() << entry.name << " lists no " << id;
    return -1.0f;
}
} // namespace

//==============================================================================
TEST (FactoryTable, NamesAndCategoriesInTableOrder)
{
    const auto& table = Plovis::getFactoryPresetTable();
    ASSERT_EQ (table.size(), 161u);

    size_t row = 0;
    for (const auto& category : expectedCategories())
    {
        for (const char* name : category.presets)
        {
            // Stops before the index below can run past the table when it is shorter than the
            // list.
            ASSERT_LT (row, table.size());
            EXPECT_EQ (table[row].category, category.name) << row;
            EXPECT_EQ (table[row].name, name) << row;
            ++row;
        }
    }

    // Catches the opposite case, a table with rows left over after the last expected name.
    EXPECT_EQ (row, table.size());
}

TEST (FactoryTable, RowsGivenInFullAreKeptExactly)
{
    struct Row { const char* name; const char* text; const char* settings; };
    // Settings are compared as raw text, so even a changed order of keys fails. Rows name just
    // some of the settings: "Ship Computer" gives no voice or order, and the entry built from it
    // still has a value for both.
    const Row rows[] = {
        { "Ship Computer", "SYSTEM READY. ALL DECKS NOMINAL. COURSE LOCKED 0451.7",
          "tempo=120;step=1/32;len=7;spread=20;xor=0;rot=0;drift=0;scale=Machine (5ths + octaves);range=1;decay=35;bits=16;tone=80;width=60;echo=20" },
        { "Cathedral Computer", "SYSTEM READY. ALL DECKS NOMINAL.",
          "order=Ripple;voice=Soft;tempo=90;step=1/16;len=7;spread=40;xor=0;rot=0;drift=10;scale=Machine (5ths + octaves);range=2;decay=70;bits=16;tone=70;width=90;echo=20;space=70;size=85;shimmer=55;air=1" },
        { "Warm Code", "run(); loop { a = b ^ c; } // 0x2F",
          "order=Ripple;voice=Pluck;tempo=116;step=1/16;len=3;spread=0;xor=0;rot=0;drift=0;scale=Minor;range=1;decay=45;bits=16;tone=80;width=60;echo=30;space=25;size=45;shimmer=0;pad=40;padTone=Warm;air=1.3" },
        { "Piano Ostinato", "abcabcab",
          "tempo=116;voice=Piano;step=1/16;len=1;spread=0;scale=Minor;range=1;decay=45;tone=82;width=60;echo=20;space=30;size=55;mud=2.5;air=2" },
        { "Doris On The Line", "Hello caller. Please hold. Your call is important to us. ",
          "order=Text;robot=Doris;says=Words;talk=Natural;tempo=100;step=1/8;len=7;scale=One note;range=0;decay=40;tone=80;width=30;echo=20;space=30;size=55;pad=15;padTone=Warm;mud=1.5;air=1;spread=20" },
        { "Kevin Arpeggiates", "A B C 1 2 3 ",
          "order=Text;robot=Little Kevin;says=Letters;talk=Arp;tempo=120;step=1/8;len=7;scale=One note;range=0;decay=40;tone=85;width=50;echo=25;space=20;size=40;mud=1.5;spread=20" },
        { "Morse SOS", "SS SS SS   OOOOOO OOOOOO OOOOOO   SS SS SS      ",
          "tempo=120;order=Text;step=1/32;len=7;spread=0;scale=One note;range=0;decay=45;tone=70;width=20;echo=0;space=8;size=30;mud=1" },
    };

    for (const auto& expected : rows)
    {
        bool found = false;
        // The search goes on after a match, so a second row of the same name would have to be
        // identical as well.
        for (const auto& row : Plovis::getFactoryPresetTable())
        {
            if (row.name == expected.name)
            {
                found = true;
                EXPECT_EQ (row.text, expected.text) << expected.name;
                EXPECT_EQ (row.settings, expected.settings) << expected.name;
            }
        }
        EXPECT_TRUE (found) << expected.name;
    }
}

TEST (FactoryTable, TextsMixLettersDigitsPunctuationBlocksAndAccents)
{
    bool blocks = false, accents = false, digits = false, punctuation = false;

    for (const auto& row : Plovis::getFactoryPresetTable())
    {
        EXPECT_TRUE (row.text.isNotEmpty()) << row.name;
        for (auto c : row.text)
        {
            // U+2580 to U+259F are the Unicode block elements, and U+00C0 to U+017F covers the
            // accented Latin letters that the transliteration handles.
            blocks |= (c >= 0x2580 && c <= 0x259f);
            accents |= (c >= 0xc0 && c <= 0x17f);
            digits |= juce::CharacterFunctions::isDigit (c);
            punctuation |= (c == '.' || c == '!' || c == '?');
        }
    }

    // The flags gather over the whole table: some row has to contain each kind of character, but
    // no single row needs them all.
    EXPECT_TRUE (blocks && accents && digits && punctuation);
}

//==============================================================================
TEST (FactoryPresets, EveryEntryListsTheTwentyNineValuesInOrderWithinTheirRanges)
{
    const char* const order[] = { "order", "tempo", "step", "length", "spread", "xor", "rotate", "drift", "voice",
                                  "padSound", "pad", "scale", "range", "decay", "bits", "drive", "tone", "width",
                                  "space", "size", "shimmer", "echo", "robot", "robotSays", "robotTiming",
                                  "robotLevel", "eqLow", "eqMud", "eqAir" };
    PlovisProcessor processor;

    for (const auto& entry : Plovis::buildFactoryEntries())
    {
        // Fatal, because the loop below uses the index for both the entry and the expected order.
        ASSERT_EQ (entry.values.size(), std::size (order)) << entry.name;

        for (size_t i = 0; i < entry.values.size(); ++i)
        {
            const auto& [id, value] = entry.values[i];
            // A fixed order lets two entries be compared value by value, which the test for
            // distinct sounds relies on.
            EXPECT_EQ (id, order[i]) << entry.name;

            // Authored rows stay inside every range, so selecting one never relies on the clamp.
            const auto& range = processor.apvts.getParameter (id)->getNormalisableRange();
            EXPECT_GE (value, range.start) << entry.name << " " << id;
            EXPECT_LE (value, range.end) << entry.name << " " << id;
        }
    }
}

TEST (FactoryPresets, EveryProgramIsADistinctSound)
{
    std::set<std::vector<float>> sounds;
    std::set<juce::String> texts;

    for (const auto& preset : Plovis::buildFactoryPresets())
    {
        std::vector<float> values;
        for (const auto& value : preset.values)
            values.push_back (value.second);

        // insert reports false when an equal vector is already in the set. The ids are left out of
        // the comparison, which works because entries list them in the same order.
        EXPECT_TRUE (sounds.insert (values).second) << preset.name << " repeats another program's settings";
        EXPECT_TRUE (texts.insert (preset.text).second) << preset.name << " repeats another program's text";
    }
}

TEST (FactoryPresets, CategoriesSoundLikeTheirNames)
{
    const auto presets = Plovis::buildFactoryPresets();
    // Numbers are indices of the voice choice. Categories missing from this map may use whatever
    // voice they like.
    const std::map<juce::String, std::set<int>> voicesByCategory {
        { "Music: Bass & Drive", { 9, 10 } },          // Saw bass, Metal bass
        { "Music: Glass & Bells", { 1, 6 } },          // Glass, Music box
        { "Music: Plucks & Keys", { 2, 3, 5, 7 } },    // Pluck, Warm, Felt piano, Harp
    };

    for (const auto& preset : presets)
    {
        // Robot 0 means that no robot speaks; "Doris On The Line" has 1 and "Kevin Arpeggiates"
        // has 5.
        if (preset.category == "Robot Voices")
            EXPECT_GE (valueOf (preset, "robot"), 1.0f) << preset.name << " does not speak";

        if (const auto it = voicesByCategory.find (preset.category); it != voicesByCategory.end())
            EXPECT_EQ (it->second.count ((int) valueOf (preset, "voice")), 1u) << preset.name;
    }
}

TEST (FactoryPresets, WorkedRowsGiveTheirParameterValues)
{
    const auto presets = Plovis::buildFactoryPresets();

    struct Expect { const char* preset; const char* id; float value; };
    // Choices are stored as indices: step 1/8 is 0, 1/16 is 2 and 1/32 is 4. Some cases check
    // values that the row does not name, such as robotLevel 80 for "Doris On The Line", so the
    // filled-in defaults are covered too. Short keys turn into parameter ids: mud becomes eqMud
    // and air becomes eqAir.
    const Expect cases[] = {
        { "Ship Computer", "scale", 4 }, { "Ship Computer", "length", 7 }, { "Ship Computer", "step", 4 },
        { "Ship Computer", "order", 0 }, { "Ship Computer", "voice", 0 }, { "Ship Computer", "robotTiming", 0 },
        { "Cathedral Computer", "voice", 4 }, { "Cathedral Computer", "tempo", 90 },
        { "Cathedral Computer", "step", 2 }, { "Cathedral Computer", "range", 2 },
        { "Cathedral Computer", "space", 70 }, { "Cathedral Computer", "size", 85 },
        { "Cathedral Computer", "shimmer", 55 }, { "Cathedral Computer", "eqAir", 1 },
        { "Doris On The Line", "order", 1 }, { "Doris On The Line", "robot", 1 },
        { "Doris On The Line", "robotTiming", 1 }, { "Doris On The Line", "scale", 5 },
        { "Doris On The Line", "padSound", 1 }, { "Doris On The Line", "pad", 15 },
        { "Doris On The Line", "eqMud", 1.5f }, { "Doris On The Line", "robotLevel", 80 },
        { "Kevin Arpeggiates", "robot", 5 }, { "Kevin Arpeggiates", "robotSays", 1 },
        { "Kevin Arpeggiates", "robotTiming", 3 }, { "Kevin Arpeggiates", "step", 0 },
        { "Piano Ostinato", "voice", 5 }, { "Piano Ostinato", "length", 1 },
        { "Piano Ostinato", "eqMud", 2.5f }, { "Piano Ostinato", "eqAir", 2 },
        { "Warm Code", "voice", 2 }, { "Warm Code", "padSound", 1 }, { "Warm Code", "eqAir", 1.3f },
        { "Morse SOS", "order", 1 }, { "Morse SOS", "scale", 5 }, { "Morse SOS", "echo", 0 },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (valueOf (presetNamed (presets, c.preset), c.id), c.value) << c.preset << " " << c.id;
}

TEST (FactoryPresets, UnknownStepFallsBackToASixteenth)
{
    // The engine plays an unknown step as a sixteenth, so the program shows "1/16" as well.
    const auto fallback = Plovis::buildFactoryPreset ({ "c", "n", "t", "step=1/4" });
    // 1/4 is no step the table knows, so it gives index 2, the same as a row without a step.
    EXPECT_FLOAT_EQ (valueOf (fallback, "step"), 2.0f);

    // The triplet is a known step with its own index, so it must not fall back to 2.
    EXPECT_FLOAT_EQ (valueOf (Plovis::buildFactoryPreset ({ "c", "n", "t", "step=1/16T" }), "step"), 3.0f);
    EXPECT_FLOAT_EQ (valueOf (Plovis::buildFactoryPreset ({ "c", "n", "t", "" }), "step"), 2.0f);
}

TEST (FactoryPresets, SingEarlyBecomesSingAndRobotKeysWithoutAParameterHaveNoEffect)
{
    const auto preset = Plovis::buildFactoryPreset (
        { "c", "n", "t", "talk=Sing early;lilt=90;human=10;key=F#;keyLock=1;letters=-30;timing=Lock" });
    // Gives 2, not 4, the timing that carries a latency of 5760 samples at 48000 Hz in the block
    // tests.
    EXPECT_FLOAT_EQ (valueOf (preset, "robotTiming"), 2.0f);
    // The remaining keys add nothing: the entry keeps its 29 values and gains none for lilt, human
    // or letters.
    EXPECT_EQ (preset.values.size(), 29u);
}

//==============================================================================
TEST (FactoryBank, NamesProgramsAndLimitsNumbers)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& bank = processor->factoryBank;

    // The 161 table rows plus Default at number 0.
    EXPECT_EQ (processor->getNumPrograms(), 162);
    EXPECT_EQ (bank.getName (0), "Default");
    // Names outside the range read as Default at both ends. Selecting behaves differently: there a
    // number that is too high goes to the last program.
    EXPECT_EQ (bank.getName (-1), "Default");
    EXPECT_EQ (bank.getName (162), "Default");
    EXPECT_EQ (bank.getName (1), "Ship Computer");
    EXPECT_EQ (bank.getName (160), "Morse SOS");
    EXPECT_EQ (bank.getName (161), "System Failure");
    EXPECT_EQ (processor->getProgramName (94), "Warm Code");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (bank.skipIds.size(), 16);
    EXPECT_FALSE (bank.filter);
}

TEST (FactoryBank, SelectSetsFollowedParametersAndLeavesTheUsersOwn)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& p = *processor;

    // Twelve parameters that are not among the followed ones. They are set before the selection
    // and must come through it unchanged.
    const std::pair<const char*, float> own[] = { { "timing", 2 }, { "keyLock", 1 }, { "output", -6 },
                                                  { "mixLetters", -3 }, { "mixNumbers", 2 }, { "mixSymbols", -30 },
                                                  { "chord", 3 }, { "velocity", 40 }, { "hold", 1 },
                                                  { "keyRoot", 7 }, { "keyMode", 4 }, { "modWheel", 5 } };
    for (const auto& [id, value] : own)
        setPlain (p, id, value);
    // Followed, yet listed by no entry. Moving it to 80 first shows that a selection puts such a
    // parameter back, to 25, instead of leaving it alone.
    setPlain (p, "robotLilt", 80);

    p.factoryBank.select (1);

    EXPECT_EQ (plain (p, "scale"), 4.0f);
    EXPECT_EQ (plain (p, "length"), 7.0f);
    // The top length, 7, is shown to the user as a word.
    EXPECT_EQ (p.apvts.getParameter ("length")->getCurrentValueAsText(), "Endless");
    EXPECT_EQ (plain (p, "step"), 4.0f);
    EXPECT_EQ (plain (p, "order"), 0.0f);
    EXPECT_EQ (plain (p, "voice"), 0.0f);
    EXPECT_EQ (plain (p, "robotTiming"), 0.0f);
    EXPECT_EQ (plain (p, "robotLilt"), 25.0f);
    EXPECT_EQ (plain (p, "decay"), 35.0f);

    for (const auto& [id, value] : own)
        EXPECT_FLOAT_EQ (plain (p, id), value) << id;

    // Both number and name are written to the state, since the current index is read back from
    // there.
    EXPECT_EQ ((int) p.apvts.state.getProperty ("preset"), 1);
    EXPECT_EQ (p.apvts.state.getProperty ("presetName").toString(), "Ship Computer");
    EXPECT_EQ (p.factoryBank.getCurrentIndex(), 1);
}

TEST (FactoryBank, SelectLimitsTheProgramNumber)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& p = *processor;

    // Too high a number is limited to the last program, and a negative one to Default.
    p.factoryBank.select (500);
    EXPECT_EQ (p.factoryBank.getCurrentIndex(), 161);
    EXPECT_EQ (p.apvts.state.getProperty ("presetName").toString(), "System Failure");

    p.factoryBank.select (-3);
    EXPECT_EQ (p.factoryBank.getCurrentIndex(), 0);
    EXPECT_EQ (p.apvts.state.getProperty ("presetName").toString(), "Default");

    // Selecting 161 came first, so this checks that Default really undoes a program and not just
    // that a new processor starts out this way.
    for (const char* id : followedIds)
    {
        auto* parameter = p.apvts.getParameter (id);
        // Both sides are normalised values from 0 to 1, so the comparison needs no knowledge of
        // the parameter's range.
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << id;
    }
}

TEST (FactoryBank, EveryProgramSelectsAndReportsItself)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& p = *processor;
    const auto presets = Plovis::buildFactoryPresets();

    // One processor goes through the programs in turn, so a value left behind by the previous
    // program would show up in the next one.
    for (int program = 0; program <= 161; ++program)
    {
        p.factoryBank.select (program);
        EXPECT_EQ (p.getCurrentProgram(), program);

        if (program == 0)
            continue;

        // Program 1 is presets[0]. The tolerance allows for rounding as a value passes through the
        // normalised range and back.
        for (const auto& [id, value] : presets[(size_t) program - 1].values)
            EXPECT_NEAR (plain (p, id.toRawUTF8()), value, 1e-4f) << presets[(size_t) program - 1].name << " " << id;
    }
}

TEST (FactoryBank, SelectingTheSameProgramAgainMakesNoGesture)
{
    auto processor = std::make_unique<PlovisProcessor>();
    GestureCounter counter (*processor);

    processor->factoryBank.select (3);
    EXPECT_GT (counter.gestures, 0);
    // At most one gesture for each of the 30 followed parameters; those that already hold their
    // value add none.
    EXPECT_LE (counter.gestures, 30);

    counter.gestures = 0;
    processor->factoryBank.select (3);
    // The parameters already hold the program's values, so choosing it again gives a host nothing
    // to record.
    EXPECT_EQ (counter.gestures, 0);
}

TEST (FactoryBank, TheEditorsProgramIsOneGesturePerChangeAndTheHostsNone)
{
    auto processor = std::make_unique<PlovisProcessor>();
    GestureCounter counter (*processor);

    processor->chooseProgram (3);
    EXPECT_GT (counter.changes, 0);
    // Equal counts mean that a parameter is opened, changed once and closed, with no empty gesture
    // for a value that stays.
    EXPECT_EQ (counter.gestures, counter.changes);

    std::map<juce::String, float> chosen;
    for (const auto* id : followedIds)
        chosen[id] = plain (*processor, id);

    // Back to Default, so that the host's selection below has something to change. The counters
    // are cleared after this step to keep its changes out of the result.
    processor->chooseProgram (0);
    counter.gestures = counter.changes = 0;

    processor->setCurrentProgram (3);
    EXPECT_GT (counter.changes, 0);
    // A host that picks a program itself still hears of the value changes, but gets no gestures,
    // which would look like the user moving controls.
    EXPECT_EQ (counter.gestures, 0);
    EXPECT_EQ (processor->getCurrentProgram(), 3);

    for (const auto* id : followedIds)
        EXPECT_EQ (plain (*processor, id), chosen[id]) << id;
}

TEST (FactoryBank, ValuesBeyondARangeAreLimitedByIt)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& bank = processor->factoryBank;

    // entries[0] belongs to program 1. Tempo, echo and length lie above their ranges and bits
    // below, so both ends are tried: 500 becomes 180 and 1 becomes 2.
    bank.entries[0].values = { { "tempo", 500.0f }, { "echo", 100.0f }, { "length", 9.0f }, { "bits", 1.0f } };
    bank.select (1);

    EXPECT_EQ (plain (*processor, "tempo"), 180.0f);
    EXPECT_EQ (plain (*processor, "echo"), 85.0f);
    EXPECT_EQ (plain (*processor, "length"), 7.0f);
    EXPECT_EQ (plain (*processor, "bits"), 2.0f);
    EXPECT_EQ (plain (*processor, "scale"), 0.0f); // not listed: back to its default
}

TEST (FactoryBank, FilterSkipsTheParametersItAccepts)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& bank = processor->factoryBank;
    setPlain (*processor, "tempo", 77);

    // Returning true means skip. Tempo therefore stays at 77 although "Ship Computer" asks for
    // 120, while scale, which the filter does not accept, still changes to 4.
    bank.filter = [] (const juce::String& id) { return id == "tempo"; };
    bank.select (1);

    EXPECT_EQ (plain (*processor, "tempo"), 77.0f);
    EXPECT_EQ (plain (*processor, "scale"), 4.0f);
}

TEST (FactoryBank, StoredNameWinsOverStoredNumber)
{
    auto processor = std::make_unique<PlovisProcessor>();
    auto& state = processor->apvts.state;

    struct Case { int preset; const char* name; int expected; };
    // The name has to match exactly, including case: "morse sos" is not found and number 7 stands.
    // A known name overrides the number, so 7 with "Default" gives 0. With no usable name the
    // number is limited to 0 to 161, which turns -4 into 0 and 900 into 161.
    const Case cases[] = { { 7, "Default", 0 }, { 7, "Morse SOS", 160 }, { 3, "Morse SOS", 160 },
                           { 7, "No Such Preset", 7 }, { 7, "", 7 }, { 7, "morse sos", 7 },
                           { -4, "", 0 }, { 900, "", 161 } };

    for (const auto& c : cases)
    {
        state.setProperty ("preset", c.preset, nullptr);
        state.setProperty ("presetName", c.name, nullptr);
        EXPECT_EQ (processor->factoryBank.getCurrentIndex(), c.expected) << c.preset << " " << c.name;
    }

    // A state that holds neither property counts as Default.
    state.removeProperty ("preset", nullptr);
    state.removeProperty ("presetName", nullptr);
    EXPECT_EQ (processor->factoryBank.getCurrentIndex(), 0);
}
