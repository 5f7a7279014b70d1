#pragma once
// A person's hands on an X display: keys, typing, the mouse and, where no window manager would
// do it, giving a window the keyboard focus. Each call runs xdotool to its end, so the events
// are queued at the server, in order, when it returns; it does not wait for the program to
// handle them.

#include <string>
#include <vector>

class Xdotool {
  public:
    explicit Xdotool(std::string display) : m_display(std::move(display)) {}

    // Key names as xdotool knows them: "alt+f", "Return", "ctrl+a".
    void Key(const std::string& keys) const;
    // Types UTF-8 text; letters beyond ASCII must be on the server's keys (XServer.h).
    void Type(const std::string& utf8Text) const;
    void MoveTo(int x, int y) const;
    void Click(int x, int y) const;
    void Focus(unsigned long window) const;

  private:
    void Run(const std::vector<std::string>& arguments) const;

    std::string m_display;
};
