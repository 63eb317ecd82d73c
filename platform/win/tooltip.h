#pragma once
// A tooltip control: texts registered per tool window, shown when the owner relays a mouse move
// over a tool, hidden with Pop. The tip itself is the toolkit's tooltip.

#include <vector>

#include "platform/win/wnd.h"

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02

class CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    // Makes the (never shown) control window that owns the tools.
    BOOL Create(CWnd *pParentWnd, DWORD dwStyle = 0);
    // The whole window of pWnd is the tool; a second call for the same window replaces its text.
    BOOL AddTool(CWnd *pWnd, LPCTSTR lpszText);
    int GetToolCount() const { return int(m_tools.size()); }
    // A mouse move over a tool shows its text at the pointer; a move elsewhere hides the tip.
    void RelayEvent(LPMSG lpMsg);
    // Hides the tip now.
    void Pop();
    // An inactive control shows nothing.
    void Activate(BOOL bActivate);

private:
    struct Tool
    {
        HWND hWnd;
        CString strText;
    };
    std::vector<Tool> m_tools;
    bool m_bActive = true;
};
