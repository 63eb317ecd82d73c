/*
 * Keeps a 256-entry table of virtual-key states, fed from toolkit key events, and answers
 * GetKeyState and GetAsyncKeyState from it. NoteKeyEvent converts each event's key with
 * VirtualKeyFromQt and records press, release and a toggle that flips on each fresh press; keys
 * with no code are dropped. GetKeyState reads the table and adds the toolkit's live Shift, Control
 * and Alt state. It then packs down and toggled into the short its callers read.
 */
#include "platform/win/keys.h"

#include <array>

#include <QGuiApplication>

#include "platform/win/keys_p.h"
#include "platform/win/wnd.h"

namespace afx {
namespace {

// One key's state; both flags start false, so a key never seen reads as up and untoggled.
struct KeyState
{
    bool down = false;
    bool toggled = false;
};

std::array<KeyState, 256> &keyStates()
{
    // Indexed by virtual-key code, so any nonzero code up to 255 from VirtualKeyFromQt addresses
    // an entry.
    static std::array<KeyState, 256> states;
    return states;
}

} // namespace

// Letters and digits map onto their ASCII codes, and F1 to F12 onto consecutive codes. Qt::Key_C
// gives 'A' + 2, that is 0x43, and Qt::Key_F5 gives VK_F1 + 4, that is 0x74. Any key not listed
// answers 0.
UINT VirtualKeyFromQt(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return UINT(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return VK_OEM_PLUS;
    case Qt::Key_Minus:
        return VK_OEM_MINUS;
    default:
        return 0;
    }
}

void NoteKeyEvent(const QKeyEvent *event)
{
    UINT vk = VirtualKeyFromQt(event->key());
    if (!vk || vk > 255)
        return;
    KeyState &state = keyStates()[vk];
    if (event->type() == QEvent::KeyPress) {
        // Only the first press of a hold flips the toggle; auto-repeated presses, or a press while
        // the key is already down, leave it as is.
        if (!state.down && !event->isAutoRepeat())
            state.toggled = !state.toggled;
        state.down = true;
    } else if (!event->isAutoRepeat()) {
        state.down = false;
    }
}

} // namespace afx

short GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    bool down = afx::keyStates()[size_t(nVirtKey)].down;
    // Modifier keys are also read from the toolkit, which knows them even when the key press
    // went to another application.
    if (QCoreApplication::instance()) {
        Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        if (nVirtKey == VK_CONTROL)
            down = down || (mods & Qt::ControlModifier);
        else if (nVirtKey == VK_SHIFT)
            down = down || (mods & Qt::ShiftModifier);
        else if (nVirtKey == VK_MENU)
            down = down || (mods & Qt::AltModifier);
    }
    // Down sets the whole high byte plus bit 7, and toggled sets bit 0; a down, toggled key gives
    // 0xFF81, which reads as a negative short.
    unsigned short value = down ? 0xFF80 : 0;
    if (afx::keyStates()[size_t(nVirtKey)].toggled)
        value |= 1;
    return short(value);
}

short GetAsyncKeyState(int nVirtKey)
{
    // Keeps only the sign bit, so a held key gives a negative value and an up key gives 0; the
    // toggle bit is dropped.
    return short(GetKeyState(nVirtKey) & 0x8000);
}
