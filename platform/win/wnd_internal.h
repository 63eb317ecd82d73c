#pragma once
// Private to the files of CWnd: what the handle registry, input dispatch, posted messages and
// the CWnd API share.

#include <unordered_map>

#include "platform/win/wnd_p.h"

class QObject;
class QWidget;

namespace afx {

// The property of a window's widget that holds its handle.
inline constexpr const char *kHandleProperty = "quill_hwnd";

std::unordered_map<UINT_PTR, WndRecord> &WindowRegistry();

// The toolkit's own processing was asked for by the handler of the current input message.
extern bool defaultRequested;

// The input message being dispatched from the toolkit: Default() for it lets the toolkit do its
// own processing; for any other message Default() runs DefWindowProc.
extern HWND toolkitInputWnd;
extern UINT toolkitInputMessage;

// Called as a widget hides (also on its way to destruction): when the keyboard focus is inside
// it, the focus goes to its frame's active view, or to the frame, instead of moving along the
// toolkit's focus chain. The children of a top-level window that hides keep it.
void KeepFocusInFrame(QWidget *hiding);

// The object that delivers posted messages on the user-interface thread.
QObject *PostedMessageDispatcher();

} // namespace afx
