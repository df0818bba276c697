// What happened to the keyboard's focus on an X server, as the server saw it, for a test whose
// wait for the focus failed to explain itself: every change of the input focus, and every request
// of any client that may move it (a map or unmap, a restack, a focus request, a client message
// such as _NET_ACTIVE_WINDOW or _NET_WM_STATE, a change of _NET_WM_USER_TIME or _NET_WM_STATE),
// with its time and the client that made it. Recorded on connections of its own by the server's
// RECORD extension, in a thread, from the moment it is made.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _XDisplay;

namespace test_support {

class FocusHistory {
public:
    // Starts recording on the server of that display name (":N"); records nothing when the
    // server has no RECORD extension, and says so in Text().
    explicit FocusHistory(const std::string& display);
    ~FocusHistory();
    FocusHistory(const FocusHistory&) = delete;
    FocusHistory& operator=(const FocusHistory&) = delete;

    // The history so far, one line an event: seconds since the start, the client, what it did.
    std::string Text();

private:
    void Record();
    void Add(std::string line);
    // A request of the client whose resources start at clientBase, as its bytes came.
    void AddRequest(unsigned long clientBase, const unsigned char* request, int length);
    void AddInput(const unsigned char* event);
    void NoteFocus();
    std::string WindowName(unsigned long window);
    std::string AtomName(unsigned long atom);
    friend struct RecordedData;

    _XDisplay* control_ = nullptr; // names, focus polls and the context; this thread only
    _XDisplay* data_ = nullptr;    // the recorded data; the recording thread only
    unsigned long context_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    unsigned long focus_ = ~0ul;
    std::map<unsigned long, std::string> atoms_;
    std::atomic<bool> stop_{false};
    bool ended_ = false; // the server sent the recording's last reply
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::string failure_;
    std::thread thread_;
};

} // namespace test_support
