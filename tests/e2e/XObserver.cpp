/*
 * Looks at a display through one Xlib connection, held from construction to destruction.
 * TopWindows asks the server for the root window's children at each call, and ShownWindows and
 * ShownPopups filter its answer. For the clipboard an unmapped window of its own serves as both
 * owner and mailbox: ClaimClipboard makes it the owner, then CopiedText waits for another owner
 * and has the text delivered as a property on it. X errors are swallowed, so a failed request
 * shows only in what the call returns.
 */
#include "tests/e2e/XObserver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

// Windows come and go while they are looked at; a window that went is simply left out.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib's default handler would end the test process here. The value returned is ignored.
    return 0;
}

// Returns an empty string when the property is absent or has another type or format. The length 1
// << 16 counts units of four bytes, so up to 262144 bytes are read.
std::string Property(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (actualType == type && format == 8) {
            value.assign(reinterpret_cast<const char*>(data), count);
        }
        // Xlib may hand out a buffer even when the type did not match, so it is freed outside the
        // check.
        XFree(data);
    }
    return value;
}

// Prefers the UTF-8 title and falls back to the older WM_NAME when that one is missing or empty.
std::string WindowName(Display* display, Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string name = Property(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8);
    if (name.empty()) {
        name = Property(display, window, XA_WM_NAME, XA_STRING);
    }
    return name;
}

}  // namespace

int Picture::Count(std::uint32_t rgb) const {
    int count = 0;
    for (const std::uint32_t pixel : pixels) {
        count += pixel == rgb;
    }
    return count;
}

void Picture::SavePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const std::uint32_t pixel : pixels) {
        // The casts keep the low byte of each shifted value: 0x12AB34 is written as the bytes 12,
        // AB, 34.
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

XObserver::XObserver(const std::string& display) {
    m_display = XOpenDisplay(display.c_str());
    if (m_display == nullptr) {
        throw std::runtime_error("cannot connect to the X server at " + display);
    }
    // This handler applies to the whole process, not just to this connection.
    XSetErrorHandler(IgnoreErrors);
    // Never mapped, so it does not appear in captures, but it is a child of the root and
    // TopWindows has to skip it.
    m_requestor = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
}

XObserver::~XObserver() {
    XDestroyWindow(m_display, m_requestor);
    XCloseDisplay(m_display);
}

std::vector<TopWindow> XObserver::TopWindows() {
    std::vector<TopWindow> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XSync(m_display, False);
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
        return windows;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // The attributes can fail for a window destroyed since the tree was read; such a window is
        // passed over.
        if (children[i] == m_requestor ||
            !XGetWindowAttributes(m_display, children[i], &attributes)) {
            continue;
        }
        TopWindow window;
        window.id = children[i];
        window.name = WindowName(m_display, children[i]);
        // Attribute positions are relative to the parent, which is the root for these windows, so
        // they are screen coordinates.
        window.x = attributes.x;
        window.y = attributes.y;
        window.width = attributes.width;
        window.height = attributes.height;
        window.mapped = attributes.map_state == IsViewable;
        window.popup = attributes.override_redirect;
        windows.push_back(window);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

std::vector<TopWindow> XObserver::ShownWindows() {
    std::vector<TopWindow> shown;
    for (const TopWindow& window : TopWindows()) {
        if (window.mapped && !window.popup) {
            shown.push_back(window);
        }
    }
    return shown;
}

std::vector<TopWindow> XObserver::ShownPopups() {
    std::vector<TopWindow> shown;
    for (const TopWindow& window : TopWindows()) {
        if (window.mapped && window.popup) {
            shown.push_back(window);
        }
    }
    return shown;
}

// An image of the root includes the windows lying on it, as they overlap on the screen. A
// rectangle that reaches beyond the screen is an X error, which arrives here as a null image and
// is thrown.
Picture XObserver::Capture(int x, int y, int width, int height) {
    Picture picture;
    XImage* image =
        XGetImage(m_display, DefaultRootWindow(m_display), x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        throw std::runtime_error("cannot read the screen's pixels");
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            // The shifts suit a screen with red in bits 16 to 23, green in 8 to 15 and blue in 0
            // to 7. The pixel 0x0080FF gives r 0, g 0x80 and b 0xFF.
            const std::uint32_t r = (pixel & image->red_mask) >> 16;
            const std::uint32_t g = (pixel & image->green_mask) >> 8;
            const std::uint32_t b = pixel & image->blue_mask;
            picture.pixels.push_back(r << 16 | g << 8 | b);
        }
    }
    XDestroyImage(image);
    return picture;
}

// Only sends the request and does not wait. The program may answer by closing, by asking the user
// or by doing nothing, so callers have to poll for the outcome.
void XObserver::AskToClose(unsigned long window) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] =
        static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &request);
    // No reply is awaited, so without the flush the event could stay in Xlib's buffer.
    XFlush(m_display);
}

void XObserver::ClaimClipboard() {
    XSetSelectionOwner(m_display, XInternAtom(m_display, "CLIPBOARD", False), m_requestor,
                       CurrentTime);
    // Waits until the server has handled the claim. The copy is triggered over other connections,
    // and a claim arriving after it would take the clipboard back from the program.
    XSync(m_display, False);
}

// Works in two stages of up to three seconds each: waiting for a new owner, then for its answer.
// Call ClaimClipboard first, or an older holder's text is taken for the new copy.
std::optional<std::string> XObserver::CopiedText() {
    const Atom clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    const Atom target = XInternAtom(m_display, "QUILLO_E2E_PASTE", False);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (XGetSelectionOwner(m_display, clipboard) == m_requestor) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Clears what an earlier call left, so that old text cannot be read as this answer.
    XDeleteProperty(m_display, m_requestor, target);
    XConvertSelection(m_display, clipboard, utf8, target, m_requestor, CurrentTime);
    XFlush(m_display);

    // The holder of the clipboard answers with a notice once it has stored the text on our
    // window; a holder that went away meanwhile leaves the server to answer with no property.
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        XEvent event;
        // Takes just this kind of event from the queue and returns at once when there is none,
        // which lets the loop keep its deadline.
        if (XCheckTypedWindowEvent(m_display, m_requestor, SelectionNotify, &event)) {
            if (event.xselection.property == None) {
                return std::nullopt;
            }
            // Text stored under a type other than UTF8_STRING comes back as an empty string, not
            // as nothing.
            return Property(m_display, m_requestor, target, utf8);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}
