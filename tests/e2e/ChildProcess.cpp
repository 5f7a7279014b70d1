/*
 * Starts a program with its own environment, folder and output file, and waits for it or stops it.
 * The constructor prepares all data, forks, and lets the child redirect its streams and execute
 * the program. After that WaitForExit is the one place that collects the child; it keeps the exit
 * status, and Running, Stop and the destructor build on that stored value. RunToEnd joins these
 * steps for a program that should finish by itself.
 */
#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

// The test's own environment with the given variables added, replaced or left out, as
// "NAME=value".
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& changes,
                                           const std::vector<std::string>& unset) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line = *entry;
        const std::string name = line.substr(0, line.find('='));
        // A changed name is left out here and added below, so it never appears twice. A name both
        // changed and unset ends up set.
        if (changes.find(name) == changes.end() &&
            std::find(unset.begin(), unset.end(), name) == unset.end()) {
            merged.push_back(line);
        }
    }
    for (const auto& [name, value] : changes) {
        merged.push_back(name + "=" + value);
    }
    return merged;
}

// The pointers lead into the given strings, so the vector must outlive them unchanged. The null at
// the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

int StatusOf(int raw) {
    if (WIFEXITED(raw)) {
        return WEXITSTATUS(raw);
    }
    // The shell's convention for a death by signal: SIGKILL, number 9, gives 137.
    return 128 + WTERMSIG(raw);
}

}  // namespace

ChildProcess::ChildProcess(const Options& options) {
    if (options.arguments.empty()) {
        throw std::invalid_argument("no program to start");
    }
    // Everything the child needs is prepared before the fork, so that the child only calls
    // what is safe between fork and exec.
    std::vector<std::string> arguments = options.arguments;
    // Only the new program sees this environment; execvpe looks for the program in the PATH of the
    // test itself.
    std::vector<std::string> environment = MergedEnvironment(options.environment, options.unset);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const std::string folder = options.workingFolder.string();
    const std::string output = options.outputFile.string();
    const pid_t parent = ::getpid();

    m_pid = ::fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot start " + options.arguments[0]);
    }
    if (m_pid == 0) {
        // The child dies with the test program, even when that is killed by a timeout.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would come any more. A changed
        // parent shows that, and the child leaves at once.
        if (::getppid() != parent) {
            ::_exit(127);
        }
        // Opened before the change of folder, so a relative path counts from the test's folder.
        // Appending keeps the output of earlier runs.
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        const int in = ::open("/dev/null", O_RDONLY);
        if (in >= 0) {
            ::dup2(in, STDIN_FILENO);
        }
        // Clearing the descriptor's flags removes close-on-exec, so the started program inherits
        // it.
        if (options.keepOpenFd >= 0) {
            ::fcntl(options.keepOpenFd, F_SETFD, 0);
        }
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    Stop();
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A child can be collected only once, so a stored status ends the loop without asking again.
    // The clock is read after waitpid, so a timeout of zero still checks once.
    while (!m_status) {
        int raw = 0;
        const pid_t done = ::waitpid(m_pid, &raw, WNOHANG);
        if (done == m_pid) {
            m_status = StatusOf(raw);
            break;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

bool ChildProcess::Running() {
    return !WaitForExit(std::chrono::milliseconds(0));
}

void ChildProcess::Stop() {
    // Once collected, the process number may belong to another process, so it must get no signal.
    if (m_pid <= 0 || m_status) {
        return;
    }
    ::kill(m_pid, SIGTERM);
    // Two seconds to end in good order, then SIGKILL, which a process cannot ignore.
    if (!WaitForExit(std::chrono::milliseconds(2000))) {
        ::kill(m_pid, SIGKILL);
        WaitForExit(std::chrono::milliseconds(5000));
    }
}

int RunToEnd(const ChildProcess::Options& options, std::chrono::milliseconds timeout) {
    ChildProcess child(options);
    if (const auto status = child.WaitForExit(timeout)) {
        return *status;
    }
    // The answer is -1 even if the child ends properly now; no real status is negative, so a
    // timeout cannot be mistaken for one.
    child.Stop();
    return -1;
}
