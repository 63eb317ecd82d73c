/*
 * Starts a private X server and window manager as child processes and drives input on that
 * display. Start launches Xvfb, which reports its display number through a pipe. It then launches
 * openbox on that display and polls the root window until the manager announces itself. Stop ends
 * both processes. XInput opens its own connection and fakes pointer and key events through the
 * test extension, mapping key symbols to keycodes. It reads the manager's stacking list to tell
 * which window is above which.
 */
#include "tests/scenes/xsession.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace scenes {
namespace {

// Starts a program with its output in the log; it is ended when this process ends. keepFd stays
// open in the child (-1: none).
pid_t Spawn(const std::vector<std::string> &args, const std::filesystem::path &log,
            const std::vector<std::string> &env, int keepFd = -1)
{
    // The parent's pid is taken before fork, so the child can tell whether its parent died before
    // the death signal was armed; if it did, the child exits at once.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(127);
    // The log is opened for appending and becomes standard output and error, and standard input
    // reads /dev/null. Both opened descriptors are close-on-exec, so only their copies on 0, 1 and
    // 2 reach the program.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0)
        dup2(null, 0);
    // Every other descriptor up to 1023 is closed except keepFd, so the program inherits only the
    // pipe it was meant to get.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
    for (const std::string &e : env)
        putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void End(pid_t &pid)
{
    // A pid of -1 marks a process already ended or never started, so the destructor's Stop after
    // an earlier Stop does nothing.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // The process gets one second (50 checks, 20 ms apart) to exit on SIGTERM; after that SIGKILL
    // is sent and the blocking waitpid reaps it.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Whether a window manager announces itself on the display's root window.
bool ManagerRunning(const std::string &display)
{
    xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
    bool running = false;
    if (!xcb_connection_has_error(c)) {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr), &free);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        if (atom && atom->atom != XCB_ATOM_NONE) {
            std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> prop(
                xcb_get_property_reply(
                    c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
                &free);
            // A manager sets this root property to one 32-bit window id, so a running manager
            // shows exactly 4 bytes. Passing only_if_exists = 1 when interning the atom means the
            // check never creates the atom.
            running = prop && xcb_get_property_value_length(prop.get()) == 4;
        }
    }
    xcb_disconnect(c);
    return running;
}

} // namespace

bool XSession::Start(const std::filesystem::path &folder, std::string &error)
{
    const auto start = std::chrono::steady_clock::now();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = "no pipe";
        return false;
    }
    // The server's end of the pipe must survive exec: it writes its display number there.
    const int serverFd = fcntl(fds[1], F_DUPFD, 10);
    // Without -noreset the server resets whenever its last client leaves and drops, unanswered,
    // the connections it accepted meanwhile: each poll below for the window manager is such a
    // last client, and the window manager's first connection could be dropped so.
    m_server = Spawn({"Xvfb", "-displayfd", std::to_string(serverFd), "-screen", "0", "1280x800x24",
                      "-nolisten", "tcp", "-noreset"},
                     folder / "xvfb.log", {}, serverFd);
    // serverFd is numbered 10 or more and lacks close-on-exec, so Spawn's dup2 onto 0 to 2 cannot
    // overwrite it. With the parent's write ends closed, the read below sees end of file if Xvfb
    // dies before writing.
    close(serverFd);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The pipe is read until a newline arrives or 10 s pass, polling 100 ms at a time. A read of
    // zero or an error stops early. The display number comes before the newline, so "1\n" gives
    // ":1".
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (poll(&p, 1, 100) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            number.append(buffer, size_t(n));
        }
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error = "Xvfb did not start within 10 s (see xvfb.log)";
        return false;
    }
    m_display = ":" + number.substr(0, number.find('\n'));

    // The window manager keeps its settings and caches in the folder.
    const std::string home = folder.string();
    m_manager = Spawn({"openbox", "--sm-disable"}, folder / "openbox.log",
                      {"DISPLAY=" + m_display, "HOME=" + home, "XDG_CONFIG_HOME=" + home,
                       "XDG_CACHE_HOME=" + home, "XDG_DATA_HOME=" + home});
    int status = 0;
    bool ended = false;
    // Up to 200 checks 50 ms apart (10 s in all) stop as soon as the manager announces itself, or
    // its process has exited and been reaped.
    for (int i = 0; i < 200 && !ended && !ManagerRunning(m_display); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = waitpid(m_manager, &status, WNOHANG) == m_manager;
    }
    if (ended || !ManagerRunning(m_display)) {
        // A reaped child's pid is set to -1 so Stop will not signal it. The manager's log and
        // whether Xvfb also ended go into the error.
        if (ended)
            m_manager = -1;
        std::ifstream log(folder / "openbox.log");
        const std::string said((std::istreambuf_iterator<char>(log)),
                               std::istreambuf_iterator<char>());
        const bool serverEnded = waitpid(m_server, nullptr, WNOHANG) == m_server;
        if (serverEnded)
            m_server = -1;
        error = "openbox did not manage " + m_display
                + (ended ? ": it ended with status " + std::to_string(status) : " within 10 s")
                + (serverEnded ? " (Xvfb had ended)" : "")
                + (said.empty() ? "" : ", saying: " + said);
        return false;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::fprintf(stderr, "scenes: Xvfb %s with openbox ready in %lld ms\n", m_display.c_str(),
                 static_cast<long long>(ms.count()));
    return true;
}

