// A library with thread-local data, for a program to load at run time: glibc keeps that data in a
// dynamic TLS block of each thread, allocated on the heap when the thread first touches it.
#include <cstdlib>

namespace {
thread_local void* kept = nullptr;
} // namespace

// The calling thread's data holds the only pointer to a new heap block, so a leak check that
// does not scan the thread's data reports it; the data's own address is returned.
extern "C" [[gnu::visibility("default")]] void* KeepInThreadData() {
    kept = std::malloc(64);
    return &kept;
}
