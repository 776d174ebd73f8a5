#pragma once

#include "editor/EditorTheme.h"
#include "editor/FieldView.h"
#include "editor/KeyBox.h"
#include "editor/KeyPicker.h"
#include "editor/KeyStrip.h"
#include "editor/Knob.h"
#include "editor/MenuButtons.h"
#include "editor/MixCard.h"
#include "editor/PaintStopwatch.h"
#include "editor/ParamRow.h"
#include "editor/PrintoutView.h"
#include "editor/SoundLegend.h"
#include "editor/SwitchButtons.h"
#include "editor/TextBox.h"
#include "editor/WheelBar.h"
#include "family/AboutPanel.h"
#include "family/Footer.h"
#include "family/Header.h"
#include "family/InfoSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class PlovisProcessor;

/*  Everything the editor shows, at its design size of 1280 x 816 (the editor window
    scales the drawing): header, four columns of controls under numbered headings, the
    printout, the text row, the field, the keys and the footer. It owns every widget,
    lays them out, paints the background and headings, and follows the processor from
    its own timer at 16 ms, or 33 ms while a frame costs too much. Message thread only.
*/
class PlovisContent : public juce::Component,
                      public juce::Timer,
                      public juce::ComponentListener
{
public:
    static constexpr int designWidth = 1280;
    static constexpr int designHeight = 816;

    explicit PlovisContent (PlovisProcessor& processor);
    ~PlovisContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

    /** The time a paint pass of the panel and its children took. JUCE 7 has no listener
        callback for it; the panel's own stopwatch reports here. */
    void addPaintTime (double seconds) { paintMs += seconds * 1000.0; }

    /** One frame of following the processor; dt in seconds (0 applies a new font at once). */
    void refreshControls (double dt);

    PlovisUI::ParamRow& addRow (int group, const juce::String& parameterId, const juce::String& title, const juce::String& help);
    PlovisUI::Knob& addKnob (int group, const juce::String& parameterId, const juce::String& title,
                             const juce::String& help, bool accented = false);

    /** Fits the box's text to whole bars in the chosen mode, as one undoable edit. */
    void applyFit();

    /** Opens the window-size menu next to the component given (the size button). */
    std::function<void (juce::Component&)> onSizeMenu;

    /** The window's scale in percent, as the footer's size button shows it. */
    void setSizePercent (int percent) { footer.getSizeButton().setPercent (percent); }
    int getSizePercent() const noexcept { return footer.getSizeButton().getPercent(); }

    // The cards laid over the whole panel, each open until it asks to close (Overlays.h).
    void showAboutPanel (bool show);
    void showKeyPicker (bool show);
    void showMixCard (bool show);

    using Legend = PlovisUI::SoundLegend;

    const qev::family::Theme& getTheme() const noexcept { return theme; }
    double getAverageCostMs() const noexcept { return averageCostMs; }
    double getPaintMsSinceLastTick() const noexcept { return paintMs; }

    //==============================================================================
    // Presets: what the pill shows and does, the presets menu, and the save and delete
    // dialogs (PresetBrowsing.cpp).

    /** The header pill's callbacks: factory programs and user presets together. They hold
        plain references; the processor and the content outlive the header. */
    static qev::family::PresetPillCallbacks makePresetPillCallbacks (PlovisProcessor& processor, PlovisContent& content);

    juce::String presetCategory();
    juce::String presetDisplayName();
    bool isPresetChanged();
    void stepPreset (int delta);
    void showPresetsMenu (juce::Component& target);

    /** The presets menu: the factory programs, then the user presets named. */
    juce::PopupMenu buildPresetsMenu (const juce::StringArray& userPresetNames);

    /** The menu's completion; names are the user presets it listed. */
    void presetsMenuResult (int result, const juce::StringArray& userPresetNames, juce::Component* target);

    /** The parsed file of a user preset, read again only when the name changes. */
    juce::ValueTree getUserPresetState (const juce::String& name);

    void showSavePresetDialog();
    void savePresetFinished (int result);
    void showDeletePresetDialog();
    void deletePresetFinished (int result, const juce::String& deletedName);

    juce::AlertWindow* getPresetDialog() const noexcept { return presetDialog.get(); }

    /** Shows a message box asynchronously: the save failure and the delete question. */
    std::function<void (const juce::MessageBoxOptions&, std::function<void (int)>)> showMessageBox =
        [] (const juce::MessageBoxOptions& options, std::function<void (int)> done)
        { juce::AlertWindow::showAsync (options, std::move (done)); };

    /** Shows a folder in the system's file browser. */
    std::function<void (const juce::File&)> revealFolder = [] (const juce::File& folder) { folder.revealToUser(); };

    // Where the header's wordmark and title and the footer's size button sit, in design coordinates.
    static juce::Rectangle<float> getWordmarkArea() noexcept { return { 16.0f, 16.0f, 115.92296f, 26.0f }; }
    static juce::Rectangle<float> getTitleArea() noexcept { return { 16.0f + 145.92296f, 13.0f, 240.0f, 20.0f }; }
    static juce::Rectangle<int> getSizeButtonArea() noexcept { return { 16 + 1164, 782 + 2, 84, 24 }; }

    static constexpr int numGroups = 9;
    using Group = std::vector<std::unique_ptr<PlovisUI::ParameterControl>>;

private:
    void paintHeading (juce::Graphics& g, juce::Rectangle<int> area, int number, const juce::String& title,
                       const juce::String& subtitle) const;
    void lineUpValueColumns (int group);
    void layOutColumns (juce::Rectangle<int> controls, int unit);

    juce::String cachedPresetName;
    juce::ValueTree cachedPresetState;

public:
    PlovisProcessor& processor;

private:
    std::unique_ptr<juce::AlertWindow> presetDialog;
    qev::family::Theme theme;
    PlovisUI::PaintStopwatch paintStopwatch;  // its marks stay the first and last children

public:
    // The widgets, in the order they are made (and so destroyed in reverse).
    qev::family::Header header;
    std::unique_ptr<qev::family::AboutPanel> aboutPanel;
    std::unique_ptr<PlovisUI::KeyPicker> keyPicker;
    std::unique_ptr<PlovisUI::MixCard> mixCard;
    PlovisUI::FieldView fieldView;
    PlovisUI::PrintoutView printout;

private:
    juce::String lastText;
    int32_t lastProgram = -2;

public:
    PlovisUI::TextBox textBox;
    PlovisUI::KeyStrip keyStrip;
    PlovisUI::KeyBox keyBox;
    PlovisUI::FontButton fontButton;
    PlovisUI::FitButton fitButton;
    PlovisUI::PressButton mixButton { "Mix" };

private:
    int32_t seenFontGeneration = 0;

public:
    PlovisUI::SwitchButton holdSwitch, readOnSwitch;
    PlovisUI::StateSwitch keepTextSwitch { "Keep text" };

private:
    int32_t lastStateGeneration = -1;

public:
    PlovisUI::PressButton restartButton { "Restart" };
    PlovisUI::ParamRow autoVibratoRow, intonationRow, chordRow, modWheelRow;
    PlovisUI::WheelBar wheelBar;
    std::array<Group, numGroups> groups;
    PlovisUI::Knob* tempoKnob = nullptr;
    Legend legend;
    qev::family::Footer footer;
    std::array<juce::Rectangle<int>, 4> headingAreas;

private:
    std::shared_ptr<qev::detail::InfoSettings> infoSettings;
    bool helpShown = false;

public:
    std::array<juce::Rectangle<int>, 3> separatorAreas;

private:
    double lastTickMs = 0.0, paintMs = 0.0, averageCostMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlovisContent)
};
