#pragma once

#if defined(__SANITIZE_ADDRESS__)
 #define QUILLOX_ASAN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define QUILLOX_ASAN 1
 #endif
#endif

#if QUILLOX_ASAN
 #include <sanitizer/lsan_interface.h>
#endif

namespace quilloxfuzz
{
/** Marks an object a fuzz target keeps for the life of the process (the framework's shutdown
    order does not suit statics), so the leak checker passes it by. */
template <typename T>
T* keptForTheProcess (T* object)
{
   #if QUILLOX_ASAN
    __lsan_ignore_object (object);
   #endif
    return object;
}
} // namespace quilloxfuzz
