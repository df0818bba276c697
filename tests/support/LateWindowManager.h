// A window manager that takes its time: it maps windows at once but grants each request for a
// window's place or size only after a delay, as a busy desktop does. Runs on a thread of the test
// with a connection of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

struct _XDisplay;

namespace test_support {

class LateWindowManager {
public:
    // Manages the screen of display (":N") from now on.
    LateWindowManager(const std::string& display, std::chrono::milliseconds delay);
    ~LateWindowManager();
    LateWindowManager(const LateWindowManager&) = delete;
    LateWindowManager& operator=(const LateWindowManager&) = delete;

    // It is the screen's window manager (no other one was there).
    bool Ready() const { return display_ != nullptr; }

private:
    void Run();

    _XDisplay* display_ = nullptr;
    std::chrono::milliseconds delay_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace test_support
