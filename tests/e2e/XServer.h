#pragma once
// A private X server for one test: Xvfb on a display number it picks itself, with one 24-bit
// screen and no window manager, so nothing moves, decorates or focuses a window unless the
// program or the test asks. Its keyboard also carries the Romanian letters on keys of their
// own, so that typing them never has to remap a key while the program reads it. It ends with
// this object.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/ChildProcess.h"

class XServer {
  public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // The server's messages go to the given file.
    explicit XServer(const std::filesystem::path& logFile);

    // ":N", for DISPLAY.
    const std::string& Display() const { return m_display; }

  private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_display;
};
