/*
 * Builds the editor panel from small tables of control descriptions, then keeps it in step with
 * the processor by polling. The constructor wires each widget to a parameter or a callback and
 * puts the table-made ones in nine groups, and resized() hands out the space. User actions go
 * straight to the processor, while changes made elsewhere are found once per timer tick in
 * refreshControls(), which compares the processor's state with the last values seen and repaints
 * only what differs. Construction order matters: groups are found by index later, children stack
 * in the order they are added, and the size is set last because that triggers the first layout.
 */
#include "editor/PlovisContent.h"

#include "core/PlovisProcessor.h"
#include "editor/DisplayFonts.h"
#include "editor/Overlays.h"
#include "editor/TextFit.h"
#include "family/InfoStrip.h"

#include <cmath>

namespace
{
// One row or knob as data. The constructor passes the id to the widget along with the processor's
// parameter tree, so it has to be a parameter id that exists there.
struct ControlSpec
{
    const char* id;
    const char* title;
    const char* help;
    // Only addKnobs() passes this on; addRows() ignores it, so setting it in a row table has no
    // effect.
    bool accented = false;
};

using Specs = std::initializer_list<ControlSpec>;

// The order of entries is the order on screen, top to bottom for rows and left to right for knobs.
// These four rows are also added one by one by position in the constructor, so a new or moved
// entry must be matched there.
const Specs readingRows {
    { "order", "Read", "Nearest first: as the ripple spreads. As typed: in order, so words become riffs." },
    { "step", "Speed", "How fast the characters are read, from a bar down to 1/64." },
    { "length", "Loop", "How many characters a held note reads before it repeats." },
    { "timing", "Timing", "Lock to beat: on the song's grid. Play at once: the first sounds straight away. Free: its own time." },
};
// The tempo knob is later fetched as entry 1 of group 3, so "tempo" has to stay second.
const Specs readingKnobs {
    { "spread", "Scatter", "Breaks up the even rhythm." },
    { "tempo", "Tempo", "The reading speed when FOLLOW SONG is off." },
    { "followTempo", "Follow song", "On: read at the song's tempo. Off: at TEMPO." },
    { "stopOnRelease", "Key up stops", "On: letting go stops the reading. Off: a tap reads the whole loop." },
};
const Specs soundRows {
    { "voice", "Voice", "The instrument the letters play. Numbers and symbols stay digital." },
    { "scale", "Scale", "The notes the characters can land on." },
    { "range", "Octaves", "Lets some characters jump up an octave." },
    { "padSound", "Pad sound", "The pad's tone: made from your text, or warm." },
};
const Specs soundKnobs {
    { "decay", "Decay", "How long each sound rings.", true },
    { "drive", "Drive", "Distortion, from warm to fuzzy." },
    { "bits", "Bits", "Crushes the sound. 16 is clean." },
    { "velocity", "Velocity", "How much playing harder makes it louder. Off: every note the same." },
    { "pad", "Pad", "A soft held tone under each note." },
};
// Three rows, not four: the fourth row slot of this column is shared by the auto vibrato and
// intonation rows, with the Restart button at its right.
const Specs robotRows {
    { "robot", "Robot", "Pick a robot to read your text out on the notes you play." },
    { "robotSays", "Says", "Words, Letters (spelt out) or Babble (robot chatter)." },
    { "robotTiming", "Talks", "On the beat, Natural, Sing (a syllable a note), Arp (hold a chord) or Sing early (adds latency)." },
};
const Specs textKnobs {
    { "xor", "Flip", "Flips the bits in every character, moving them to other sounds." },
    { "rotate", "Shift", "Rolls the bits in every character - another way to move the sounds." },
    { "drift", "Mutate", "Characters slowly swap for others. Turn it off to put them back." },
    { "robotLevel", "Robot level", "How loud the robot is." },
};
// These four, the output knobs and the equaliser knobs all go into the fourth column, where
// layOutColumns() mixes them across two rows by group and index instead of following table order.
const Specs roomKnobs {
    { "tone", "Tone", "Softens the top end.", true },
    { "space", "Reverb", "How much reverb.", true },
    { "size", "Size", "From a small room to a huge hall." },
    { "shimmer", "Shimmer", "Makes the reverb's tail rise and glitter." },
};
const Specs outputKnobs {
    { "echo", "Echo", "A ping-pong echo." },
    { "width", "Width", "How wide the characters spread across the speakers." },
    { "output", "Output", "The level out.", true },
};
// Entries 0 and 2 are switched to bipolar by index in the constructor, so reordering this table
// means changing those indices too.
const Specs equaliserKnobs {
    { "eqLow", "Low", "More or less low end." },
    { "eqMud", "Mud", "Clears the muddy middle that builds up in chords." },
    { "eqAir", "Bright", "More or less sparkle." },
};

struct Heading
{
    const char* title;
    const char* subtitle;
};

// Parallel to headingAreas: entry i is drawn in area i and numbered i + 1, so "Effects" gets the
// number 4.
const Heading headings[] {
    { "Reading", "how your text is read" },
    { "Sound", "what each character plays" },
    { "Your text", "what it turns into" },
    { "Effects", "its tone and the room around it" },
};

// Places components left to right, each `unit` wide (at most what is left).
void placeInRow (juce::Rectangle<int> area, std::initializer_list<juce::Component*> components, int unit)
{
    // A null entry is skipped without using up a slot, so the components after it move left by one
    // unit.
    for (auto* c : components)
        if (c != nullptr)
            c->setBounds (area.removeFromLeft (unit));
}
} // namespace

