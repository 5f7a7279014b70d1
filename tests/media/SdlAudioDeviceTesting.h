#pragma once
// What the tests of the SDL audio device share: an environment variable set for one test, the
// sounds they play, a wait for a sound's end, and a watch on the outputs the device has SDL
// close. For the media tests only.

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "media/CueSounds.h"
#include "media/MediaPlayer.h"
#include "media/WaveFile.h"

using namespace std::chrono_literals;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

inline std::string CueWave(std::string_view cue) {
    return EncodeWave(SynthesiseCue(cue), kCueSampleRate);
}

// A sound of one constant sample value, easy to find again in what was played.
inline std::string ConstantWave(std::int16_t value, double seconds) {
    const std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kCueSampleRate),
                                            value);
    return EncodeWave(samples, kCueSampleRate);
}

// Waits, up to a limit, until the player's sound has been handed to the driver in full.
inline bool WaitForEnd(TMediaPlayer& player) {
    for (auto waited = 0ms; waited < 5000ms; waited += 10ms) {
        player.CheckPlayEnded();
        if (player.PlayOutcome() == TPlayOutcome::Successful) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Where and how often the device had SDL close an output. A close may be held back until the
// test lets it go, to show that nobody waits for it.
class CloseWatch {
  public:
    explicit CloseWatch(bool holdCloses = false) : m_held(holdCloses) {}

    void Record(std::uint32_t output) {
        std::unique_lock lock(m_lock);
        m_threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
        m_changed.wait_for(lock, 5s, [&] { return !m_held; });
        lock.unlock();
        SDL_CloseAudioDevice(output);
        lock.lock();
        ++m_closed;
        m_changed.notify_all();
    }
    void Release() {
        const std::lock_guard lock(m_lock);
        m_held = false;
        m_changed.notify_all();
    }
    std::vector<std::thread::id> Threads() {
        const std::lock_guard lock(m_lock);
        return m_threads;
    }
    // Whether `count` closes have been done, waiting at most 5 s for them.
    bool WaitClosed(std::size_t count) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, 5s, [&] { return m_closed >= count; });
    }
    // The threads of the first `count` closes, once there are that many, waiting at most 5 s.
    std::vector<std::thread::id> WaitFor(std::size_t count) {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, 5s, [&] { return m_threads.size() >= count; });
        return m_threads;
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_held;
    std::size_t m_closed = 0;
    std::vector<std::thread::id> m_threads;
};
