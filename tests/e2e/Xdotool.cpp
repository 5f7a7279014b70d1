/*
 * Turns input into xdotool commands that Run carries out one after another, so keys and clicks
 * reach the server in the order of the calls. Click moves the pointer before it presses, and Type
 * breaks its text into ASCII stretches and single key presses. A command that ends with a status
 * other than 0 throws with its full command line.
 */
#include "tests/e2e/Xdotool.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "tests/e2e/ChildProcess.h"

void Xdotool::Run(const std::vector<std::string>& arguments) const {
    ChildProcess::Options options;
    options.arguments = {"xdotool"};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    // Typed text is UTF-8, whatever locale the tests run in.
    options.environment = {{"DISPLAY", m_display}, {"LC_ALL", "C.UTF-8"}};
    const int status = RunToEnd(options, std::chrono::seconds(20));
    if (status != 0) {
        std::string command = "xdotool";
        for (const std::string& argument : arguments) {
            command += " " + argument;
        }
        throw std::runtime_error(command + " ended with status " + std::to_string(status));
    }
}

void Xdotool::Key(const std::string& keys) const {
    Run({"key", "--clearmodifiers", keys});
}

// Letters beyond ASCII are pressed on the keys the server gave them (XServer.h) by their key
// names; ASCII runs are typed as they are.
void Xdotool::Type(const std::string& utf8Text) const {
    std::string run;
    auto flush = [&] {
        if (!run.empty()) {
            // The two dashes end the options, so text such as "-5" is typed and not read as one.
            Run({"type", "--delay", "20", "--", run});
            run.clear();
        }
    };
    for (std::size_t i = 0; i < utf8Text.size();) {
        const auto lead = static_cast<unsigned char>(utf8Text[i]);
        if (lead < 0x80) {
            run += utf8Text[i++];
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // For the bytes C4 83 the length is 2 and the mask 0x3F >> 1 = 0x1F, so the lead gives 4.
        // The next byte adds its low six bits: 4 << 6 | 3 = 0x103, pressed as U0103.
        unsigned long code = lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8Text.size(); ++k) {
            code = code << 6 | (static_cast<unsigned char>(utf8Text[i + k]) & 0x3F);
        }
        i += length;
        // The ASCII text collected so far must go out before this letter, or the order would
        // change.
        flush();
        char name[16];
        std::snprintf(name, sizeof name, "U%04lX", code);
        Key(name);
    }
    flush();
}

void Xdotool::MoveTo(int x, int y) const {
    Run({"mousemove", std::to_string(x), std::to_string(y)});
}

void Xdotool::Click(int x, int y) const {
    MoveTo(x, y);
    Run({"click", "1"});
}

void Xdotool::Focus(unsigned long window) const {
    // With --sync xdotool waits until the window has the focus, so keys sent next go to it.
    Run({"windowfocus", "--sync", std::to_string(window)});
}