//==============================================================================
PlovisContent::PlovisContent (PlovisProcessor& p)
    : processor (p),
      theme (PlovisUI::makeEditorTheme()),
      header (theme, "QUILLOX", "Type it. Play it.", makePresetPillCallbacks (p, *this)),
      fieldView (p),
      keyStrip (p.keyboardState),
      keyBox (p.apvts),
      holdSwitch (p.apvts, "hold", "Hold"),
      readOnSwitch (p.apvts, "readOn", "Read On"),
      autoVibratoRow (p.apvts, "autoVibrato", "Auto vibrato", {}),
      intonationRow (p.apvts, "robotLilt", "Intonation", {}),
      chordRow (p.apvts, "chord", "Chord", {}),
      modWheelRow (p.apvts, "modWheel", "Mod wheel", {}),
      legend (p),
      footer (*this, theme),
      infoSettings (qev::detail::InfoSettings::getShared())
{
    const auto setHelp = qev::InfoStrip::setHelpText;

    // Children paint in the order they were added, so a start mark added before everything else
    // and an end mark added after the rest bracket the painting of the widgets between them. The
    // measured time feeds the frame-rate choice in timerCallback().
    paintStopwatch.addStartMark (*this);
    paintStopwatch.onPainted = [this] (double seconds) { addPaintTime (seconds); };

    setHelp (header.getPill(), "Presets", "Ready-made sounds, each with its own text. A * means you've changed it.");
    header.onAbout = [this] { showAboutPanel (true); };
    addAndMakeVisible (header);

    setHelp (keyBox, "Key", "Your song's key. LOCK keeps every note in it. Click to choose.");
    keyBox.onOpen = [this] { showKeyPicker (true); };
    addAndMakeVisible (keyBox);

    setHelp (fieldView, "The Field", "Your text. Each note ripples out and plays the characters it reaches. Click to play.");
    // Reads reported by the field go directly to the printout, without a detour through the
    // processor or the timer.
    fieldView.onRead = [this] (const Plovis::ReadEvent& e) { printout.addEvent (e); };
    addAndMakeVisible (fieldView);

    setHelp (printout, "The Printout", "What each note is reading, as you hear it - newest at the green line.");
    addAndMakeVisible (printout);

    // Filled before onTextChange is set and without a notification, so showing the processor's
    // text does not write it back as an edit.
    textBox.setText (processor.getText(), false);
    lastStateGeneration = processor.stateGeneration;
    textBox.onTextChange = [this]
    {
        processor.setText (textBox.getText());
        // Records the generation as already seen after our own edit. Otherwise the next refresh
        // could take typing for an outside change and go on to compare and reload the box.
        lastStateGeneration = processor.stateGeneration;
    };
    // With true, presses on nested children reach mouseDown() as well, which is how a click on any
    // widget can take the focus away from the text box.
    addMouseListener (this, true);
    setHelp (textBox, "The Text You Play", "Type anything: every character is a sound, and a space is a rest.");
    addAndMakeVisible (textBox);

    setHelp (keyStrip, "Keys", "Click or drag to play. Lower on a key plays louder.");
    // The range is tested before the counts are indexed, so a note below 0 or from numKeys upwards
    // is simply reported as silent. refreshControls() calls this same function to light the keys.
    keyStrip.isNoteSounding = [this] (int note)
    {
        return note >= 0 && note < PlovisProcessor::numKeys && processor.soundingCounts[(size_t) note].load() >= 1;
    };
    addAndMakeVisible (keyStrip);

    setHelp (mixButton, "Mix", "The level of the letters, numbers, symbols, robot and pad. Kept when you change presets.");
    // A toggle: an empty mixCard pointer means the card is closed, so the click opens it, and
    // otherwise the click closes it.
    mixButton.onClick = [this] { showMixCard (mixCard == nullptr); };
    addAndMakeVisible (mixButton);

    setHelp (fontButton, "Font", "The font the characters are drawn in. Click to choose.");
    // A zero time step lets the font check in refreshControls() run at once without moving the
    // field or the printout forward.
    fontButton.onChange = [this] { refreshControls (0.0); };
    addAndMakeVisible (fontButton);

    setHelp (fitButton, "Fit", "Adds rests so your text loops in whole bars. The arrow picks how.");
    fitButton.onFit = [this] { applyFit(); };
    fitButton.getMode = [this] { return PlovisUI::getFitMode (processor); };
    fitButton.setMode = [this] (int mode) { PlovisUI::setFitMode (processor, mode); };
    addAndMakeVisible (fitButton);

    // Taking the current generation here keeps the first refresh from treating the font already in
    // use as a change and measuring everything again.
    seenFontGeneration = PlovisUI::getDisplayFontGeneration();

    setHelp (holdSwitch, "Hold", "On: a key keeps playing after you let go. Play it again to stop it.");
    addAndMakeVisible (holdSwitch);
    setHelp (readOnSwitch, "Read On", "On: each new note carries on your text where the last one stopped.");
    addAndMakeVisible (readOnSwitch);
    setHelp (autoVibratoRow, "Auto vibrato", "Sung notes held longer than a beat grow a gentle vibrato.");
    addAndMakeVisible (autoVibratoRow);
    setHelp (intonationRow, "Intonation", "How much the robot's voice rises and falls as it talks.");
    addAndMakeVisible (intonationRow);

    setHelp (keepTextSwitch, "Keep text", "On: presets change the sound only and keep your text.");
    // This switch is tied to the processor through two functions instead of a parameter id, so it
    // has to be refreshed by hand on every tick.
    keepTextSwitch.getState = [this] { return processor.getKeepText(); };
    keepTextSwitch.setState = [this] (bool on) { processor.setKeepText (on); };
    addAndMakeVisible (keepTextSwitch);

    setHelp (restartButton, "Restart", "Starts the robot's song again from the first word.");
    // Only raises a flag for the processor to pick up. Clicks that arrive before it has been
    // picked up merge into one restart.
    restartButton.onClick = [this] { processor.songRestartRequested.exchange (true); };
    addAndMakeVisible (restartButton);

    setHelp (chordRow, "Chord", "One key plays a whole chord. With LOCK on, it fits your key.");
    // The chord and mod wheel rows sit in the text row and belong to no group, so
    // lineUpValueColumns() never touches them.
    chordRow.setBoxed (true);
    addAndMakeVisible (chordRow);
    setHelp (modWheelRow, "Mod wheel", "What the mod wheel does: scramble, mutate, scatter, darken or vibrato.");
    modWheelRow.setBoxed (true);
    addAndMakeVisible (modWheelRow);

    wheelBar.barColour = theme.accent;
    wheelBar.getValue = [this] { return processor.modWheelValue.load(); };
    // Clamped to 0 to 1 before it is stored, so a drag past either end of the bar gives exactly 0
    // or 1.
    wheelBar.setValue = [this] (float v) { processor.modWheelValue.exchange (juce::jlimit (0.0f, 1.0f, v)); };
    setHelp (wheelBar, "Mod Wheel", "Drag to try the mod wheel without a controller.");
    addAndMakeVisible (wheelBar);

    const auto addRows = [this] (int group, const Specs& specs)
    {
        for (const auto& s : specs)
            addRow (group, s.id, s.title, s.help);
    };
    const auto addKnobs = [this] (int group, const Specs& specs)
    {
        for (const auto& s : specs)
            addKnob (group, s.id, s.title, s.help, s.accented);
    };

    // Added singly because the speed row needs its reference for the custom choice order. "order"
    // must be the first control of group 0, since refreshControls() dims that row by position.
    addRow (0, "order", readingRows.begin()[0].title, readingRows.begin()[0].help);
    auto& speedRow = addRow (0, "step", readingRows.begin()[1].title, readingRows.begin()[1].help);
    // A rearrangement of the indices 0 to 8 that puts 8, 7 and 6 ahead of 0 to 5. It must hold
    // each index once, and needs changing if the parameter gains or loses a choice.
    speedRow.choiceOrder = { 8, 7, 6, 0, 1, 2, 3, 4, 5 };
    speedRow.repaint();
    addRow (0, "length", readingRows.begin()[2].title, readingRows.begin()[2].help);
    addRow (0, "timing", readingRows.begin()[3].title, readingRows.begin()[3].help);

    // Groups 0 to 2 hold the rows of the first three columns and groups 3 to 5 the knobs beneath
    // them, so column n uses groups n and n + 3. Groups 6 to 8 all belong to the fourth column.
    addKnobs (3, readingKnobs);
    // A plain pointer into group 3, which keeps ownership. It stays valid because controls are
    // never removed from a group here.
    tempoKnob = dynamic_cast<PlovisUI::Knob*> (groups[3][1].get());
    addRows (1, soundRows);
    addKnobs (4, soundKnobs);
    addRows (2, robotRows);
    addKnobs (5, textKnobs);

    // Runs once all rows of these groups exist, because the shared width comes from the widest
    // value in a group.
    for (int group = 0; group < 3; ++group)
        lineUpValueColumns (group);

    addKnobs (6, roomKnobs);
    addKnobs (7, outputKnobs);
    addKnobs (8, equaliserKnobs);

    for (int index : { 0, 2 })
    {
        // The cast cannot give null here, as group 8 is filled by addKnobs() alone and has three
        // entries.
        auto* knob = dynamic_cast<PlovisUI::Knob*> (groups[8][(size_t) index].get());
        knob->bipolar = true;
        knob->repaint();
    }

    setHelp (legend, "What Your Text Turns Into", "Which characters make which sound, right now.");
    addAndMakeVisible (legend);
    // The callback is looked up at click time, so the owner may set onSizeMenu after construction;
    // until then a click does nothing.
    footer.onSizeClicked = [this] (juce::Component& button)
    {
        if (onSizeMenu != nullptr)
            onSizeMenu (button);
    };
    addAndMakeVisible (footer);
    paintStopwatch.addEndMark (*this);

    // Changing the size calls resized() immediately, which reads the groups and places every
    // widget, so this has to come after all of them are made.
    setSize (designWidth, designHeight);
    // Without a starting time the first tick would measure from zero and always be cut to the
    // longest step, 0.1 s.
    lastTickMs = juce::Time::getMillisecondCounterHiRes();
    addComponentListener (this);
    startTimer (16);

    // The frames poll the processor's host reports, so that its own poll timer need not wake
    // the message thread between them.
    processor.setReportsPolledByEditor (true);
}

