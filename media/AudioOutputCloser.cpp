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
    if (!m_thread.joinable()) {
        m_thread = std::thread(Run, m_shared, m_close);
    }
}

bool AudioOutputCloser::WaitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_shared->Lock);
    return m_shared->Changed.wait_for(
        lock, limit, [this] { return m_shared->Pending.empty() && !m_shared->Closing; });
}

void AudioOutputCloser::Run(std::shared_ptr<Shared> shared, CloseFunction close) {
    std::unique_lock lock(shared->Lock);
    for (;;) {
        shared->Changed.wait(lock, [&] { return !shared->Pending.empty() || shared->Stop; });
        if (shared->Pending.empty()) {
            return;  // stopped, and nothing left to close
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
