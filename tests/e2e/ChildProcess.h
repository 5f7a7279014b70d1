#pragma once
// A program started by the end-to-end tests: its arguments, environment, working folder and
// output file are fixed when it starts. The child is killed when this object goes, and also when
// the test program itself dies, so no X server or program outlives a failed or stopped test.
// It does not read the child's output while it runs; the output goes to a file.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
  public:
    struct Options {
        std::vector<std::string> arguments;              // the program's path first
        std::map<std::string, std::string> environment;  // added to or replacing the test's own
        std::vector<std::string> unset;                  // names left out of the test's own
        std::filesystem::path workingFolder = ".";
        std::filesystem::path outputFile = "/dev/null";  // stdout and stderr
        int keepOpenFd = -1;  // one descriptor of the test that the child inherits
    };

    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    // The exit status once the child has ended within the time, or nothing while it runs.
    // A child killed by a signal reports 128 plus the signal's number.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    bool Running();

    // Asks the child to end, then kills it when it does not within a moment.
    void Stop();

  private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// Runs a program to its end and gives its exit status (or 128 plus the signal's number when it
// was killed; -1 when it did not end within the time and had to be killed).
int RunToEnd(const ChildProcess::Options& options, std::chrono::milliseconds timeout);