PlovisContent::~PlovisContent()
{
    // The timer stops first so that no tick can run during teardown. The processor is then told
    // that the editor no longer polls its reports, undoing the call at the end of the constructor.
    stopTimer();
    processor.setReportsPolledByEditor (false);
    removeComponentListener (this);
    removeMouseListener (this);
}

// The group owns the row and the caller gets a reference. Since the vector holds pointers, later
// additions may move the pointers but never the row itself, so the reference stays good.
PlovisUI::ParamRow& PlovisContent::addRow (int group, const juce::String& id, const juce::String& title, const juce::String& help)
{
    auto row = std::make_unique<PlovisUI::ParamRow> (processor.apvts, id, title, help);
    addAndMakeVisible (*row);
    auto& added = *row;
    groups[(size_t) group].push_back (std::move (row));
    return added;
}

PlovisUI::Knob& PlovisContent::addKnob (int group, const juce::String& id, const juce::String& title,
                                        const juce::String& help, bool accented)
{
    auto knob = std::make_unique<PlovisUI::Knob> (processor.apvts, id, title, help, theme.accent);
    knob->setAccented (accented);
    addAndMakeVisible (*knob);
    auto& added = *knob;
    groups[(size_t) group].push_back (std::move (knob));
    return added;
}

void PlovisContent::applyFit()
{
    const auto shown = textBox.getText();
    // The text comes from the box, not the processor, so what is fitted is exactly what the user
    // sees. Text that already fits comes back equal and adds no undo step.
    const auto fitted = PlovisUI::fitText (processor, shown);

    // One edit of the box, undoable there; it reaches the processor through onTextChange.
    if (fitted != shown)
        textBox.replaceAllAsOneEdit (fitted);
}

