// What the open editor costs while nothing plays: the real editor on a real processor in a
// window whose peer repaints what was marked dirty at every 60 Hz vertical blank, as a
// native window does, with the message loop running its timers for a few seconds. Prints
// the process's CPU time over the wall time (cpu_percent), the content's own smoothed cost
// of a frame (refresh and paint, frame_cost_ms) and the share of the window repainted per
// frame, at every size the size menu offers and at the size a first start opens at on a
// 1920 x 1080 display; for comparison the same window without the content's
// refresh, and with only one cell repainted per frame; then one frame's own work without
// the message loop, warm and after a rest of a frame period, and the floor of the message
// loop waking for do-nothing timers of the editor's periods.
#include "core/PlovisProcessor.h"
#include "editor/PlovisEditor.h"
#include "family/ZoomRules.h"
#include "EditorBenchMain.h"
#include "tests/support/ImageWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

namespace juce
{
// The framework's wait for the next message, which the application's own loop blocks in;
// runDispatchLoopUntil instead polls and sleeps a millisecond at a time, a cost of its own.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
PlovisProcessor* benchProcessor = nullptr;

void runMessageLoopFor (double milliseconds)
{
    const double end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

enum class Frames
{
    refreshing,     // the content's own refresh
    none,           // the content's refresh stopped
    oneCellMarked,  // in its place, a timer of its period that marks one cell of the field dirty
};

// A timer that calls its callback, or does nothing without one.
struct CallbackTimer : juce::Timer
{
    std::function<void()> callback;
    void timerCallback() override
    {
        if (callback)
            callback();
    }
};

void measureIdle (benchmark::State& state, Frames frames)
{
    PlovisEditor editor (*benchProcessor);
    editor.setScale ((double) state.range (0) / 100.0);

    testsupport::ImageWindow window (editor);
    window.startVBlank();
    CallbackTimer marker;

    if (frames != Frames::refreshing)
        editor.content.stopTimer();

    if (frames == Frames::oneCellMarked)
    {
        marker.callback = [&editor] { editor.content.fieldView.repaint (20, 20, 9, 18); };
        marker.startTimer (16);  // with the vertical blank, as the content's timer starts
    }

    // The first frames paint everything, warm the glyph caches and let the opening settle.
    runMessageLoopFor (1000.0);

    const double cpu0 = processCpuSeconds();
    const double wall0 = juce::Time::getMillisecondCounterHiRes();
    const auto paints0 = window.getPaintCount();
    const auto pixels0 = window.getPaintedPixels();

    for (auto _ : state)
        runMessageLoopFor (100.0);

    const double wallSeconds = (juce::Time::getMillisecondCounterHiRes() - wall0) / 1000.0;
    const double paints = (double) std::max<int64_t> (window.getPaintCount() - paints0, 1);
    const double windowPixels = (double) window.getWidth() * window.getHeight();

    state.counters["period_ms"] = editor.content.getTimerInterval();
    state.counters["frame_cost_ms"] = editor.content.getAverageCostMs();  // refresh and paint, smoothed
    state.counters["cpu_percent"] = (processCpuSeconds() - cpu0) / wallSeconds * 100.0;
    state.counters["paints_per_s"] = (double) (window.getPaintCount() - paints0) / wallSeconds;
    state.counters["repainted_percent"] = (double) (window.getPaintedPixels() - pixels0) / paints / windowPixels * 100.0;
}
void idleEditor (benchmark::State& state) { measureIdle (state, Frames::refreshing); }

// The size menu's sizes, in percent, as a display large enough for all of them offers them.
std::vector<int> sizeMenuPercents()
{
    std::vector<int> percents;
    for (const auto& item : qev::detail::makeSizeMenuItems (1.0, PlovisEditor::minimumScale, PlovisEditor::maximumScale,
                                                            PlovisContent::designWidth, PlovisContent::designHeight, std::nullopt))
        percents.push_back (item.percent);
    return percents;
}

// The size, in percent, at which the editor first opens on a 1920 x 1080 display.
int firstStartPercent()
{
    const juce::Rectangle<int> display (0, 0, 1920, 1080);
    const auto zoom = qev::detail::fitZoomToDisplay (PlovisEditor::defaultEditorScaleFor (display),
                                                     PlovisContent::designWidth, PlovisContent::designHeight, display);
    return juce::roundToInt (zoom * 100.0);
}

const bool idleEditorRegistered = []
{
    auto* menuSizes = benchmark::RegisterBenchmark ("idleEditor", idleEditor);
    for (auto percent : sizeMenuPercents())
        menuSizes->Arg (percent);
    menuSizes->Iterations (30)->Unit (benchmark::kMillisecond);

    benchmark::RegisterBenchmark ("idleEditorAtFirstStartOn1920x1080", idleEditor)
        ->Arg (firstStartPercent())->Iterations (30)->Unit (benchmark::kMillisecond);
    return true;
}();

// The same window with the content's refresh stopped: what the framework's timers, the
// window's vertical blank and the message loop cost by themselves.
void idleWindowWithoutRefresh (benchmark::State& state) { measureIdle (state, Frames::none); }
BENCHMARK (idleWindowWithoutRefresh)->Arg (100)->Iterations (30)->Unit (benchmark::kMillisecond);

// And with one cell of the field marked dirty at every frame instead: what the smallest
// repaint a frame can ask for costs on top.
void idleWindowRepaintingOneCell (benchmark::State& state) { measureIdle (state, Frames::oneCellMarked); }
BENCHMARK (idleWindowRepaintingOneCell)->Arg (100)->Iterations (30)->Unit (benchmark::kMillisecond);

// The editor in a window with its frames driven from here, the first second of them run.
struct FramesByHand
{
    explicit FramesByHand (double scale)
    {
        editor.setScale (scale);
        editor.content.stopTimer();
        window = std::make_unique<testsupport::ImageWindow> (editor);  // at the editor's scaled size

        for (int i = 0; i < 60; ++i)
            frame();
    }

    void refresh() { editor.content.refreshControls (1.0 / 60.0); }
    void paint() { window->paintDirtyAreas(); }
    void frame() { refresh(); paint(); }

    PlovisEditor editor { *benchProcessor };
    std::unique_ptr<testsupport::ImageWindow> window;
};

// One idle frame's own work, without the message loop: the refresh at 60 frames a second
// and the window's repaint of what it marked dirty, over the same 10 s of rain each run.
void idleFrame (benchmark::State& state)
{
    FramesByHand rig ((double) state.range (0) / 100.0);

    for (auto _ : state)
        rig.frame();
}
BENCHMARK (idleFrame)->Arg (100)->Arg (125)->Arg (200)->Arg (firstStartPercent())->Iterations (600)->Unit (benchmark::kMicrosecond);

double threadCpuMicroseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1.0e6 + (double) t.tv_nsec * 1.0e-3;
}

// The same frame after the thread has rested for a frame period, as it does between two
// ticks of the message loop: what a frame costs once the caches have gone cold, which is
// what the idle editor pays sixty times a second. Prints the refresh's and the paint's
// thread CPU time per frame.
void idleFrameAfterRest (benchmark::State& state)
{
    FramesByHand rig ((double) state.range (0) / 100.0);
    double refreshMicroseconds = 0.0, paintMicroseconds = 0.0;

    for (auto _ : state)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (16));
        const double start = threadCpuMicroseconds();
        rig.refresh();
        const double refreshed = threadCpuMicroseconds();
        rig.paint();
        refreshMicroseconds += refreshed - start;
        paintMicroseconds += threadCpuMicroseconds() - refreshed;
    }

    const auto frames = (double) state.iterations();
    state.counters["refresh_us"] = refreshMicroseconds / frames;
    state.counters["paint_us"] = paintMicroseconds / frames;
}
BENCHMARK (idleFrameAfterRest)->Arg (100)->Arg (200)->Iterations (200)->Unit (benchmark::kMillisecond);

