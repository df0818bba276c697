// leak_check_program LIBRARY [leak]: loads LIBRARY, whose thread-local data this thread and a
// second one each make hold a heap block, and returns from main while the second thread is alive;
// with "leak" it also loses a block of 64 bytes. The leak check at exit then scans both threads'
// dynamic TLS blocks. The second thread's block is put 16 bytes past a page on purpose, where
// the sanitizer run time can take it for a block of an old glibc; exit code 3 if it did not land
// there.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kPastPage = 16;
// The size of the library's thread-local data: glibc allocates its block with malloc of this.
constexpr std::size_t kThreadDataSize = sizeof(void*);

void* volatile lost = nullptr;

[[gnu::noinline]] void Lose64Bytes() {
    lost = new char[64];
    lost = nullptr;
}

// Allocates blocks of the thread-local data's size until the allocator's next one, going by the
// steady step between the last ones, starts kPastPage bytes past a page; the blocks are freed by
// the caller once that next one is taken. The number of blocks kept.
template <std::size_t N> std::size_t FillUpToPastAPage(std::array<void*, N>& blocks) {
    for (std::size_t i = 0; i < N; ++i) {
        blocks[i] = std::malloc(kThreadDataSize);
        if (i < 2) {
            continue;
        }
        const auto at = [&](std::size_t k) { return reinterpret_cast<std::uintptr_t>(blocks[k]); };
        const std::uintptr_t step = at(i) - at(i - 1);
        if (step == at(i - 1) - at(i - 2) && (at(i) + step) % kPage == kPastPage) {
            return i + 1;
        }
    }
    return N;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: leak_check_program LIBRARY [leak]\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto keep = reinterpret_cast<void* (*)()>(dlsym(library, "KeepInThreadData"));
    if (keep == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    keep();
    std::mutex mutex;
    std::condition_variable touched;
    bool done = false;
    std::uintptr_t placed = 0;
    // The thread outlives main: it is still running when the leak check stops the process.
    std::thread([&] {
        std::array<void*, 4096> blocks;
        const std::size_t filled = FillUpToPastAPage(blocks);
        const auto data = reinterpret_cast<std::uintptr_t>(keep());
        for (std::size_t i = 0; i < filled; ++i) {
            std::free(blocks[i]);
        }
        {
            const std::lock_guard lock(mutex);
            placed = data;
            done = true;
        }
        touched.notify_one();
        for (;;) {
            pause();
        }
    }).detach();
    std::unique_lock lock(mutex);
    touched.wait(lock, [&] { return done; });
    if (placed % kPage != kPastPage) {
        std::fprintf(stderr, "the thread's data block is at %#zx, not %zu bytes past a page\n",
                     static_cast<std::size_t>(placed), static_cast<std::size_t>(kPastPage));
        return 3;
    }
    if (argc > 2 && std::strcmp(argv[2], "leak") == 0) {
        Lose64Bytes();
    }
    return 0;
}