// Works in two passes: the first finds the widest value among the group's unboxed choice rows, the
// second gives that width to every row. With values measuring 40, 62 and 55 pixels, each row gets
// 62 + 8 = 70. A group with no such row gets 0.
void PlovisContent::lineUpValueColumns (int group)
{
    const auto font = PlovisUI::getDisplayFont (11.5f);
    int width = 0;

    for (auto& control : groups[(size_t) group])
        if (auto* row = dynamic_cast<PlovisUI::ParamRow*> (control.get()); row != nullptr && row->isChoice() && ! row->isBoxed())
            width = std::max (width, row->measureValueWidth (font) + 8);

    for (auto& control : groups[(size_t) group])
        if (auto* row = dynamic_cast<PlovisUI::ParamRow*> (control.get()))
        {
            row->minValueWidth = width;
            row->repaint();
        }
}

//==============================================================================
void PlovisContent::resized()
{
    const int w = getWidth(), h = getHeight();
    paintStopwatch.setBounds (getLocalBounds());

    // Side margins of 16 pixels, never leaving a negative width. At the design size the area is
    // 1248 wide, and strips are then cut from its bottom upwards, so the order of the cuts is the
    // order on screen.
    auto area = juce::Rectangle<int> (16, 0, std::max (w - 32, 0), h);
    const int innerW = area.getWidth();

    header.setBounds (area.removeFromTop (58));
    {
        // Centres the 250-pixel key box between the pill and the info button. Both edges are in
        // the header's own coordinates, so the header must be placed first and its position added.
        // With a = 400 and b = 900 the box starts at 400 + (500 - 250) / 2 = 525; if the gap is
        // narrower than the box, it overhangs both ends equally.
        const int a = header.getPill().getRight() + 24, b = header.getInfoButton().getX() - 16;
        keyBox.setBounds (header.getX() + std::min (a, b) + (std::max (b - a, 0) - 250) / 2,
                          header.getY() + (header.getHeight() - 30) / 2, 250, 30);
    }

    area.removeFromTop (6);
    const int top = area.getY();
    area.removeFromBottom (6);

    footer.setBounds (area.removeFromBottom (28));
    area.removeFromBottom (6);
    keyStrip.setBounds (area.removeFromBottom (44));

    // The height follows the width to keep the field's proportions: 1248 wide gives 237 high.
    fieldView.setBounds (area.removeFromBottom (juce::roundToInt (innerW * 276.9230769230769 / 1458.3333333333335)));
    area.removeFromBottom (10);

    auto textRow = area.removeFromBottom (40);
    {
        // The fixed widths and gaps use 370 of the 570 pixels, leaving 200 for the mod wheel row,
        // which takes whatever remains.
        auto right = textRow.removeFromRight (std::min (innerW, 570)).withTrimmedTop (1).withTrimmedBottom (1);
        holdSwitch.setBounds (right.removeFromLeft (64));
        right.removeFromLeft (8);
        readOnSwitch.setBounds (right.removeFromLeft (84));
        right.removeFromLeft (8);
        chordRow.setBounds (right.removeFromLeft (176));
        right.removeFromLeft (8);
        wheelBar.setBounds (right.removeFromLeft (18));
        right.removeFromLeft (4);
        modWheelRow.setBounds (right);

        textRow.removeFromRight (12);
        keepTextSwitch.setBounds (textRow.removeFromRight (92).withTrimmedTop (1).withTrimmedBottom (1));
        textRow.removeFromRight (8);
        textBox.setBounds (textRow);

        // The font and fit buttons lie on top of the text box's right end, using 96 pixels of it.
        // They stay visible and clickable because they were added after the box.
        auto inBox = textRow;
        fontButton.setBounds (inBox.removeFromRight (40).withTrimmedLeft (6).withTrimmedRight (6).withTrimmedTop (7).withTrimmedBottom (7));
        fitButton.setBounds (inBox.removeFromRight (56).withTrimmedRight (2).withTrimmedTop (7).withTrimmedBottom (7));
    }

    area.removeFromBottom (10);
    printout.setBounds (area.removeFromBottom (80));
    area.removeFromBottom (10);

    // The column unit; below the design width it may not go negative.
    layOutColumns (juce::Rectangle<int> (16, top, innerW, area.getHeight()), std::max ((w - 116) / 18, 0));

    // Read only after layOutColumns() has set this frame's heading areas. The button sits at the
    // right end of the fourth heading, 5 pixels above its bottom edge, so it clears the line drawn
    // there.
    const auto& effects = headingAreas[3];
    const int mixW = std::min (48, effects.getWidth()), mixH = std::min (18, effects.getHeight());
    mixButton.setBounds (effects.getRight() - mixW, effects.getBottom() - 5 - mixH, mixW, mixH);

    // Cards exist only while open, so a closed one is skipped and an open one keeps covering the
    // whole panel.
    for (auto* overlay : std::array<juce::Component*, 3> { keyPicker.get(), mixCard.get(), aboutPanel.get() })
        if (overlay != nullptr)
            overlay->setBounds (getLocalBounds());
}

