/*
 * Drives the program in a temporary folder through three helpers: an X server, an observer that
 * reads windows and pixels, and xdotool for input. Start has to come before the calls that look at
 * or touch the screen, because it creates the helpers and records the id of the main window, by
 * which later lookups tell it from boxes. Client coordinates become screen coordinates from the
 * window's position at the time of the call, so a window that moved is still hit. Whatever the
 * program does in its own time is polled for with WaitUntil, and Start and ClickBoxButton throw
 * with the text of Describe when it does not come.
 */
#include "tests/e2e/QuilloSession.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMainTitle = "Varnel Quillo";

// Copies the regular files directly inside the folder; subfolders are skipped, not descended into.
// A missing source folder throws from the iterator, which fails the session's construction.
void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), to / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace

// The program gets copies, so a test may change or delete them without touching the folders the
// next session copies from.
QuilloSession::QuilloSession() {
    CopyFolder(fs::path(QUILLO_DEFAULTS_DIR) / "database", m_folder.Path() / "database");
    CopyFolder(QUILLO_WAVFILES_DIR, m_folder.Path() / "wavfiles");
}

QuilloSession::~QuilloSession() {
    // The program goes before the server it draws on.
    m_program.reset();
    m_hands.reset();
    // The observer closes its X connection as it is destroyed, so it must go while the server
    // still runs: Xlib ends the whole process when it finds a connection broken.
    m_eyes.reset();
    m_server.reset();
}

void QuilloSession::WriteFile(const std::string& relative, std::string_view bytes) const {
    m_folder.Write(relative, bytes);
}

std::string QuilloSession::ReadFile(const std::string& relative) const {
    return m_folder.Read(relative);
}

// A name that does not exist is no error: remove_all then removes nothing.
void QuilloSession::RemoveFile(const std::string& relative) const {
    fs::remove_all(m_folder.Path() / relative);
}

void QuilloSession::UseDesktopSetting(const std::string& name, const std::string& value) {
    m_desktopSettings[name] = value;
}

void QuilloSession::Start(const std::vector<std::string>& arguments) {
    // The observer and xdotool are bound to the server's display name, so the three are made
    // together and kept for later starts.
    if (!m_server) {
        m_server = std::make_unique<XServer>(m_folder.Path() / "xvfb.log");
        m_eyes = std::make_unique<XObserver>(m_server->Display());
        m_hands = std::make_unique<Xdotool>(m_server->Display());
    }
    // The old run ends before the new one begins. Otherwise both would share the folder for a
    // while, and the search below could find the old run's main window, which has the same title.
    m_program.reset();

    const fs::path runtime = m_folder.Path() / "runtime";
    // The XDG rules want this folder open to its owner alone, and Qt warns about other modes.
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    ChildProcess::Options options;
    options.arguments = {QUILLO_PROGRAM};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.environment = {
        {"DISPLAY", m_server->Display()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"LC_ALL", "C"},
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"QUILLO_MESSAGE_LOG", (m_folder.Path() / "messages.log").string()},
    };
    // Settings of the user's desktop that would change the program's look or size.
    options.unset = {"QT_STYLE_OVERRIDE",
                     "QT_QPA_PLATFORMTHEME",
                     "QT_SCALE_FACTOR",
                     "QT_SCREEN_SCALE_FACTORS",
                     "QT_AUTO_SCREEN_SCALE_FACTOR",
                     "QT_FONT_DPI",
                     "QT_ENABLE_HIGHDPI_SCALING",
                     "WAYLAND_DISPLAY"};
    // Runs after the fixed lists, so a test's setting wins over both. With QT_SCALE_FACTOR set to
    // 2, the name enters the environment and leaves the unset list; left in both, it would be set
    // and removed at once.
    for (const auto& [name, value] : m_desktopSettings) {
        options.environment[name] = value;
        std::erase(options.unset, name);
    }
    options.workingFolder = m_folder.Path();
    options.outputFile = m_folder.Path() / "quillo.log";
    m_program = std::make_unique<ChildProcess>(options);

    // An id from the previous run must not survive into this one. While it is 0, MainWindow
    // matches no window.
    m_mainWindow = 0;
    const bool shown = WaitUntil([&] {
        for (const TopWindow& window : m_eyes->ShownWindows()) {
            if (window.name == kMainTitle) {
                m_mainWindow = window.id;
                return true;
            }
        }
        return false;
    });
    if (!shown) {
        throw std::runtime_error("the main window did not appear\n" + Describe());
    }
    // A window is mapped before it is drawn; the client area starts out black.
    const bool drawn = WaitUntil([&] { return CaptureClient(300, 300, 1, 1).At(0, 0) != 0; });
    // One pixel stands for the whole window, so client point (300, 300) has to be a place that the
    // finished window paints in a colour other than black.
    if (!drawn) {
        throw std::runtime_error("the main window was not drawn\n" + Describe());
    }
}

// Searches the unfiltered list, so the window is found even while it is not mapped. If it is gone,
// the result is a default TopWindow with id 0 and no size, and the coordinates computed from it
// mean nothing.
TopWindow QuilloSession::MainWindow() {
    for (const TopWindow& window : m_eyes->TopWindows()) {
        if (window.id == m_mainWindow) {
            return window;
        }
    }
    return {};
}

int QuilloSession::MenuBarHeight() {
    return MainWindow().height - kClientHeight;
}

int QuilloSession::ScreenX(int clientX) {
    return MainWindow().x + clientX;
}

