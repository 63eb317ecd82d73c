/*
 * Builds each class's message map as a static table and finds, for an incoming message, the
 * handler entry along the class's chain of tables. BEGIN_MESSAGE_MAP, the entry macros and
 * END_MESSAGE_MAP must appear in that order: they expand to one array initialiser ending in a
 * sentinel whose pfn is null, plus a map that points at the base class's table. FindMessageEntry
 * scans the most derived table first, then each base table in turn, so a derived entry hides a
 * base entry for the same message. OnCmdMsg uses it for commands and update requests, and CCmdUI
 * carries an element's enabled, check and text state through the update handlers.
 */
#pragma once
// Command targets and message maps. A message map is a static table of entries, each with a
// thunk that calls the handler member with the arguments that the message carries.

#include "platform/core/geometry.h"
#include "platform/core/types.h"
#include "platform/win/messages.h"
#include "platform/win/object.h"

class CCmdTarget;
class CCmdUI;

// One message as it reaches a map entry.
struct AFX_MSGCALL
{
    // The message the entry was looked up for; OnCmdMsg sets WM_COMMAND for both command and
    // update handlers.
    UINT message;
    // For a command OnCmdMsg packs the id in the low word and the code in the high word with
    // MAKEWPARAM; for an update request it passes 0.
    WPARAM wParam;
    // OnCmdMsg passes 0 here; the WM_ entry thunks unpack their arguments from this value and from
    // wParam.
    LPARAM lParam;
    // Range entries hand this value to their handler, so one handler can tell which id of its
    // range fired.
    UINT nID;         // command or control id (WM_COMMAND, WM_NOTIFY)
    void *pExtra;     // CCmdUI* for update handlers, NMHDR* for notifications
    // The notify thunks pass this pointer to the handler unchanged; OnCmdMsg leaves it null.
    LRESULT *pResult; // notification result
};

using AFX_PMSG_THUNK = LRESULT (*)(CCmdTarget *target, const AFX_MSGCALL &call);

// One row of a map. FindMessageEntry compares the message, then, for WM_COMMAND, WM_NOTIFY and
// reflected commands, the code and the id range.
struct AFX_MSGMAP_ENTRY
{
    // Compared exactly; a reflected entry stores WM_REFLECT_BASE plus the original message, so it
    // never matches the unreflected one.
    UINT nMessage;
    // CN_COMMAND, CN_UPDATE_COMMAND_UI or a control notification code. The plain WM_ entries store
    // 0, and FindMessageEntry ignores the field for them.
    UINT nCode;
    // First id of an inclusive range. For example, ON_COMMAND_RANGE(100, 104, ...) matches ids 100
    // through 104: 102 is found, 105 is not. The single-id macros store the same value in both
    // fields.
    UINT nID;
    // Last id of the range. Reflected command entries store 0 here and in nID, so a lookup for
    // them matches only when the id passed is 0.
    UINT nLastID;
    // Null only in the sentinel row that END_MESSAGE_MAP appends, which ends the inner scan of
    // FindMessageEntry. OnCmdMsg ignores the value the thunk returns; the value matters to callers
    // that send window messages.
    AFX_PMSG_THUNK pfn;
};

// A class's table plus the link to its base class's table; the chain of links is the order that
// FindMessageEntry searches.
struct AFX_MSGMAP
{
    // Points at the base class's static GetThisMessageMap. CCmdTarget's map holds null here, so
    // every chain ends there.
    const AFX_MSGMAP *(*pfnGetBaseMap)();
    // Array ending in the row whose pfn is null; CCmdTarget's array holds only that row.
    const AFX_MSGMAP_ENTRY *lpEntries;
};

// Notification header that the ON_NOTIFY and ON_NOTIFY_REFLECT thunks take from pExtra, laid out
// as the Win32 NMHDR: sending window, control id, notification code.
struct NMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR *;

