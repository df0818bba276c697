// The sanitizer run time's defaults for every program of a sanitizer build, however it is
// started; ASAN_OPTIONS still overrides each of them.
//
// The run time of GCC 12 and 13 and LLVM up to 16 watches __tls_get_addr to learn where each
// thread's dynamic TLS blocks lie, and takes a block that starts 16 bytes past a page for one of a
// glibc before 2.25, whose size and start it then reads from the 16 bytes in front. glibc has put
// nothing there since; the sanitizer's own allocator puts its chunk header there. The leak check
// at exit then scans a range made of that header and its tracer dies of it, whenever a library
// loaded at run time has thread-local data in a block that landed there. Unwatched, the blocks
// are still scanned: the leak check takes every block that the dynamic loader allocated, as these
// are, for a live one.
extern "C" [[gnu::visibility("default"), gnu::used]] const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