void PlovisContent::layOutColumns (juce::Rectangle<int> controls, int unit)
{
    const int top = controls.getY(), height = controls.getHeight();
    std::array<juce::Rectangle<int>, 4> columns;
    const int widths[] = { 4 * unit, 5 * unit, 4 * unit };

    for (int i = 0; i < 3; ++i)
    {
        columns[(size_t) i] = controls.removeFromLeft (widths[i]);
        const auto gap = controls.removeFromLeft (28);
        separatorAreas[(size_t) i] = { gap.getX() + 13, top + 10, 1, std::max (height - 10, 0) };
    }
    // The last column takes all that is left, including what the unit lost in rounding: at the
    // design size 332 pixels, not 5 * 64 = 320.
    columns[3] = controls;

    for (size_t i = 0; i < 4; ++i)
        headingAreas[i] = { columns[i].getX(), top + 4, columns[i].getWidth(), 24 };

    // Room for exactly four rows of 26 pixels, from 30 to 134 below the top. The knobs start at
    // 140 and end at 224, just above the legend at 226, so changing one of these heights means
    // moving the others.
    const auto rowArea = [top] (juce::Rectangle<int> column) { return juce::Rectangle<int> (column.getX(), top + 30, column.getWidth(), 104); };
    const auto knobArea = [top] (juce::Rectangle<int> column, int y) { return juce::Rectangle<int> (column.getX(), top + y, column.getWidth(), 84); };

    const auto placeRows = [] (const Group& group, juce::Rectangle<int> area)
    {
        for (auto& row : group)
            row->setBounds (area.removeFromTop (26));
    };
    const auto placeKnobs = [unit] (const Group& group, juce::Rectangle<int> area)
    {
        for (auto& knob : group)
            knob->setBounds (area.removeFromLeft (unit));
    };

    placeRows (groups[0], rowArea (columns[0]));
    placeKnobs (groups[3], knobArea (columns[0], 140));
    placeRows (groups[1], rowArea (columns[1]));
    placeKnobs (groups[4], knobArea (columns[1], 140));

    const auto& third = columns[2];
    placeRows (groups[2], rowArea (third));
    // This is the fourth row slot, 30 + 3 * 26 = 108 below the top. Both rows get the same bounds
    // because refreshControls() shows one at a time, and 78 pixels are kept free for the 64-pixel
    // Restart button and a gap.
    const juce::Rectangle<int> sharedRow (third.getX(), top + 108, std::max (third.getWidth() - 78, 0), 26);
    autoVibratoRow.setBounds (sharedRow);
    intonationRow.setBounds (sharedRow);
    restartButton.setBounds (third.getRight() - 64, top + 109, 64, 16);
    placeKnobs (groups[5], knobArea (third, 140));
    legend.setBounds (third.getX(), top + 226, third.getWidth(), std::max (height - 226, 0));

    // Gives null for an index past the end of its group, which placeInRow() then skips.
    const auto knob = [this] (int group, size_t index) -> juce::Component*
    {
        auto& g = groups[(size_t) group];
        return index < g.size() ? g[index].get() : nullptr;
    };
    placeInRow (knobArea (columns[3], 30), { knob (6, 0), knob (8, 0), knob (8, 1), knob (8, 2), knob (7, 1) }, unit);
    placeInRow (knobArea (columns[3], 140), { knob (6, 1), knob (6, 2), knob (6, 3), knob (7, 0), knob (7, 2) }, unit);
}