// With the window at y 100 and a menu bar 20 px high, client y 5 lies at 100 + 20 + 5 = 125.
// Horizontally nothing is added but the window's x, as the menu bar takes no width.
int QuilloSession::ScreenY(int clientY) {
    return MainWindow().y + MenuBarHeight() + clientY;
}

void QuilloSession::ClickClient(int clientX, int clientY) {
    m_hands->Click(ScreenX(clientX), ScreenY(clientY));
}

// Reads the screen rather than the window, so a box lying over the area is captured with it. An
// area reaching beyond the screen makes Capture throw.
Picture QuilloSession::CaptureClient(int clientX, int clientY, int width, int height) {
    return m_eyes->Capture(ScreenX(clientX), ScreenY(clientY), width, height);
}

void QuilloSession::FocusMainWindow() {
    m_hands->Focus(m_mainWindow);
}

// Before the log file exists the stream fails to open and the list is empty. A line break inside a
// message would split it into two entries.
std::vector<std::string> QuilloSession::Messages() const {
    std::vector<std::string> lines;
    std::ifstream log(m_folder.Path() / "messages.log");
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::optional<TopWindow> QuilloSession::FindBox(const std::string& caption) {
    for (const TopWindow& window : m_eyes->ShownWindows()) {
        if (window.id != m_mainWindow && window.name == caption) {
            return window;
        }
    }
    return std::nullopt;
}

// The condition stores what it finds, so the box returned is the one seen by the successful poll,
// with its place and size at that moment.
std::optional<TopWindow> QuilloSession::WaitForBox(const std::string& caption) {
    std::optional<TopWindow> found;
    WaitUntil([&] { return (found = FindBox(caption)).has_value(); });
    return found;
}

void QuilloSession::ClickBoxButton(const TopWindow& box, int index, int count) {
    // The buttons sit in one row, centred, their middles about 24 px above the bottom edge.
    // Their outer edges are where the row's pixels first and last differ from the box's
    // background beside them. A box is mapped before it is drawn, and until then shows what
    // lay beneath it; the row counts once it is centred in the box and stays so.
    const int row = box.height - 24;
    auto span = [&]() -> std::optional<std::pair<int, int>> {
        const Picture line = m_eyes->Capture(box.x, box.y + row, box.width, 1);
        // Column 2 is taken as background, so the buttons must begin to the right of it.
        const std::uint32_t background = line.At(2, 0);
        int left = -1, right = -1;
        for (int x = 0; x < line.width; ++x) {
            if (line.At(x, 0) != background) {
                right = x;
                if (left < 0) {
                    left = x;
                }
            }
        }
        // Compares doubled centres to stay in whole numbers: in a box 401 px wide, edges 100 and
        // 300 add up to 400, which equals width - 1. A difference of 4 allows the row to be 2 px
        // off centre.
        if (left < 0 || std::abs((left + right) - (box.width - 1)) > 4) {
            return std::nullopt;
        }
        return std::make_pair(left, right);
    };
    std::optional<std::pair<int, int>> found;
    const bool settled = WaitUntil([&] {
        const auto first = span();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        found = span();
        // Two looks 40 ms apart must agree. Testing first for a value matters, since two empty
        // results are also equal and would pass for a settled row.
        return first && first == found;
    });
    if (!settled) {
        throw std::runtime_error("no buttons found in the box \"" + box.name + "\"\n" + Describe());
    }
    const auto [left, right] = *found;
    // Splits the span into count equal parts and takes the middle of one, so the buttons should be
    // about equally wide. For edges 100 and 300 and two buttons, index 0 gives 100 + 200 * 1 / 4 =
    // 150 and index 1 gives 100 + 200 * 3 / 4 = 250.
    const int middle = left + (right - left) * (2 * index + 1) / (2 * count);
    m_hands->Click(box.x + middle, box.y + row);
}

// The clipboard is claimed before the keys are pressed, because CopiedText recognises the copy by
// the change of owner. The click gives the text box the focus that the keys need.
std::optional<std::string> QuilloSession::CopyTextOf(int clientX, int clientY) {
    m_eyes->ClaimClipboard();
    ClickClient(clientX, clientY);
    m_hands->Key("ctrl+a");
    m_hands->Key("ctrl+c");
    return m_eyes->CopiedText();
}

// The condition is tested before the clock, so it runs at least once even with a zero timeout, and
// once more after the last sleep. A slow condition is not interrupted and can overrun the time.
bool QuilloSession::WaitUntil(const std::function<bool()>& condition,
                              std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return true;
}

// Also usable before the first Start: without an observer the windows are left out, and missing
// log files add no lines.
std::string QuilloSession::Describe() {
    std::ostringstream text;
    if (m_eyes) {
        for (const TopWindow& window : m_eyes->TopWindows()) {
            if (window.mapped) {
                text << (window.popup ? "popup " : "window ") << window.id << " \"" << window.name
                     << "\" " << window.width << "x" << window.height << "+" << window.x << "+"
                     << window.y << "\n";
            }
        }
    }
    for (const std::string& line : Messages()) {
        text << "message: " << line << "\n";
    }
    std::ifstream output(m_folder.Path() / "quillo.log");
    for (std::string line; std::getline(output, line);) {
        text << "quillo: " << line << "\n";
    }
    return text.str();
}

void QuilloSession::SaveScreen(const std::filesystem::path& file) {
    if (m_eyes) {
        fs::create_directories(file.parent_path());
        m_eyes->Capture(0, 0, XServer::kScreenWidth, XServer::kScreenHeight).SavePpm(file.string());
    }
}
