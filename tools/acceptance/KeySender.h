#pragma once
// Presses keys on the X display at chosen moments of CLOCK_MONOTONIC, the
// way a player's keyboard would, through the XTest extension. One thread of
// its own with its own display connection sleeps until each press is due,
// presses, stamps the moment, and releases the key a little later.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

namespace acceptance {

class KeySender {
public:
    struct Press {
        int id = 0;                  // the caller's name for the press
        std::int64_t dueMicros = 0;  // when it was meant to go down
        std::int64_t sentMicros = 0; // read just before the press went to the server
    };

    KeySender() = default;
    ~KeySender();
    KeySender(const KeySender&) = delete;
    KeySender& operator=(const KeySender&) = delete;

    // Opens the display (empty: $DISPLAY) and starts the thread. False, with
    // the reason in error(), when there is no display or no XTest.
    bool start(const std::string& display = {});
    const std::string& error() const { return error_; }

    // Moves the pointer to a screen position (so the window under it gets
    // the keys when no window manager gives focus).
    void movePointer(int x, int y);
    // Moves the pointer there and clicks the left button, now.
    void click(int x, int y);

    // Schedules a press; presses go in order of their due time.
    void schedule(int id, std::int64_t dueMicros);
    // Presses sent so far, in the order they were sent.
    std::vector<Press> sent() const;
    std::size_t pending() const;
    void clearSent();
    // Forgets the presses not sent yet.
    void clearPending();

    static constexpr int kReleaseAfterMicros = 12'000;

private:
    void run();
    Display* dpy_ = nullptr;
    unsigned keycode_ = 0;
    std::string error_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Press> queue_;  // kept sorted by due time
    std::vector<Press> sent_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace acceptance
