#pragma once
// What a person sees on an X display, read through the X library: the top-level windows with
// their names, places and sizes, the screen's pixels, and the text on the clipboard. Besides
// looking it does only what a window manager's close box would: ask a window to close. The
// input goes through xdotool (Xdotool.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

struct TopWindow {
    unsigned long id = 0;
    std::string name;  // the title, UTF-8
    int x = 0, y = 0, width = 0, height = 0;
    bool mapped = false;
    // Menus and tooltips are override-redirect windows: popups no window manager would touch.
    bool popup = false;

    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// A rectangle of the screen's pixels as 0xRRGGBB values.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
    int Count(std::uint32_t rgb) const;
    // Writes the picture as a binary PPM file, which most picture viewers open.
    void SavePpm(const std::string& path) const;
};

class XObserver {
  public:
    explicit XObserver(const std::string& display);
    ~XObserver();
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    // The children of the root window, bottom first.
    std::vector<TopWindow> TopWindows();
    // The mapped top-level windows that are not popups.
    std::vector<TopWindow> ShownWindows();
    // The mapped popups.
    std::vector<TopWindow> ShownPopups();

    Picture Capture(int x, int y, int width, int height);

    // Sends the window the request a window manager sends when its close box is clicked.
    void AskToClose(unsigned long window);

    // Takes the clipboard, so that a copy made afterwards shows as a new holder.
    void ClaimClipboard();
    // The text copied since ClaimClipboard, or nothing when no program took the clipboard in
    // time (a copy of an empty selection copies nothing).
    std::optional<std::string> CopiedText();

  private:
    _XDisplay* m_display;
    unsigned long m_requestor;
};
