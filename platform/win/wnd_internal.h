#pragma once
// Private to the files of CWnd: what the handle registry, input dispatch, posted messages and
// the CWnd API share.

#include <unordered_map>

#include "platform/win/wnd_p.h"

class QObject;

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

// The object that delivers posted messages on the user-interface thread.
QObject *PostedMessageDispatcher();

} // namespace afx
