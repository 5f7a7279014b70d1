#pragma once
// One run of the built program under its own X server, in a fresh working folder that holds
// the shipped database/ and the build's wavfiles/. A test changes the folder, starts the
// program, then drives it only from outside, as a person does, and checks what a person could
// see: the windows, their titles, places and pixels, the files, and the message boxes' texts,
// which the program's message boxes write to a log file named by QUILLO_MESSAGE_LOG (and
// nowhere else). Everything started here ends with the session.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/XObserver.h"
#include "tests/e2e/XServer.h"
#include "tests/e2e/Xdotool.h"
#include "tests/support/TempFolder.h"
#include "ui/Form1Layout.h"

class QuilloSession {
  public:
    // The window's client area, from its own table.
    static constexpr int kClientWidth = ::kClientWidth;
    static constexpr int kClientHeight = ::kClientHeight;
    static constexpr auto kPatience = std::chrono::seconds(8);

    QuilloSession();
    ~QuilloSession();

    // The working folder, before and while the program runs; a folder is removed whole.
    void WriteFile(const std::string& relative, std::string_view bytes) const;
    std::string ReadFile(const std::string& relative) const;
    void RemoveFile(const std::string& relative) const;

    // Starts the program, and the X server the first time, and waits until the main window is
    // shown and drawn. Starting again runs the program anew in the same folder, on the same
    // server, once the previous run has ended (or stops it first).
    // `arguments` are given to the program after its name, as a user could type them.
    void Start(const std::vector<std::string>& arguments = {});
    // A setting of the user's desktop (QT_SCALE_FACTOR, say) that the next starts pass on to
    // the program; without one, every setting that changes the program's look or size is left
    // out of its environment.
    void UseDesktopSetting(const std::string& name, const std::string& value);

    XObserver& Eyes() { return *m_eyes; }
    const Xdotool& Hands() const { return *m_hands; }
    ChildProcess& Program() { return *m_program; }

    // The main window as it is now.
    TopWindow MainWindow();
    // The height of the menu bar, which lies inside the window above the client area.
    int MenuBarHeight();
    // A point of the client area (where the controls' places are given) on the screen.
    int ScreenX(int clientX);
    int ScreenY(int clientY);
    void ClickClient(int clientX, int clientY);
    Picture CaptureClient(int clientX, int clientY, int width, int height);
    // Gives the main window the keyboard focus, as a window manager would on a click.
    void FocusMainWindow();

    // The texts of the boxes shown so far, as "caption | text", oldest first.
    std::vector<std::string> Messages() const;
    // A shown window other than the main window with this title, now or once it appears.
    std::optional<TopWindow> FindBox(const std::string& caption);
    std::optional<TopWindow> WaitForBox(const std::string& caption);
    // Clicks button `index` of the `count` buttons in a row at the bottom of a message box.
    void ClickBoxButton(const TopWindow& box, int index, int count);
    // The text a read-only or writable text box holds, copied out of it with the keyboard.
    std::optional<std::string> CopyTextOf(int clientX, int clientY);

    // Polls until the condition holds or the time is up; true when it held.
    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = kPatience);

    // The windows and messages now, for a failing check to show.
    std::string Describe();
    // A picture of the whole screen, when the server is running.
    void SaveScreen(const std::filesystem::path& file);

  private:
    TempFolder m_folder;
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<XObserver> m_eyes;
    std::unique_ptr<Xdotool> m_hands;
    std::unique_ptr<ChildProcess> m_program;
    unsigned long m_mainWindow = 0;
    std::map<std::string, std::string> m_desktopSettings;
};
