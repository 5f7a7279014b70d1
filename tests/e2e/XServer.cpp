#include "tests/e2e/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// The letters of the Romanian alphabet beyond ASCII, as Unicode code points.
constexpr unsigned long kRomanianLetters[] = {0x102, 0x103, 0xC2,  0xE2,  0xCE,
                                              0xEE,  0x15E, 0x15F, 0x162, 0x163};

// Puts each letter on a key that carries nothing, on both shift levels. xdotool types a
// character that no key carries by changing a key's meaning for a moment; a program that reads
// the key after the change was undone sees another character, or none.
void AddLetterKeys(const std::string& display, const std::filesystem::path& logFile) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        std::ifstream log(logFile);
        const std::string messages{std::istreambuf_iterator<char>(log),
                                   std::istreambuf_iterator<char>()};
        throw std::runtime_error("cannot connect to the X server at " + display + "; it says:\n" +
                                 messages);
    }
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(connection, &first, &last);
    KeySym* map = XGetKeyboardMapping(connection, first, last - first + 1, &perKey);
    std::size_t next = 0;
    for (int key = last; key >= first && next < std::size(kRomanianLetters); --key) {
        bool free = true;
        for (int level = 0; level < perKey; ++level) {
            free = free && map[(key - first) * perKey + level] == NoSymbol;
        }
        if (free) {
            const unsigned long letter = kRomanianLetters[next++];
            const KeySym symbol = letter < 0x100 ? letter : 0x1000000 | letter;
            KeySym levels[2] = {symbol, symbol};
            XChangeKeyboardMapping(connection, key, 2, levels, 1);
        }
    }
    XFree(map);
    XSync(connection, False);
    XCloseDisplay(connection);
}

}  // namespace

XServer::XServer(const std::filesystem::path& logFile) {
    // The server writes the number of the display it took into this pipe once it accepts
    // connections, which is both the free display's number and the sign that it is ready.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for Xvfb");
    }
    ChildProcess::Options options;
    const std::string size =
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    // Without -noreset the server starts over whenever its last client leaves, and refuses
    // connections meanwhile.
    options.arguments = {"Xvfb",      "-displayfd", std::to_string(ready[1]),
                         "-screen",   "0",          size,
                         "-nolisten", "tcp",        "-noreset"};
    options.outputFile = logFile;
    options.keepOpenFd = ready[1];
    try {
        m_process = std::make_unique<ChildProcess>(options);
    } catch (...) {
        ::close(ready[0]);
        ::close(ready[1]);
        throw;
    }
    ::close(ready[1]);

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{ready[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char c;
        if (::read(ready[0], &c, 1) != 1) {
            break;
        }
        number += c;
    }
    ::close(ready[0]);
    if (number.empty() || number.back() != '\n') {
        throw std::runtime_error("Xvfb did not start; see " + logFile.string());
    }
    number.pop_back();
    m_display = ":" + number;
    AddLetterKeys(m_display, logFile);
}
