#pragma once
// A second process, as a second copy of the program would be, that takes hold of something (a
// file open for writing, a lock) and keeps it until the test releases it. What it takes stays
// taken because the process does not end before then; it never cleans up after itself.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

class HoldingProcess {
  public:
    // Starts the process, which runs `take` and reports whether it took hold; returns once it
    // has reported.
    explicit HoldingProcess(const std::function<bool()>& take) {
        if (::pipe(m_toChild) != 0 || ::pipe(m_toParent) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            char byte = take() ? 'h' : 'x';
            (void)!::write(m_toParent[1], &byte, 1);
            (void)!::read(m_toChild[0], &byte, 1);  // until the test is done
            std::_Exit(0);
        }
        char answer = 0;
        m_holds = m_pid > 0 && ::read(m_toParent[0], &answer, 1) == 1 && answer == 'h';
    }

    ~HoldingProcess() { Release(); }

    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;

    bool Holds() const noexcept { return m_holds; }

    // Lets the process end and waits for it; answers whether it ended as it should.
    bool Release() {
        bool ended = true;
        if (m_pid > 0) {
            int status = 0;
            ended = ::write(m_toChild[1], "d", 1) == 1 && ::waitpid(m_pid, &status, 0) == m_pid &&
                    WIFEXITED(status) && WEXITSTATUS(status) == 0;
            m_pid = -1;
        }
        for (int* fd : {&m_toChild[0], &m_toChild[1], &m_toParent[0], &m_toParent[1]}) {
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        }
        return ended;
    }

  private:
    int m_toChild[2] = {-1, -1};
    int m_toParent[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_holds = false;
};