//==============================================================================
void PlovisContent::paint (juce::Graphics& g)
{
    g.fillAll (PlovisUI::Palette::background);

    g.setColour (PlovisUI::Palette::rule);
    for (const auto& s : separatorAreas)
        g.fillRect (s);

    // Most paints are small areas of the field: laying out a heading's text is the dearest
    // part of this paint, so a heading is drawn only where the area reaches it (a few pixels
    // around it for ink that overhangs the text's box).
    for (int i = 0; i < 4; ++i)
        if (g.clipRegionIntersects (headingAreas[(size_t) i].expanded (4)))
            paintHeading (g, headingAreas[(size_t) i], i + 1, headings[i].title, headings[i].subtitle);
}

// Number, title and optional subtitle share one baseline box that stops 5 pixels above the bottom,
// leaving space for the line underneath.
void PlovisContent::paintHeading (juce::Graphics& g, juce::Rectangle<int> area, int number, const juce::String& title,
                                  const juce::String& subtitle) const
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const int textH = std::max (h - 5, 0);

    g.setColour (theme.accent);
    g.setFont (PlovisUI::getDisplayFont (11.0f));
    g.drawText (juce::String (number), x, y, std::min (w, 16), textH, juce::Justification::bottomLeft, false);

    g.setColour (PlovisUI::Palette::rule);
    g.fillRect (x, y + h - 1, 18, 1);

    const auto titleFont = PlovisUI::getDisplayFont (10.0f).withExtraKerningFactor (0.2f);
    g.setColour (PlovisUI::Palette::lightText);
    g.setFont (titleFont);
    g.drawText (title, x + 18, y, std::max (w - 18, 0), textH, juce::Justification::bottomLeft, false);

    // Subtitles count as help text and vanish when help is switched off; timerCallback() repaints
    // the panel when that setting changes.
    if (infoSettings->isEnabled())
    {
        // The subtitle starts 12 pixels after the title: the title begins at 18, so one 60 pixels
        // wide puts the subtitle at 18 + 60 + 12 = 90. If it does not fit, it ends in an ellipsis.
        const int x0 = w <= 18 ? x + 18 : x + (int) titleFont.getStringWidthFloat (title) + 30;
        g.setColour (theme.accent.withAlpha ((juce::uint8) 0xcc));
        g.setFont (PlovisUI::getDisplayFont (11.0f));
        g.drawText (subtitle, x0, y, std::max (x + w - x0, 0), textH, juce::Justification::bottomLeft, true);
    }

    g.setColour (PlovisUI::Palette::rule);
    g.fillRect (x + 18, y + h - 1, std::max (w - 18, 0), 1);
}

