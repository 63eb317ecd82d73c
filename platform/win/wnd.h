#pragma once
// Windows. A CWnd owns one window of the toolkit, known to the program by its HWND; the handle
// maps back to the CWnd and is invalid after destruction, so a message sent or posted to a dead
// handle is dropped. Messages reach the class's message map through WindowProc.

#include <vector>

#include "platform/core/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/win/cmdtarget.h"
#include "platform/win/ole.h"

class CWnd;
class CMenu;
class CFont;
class CDC;
class CFile;

struct CREATESTRUCT
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT *;

struct MINMAXINFO
{
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// Files dropped on a window (WM_DROPFILES); read with DragQueryFile, freed with DragFinish.
struct HDROP__;
using HDROP = HDROP__ *;
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
void DragFinish(HDROP hDrop);
// Makes a drop handle for the given program paths (the layer's drop events and tests use it).
HDROP AfxCreateDropHandle(const std::vector<CString> &files);

class CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd &) = delete;
    CWnd &operator=(const CWnd &) = delete;

    HWND m_hWnd = nullptr;

    // Handles.
    static CWnd *FromHandle(HWND hWnd);
    static CWnd *FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassDlgItem(UINT nID, CWnd *pParent);
    BOOL SubclassWindow(HWND hWnd);
    // Called when a control is subclassed, before it receives any message through this object.
    virtual void PreSubclassWindow() {}

    // Creation and destruction.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT &rect, CWnd *pParentWnd, UINT nID, void *pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT &rect, CWnd *pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT &cs);
    virtual void PostNcDestroy() {}

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends the message to every child window (and, with bDeep, their children), parents first.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult);
    // Input of this window and its descendants, before it is dispatched; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG *pMsg);
    const MSG *GetCurrentMessage();

    // Timers: one per id, a new SetTimer with the same id replaces it.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void *lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // State and geometry.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsZoomed() const;
    BOOL IsIconic() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd *pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void CenterWindow(CWnd *pAlternateOwner = nullptr);
    void BringWindowToTop();
    BOOL SetForegroundWindow();
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void *prgnUpdate = nullptr, UINT flags = 0);

    // Drawing on the client area outside WM_PAINT.
    CDC *GetDC();
    int ReleaseDC(CDC *pDC);

    // Text, ids and relations.
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString &rString) const;
    int GetWindowTextLength() const;
    // The window writes its text with the font (WM_SETFONT), which must outlive it; nullptr goes
    // back to the system font. GetFont answers the font set, nullptr for the system font.
    void SetFont(CFont *pFont, BOOL bRedraw = TRUE);
    CFont *GetFont() const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd *GetDlgItem(int nID) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString &rString) const;
    CWnd *GetParent() const;
    CWnd *SetParent(CWnd *pWndNewParent);
    CWnd *GetTopLevelParent() const;
    // The desktop: a window made a child of it becomes a top-level window (frameless when its
    // style has neither caption nor sizing border), and GetParent answers nullptr for it.
    static CWnd *GetDesktopWindow();
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    CWnd *SetFocus();
    static CWnd *GetFocus();
    static CWnd *GetActiveWindow();
    // The next (or previous) control with WS_TABSTOP among this dialog's children after pCtl.
    CWnd *GetNextDlgTabItem(CWnd *pWndCtl, BOOL bPrevious = FALSE) const;
    void DragAcceptFiles(BOOL bAccept = TRUE);
    BOOL IsDropTarget() const;

    // Default handlers that the program's overrides call. Default() lets the toolkit do its own
    // processing of the current input message (a button press still clicks the button).
    LRESULT Default();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy() {}
    void OnClose();
    void OnSize(UINT, int, int) { Default(); }
    void OnTimer(UINT_PTR) {}
    void OnPaint() { Default(); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnDropFiles(HDROP hDropInfo);
    void OnSetFocus(CWnd *) { Default(); }
    void OnKillFocus(CWnd *) { Default(); }
    BOOL OnEraseBkgnd(CDC *) { return BOOL(Default()); }
    // The colours of a child control about to paint (nCtlColor CTLCOLOR_LISTBOX and the others):
    // the system's, as the window system gives them. Sets the context's text and background
    // colours and answers the brush of the control's ground.
    HBRUSH OnCtlColor(CDC *pDC, CWnd *pWnd, UINT nCtlColor);
    BOOL OnSetCursor(CWnd *, UINT, UINT) { return BOOL(Default()); }
    void OnMouseHover(UINT, CPoint) { Default(); }
    void OnMouseLeave() { Default(); }
    BOOL OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
    void OnEnable(BOOL) { Default(); }
    void OnActivate(UINT, CWnd *, BOOL) { Default(); }
    void OnCancelMode() { Default(); }
    void OnSysColorChange() { Default(); }
    // Sent before a popup menu opens (TrackPopupMenu); the menu's items are not updated unless
    // the window runs AfxUpdateMenuCmdUI.
    void OnInitMenuPopup(CMenu *, UINT, BOOL) {}
    UINT OnGetDlgCode() { return UINT(Default()); }
    // A popup menu's owner-drawn item is measured by the menu object that holds it
    // (CMenu::MeasureItem); anything else goes to Default().
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Reflects an owner-drawn control's WM_DRAWITEM to the control (CButton::DrawItem); a menu
    // item's goes to the menu object of its handle (CMenu::DrawItem).
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    // Embedded controls (hosted by platform/web/controlhost.cpp). CreateControl makes the control
    // of the class id as this window; FALSE for a class id the layer does not host. InvokeHelper
    // calls an automation member; the arguments follow pbParamInfo (VTS_ bytes).
    BOOL CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT &rect,
                       CWnd *pParentWnd, UINT nID, CFile *pPersist = nullptr, BOOL bStorage = FALSE,
                       BSTR bstrLicKey = nullptr);
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void *pvRet,
                      const BYTE *pbParamInfo, ...);

    // A notification sent to the parent comes here first on the control that sent it; TRUE
    // keeps it from the parent.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult);

    DECLARE_MESSAGE_MAP()

protected:
    // Creates the toolkit window for this object from a filled CREATESTRUCT; the kind of
    // window (plain, frame, control) comes from CreateNativeWindow, which subclasses override.
    BOOL CreateFromStruct(CREATESTRUCT &cs, UINT nID);
    virtual HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID);

private:
    MSG m_currentMsg{};
};

// Free functions over handles.
BOOL IsWindow(HWND hWnd);
// The name of the class the window was created by, cut to the buffer; the length copied, 0 for
// a dead handle or a window that a layer class made itself.
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Any thread: from a worker thread the message is queued through the user-interface thread
// (TRUE), and a handle that is dead by then drops it there.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts a message whose wParam and lParam point to two copies of the text, each its own. The
// layer keeps the copies with the posted message: they stay valid until the receiver's handler
// returns and are freed then, or when the message is dropped; the receiver never frees them.
BOOL AfxPostTextMessage(HWND hWnd, UINT message, LPCSTR lpszText);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
int GetSystemMetrics(int nIndex);
CWnd *AfxGetMainWnd();

// Virtual-key state: high bit (0x8000, and 0x80 in the low byte) while down, low bit the toggle.
short GetKeyState(int nVirtKey);
short GetAsyncKeyState(int nVirtKey);