// Root of message routing. Its own map is empty, so OnCmdMsg answers FALSE for any command not
// handled by a derived class's table.
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Routes a command (CN_COMMAND, a control notification or CN_UPDATE_COMMAND_UI) to this
    // target's map. TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo);

    // Finds the first entry for a message (and, for WM_COMMAND/WM_NOTIFY, a code and an id)
    // along this class's map chain.
    const AFX_MSGMAP_ENTRY *FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

    // Static so that a derived map can store its address as pfnGetBaseMap; the tables are
    // function-local statics, built on first call.
    static const AFX_MSGMAP *GetThisMessageMap();
    // Virtual so that FindMessageEntry, called through a CCmdTarget pointer, starts its scan at
    // the most derived class's table.
    virtual const AFX_MSGMAP *GetMessageMap() const;
};

// The state of one command's user-interface element, handed to update handlers.
class CCmdUI
{
public:
    // The command id that DoUpdate routes through OnCmdMsg; range update handlers read it here,
    // since their thunk passes only the CCmdUI.
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    class CWnd *m_pOther = nullptr;
    // DoUpdate clears it before routing and Enable sets it. While it stays FALSE, DoUpdate runs
    // its own probe and sets the enabled state itself.
    BOOL m_bEnableChanged = FALSE;
    // OnCmdMsg clears it before it calls an update handler. When the handler calls
    // ContinueRouting, OnCmdMsg returns FALSE, so the caller can offer the element to the next
    // target.
    BOOL m_bContinueRouting = FALSE;
    // Starts TRUE. DoUpdate's probe overwrites it through Enable whenever no update handler called
    // Enable.
    BOOL m_bEnabled = TRUE;
    // 0 unchecked, 1 checked; SetRadio maps its flag onto these same two values.
    int m_nCheck = 0;
    // Set by SetText, and never cleared by the code shown, so it stays TRUE across later updates.
    BOOL m_bTextChanged = FALSE;
    // Only the pointer is stored, so the caller's text must stay valid for as long as this state
    // is read.
    const char *m_pszText = nullptr;
    // A menu item's element (AfxUpdateMenuCmdUI): its popup, the sub-popup it opens (null for a
    // plain item) and the popup's item count when the walk read it.
    class CMenu *m_pMenu = nullptr;
    // Null for a plain item, as the comment above says; left untouched by the routing code shown.
    class CMenu *m_pSubMenu = nullptr;
    // The popup's item count as read during the walk.
    UINT m_nIndexMax = 0;

    // Virtual so that a subclass for a particular kind of element, which overrides the setters, is
    // destroyed correctly through a CCmdUI pointer.
    virtual ~CCmdUI() = default;
    // Sets m_bEnableChanged even when the state does not change, so any call, Enable(TRUE)
    // included, stops DoUpdate from deciding the state itself.
    virtual void Enable(BOOL bOn = TRUE)
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Leaves m_bEnableChanged alone, so a handler that only sets the check still gets DoUpdate's
    // enable probe.
    virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    // Goes through the virtual SetCheck, so a subclass that overrides SetCheck also sees radio
    // changes.
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    // Marks the text as changed, so the stored pointer is known to hold text the handler chose.
    virtual void SetText(const char *lpszText)
    {
        m_pszText = lpszText;
        m_bTextChanged = TRUE;
    }
    // Read by OnCmdMsg right after the update handler returns; calling it makes OnCmdMsg report
    // that no handler took the update.
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Asks pTarget's routing to update this element. With bDisableIfNoHndler set and no update
    // handler that called Enable, enables it exactly when a command handler is on the route.
    BOOL DoUpdate(CCmdTarget *pTarget, BOOL bDisableIfNoHndler);
};

// Leaves the class's access at public after the macro. The override needs CCmdTarget's virtual
// GetMessageMap somewhere above in the hierarchy.
#define DECLARE_MESSAGE_MAP()                                                                      \
public:                                                                                            \
    static const AFX_MSGMAP *GetThisMessageMap();                                                  \
    const AFX_MSGMAP *GetMessageMap() const override;

