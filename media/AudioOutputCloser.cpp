#include "media/AudioOutputCloser.h"

#include <utility>

AudioOutputCloser::AudioOutputCloser(CloseFunction close) : m_close(std::move(close)) {}

AudioOutputCloser::~AudioOutputCloser() {
    if (!m_thread.joinable()) {
        return;
    }
    bool idle = false;
    {
        const std::lock_guard lock(m_shared->Lock);
        m_shared->Stop = true;
        idle = m_shared->Pending.empty() && !m_shared->Closing;
    }
    m_shared->Changed.notify_all();
    if (idle) {
        m_thread.join();
    } else {
        // The thread holds its own share of the queue and its own copy of the close, so it can
        // finish the slow close after this object is gone; at the program's end it is simply
        // stopped with the process.
        m_thread.detach();
    }
}

void AudioOutputCloser::Hand(std::uint32_t output) {
    if (output == 0) {
        return;
    }
    {
        const std::lock_guard lock(m_shared->Lock);
        m_shared->Pending.push_back(output);
    }
    m_shared->Changed.notify_all();
    StartThread();
}

void AudioOutputCloser::StartThread() {
    if (!m_thread.joinable()) {
        m_thread = std::thread(Run, m_shared, m_close);
    }
}

void AudioOutputCloser::CloseWhenQuiet(std::uint32_t output,
                                       std::chrono::steady_clock::time_point when) {
    if (output == 0) {
        return;
    }
    {
        const std::lock_guard lock(m_shared->Lock);
        m_shared->Lent = output;
        m_shared->LentUntil = when;
    }
    m_shared->Changed.notify_all();
    StartThread();
}

bool AudioOutputCloser::Reclaim() {
    const std::lock_guard lock(m_shared->Lock);
    return std::exchange(m_shared->Lent, 0) != 0;
}

bool AudioOutputCloser::WaitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_shared->Lock);
    return m_shared->Changed.wait_for(
        lock, limit, [this] { return m_shared->Pending.empty() && !m_shared->Closing; });
}

// Sleeps until an output is handed, the lent one falls due, or the end; nothing wakes it
// otherwise.
void AudioOutputCloser::Run(std::shared_ptr<Shared> shared, CloseFunction close) {
    std::unique_lock lock(shared->Lock);
    for (;;) {
        const auto ready = [&] { return !shared->Pending.empty() || shared->Stop; };
        if (shared->Lent != 0 && !shared->Stop) {
            shared->Changed.wait_until(lock, shared->LentUntil, ready);
            if (shared->Lent != 0 && std::chrono::steady_clock::now() >= shared->LentUntil) {
                shared->Pending.push_back(std::exchange(shared->Lent, 0));
            }
        } else {
            shared->Changed.wait(lock, [&] { return ready() || shared->Lent != 0; });
        }
        if (shared->Pending.empty()) {
            if (shared->Stop) {
                return;  // stopped, and nothing left to close
            }
            continue;
        }
        const std::uint32_t output = shared->Pending.front();
        shared->Pending.pop_front();
        shared->Closing = true;
        lock.unlock();
        close(output);
        lock.lock();
        shared->Closing = false;
        shared->Changed.notify_all();
    }
}
