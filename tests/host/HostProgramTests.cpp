#include "host/HostedPlugin.h"

#include "core/PlovisProcessor.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

using quilloxtest::HostedPlugin;
using quilloxtest::parameterNamed;
using quilloxtest::pluginValueOf;
using quilloxtest::programNamed;
using quilloxtest::renderSilentBlocks;

namespace
{
constexpr int numOwnParameters = 46;

/** Blocks and message-loop turns, as a host gives them once a session is open. */
void settle (juce::AudioPluginInstance& plugin)
{
    for (int round = 0; round < 3; ++round)
    {
        renderSilentBlocks (plugin, 4);
        quilloxtest::pumpMessages();
    }
}

/** Counts the requests to read every parameter again that the plug-in makes of the host: the
    framework's host passes each one on to its listeners as a change of parameter info. */
struct RestartRequests : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.parameterInfoChanged)
            ++count;
    }

    int count = 0;
};

/** The host's view of every parameter matches what the plug-in holds. */
void expectHostShowsPluginValues (juce::AudioPluginInstance& plugin)
{
    const auto state = quilloxtest::pluginStateOf (plugin);
    PlovisProcessor reference;

    for (int i = 0; i < numOwnParameters; ++i)
    {
        auto* own = dynamic_cast<juce::RangedAudioParameter*> (reference.getParameters()[i]);
        ASSERT_NE (own, nullptr);
        const auto plain = (float) (double) state.getChildWithProperty ("id", own->getParameterID()).getProperty ("value");
        EXPECT_NEAR (plugin.getParameters()[i]->getValue(), own->convertTo0to1 (plain), 1.0e-6f) << own->getName (100);
    }
}
} // namespace

TEST_F (HostedPlugin, AnEditOnAHostProgramSurvivesSavingAndReopening)
{
    // A program the host restores before the state, as a DAW replays its last program on load:
    // the same one as saved, and another one.
    for (const int replayed : { 5, 9 })
    {
        SCOPED_TRACE (replayed);
        auto first = load();
        ASSERT_NE (first, nullptr);
        first->setCurrentProgram (5); // "Docking Sequence", Reverb 30
        settle (*first);

        auto* reverb = parameterNamed (*first, "Reverb");
        ASSERT_NE (reverb, nullptr);
        reverb->setValueNotifyingHost (0.55f);
        settle (*first);
        ASSERT_FLOAT_EQ (pluginValueOf (*first, "space"), 55.0f);

        juce::MemoryBlock session;
        first->getStateInformation (session);
        first.reset();

        auto reopened = load();
        ASSERT_NE (reopened, nullptr);
        reopened->setCurrentProgram (replayed);
        reopened->setStateInformation (session.getData(), (int) session.getSize());
        reopened->prepareToPlay (48000.0, 512);
        settle (*reopened);

        EXPECT_FLOAT_EQ (pluginValueOf (*reopened, "space"), 55.0f) << "the plug-in keeps the edit";
        EXPECT_FLOAT_EQ (pluginValueOf (*reopened, "size"), 65.0f) << "and the rest of the program";
        EXPECT_FLOAT_EQ (parameterNamed (*reopened, "Reverb")->getValue(), 0.55f) << "the host shows it";
        EXPECT_EQ (reopened->getCurrentProgram(), 5);
        expectHostShowsPluginValues (*reopened);
    }
}

TEST_F (HostedPlugin, AHostParameterChangeRightAfterAHostProgramHolds)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    const int spaceWhale = programNamed (*plugin, "Space Whale");
    ASSERT_GT (spaceWhale, 0);
    plugin->setCurrentProgram (spaceWhale);
    parameterNamed (*plugin, "Reverb")->setValueNotifyingHost (0.05f);
    settle (*plugin);

    EXPECT_FLOAT_EQ (pluginValueOf (*plugin, "space"), 5.0f);
    EXPECT_FLOAT_EQ (parameterNamed (*plugin, "Reverb")->getValue(), 0.05f);
    EXPECT_FLOAT_EQ (pluginValueOf (*plugin, "size"), 100.0f) << "the program's other values stay";
    expectHostShowsPluginValues (*plugin);
}