// Opens the entry array; END_MESSAGE_MAP closes it. ThisClass, which AFX_THUNK uses, is declared
// only here, so entry macros compile only between the two. baseClass must provide a static
// GetThisMessageMap, either CCmdTarget's or one from DECLARE_MESSAGE_MAP.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP *theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP *theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Appends the sentinel row, closes the array, and builds the static map that links to the base
// table. The map is initialised once, on the first call.
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, nullptr                                                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// The thunk body sees `self` (the map's class) and `_m` (the AFX_MSGCALL). Command and message
// entries name their handler as a member pointer (`&CMainFrame::OnPlay`); the WM_ entries call
// the handler of the standard name.
#define AFX_THUNK(...)                                                                             \
    [](CCmdTarget *_p, const AFX_MSGCALL &_m) -> LRESULT {                                         \
        auto *self = static_cast<ThisClass *>(_p);                                                 \
        (void)_m;                                                                                  \
        (void)self;                                                                                \
        __VA_ARGS__                                                                                \
    }

// Handler takes no arguments. OnCmdMsg finds the entry for CN_COMMAND with this exact id and
// discards the thunk's result.
#define ON_COMMAND(id, memberFxn)                                                                  \
    {                                                                                              \
        WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id),                                            \
            AFX_THUNK((self->*(memberFxn))(); return 0;)                                           \
    }                                                                                              \
    ,
// Handler receives the routed id. For example, with ids 200 to 209 and a command for 204, the
// handler gets 204.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {                                                                                              \
        WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast),                                        \
            AFX_THUNK((self->*(memberFxn))(_m.nID); return 0;)                                     \
    }                                                                                              \
    ,
// Handler receives the CCmdUI that DoUpdate handed to OnCmdMsg as pExtra.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    {                                                                                              \
        WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id),                                  \
            AFX_THUNK((self->*(memberFxn))(static_cast<CCmdUI *>(_m.pExtra)); return 0;)           \
    }                                                                                              \
    ,
// Handler receives only the CCmdUI; the id that matched within the range is its m_nID.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    {                                                                                              \
        WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast),                              \
            AFX_THUNK((self->*(memberFxn))(static_cast<CCmdUI *>(_m.pExtra)); return 0;)           \
    }                                                                                              \
    ,
// Stores the control's notification code as nCode, so a lookup matches only when both the code and
// the id agree.
#define ON_CONTROL(code, id, memberFxn)                                                            \
    {                                                                                              \
        WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id),                                          \
            AFX_THUNK((self->*(memberFxn))(); return 0;)                                           \
    }                                                                                              \
    ,
// Same as ON_CONTROL over an inclusive id range; the handler receives the control's id.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                              \
    {                                                                                              \
        WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(idLast),                                      \
            AFX_THUNK((self->*(memberFxn))(_m.nID); return 0;)                                     \
    }                                                                                              \
    ,
// Each shorthand from here to ON_LBN_DBLCLK is ON_CONTROL with a fixed notification code and a
// handler that takes no arguments.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// WM_NOTIFY is matched by code and id, like WM_COMMAND. Handler gets the header from pExtra and
// the result pointer from pResult.
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    {                                                                                              \
        WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id),                                           \
            AFX_THUNK((self->*(memberFxn))(static_cast<NMHDR *>(_m.pExtra), _m.pResult);           \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// Code and id are 0, and for a message other than the command and notify ones the lookup compares
// only the message. The first entry in the chain wins, and the handler's return value becomes the
// thunk's result.
#define ON_MESSAGE(message, memberFxn)                                                             \
    {                                                                                              \
        (UINT)(message), 0, 0, 0, AFX_THUNK(return (self->*(memberFxn))(_m.wParam, _m.lParam);)    \
    }                                                                                              \
    ,

// lParam is taken as the creation record, and the handler's return value is passed back as the
// message result.
#define ON_WM_CREATE()                                                                             \
    {                                                                                              \
        WM_CREATE, 0, 0, 0,                                                                        \
            AFX_THUNK(return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(_m.lParam));)         \
    }                                                                                              \
    ,
// No arguments; the thunk answers 0.
#define ON_WM_DESTROY()                                                                            \
    {                                                                                              \
        WM_DESTROY, 0, 0, 0, AFX_THUNK(self->OnDestroy(); return 0;)                               \
    }                                                                                              \
    ,
// No arguments; the thunk answers 0.
#define ON_WM_CLOSE()                                                                              \
    {                                                                                              \
        WM_CLOSE, 0, 0, 0, AFX_THUNK(self->OnClose(); return 0;)                                   \
    }                                                                                              \
    ,
