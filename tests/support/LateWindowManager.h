// A window manager that takes its time: it grants each request for a window's place or size only
// after a delay, as a busy desktop does, and maps windows at once, or once told to. Runs on a
// thread of the test with a connection of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

    // Every request that the server had taken before this call is granted.
    bool Idle();

    // From now on requests to show a window are held until GrantHeldMaps, as a manager does that
    // is busy elsewhere, and forgotten when the window is withdrawn meanwhile (ICCCM 4.1.4).
    void HoldMaps();
    // How many requests to show a window it holds now, once it has taken every event the server
    // had sent before this call; -1 if it could not be asked.
    int HeldMaps();
    // Every request it holds is granted.
    bool GrantHeldMaps();

    // The left button clicked at x, y of window (where the pointer is already), and right behind
    // the click, while the server serves nobody else, a notice of the size the window has now:
    // the manager's late answer to an older request. The program reads that notice after the
    // request its click makes, though the server sent it before that request came. True once
    // sent.
    bool ClickThenAnswerAnOlderRequest(unsigned long window, int x, int y);

private:
    struct Requests;

    void Run();
    // What the server has sent: windows mapped at once, requests kept for later.
    void TakeEvents();
    void GrantDueRequests();
    // Runs task on the manager's thread between two of its rounds; false if it did not run.
    bool OnThread(const std::function<void()>& task);

    _XDisplay* display_ = nullptr;
    std::chrono::milliseconds delay_;
    std::unique_ptr<Requests> pending_; // asked, not yet granted
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable taskDone_;
    std::function<void()> task_; // asked of the thread, not yet run
    std::thread thread_;
};

} // namespace test_support
