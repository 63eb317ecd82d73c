#pragma once
// Tooltips: a tooltip control keeps tools (a window, or a rectangle of it) with a text or
// callback text; the owner relays its mouse messages, and after the initial delay the tip of
// the tool under the pointer shows (callback text is asked for with TTN_GETDISPINFO, sent to the
// tool's window for a tool with an id, to its parent for a whole-window tool). Timer 1 of the
// tooltip window is the initial delay, timer 2 the automatic pop.

#include <vector>

#include "platform/win/wnd.h"

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTF_IDISHWND 0x0001
#define TTF_SUBCLASS 0x0010
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
#define TTN_GETDISPINFOA (0U - 520U)
#define TTN_SHOW (0U - 521U)
#define TTN_GETDISPINFO TTN_GETDISPINFOA
#define TTN_NEEDTEXT TTN_GETDISPINFOA
#define LPSTR_TEXTCALLBACK ((LPSTR)(INT_PTR)-1)

struct NMTTDISPINFO
{
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using LPNMTTDISPINFO = NMTTDISPINFO *;

class CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    BOOL Create(CWnd *pParentWnd, DWORD dwStyle = 0);

    BOOL AddTool(CWnd *pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd *pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd *pWnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const;
    void SetToolRect(CWnd *pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void UpdateTipText(LPCTSTR lpszText, CWnd *pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd *pWnd, UINT_PTR nIDTool = 0);
    // The tool's text; a callback tool's text is asked for now.
    void GetText(CString &str, CWnd *pWnd, UINT_PTR nIDTool = 0) const;

    void Activate(BOOL bActivate);
    BOOL IsActive() const { return m_bActive; }
    // All three delays from one value: initial nDelay, pop 10 x nDelay, reshow nDelay / 5.
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    // Tips wider than this many pixels wrap at blanks; -1 (the default) never wraps.
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const { return m_nMaxWidth; }

    void RelayEvent(LPMSG lpMsg);
    void Pop();
    // The tip on show, with its line breaks; empty while none shows.
    BOOL IsTipShown() const { return m_bShown; }
    CString GetShownText() const { return m_strShown; }

    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    struct Tool
    {
        HWND hwnd;
        UINT_PTR id;
        RECT rect;
        bool wholeWindow;
        bool callback;
        CString text;
    };
    Tool *FindTool(HWND hWnd, UINT_PTR nIDTool);
    const Tool *FindTool(HWND hWnd, UINT_PTR nIDTool) const;
    const Tool *ToolAt(HWND hWnd, POINT pt) const;
    CString ResolveText(const Tool &tool) const;
    void Show();

    std::vector<Tool> m_tools;
    BOOL m_bActive = TRUE;
    int m_nInitial = 500, m_nAutoPop = 5000, m_nReshow = 100;
    int m_nMaxWidth = -1;
    int m_nPending = -1; // index of the tool waiting for its initial delay
    int m_nCurrent = -1; // index of the tool under the pointer
    POINT m_ptLast{0, 0};
    BOOL m_bShown = FALSE;
    CString m_strShown;
};