// Splits lParam into the two sizes: for example, 0x01E00280 gives a low word of 640 and a high
// word of 480, passed after the size type from wParam.
#define ON_WM_SIZE()                                                                               \
    {                                                                                              \
        WM_SIZE, 0, 0, 0,                                                                          \
            AFX_THUNK(self->OnSize(UINT(_m.wParam), LOWORD(_m.lParam), HIWORD(_m.lParam));         \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// GET_X_LPARAM and GET_Y_LPARAM read signed words, so a low word of 0xFFF6 gives x = -10 rather
// than 65526.
#define ON_WM_MOVE()                                                                               \
    {                                                                                              \
        WM_MOVE, 0, 0, 0,                                                                          \
            AFX_THUNK(self->OnMove(GET_X_LPARAM(_m.lParam), GET_Y_LPARAM(_m.lParam)); return 0;)   \
    }                                                                                              \
    ,
// wParam carries the timer id, widened to UINT_PTR for the handler.
#define ON_WM_TIMER()                                                                              \
    {                                                                                              \
        WM_TIMER, 0, 0, 0, AFX_THUNK(self->OnTimer(UINT_PTR(_m.wParam)); return 0;)                \
    }                                                                                              \
    ,
// No arguments; the thunk answers 0.
#define ON_WM_PAINT()                                                                              \
    {                                                                                              \
        WM_PAINT, 0, 0, 0, AFX_THUNK(self->OnPaint(); return 0;)                                   \
    }                                                                                              \
    ,
// wParam is the show flag and lParam the status value, both passed as they are.
#define ON_WM_SHOWWINDOW()                                                                         \
    {                                                                                              \
        WM_SHOWWINDOW, 0, 0, 0,                                                                    \
            AFX_THUNK(self->OnShowWindow(BOOL(_m.wParam), UINT(_m.lParam)); return 0;)             \
    }                                                                                              \
    ,
// Calls the handler by member name, not through a member pointer, so the class must have a member
// of exactly that name. The key flags come from wParam and the point is built from lParam.
#define AFX_MOUSE_ENTRY(msg, memberFxn)                                                            \
    {                                                                                              \
        msg, 0, 0, 0, AFX_THUNK(self->memberFxn(UINT(_m.wParam), CPoint(_m.lParam)); return 0;)    \
    }                                                                                              \
    ,
// Each shorthand down to ON_WM_MOUSEHOVER binds one mouse message to its handler of the standard
// name.
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_MOUSEHOVER() AFX_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
// No arguments; the thunk answers 0.
#define ON_WM_MOUSELEAVE()                                                                         \
    {                                                                                              \
        WM_MOUSELEAVE, 0, 0, 0, AFX_THUNK(self->OnMouseLeave(); return 0;)                         \
    }                                                                                              \
    ,
// The short cast makes the wheel delta signed: a high word of 0xFF88 gives -120. The handler's
// return value is the message result.
#define ON_WM_MOUSEWHEEL()                                                                         \
    {                                                                                              \
        WM_MOUSEWHEEL, 0, 0, 0,                                                                    \
            AFX_THUNK(return self->OnMouseWheel(LOWORD(_m.wParam), short(HIWORD(_m.wParam)),       \
                                                CPoint(_m.lParam));)                               \
    }                                                                                              \
    ,
// Handler gets the key code from wParam, then the low and high words of lParam: the repeat count
// and the flags.
#define AFX_KEY_ENTRY(msg, memberFxn)                                                              \
    {                                                                                              \
        msg, 0, 0, 0,                                                                              \
            AFX_THUNK(self->memberFxn(UINT(_m.wParam), LOWORD(_m.lParam), HIWORD(_m.lParam));      \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// Each of these three binds one key message to its handler of the standard name.
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
// wParam carries the drop handle.
#define ON_WM_DROPFILES()                                                                          \
    {                                                                                              \
        WM_DROPFILES, 0, 0, 0,                                                                     \
            AFX_THUNK(self->OnDropFiles(reinterpret_cast<HDROP>(_m.wParam)); return 0;)            \
    }                                                                                              \
    ,
// wParam carries the handle of the other window, wrapped through CWnd::FromHandle before the
// handler sees it.
#define ON_WM_SETFOCUS()                                                                           \
    {                                                                                              \
        WM_SETFOCUS, 0, 0, 0,                                                                      \
            AFX_THUNK(self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(_m.wParam)));       \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// wParam carries the other window's handle, wrapped the same way as for WM_SETFOCUS.
#define ON_WM_KILLFOCUS()                                                                          \
    {                                                                                              \
        WM_KILLFOCUS, 0, 0, 0,                                                                     \
            AFX_THUNK(self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(_m.wParam)));      \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// wParam carries the window clicked; the point is built from lParam.
#define ON_WM_CONTEXTMENU()                                                                        \
    {                                                                                              \
        WM_CONTEXTMENU, 0, 0, 0,                                                                   \
            AFX_THUNK(self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(_m.wParam)),     \
                                          CPoint(_m.lParam));                                      \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// The low word of lParam is the popup's index and the high word a flag, passed after the menu
// wrapped from wParam.
#define ON_WM_INITMENUPOPUP()                                                                      \
    {                                                                                              \
        WM_INITMENUPOPUP, 0, 0, 0,                                                                 \
            AFX_THUNK(self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(_m.wParam)), \
                                            UINT(LOWORD(_m.lParam)), BOOL(HIWORD(_m.lParam)));     \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// lParam points at the caller's MINMAXINFO, which the handler edits in place.
#define ON_WM_GETMINMAXINFO()                                                                      \
    {                                                                                              \
        WM_GETMINMAXINFO, 0, 0, 0,                                                                 \
            AFX_THUNK(self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO *>(_m.lParam)); return 0;) \
    }                                                                                              \
    ,
// The handler's return value is cast to LRESULT and becomes the message result.
#define ON_WM_QUERYDRAGICON()                                                                      \
    {                                                                                              \
        WM_QUERYDRAGICON, 0, 0, 0, AFX_THUNK(return LRESULT(self->OnQueryDragIcon());)             \
    }                                                                                              \
    ,
// The handler's BOOL becomes the result; the device context comes from wParam.
#define ON_WM_ERASEBKGND()                                                                         \
    {                                                                                              \
        WM_ERASEBKGND, 0, 0, 0,                                                                    \
            AFX_THUNK(                                                                             \
                return self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(_m.wParam)));)     \
    }                                                                                              \
    ,
// Passes the window from wParam and the two words of lParam, and returns the handler's value as
// the result.
#define ON_WM_SETCURSOR()                                                                          \
    {                                                                                              \
        WM_SETCURSOR, 0, 0, 0,                                                                     \
            AFX_THUNK(                                                                             \
                return self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(_m.wParam)),      \
                                         LOWORD(_m.lParam), HIWORD(_m.lParam));)                   \
    }                                                                                              \
    ,