void PlovisContent::mouseDown (const juce::MouseEvent& e)
{
    const auto inTextBox = [this] (juce::Component* c) { return c != nullptr && (c == &textBox || textBox.isParentOf (c)); };

    // The original component is the one really pressed. A press in the text box or one of its
    // children must keep the focus there so that typing can go on.
    if (inTextBox (e.originalComponent))
        return;

    if (inTextBox (juce::Component::getCurrentlyFocusedComponent()))
        textBox.giveAwayKeyboardFocus();
}

//==============================================================================
void PlovisContent::timerCallback()
{
    processor.pollHostReports();

    // The setting is shared and can change outside this panel, so it is polled. A full repaint is
    // needed because the heading subtitles are drawn by the panel itself.
    if (infoSettings->isEnabled() != helpShown)
    {
        helpShown = infoSettings->isEnabled();
        repaint();
    }

    const double now = juce::Time::getMillisecondCounterHiRes();
    // Steps are held between 0 and 0.1 s, so after a two-second stall the animation moves on by
    // 0.1 s instead of jumping.
    const double dt = juce::jlimit (0.0, 0.1, (now - lastTickMs) / 1000.0);

    refreshControls (dt);
    lastTickMs = now;

    // One frame's cost is this refresh plus all painting reported since the last tick. The paint
    // total is cleared straight afterwards so that no pass is counted twice.
    const double cost = (juce::Time::getMillisecondCounterHiRes() - now) + paintMs;
    paintMs = 0.0;
    // A running average that moves 5 percent of the way to each new cost, so one slow frame barely
    // matters: from 2 ms, a 6 ms frame gives 2.2. Starting at 0, a steady 10 ms needs 14 frames to
    // pass the 5 ms limit.
    averageCostMs += 0.05 * (cost - averageCostMs);

    // The interval itself tells which rate is running. Slowing down above 5 ms but speeding up
    // only below 2.5 ms keeps the timer from flipping back and forth when the cost hovers near one
    // limit.
    if (getTimerInterval() > 24)
    {
        if (averageCostMs < 2.5)
            startTimer (16);
    }
    else if (averageCostMs > 5.0)
    {
        startTimer (33);
    }
}

