#pragma once

#include <atomic>

/** Hands the host the processor's latency from whichever thread asks for it: the host's thread
    that prepares (which wants it at once) and the message thread after a robot-timing change.

    The two may overlap, so the reports run one at a time, and the last one always works the
    latency out from the newest rate and timing. A thread that finds a report under way does not
    wait for it (a host may call back into the processor from inside a report, from either
    thread): it leaves a note, and the thread reporting reports once more before it lets go.
*/
class LatencyReport
{
public:
    /** Calls reportCurrentLatency now, or has the thread already reporting call it again. The
        caller has stored what the latency depends on before it asks. */
    template <typename ReportCurrentLatency>
    void report (ReportCurrentLatency&& reportCurrentLatency)
    {
        owed = true;

        while (owed.load())
        {
            if (reporting.exchange (true))
                return;   // the thread reporting finds the note

            while (owed.exchange (false))
                reportCurrentLatency();

            reporting = false;
        }
    }

private:
    std::atomic<bool> owed { false }, reporting { false };
};
