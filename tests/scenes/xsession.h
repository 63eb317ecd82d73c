#pragma once
// The scenes' own X server and window manager, and the learner's keyboard and mouse on it: Xvfb
// (1280 × 800) picks a free display itself, openbox manages it, both live in the run's temporary
// folder and end with it (also when the run is killed). Input is made by the X server's test
// extension, so it reaches the window under the pointer or with the keyboard focus exactly as a
// learner's does: the toolkit reads it from its connection like any other event.

#include <filesystem>
#include <string>

#include <sys/types.h>

struct xcb_connection_t;

namespace scenes {

class XSession
{
public:
    XSession() = default;
    ~XSession() { Stop(); }
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts the server and the window manager with their logs and files in the folder; false
    // with the reason in error when either does not come up within 10 s.
    bool Start(const std::filesystem::path &folder, std::string &error);
    // Ends both (the window manager first) and waits for them.
    void Stop();
    // ":N", once started.
    const std::string &Display() const { return m_display; }

private:
    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::string m_display;
};

// Keys by their X key symbol (XK_space, XK_Right, 'a' ...).
enum Keysym : unsigned {
    kSpace = 0x20,
    kReturn = 0xff0d,
    kLeft = 0xff51,
    kRight = 0xff53,
    kControl = 0xffe3,
};

// The learner's input through the X server, on a connection of its own.
class XInput
{
public:
    explicit XInput(const std::string &display);
    ~XInput();
    XInput(const XInput &) = delete;
    XInput &operator=(const XInput &) = delete;
    bool Connected() const { return m_conn != nullptr; }

    void MoveTo(int x, int y);
    // Presses and releases the left button where the pointer is.
    void Click();
    // A key pressed and released; with the control key held when asked.
    void Key(unsigned keysym, bool control = false);
    // Waits until the server has handled every request sent so far, so the events it made are
    // on their way to the program.
    void Sync();
    // Where the client window stands in the window manager's stacking order of the screen's
    // windows (0 the lowest); -1 when the manager does not list it.
    int StackingPlace(unsigned long long window);

private:
    void Fake(unsigned char type, unsigned char detail, int x = 0, int y = 0);
    unsigned char Keycode(unsigned keysym);

    xcb_connection_t *m_conn = nullptr;
    unsigned m_root = 0;
};

} // namespace scenes