void PlovisContent::refreshControls (double dt)
{
    fieldView.update (dt);

    const auto text = processor.getText();
    const int program = processor.getCurrentProgram();

    if (text != lastText || program != lastProgram)
    {
        // -2 marks the first refresh, when there is no earlier text or program to compare with.
        // After that a change of either empties the printout, as its entries belong to the old
        // text.
        if (lastProgram != -2)
            printout.clear();

        lastText = text;
        lastProgram = program;
    }

    printout.tick (dt);

    {
        std::array<bool, 88> lit {};
        // The 88 keys are MIDI notes 21 to 108. A key lights if it is held down or if its note is
        // still sounding after release.
        for (int k = 0; k < 88; ++k)
            lit[(size_t) k] = processor.isNoteDown (k + 21) || keyStrip.isNoteSounding (k + 21);

        if (lit != keyStrip.litKeys)
        {
            keyStrip.litKeys = lit;
            keyStrip.repaint();
        }
    }

    wheelBar.refresh();

    if (processor.stateGeneration != lastStateGeneration)
    {
        lastStateGeneration = processor.stateGeneration;

        // The generation can move on without the text changing, so the box is reloaded only when
        // the text differs. It is set without a notification, which keeps the new text from being
        // sent back to the processor.
        if (textBox.getText() != processor.getText())
            textBox.setText (processor.getText(), false);
    }

    keepTextSwitch.refresh();

    const auto setFlag = [] (juce::Component& c, bool& flag, bool value)
    {
        if (flag != value)
        {
            flag = value;
            c.repaint();
        }
    };
    // Reads a parameter's current value in its own units, not scaled to 0 to 1. An unknown id
    // reads as 0.
    const auto plain = [this] (const char* id)
    {
        auto* value = processor.apvts.getRawParameterValue (id);
        return value != nullptr ? value->load() : 0.0f;
    };

    if (! groups[0].empty())
        setFlag (*groups[0][0], groups[0][0]->dimmed, processor.robotNeedsTypedOrder());

    const int timing = juce::roundToInt (plain ("robotTiming"));
    const int robot = juce::roundToInt (plain ("robot"));
    // Restart is active only with a robot chosen and the timing at 2 or 4. With the timing at 3 it
    // stays quiet although the auto vibrato row is showing.
    setFlag (restartButton, restartButton.quiet, ! ((timing == 2 || timing == 4) && robot != 0));
    // These two tests are exact opposites for a whole number, so the shared slot always shows one
    // of the two rows and never both.
    autoVibratoRow.setVisible (timing > 1);
    intonationRow.setVisible (timing < 2);

    if (tempoKnob != nullptr)
        setFlag (*tempoKnob, tempoKnob->dimmed, plain ("followTempo") > 0.5f);

    legend.rebuildRows();

    if (const auto generation = PlovisUI::getDisplayFontGeneration(); generation != seenFontGeneration)
    {
        seenFontGeneration = generation;
        const auto font = PlovisUI::getDisplayFont (14.0f);
        textBox.setFont (font);
        textBox.applyFontToAllText (font);

        // The value columns were measured in the old font.
        for (int group = 0; group < 3; ++group)
            lineUpValueColumns (group);

        repaint();
    }
}

//==============================================================================
void PlovisContent::showAboutPanel (bool show)
{
    // Closing destroys the card. The empty pointer is what resized() takes to mean that there is
    // nothing to place.
    if (! show)
    {
        aboutPanel.reset();
        return;
    }

    PlovisUI::presentCard (*this, aboutPanel, std::make_unique<qev::family::AboutPanel> (theme, PlovisUI::makeAboutInfo()),
                           [this] { showAboutPanel (false); });
}

void PlovisContent::showKeyPicker (bool show)
{
    if (! show)
    {
        keyPicker.reset();
        return;
    }

    auto* root = processor.apvts.getRawParameterValue ("keyRoot");
    // The key box is a direct child, so its bounds are already in the panel's coordinates, the
    // same ones the card is laid out in. The root is read at opening time and falls back to 0 if
    // the parameter is not found.
    auto picker = std::make_unique<PlovisUI::KeyPicker> (processor.apvts, keyBox.getBounds().toFloat(), theme.accent, "keyLock",
                                                         "keyRoot", "keyMode", root != nullptr ? juce::roundToInt (root->load()) : 0);
    PlovisUI::presentCard (*this, keyPicker, std::move (picker), [this] { keyPicker.reset(); });
}

void PlovisContent::showMixCard (bool show)
{
    if (! show)
    {
        mixCard.reset();
        return;
    }

    auto card = std::make_unique<PlovisUI::MixCard> (processor.apvts, mixButton.getBounds().toFloat(), theme.accent,
                                                     PlovisUI::mixCharacterLevels(), PlovisUI::mixVoiceLevels());
    PlovisUI::presentCard (*this, mixCard, std::move (card), [this] { mixCard.reset(); });
}
