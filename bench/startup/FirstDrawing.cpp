#include "bench/startup/FirstDrawing.h"

#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

// Windows come and go while a program starts (Qt makes and drops helper windows); a request
// about one that is already gone is no failure of the watch.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The peak resident memory of a running process, in KiB, from /proc; 0 when it cannot be read.
long PeakKiBOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// The total instruction count of a callgrind output file, 0 when it has none.
std::uint64_t InstructionsIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
            return std::stoull(line.substr(line.find(':') + 1));
        }
    }
    return 0;
}

}  // namespace

DrawingWatch::DrawingWatch(const std::string& display) {
    m_display = XOpenDisplay(display.c_str());
    if (m_display == nullptr) {
        throw std::runtime_error("cannot connect to the X server at " + display);
    }
    int errorBase = 0;
    if (!XDamageQueryExtension(m_display, &m_damageEvent, &errorBase)) {
        XCloseDisplay(m_display);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    XSetErrorHandler(IgnoreXError);
    // Every top-level window is a child of the root: its creation and its map are told here.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    XSync(m_display, False);
}

DrawingWatch::~DrawingWatch() {
    XCloseDisplay(m_display);
}

// A damage record is made for each top-level window as soon as it is created, before it can be
// mapped, so that no drawing can slip by; only drawing into a mapped, ordinary window counts
// (not a menu or tooltip, which are override-redirect).
bool DrawingWatch::WaitForDrawing(std::chrono::steady_clock::time_point deadline) {
    std::set<Window> mapped;
    for (;;) {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == CreateNotify) {
                XDamageCreate(m_display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(m_display);
            } else if (event.type == MapNotify && !event.xmap.override_redirect) {
                mapped.insert(event.xmap.window);
            } else if (event.type == m_damageEvent + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (mapped.count(damage.drawable) > 0) {
                    return true;
                }
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wait{ConnectionNumber(m_display), POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(left.count()));
    }
}

FirstDrawing DrawingWatch::Run(const ChildProcess::Options& options,
                               std::chrono::milliseconds timeout) {
    FirstDrawing result;
    XSync(m_display, True);  // what earlier programs left is no concern of this one
    const auto start = std::chrono::steady_clock::now();
    ChildProcess child(options);
    result.Drawn = WaitForDrawing(start + timeout);
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    if (result.Drawn) {
        result.Milliseconds = spent.count();
        result.PeakKiB = PeakKiBOf(child.Pid());
    }
    child.Stop();
    return result;
}

FirstDrawing DrawingWatch::RunCounted(ChildProcess::Options options,
                                      std::chrono::milliseconds timeout) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("first-drawing-" + std::to_string(::getpid()) + ".callgrind");
    std::filesystem::remove(out);
    options.arguments.insert(options.arguments.begin(), {"valgrind", "--tool=callgrind",
                                                         "--callgrind-out-file=" + out.string()});
    // callgrind writes its counts when the program is ended by the signal.
    FirstDrawing result = Run(options, timeout);
    if (result.Drawn) {
        result.Instructions = InstructionsIn(out);
        result.Drawn = result.Instructions > 0;
    }
    std::filesystem::remove(out);
    return result;
}
