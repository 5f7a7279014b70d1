// The built program as a screen-reader user meets it: under its own X server, with a private
// session bus and accessibility bus of its own (dbus-daemon and at-spi-bus-launcher, as a
// desktop session starts them), read and driven by a real assistive-technology client (a
// pyatspi script) through nothing but the bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/QuilloSession.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const char* const kBusLauncher = "/usr/libexec/at-spi-bus-launcher";
// Debian's own interpreter, the one python3-pyatspi installs for, whatever else is first on the
// PATH.
const char* const kPython = "/usr/bin/python3";

bool Found(const std::vector<std::string>& command) {
    ChildProcess::Options options;
    options.arguments = command;
    return RunToEnd(options, 10s) == 0;
}

// What the client needs, from Debian's dbus, at-spi2-core and python3-pyatspi.
bool ClientToolsInstalled() {
    return fs::exists(kBusLauncher) && Found({"dbus-daemon", "--version"}) &&
           Found({kPython, "-c", "import pyatspi"});
}

// A session bus of the test's own and the accessibility bus on it; both end with this object.
class AccessibilityBus {
  public:
    explicit AccessibilityBus(const fs::path& folder)
        : m_address("unix:path=" + (folder / "session-bus").string()) {
        ChildProcess::Options daemon;
        daemon.arguments = {"dbus-daemon", "--session", "--nofork", "--address=" + m_address};
        daemon.outputFile = folder / "dbus-daemon.log";
        m_daemon = std::make_unique<ChildProcess>(daemon);
        if (!QuilloSession::WaitUntil([&] { return fs::exists(folder / "session-bus"); })) {
            throw std::runtime_error("the session bus did not start");
        }
        ChildProcess::Options launcher;
        launcher.arguments = {kBusLauncher, "--launch-immediately"};
        launcher.environment = {{"DBUS_SESSION_BUS_ADDRESS", m_address}};
        launcher.unset = {"DISPLAY"};
        launcher.outputFile = folder / "at-spi-bus-launcher.log";
        m_launcher = std::make_unique<ChildProcess>(launcher);
        ChildProcess::Options ask;
        ask.arguments = {"dbus-send",           "--session",     "--print-reply",
                         "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"};
        ask.environment = launcher.environment;
        if (!QuilloSession::WaitUntil([&] { return RunToEnd(ask, 5s) == 0; })) {
            throw std::runtime_error("the accessibility bus did not start");
        }
    }
    ~AccessibilityBus() {
        // The launcher takes the accessibility bus and its registry down with it.
        m_launcher.reset();
        m_daemon.reset();
    }

    const std::string& Address() const { return m_address; }

  private:
    std::string m_address;
    std::unique_ptr<ChildProcess> m_daemon;
    std::unique_ptr<ChildProcess> m_launcher;
};

TEST(ScreenReaderE2e, AClientReadsTheWindowHearsTheEraseQuestionAndPressesWithoutWaiting) {
    if (!ClientToolsInstalled()) {
        GTEST_SKIP() << "dbus-daemon, at-spi2-core or python3-pyatspi is not installed";
    }
    TempFolder folder;
    AccessibilityBus bus(folder.Path());
    QuilloSession session;
    session.UseDesktopSetting("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    // As a desktop with a screen reader running tells Qt's bridge to serve the bus.
    session.UseDesktopSetting("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    session.Start();

    ChildProcess::Options client;
    client.arguments = {kPython, QUILLO_SCREEN_READER_SCRIPT};
    client.environment = {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}, {"LC_ALL", "C"}};
    client.unset = {"DISPLAY", "AT_SPI_BUS_ADDRESS"};
    client.outputFile = folder.Path() / "client.log";
    const int status = RunToEnd(client, 50s);
    const std::string heard = folder.Read("client.log");
    EXPECT_EQ(status, 0) << heard << session.Describe();
    std::cout << heard;

    // The presses reached the program as clicks do: the exit question was asked and answered
    // No, and the erase question was answered Nu, so the program runs on.
    const std::vector<std::string> messages = session.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Confirm | Esti sigur ca vrei sa parasesti Varnel Quillo 1.0 ?"),
              messages.end())
        << session.Describe();
    EXPECT_TRUE(session.Program().Running());
}

}  // namespace