void XSession::Stop()
{
    End(m_manager);
    End(m_server);
}

XInput::XInput(const std::string &display)
{
    // On a failed connection m_conn stays null, which Connected() reports.
    xcb_connection_t *c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_conn = c;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

XInput::~XInput()
{
    if (m_conn)
        xcb_disconnect(m_conn);
}

void XInput::Fake(unsigned char type, unsigned char detail, int x, int y)
{
    // XCB_CURRENT_TIME with a delay of 0 makes the event happen at once. The root window and x, y
    // place motion in absolute screen coordinates; detail is the button or the keycode.
    xcb_test_fake_input(m_conn, type, detail, XCB_CURRENT_TIME, m_root, int16_t(x), int16_t(y), 0);
}

void XInput::MoveTo(int x, int y)
{
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    Sync();
}

void XInput::Click()
{
    Fake(XCB_BUTTON_PRESS, 1);
    Fake(XCB_BUTTON_RELEASE, 1);
    Sync();
}

void XInput::Key(unsigned keysym, bool control)
{
    const unsigned char code = Keycode(keysym);
    // Control goes down before the key and up after it: Key('a', true) sends control down, a down,
    // a up, control up.
    const unsigned char ctrl = control ? Keycode(kControl) : 0;
    if (ctrl)
        Fake(XCB_KEY_PRESS, ctrl);
    Fake(XCB_KEY_PRESS, code);
    Fake(XCB_KEY_RELEASE, code);
    if (ctrl)
        Fake(XCB_KEY_RELEASE, ctrl);
    Sync();
}

void XInput::Sync()
{
    free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
}

int XInput::StackingPlace(unsigned long long window)
{
    static const char kName[] = "_NET_CLIENT_LIST_STACKING";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(m_conn, xcb_intern_atom(m_conn, 1, sizeof kName - 1, kName), nullptr),
        &free);
    // The atom is looked up without being created. A missing atom, a missing property, or values
    // that are not 32-bit all give -1.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return -1;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> list(
        xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, m_root, atom->atom, XCB_ATOM_WINDOW, 0, 4096),
            nullptr),
        &free);
    if (!list || list->format != 32)
        return -1;
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
    // The reply length is in bytes, with 4 per window id; at most 4096 ids are fetched, and the
    // index of the first match is the place.
    const int count = xcb_get_property_value_length(list.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (ids[i] == window)
            return i;
    return -1;
}

unsigned char XInput::Keycode(unsigned keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(m_conn);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> map(
        xcb_get_keyboard_mapping_reply(
            m_conn, xcb_get_keyboard_mapping(m_conn, xcb_keycode_t(first), uint8_t(count)),
            nullptr),
        &free);
    if (!map)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    // The mapping lists keysyms_per_keycode symbols for each keycode from min_keycode up. The
    // first keycode holding the symbol in any column wins; 0 means no key carries it.
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < per; ++j)
            if (syms[i * per + j] == keysym)
                return static_cast<unsigned char>(first + i);
    return 0;
}

} // namespace scenes