TEST_F (HostedPlugin, AfterAHostProgramTheHostShowsTheProgramsValues)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    const int spaceWhale = programNamed (*plugin, "Space Whale");
    plugin->setCurrentProgram (spaceWhale);
    settle (*plugin);

    EXPECT_FLOAT_EQ (pluginValueOf (*plugin, "space"), 90.0f);
    EXPECT_FLOAT_EQ (parameterNamed (*plugin, "Reverb")->getValue(), 0.9f);
    EXPECT_EQ (parameterNamed (*plugin, "Reverb")->getCurrentValueAsText(), "90");
    expectHostShowsPluginValues (*plugin);

    // Another program and back to the default one.
    for (const int program : { 3, 0 })
    {
        plugin->setCurrentProgram (program);
        settle (*plugin);
        EXPECT_EQ (plugin->getCurrentProgram(), program);
        expectHostShowsPluginValues (*plugin);
    }
}

TEST_F (HostedPlugin, AHostProgramAsksTheHostToReadItsValuesOnlyOnceABlockHasRun)
{
    // Asked at once, from the plug-in's own message thread, a host still restoring a session on
    // its own thread would read a half-restored set of values and keep it.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    settle (*plugin);

    RestartRequests requests;
    plugin->addListener (&requests);

    for (const int program : { programNamed (*plugin, "Space Whale"), 5, 0 })
    {
        SCOPED_TRACE (program);
        requests.count = 0;
        plugin->setCurrentProgram (program);

        for (int turn = 0; turn < 4; ++turn)
            quilloxtest::pumpMessages();

        EXPECT_EQ (requests.count, 0) << "before a block";

        renderSilentBlocks (*plugin, 1);

        for (int turn = 0; turn < 4; ++turn)
            quilloxtest::pumpMessages();

        EXPECT_EQ (requests.count, 1) << "after it";
        EXPECT_EQ (plugin->getCurrentProgram(), program);
        expectHostShowsPluginValues (*plugin);
    }

    plugin->removeListener (&requests);
}

namespace
{
/** Stops the plug-in's processing as a VST3 host does with an idle plug-in, leaving it active. */
void stopProcessing (juce::AudioPluginInstance& plugin)
{
    struct ComponentOf : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    plugin.getExtensions (visitor);
    auto* component = visitor.component;
    ASSERT_NE (component, nullptr);

    Steinberg::Vst::IAudioProcessor* processing = nullptr;
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processing), Steinberg::kResultOk);
    processing->setProcessing (false);
    processing->release();
}
} // namespace

TEST_F (HostedPlugin, AHostProgramAppliedWhileNoBlockIsDueReachesTheHostsView)
{
    enum class Before { nothing, prepareAndRelease, stopProcessing };

    for (const auto before : { Before::nothing, Before::prepareAndRelease, Before::stopProcessing })
    {
        SCOPED_TRACE ((int) before);
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);

        if (before != Before::nothing)
        {
            plugin->prepareToPlay (48000.0, 512);
            renderSilentBlocks (*plugin, 2);

            if (before == Before::prepareAndRelease)
                plugin->releaseResources();
            else
                stopProcessing (*plugin);
        }

        quilloxtest::pumpMessages();

        RestartRequests requests;
        plugin->addListener (&requests);
        plugin->setCurrentProgram (5); // "Docking Sequence": Reverb 30, Reverb Size 65
        EXPECT_EQ (requests.count, 0) << "never inside the host's own call";

        quilloxtest::pumpMessages();

        EXPECT_EQ (requests.count, 1) << "asked within a turn of the host's loop";
        EXPECT_FLOAT_EQ (parameterNamed (*plugin, "Reverb")->getValue(), 0.30f);
        EXPECT_NEAR (parameterNamed (*plugin, "Reverb Size")->getValue(), 0.65f, 1.0e-6f);
        expectHostShowsPluginValues (*plugin);

        // Blocks that come afterwards ask nothing more.
        plugin->prepareToPlay (48000.0, 512);
        settle (*plugin);
        EXPECT_EQ (requests.count, 1);
        expectHostShowsPluginValues (*plugin);

        plugin->removeListener (&requests);
    }
}
