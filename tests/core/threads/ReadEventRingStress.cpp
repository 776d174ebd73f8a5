// One thread pushes a million numbered read events while another pops them, as the audio and
// message threads do. Built with ThreadSanitizer; it links only the framework's fifo, so the
// sanitizer sees every access of both sides.

#include "core/ReadEventQueue.h"

#include <juce_core/containers/juce_AbstractFifo.cpp>

// The rest of the framework's core is not linked; this is its one symbol the headers ask for.
juce::this_will_fail_to_link_if_some_of_your_compile_units_are_built_in_release_mode::
    this_will_fail_to_link_if_some_of_your_compile_units_are_built_in_release_mode() noexcept {}

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <cstdio>
#include <thread>
#include <vector>

int main()
{
    constexpr int numEvents = 1000000;

    auto queue = std::make_unique<Plovis::ReadEventQueue>();
    std::vector<char> accepted ((size_t) numEvents, 0);
    std::vector<int64_t> popped;
    popped.reserve ((size_t) numEvents);
    std::atomic<bool> writerDone { false };

    std::thread writer ([&]
    {
        for (int i = 0; i < numEvents; ++i)
        {
            Plovis::ReadEvent event;
            event.samplePosition = i;
            event.rippleId = i % 128;
            accepted[(size_t) i] = queue->push (event) ? 1 : 0;

            if (i % 4096 == 0)
                std::this_thread::yield();
        }

        writerDone = true;
    });

    std::thread reader ([&]
    {
        std::array<Plovis::ReadEvent, 300> scratch;

        for (;;)
        {
            const bool finalPass = writerDone.load();
            const int count = queue->pop (scratch.data(), (int) scratch.size());

            for (int i = 0; i < count; ++i)
            {
                if (scratch[(size_t) i].rippleId != scratch[(size_t) i].samplePosition % 128)
                {
                    std::printf ("event %lld arrived torn\n", (long long) scratch[(size_t) i].samplePosition);
                    std::exit (1);
                }

                popped.push_back (scratch[(size_t) i].samplePosition);
            }

            if (finalPass && count == 0)
                break;
        }
    });

    writer.join();
    reader.join();

    std::vector<int64_t> expected;
    expected.reserve ((size_t) numEvents);

    for (int i = 0; i < numEvents; ++i)
        if (accepted[(size_t) i] != 0)
            expected.push_back (i);

    if (popped != expected)
    {
        std::printf ("popped %zu events, %zu were queued; order or content differs\n", popped.size(), expected.size());
        return 1;
    }

    std::printf ("%zu of %d events passed in order, %zu dropped on a full ring\n",
                 popped.size(), numEvents, (size_t) numEvents - popped.size());
    return 0;
}