// wParam is the new enabled flag.
#define ON_WM_ENABLE()                                                                             \
    {                                                                                              \
        WM_ENABLE, 0, 0, 0, AFX_THUNK(self->OnEnable(BOOL(_m.wParam)); return 0;)                  \
    }                                                                                              \
    ,
// The low word of wParam is the activation state and its high word the minimized flag; lParam
// carries the other window's handle.
#define ON_WM_ACTIVATE()                                                                           \
    {                                                                                              \
        WM_ACTIVATE, 0, 0, 0,                                                                      \
            AFX_THUNK(self->OnActivate(LOWORD(_m.wParam),                                          \
                                       CWnd::FromHandle(reinterpret_cast<HWND>(_m.lParam)),        \
                                       BOOL(HIWORD(_m.wParam)));                                   \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// No arguments; the thunk answers 0.
#define ON_WM_CANCELMODE()                                                                         \
    {                                                                                              \
        WM_CANCELMODE, 0, 0, 0, AFX_THUNK(self->OnCancelMode(); return 0;)                         \
    }                                                                                              \
    ,
// No arguments; the thunk answers 0.
#define ON_WM_SYSCOLORCHANGE()                                                                     \
    {                                                                                              \
        WM_SYSCOLORCHANGE, 0, 0, 0, AFX_THUNK(self->OnSysColorChange(); return 0;)                 \
    }                                                                                              \
    ,
// The handler's return value is the message result.
#define ON_WM_GETDLGCODE()                                                                         \
    {                                                                                              \
        WM_GETDLGCODE, 0, 0, 0, AFX_THUNK(return self->OnGetDlgCode();)                            \
    }                                                                                              \
    ,
// wParam is the control id and lParam the drawing record.
#define ON_WM_DRAWITEM()                                                                           \
    {                                                                                              \
        WM_DRAWITEM, 0, 0, 0,                                                                      \
            AFX_THUNK(                                                                             \
                self->OnDrawItem(int(_m.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(_m.lParam));   \
                return 0;)                                                                         \
    }                                                                                              \
    ,
// wParam is the control id and lParam the measuring record, which the handler fills in.
#define ON_WM_MEASUREITEM()                                                                        \
    {                                                                                              \
        WM_MEASUREITEM, 0, 0, 0,                                                                   \
            AFX_THUNK(self->OnMeasureItem(int(_m.wParam),                                          \
                                          reinterpret_cast<LPMEASUREITEMSTRUCT>(_m.lParam));       \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// A notification reflected to the control that sent it. The _EX form's handler answers TRUE to
// keep it from the parent; the plain form always keeps it.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                        \
    {                                                                                              \
        WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0,                                          \
            AFX_THUNK((self->*(memberFxn))(); return TRUE;)                                        \
    }                                                                                              \
    ,
// Stores id 0. Because reflected commands are matched by code and id, a lookup finds this entry
// only when the id passed is 0. The handler's BOOL is returned as the result.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                     \
    {                                                                                              \
        WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0,                                          \
            AFX_THUNK(return (self->*(memberFxn))();)                                              \
    }                                                                                              \
    ,
// ON_CONTROL_REFLECT_EX bound to BN_CLICKED.
#define ON_BN_CLICKED_REFLECT_EX(memberFxn) ON_CONTROL_REFLECT_EX(BN_CLICKED, memberFxn)
// A WM_NOTIFY notification reflected to the control that sent it; the parent does not get it.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                         \
    {                                                                                              \
        WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0,                                           \
            AFX_THUNK((self->*(memberFxn))(static_cast<NMHDR *>(_m.pExtra), _m.pResult);           \
                      return 0;)                                                                   \
    }                                                                                              \
    ,

// A child control's colour message (WM_CTLCOLORLISTBOX and the others) that the control did not
// answer itself: HBRUSH OnCtlColor(CDC *pDC, CWnd *pWnd, UINT nCtlColor).
#define ON_WM_CTLCOLOR()                                                                           \
    {                                                                                              \
        WM_CTLCOLOR, 0, 0, 0,                                                                      \
            AFX_THUNK(return reinterpret_cast<LRESULT>(self->OnCtlColor(                           \
                CDC::FromHandle(reinterpret_cast<HDC>(_m.wParam)),                                 \
                CWnd::FromHandle(reinterpret_cast<HWND>(_m.lParam)), _m.nID));)                    \
    }                                                                                              \
    ,

// A colour message (WM_CTLCOLORBTN and the others) reflected to the control:
// HBRUSH CtlColor(CDC *pDC, UINT nCtlColor). A non-null brush answers the parent's message;
// NULL leaves it to the parent.
struct HDC__;
using HDC = HDC__ *;
// Record that lParam points to for a reflected colour message. The thunk reads only the device
// context and the control type.
struct AFX_CTLCOLOR
{
    // The control's window handle; the thunk does not pass it to the handler.
    HWND hWnd;
    // Wrapped through CDC::FromHandle for the handler.
    HDC hDC;
    // Passed to the handler as its second argument.
    UINT nCtlType; // CTLCOLOR_BTN and the others
};
// Code and id are 0, and reflected colour messages are matched by message alone, so one entry
// serves every control type. The first such entry in the chain wins.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    {                                                                                              \
        WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                                    \
            AFX_THUNK(auto *_c = reinterpret_cast<AFX_CTLCOLOR *>(_m.lParam);                      \
                      return reinterpret_cast<LRESULT>(                                            \
                          self->CtlColor(CDC::FromHandle(_c->hDC), _c->nCtlType));)                \
    }                                                                                              \
    ,
