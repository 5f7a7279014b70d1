#pragma once
// Closes SDL audio outputs on a thread of its own. Closing an output waits for SDL's output
// thread to finish the buffer it is sleeping on, and for the driver: tens of milliseconds with
// short buffers, more with long ones or a driver that hangs. A caller hands the output over and
// goes on at once; the closes run one after another in the order they were handed.
//
// An output may also be lent to it while it is quiet: it closes that output once a given moment
// has passed, unless its owner takes it back first. An output left open costs SDL's output
// thread a wake-up for every buffer of silence; one closed costs nothing until the next sound.
//
// It knows nothing of sounds or formats, and it does not start or stop SDL's audio subsystem:
// its owner must keep the subsystem started while a close is pending (see WaitUntilIdle).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class AudioOutputCloser {
  public:
    // What closes one output; SDL_CloseAudioDevice unless a test watches the closes.
    using CloseFunction = std::function<void(std::uint32_t output)>;

    explicit AudioOutputCloser(CloseFunction close);
    // Does not wait: a close still pending is left to finish on the closing thread, which then
    // ends by itself. An owner that wants the closes done first calls WaitUntilIdle.
    ~AudioOutputCloser();

    AudioOutputCloser(const AudioOutputCloser&) = delete;
    AudioOutputCloser& operator=(const AudioOutputCloser&) = delete;

    // Queues the output for closing and returns at once. The caller must not use it again.
    void Hand(std::uint32_t output);

    // Lends the output to be closed at `when` unless Reclaim comes first. The caller does not
    // use it until it has taken it back. One output at a time is lent.
    void CloseWhenQuiet(std::uint32_t output, std::chrono::steady_clock::time_point when);
    // Takes back the lent output: true when it is still open and the caller's again, false when
    // it has been closed or is being closed (or none was lent), so that the caller needs a new one.
    bool Reclaim();

    // Waits until every handed output is closed, up to the limit; answers whether they are.
    // An output lent and not yet due does not count.
    bool WaitUntilIdle(std::chrono::milliseconds limit);

  private:
    // Shared with the closing thread, which may outlive this object.
    struct Shared {
        std::mutex Lock;
        std::condition_variable Changed;
        std::deque<std::uint32_t> Pending;
        bool Closing = false;    // the thread is inside a close
        std::uint32_t Lent = 0;  // the output lent by CloseWhenQuiet, 0 when none
        std::chrono::steady_clock::time_point LentUntil;
        bool Stop = false;  // the thread ends once nothing is pending
    };

    static void Run(std::shared_ptr<Shared> shared, CloseFunction close);
    void StartThread();

    CloseFunction m_close;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::thread m_thread;  // started by the first Hand
};
