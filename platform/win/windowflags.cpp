/*
 * Changes a top-level window's flags, above all its stays-on-top state, without the toolkit making
 * its native window anew. SetStaysOnTop uses SetWindowFlagInPlace in three cases: when there is no
 * X11 connection, when there is no native window yet, or when the window already carries the
 * toolkit's flag. Otherwise it interns the three state atoms. It then either asks the window
 * manager through a client message to the root window, for a shown window, or rewrites the
 * window's state property, for a hidden one. Last, it flushes the connection so the request leaves
 * at once.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/win/windowflags_p.h"

namespace afx {
namespace {

// Action codes for the first data word of the state message: 0 removes the listed states and 1
// adds them.
constexpr std::uint32_t kNetWmStateRemove = 0, kNetWmStateAdd = 1;

// Interns with only_if_exists 0, so the server creates a missing atom. A failed reply yields
// XCB_ATOM_NONE, and SetStaysOnTop then does nothing. The reply is allocated by xcb and so is
// released with free, which also accepts null.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Takes the root from the geometry reply. A failed request gives XCB_WINDOW_NONE, and RequestState
// then sends nothing.
xcb_window_t RootOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(geometry);
    return root;
}

// A shown window: the window manager changes the state on request (the extended window-manager
// hints' _NET_WM_STATE message to the root window).
void RequestState(xcb_connection_t *connection, xcb_window_t window, bool bOnTop, xcb_atom_t state,
                  xcb_atom_t above, xcb_atom_t staysOnTop)
{
    const xcb_window_t root = RootOf(connection, window);
    if (root == XCB_WINDOW_NONE)
        return;
    // The data words follow the state message layout (action, first state, second state), so one
    // message changes both atoms together.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = state;
    event.data.data32[0] = bOnTop ? kNetWmStateAdd : kNetWmStateRemove;
    event.data.data32[1] = above;
    event.data.data32[2] = staysOnTop;
    // Sent to the root with the substructure-redirect and structure-notify masks, which the window
    // manager selects there, so that it receives the request. Propagate is 0.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

// A hidden window: its state property is read by the window manager when it is shown (and
// merged with, never cleared by, the toolkit's own states).
void WriteState(xcb_connection_t *connection, xcb_window_t window, bool bOnTop, xcb_atom_t state,
                xcb_atom_t above, xcb_atom_t staysOnTop)
{
    std::vector<xcb_atom_t> atoms;
    // Reads up to 1024 items of the current state. A missing property, or one of another type or
    // format, leaves the list empty, so only the two states are written.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes, four per atom, so 12 bytes give 3 atoms.
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    // Both states are removed first. Clearing then drops them, and setting does not list them
    // twice. Every other state, such as the toolkit's own, keeps its place.
    std::erase_if(atoms, [&](xcb_atom_t atom) { return atom == above || atom == staysOnTop; });
    if (bOnTop)
        atoms.insert(atoms.end(), {above, staysOnTop});
    // Replaces the whole property with the merged list. When clearing leaves nothing, the property
    // stays with zero atoms.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        std::uint32_t(atoms.size()), atoms.data());
}

} // namespace

// Returns at once when the flag already has the wanted value. Without a native window,
// setWindowFlags is used, because nothing exists yet to make anew. With one, overrideWindowFlags
// only records the flags on the widget, and QWindow::setFlags hands them to the existing platform
// window.
void SetWindowFlagInPlace(QWidget *w, Qt::WindowType flag, bool on)
{
    Qt::WindowFlags flags = w->windowFlags();
    flags.setFlag(flag, on);
    if (flags == w->windowFlags())
        return;
    QWindow *window = w->windowHandle();
    if (!window || !window->handle()) {
        w->setWindowFlags(flags);
        return;
    }
    // The toolkit's own flag change would make a new native window at once.
    w->overrideWindowFlags(flags);
    window->setFlags(flags);
}

void SetStaysOnTop(QWidget *w, bool bOnTop)
{
    QWindow *window = w->windowHandle();
    // The X11 interface is asked for only on the xcb platform. Elsewhere the connection stays null
    // and the toolkit flag path is taken.
    auto *x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // A window made with the toolkit's flag keeps it: the toolkit would set the state again.
    if (!connection || !window || !window->handle()
        || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        SetWindowFlagInPlace(w, Qt::WindowStaysOnTopHint, bOnTop);
        return;
    }
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t staysOnTop = Atom(connection, "_NET_WM_STATE_STAYS_ON_TOP");
    if (state == XCB_ATOM_NONE || above == XCB_ATOM_NONE || staysOnTop == XCB_ATOM_NONE)
        return;
    // A mapped window's state is changed by a request through the root window. For an unmapped
    // window, the property itself is what the window manager reads when the window is mapped.
    if (window->isVisible())
        RequestState(connection, id, bOnTop, state, above, staysOnTop);
    else
        WriteState(connection, id, bOnTop, state, above, staysOnTop);
    // Flushes so the buffered request reaches the server without waiting for the toolkit's next
    // flush.
    xcb_flush(connection);
}

} // namespace afx
