#pragma once

// Enters and leaves RealtimeSanitizer's real-time context: inside it, any allocation, free, lock or
// blocking system call aborts the program with a stack trace.
extern "C" void __rtsan_realtime_enter();
extern "C" void __rtsan_realtime_exit();
extern "C" void __rtsan_init();

namespace quilloxtest
{
struct RealtimeScope
{
    RealtimeScope() { __rtsan_realtime_enter(); }
    ~RealtimeScope() { __rtsan_realtime_exit(); }
    RealtimeScope (const RealtimeScope&) = delete;
    RealtimeScope& operator= (const RealtimeScope&) = delete;
};
} // namespace quilloxtest