// The floor under all of it: the message loop waking for timers that do nothing, with the
// periods of the editor's timer sources added one by one (the vertical blank, the content's
// refresh, the help strip, the preset pill, the help switch's file watch; the processor's
// report poll rests while an editor is open); 0 sources is an empty window with its
// vertical blank running, 5 the whole open editor's timers with nothing to do.
void timerFloor (benchmark::State& state)
{
    static constexpr int periods[] { 16, 16, 66, 200, 1000 };
    const auto sources = (size_t) state.range (0);

    // The processor's own report poll rests, as it does under an open editor.
    benchProcessor->setReportsPolledByEditor (true);

    std::vector<std::unique_ptr<CallbackTimer>> timers;
    for (size_t i = 0; i < sources; ++i)
        timers.push_back (std::make_unique<CallbackTimer>());

    juce::Component empty;
    empty.setSize (1280, 900);
    std::unique_ptr<testsupport::ImageWindow> window;

    if (sources == 0)
    {
        window = std::make_unique<testsupport::ImageWindow> (empty);
        window->startVBlank();
    }

    for (size_t i = 0; i < sources; ++i)
        timers[i]->startTimer (periods[i]);

    runMessageLoopFor (300.0);
    const double cpu0 = processCpuSeconds();
    const double wall0 = juce::Time::getMillisecondCounterHiRes();

    for (auto _ : state)
        runMessageLoopFor (100.0);

    state.counters["cpu_percent"] = (processCpuSeconds() - cpu0) / ((juce::Time::getMillisecondCounterHiRes() - wall0) / 1000.0) * 100.0;
    benchProcessor->setReportsPolledByEditor (false);
}
BENCHMARK (timerFloor)->DenseRange (0, 5)->Iterations (20)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    return runEditorBenchmarks (argc, argv, benchProcessor);
}
