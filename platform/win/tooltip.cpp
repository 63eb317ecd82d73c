/*
 * Implements a tooltip control that keeps a list of tools and shows the tip of the tool under the
 * pointer in the toolkit's tooltip. The owner feeds mouse messages to RelayEvent, which picks the
 * tool at the pointer, remembers its screen position and starts the initial-delay timer; OnTimer
 * then calls Show, which resolves the text (asking the window for callback text), wraps it to the
 * maximum width and starts the pop timer. Pop cancels both timers and hides the tip. Tools are
 * tracked by index into m_tools, so any change to the list resets the current and pending indices.
 */
#include "platform/win/tooltip.h"

#include <cstring>

#include <QFontMetrics>
#include <QToolTip>

#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BEGIN_MESSAGE_MAP(CToolTipCtrl, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kInitialTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
} // namespace

BOOL CToolTipCtrl::Create(CWnd *pParentWnd, DWORD dwStyle)
{
    return CreateEx(0, "tooltips_class32", nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                    pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd *pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // Needs the tooltip window, since its timers belong to it; a second tool with the same window
    // and id is refused.
    if (!m_hWnd || !pWnd || !pWnd->GetSafeHwnd() || FindTool(pWnd->GetSafeHwnd(), nIDTool))
        return FALSE;
    // No rectangle means the tool covers its whole window; LPSTR_TEXTCALLBACK means the text is
    // asked for each time.
    Tool tool{pWnd->GetSafeHwnd(),
              nIDTool,
              RECT{0, 0, 0, 0},
              lpRectTool == nullptr,
              lpszText == LPSTR_TEXTCALLBACK,
              CString()};
    if (lpRectTool)
        tool.rect = *lpRectTool;
    // A null text pointer leaves the tool with empty text, which Show treats as nothing to show.
    if (!tool.callback && lpszText)
        tool.text = lpszText;
    m_tools.push_back(tool);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd *pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString text;
    text.LoadString(nIDText);
    return AddTool(pWnd, text.GetString(), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd *pWnd, UINT_PTR nIDTool)
{
    if (!pWnd)
        return;
    for (size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].hwnd == pWnd->GetSafeHwnd() && m_tools[i].id == nIDTool) {
            // The removed tool's tip or pending timer is cancelled before its index disappears.
            if (int(i) == m_nCurrent || int(i) == m_nPending)
                Pop();
            m_tools.erase(m_tools.begin() + std::ptrdiff_t(i));
            // Erasing shifts the following indices, so both stored indices are dropped rather than
            // adjusted.
            m_nCurrent = m_nPending = -1;
            return;
        }
}

int CToolTipCtrl::GetToolCount() const
{
    return int(m_tools.size());
}

CToolTipCtrl::Tool *CToolTipCtrl::FindTool(HWND hWnd, UINT_PTR nIDTool)
{
    for (Tool &t : m_tools)
        if (t.hwnd == hWnd && t.id == nIDTool)
            return &t;
    return nullptr;
}

const CToolTipCtrl::Tool *CToolTipCtrl::FindTool(HWND hWnd, UINT_PTR nIDTool) const
{
    return const_cast<CToolTipCtrl *>(this)->FindTool(hWnd, nIDTool);
}

void CToolTipCtrl::SetToolRect(CWnd *pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    if (Tool *t = pWnd && lpRect ? FindTool(pWnd->GetSafeHwnd(), nIDTool) : nullptr) {
        t->rect = *lpRect;
        // Giving a rectangle turns a whole-window tool into a rectangle tool.
        t->wholeWindow = false;
    }
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd *pWnd, UINT_PTR nIDTool)
{
    Tool *t = pWnd ? FindTool(pWnd->GetSafeHwnd(), nIDTool) : nullptr;
    if (!t)
        return;
    t->callback = lpszText == LPSTR_TEXTCALLBACK;
    t->text = t->callback || !lpszText ? CString() : CString(lpszText);
    // Refreshes a tip already on show for this tool so the new text appears at once.
    if (m_bShown && m_nCurrent >= 0 && &m_tools[size_t(m_nCurrent)] == t)
        Show();
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd *pWnd, UINT_PTR nIDTool)
{
    CString text;
    text.LoadString(nIDText);
    UpdateTipText(text.GetString(), pWnd, nIDTool);
}

CString CToolTipCtrl::ResolveText(const Tool &tool) const
{
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFO info{};
    info.hdr.hwndFrom = m_hWnd;
    // A whole-window tool with id 0 is identified by its window handle, flagged with TTF_IDISHWND.
    info.hdr.idFrom =
        tool.wholeWindow && tool.id == 0 ? reinterpret_cast<UINT_PTR>(tool.hwnd) : tool.id;
    info.hdr.code = TTN_GETDISPINFO;
    if (tool.wholeWindow && tool.id == 0)
        info.uFlags = TTF_IDISHWND;
    HWND to = tool.hwnd;
    // Tools with id 0 ask the window's parent; others ask the tool's own window.
    if (tool.id == 0)
        if (WndRecord *rec = Record(tool.hwnd); rec && rec->parent)
            to = rec->parent;
    ::SendMessage(to, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // A small integer in lpszText is a string resource id and is loaded.
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK && IS_INTRESOURCE(info.lpszText)) {
        CString s;
        s.LoadString(UINT(reinterpret_cast<UINT_PTR>(info.lpszText)));
        return s;
    }
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK)
        return CString(info.lpszText);
    // Terminates the inline buffer so an unterminated answer cannot run past it.
    info.szText[sizeof info.szText - 1] = '\0';
    return CString(info.szText);
}

void CToolTipCtrl::GetText(CString &str, CWnd *pWnd, UINT_PTR nIDTool) const
{
    const Tool *t = pWnd ? FindTool(pWnd->GetSafeHwnd(), nIDTool) : nullptr;
    str = t ? ResolveText(*t) : CString();
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    m_bActive = bActivate;
    if (!bActivate)
        Pop();
}

void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    m_nInitial = int(nDelay);
    // For nDelay 400: initial 400, pop 4000, reshow 80 milliseconds.
    m_nAutoPop = int(nDelay) * 10;
    m_nReshow = int(nDelay) / 5;
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    switch (dwDuration) {
    case TTDT_AUTOMATIC:
        // Negative times are raised to 0 before the unsigned conversion.
        SetDelayTime(UINT(std::max(0, iTime)));
        break;
    case TTDT_RESHOW:
        m_nReshow = iTime;
        break;
    case TTDT_AUTOPOP:
        m_nAutoPop = iTime;
        break;
    case TTDT_INITIAL:
        m_nInitial = iTime;
        break;
    default:
        break;
    }
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    switch (dwDuration) {
    case TTDT_RESHOW:
        return m_nReshow;
    case TTDT_AUTOPOP:
        return m_nAutoPop;
    case TTDT_INITIAL:
    // TTDT_AUTOMATIC answers the initial delay, the value it was set from.
    case TTDT_AUTOMATIC:
        return m_nInitial;
    default:
        return 0;
    }
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    return std::exchange(m_nMaxWidth, iWidth);
}

const CToolTipCtrl::Tool *CToolTipCtrl::ToolAt(HWND hWnd, POINT pt) const
{
    for (const Tool &t : m_tools) {
        if (t.hwnd != hWnd)
            continue;
        // Tools are searched in the order they were added, so the first match among overlapping
        // rectangles wins.
        if (t.wholeWindow || CRect(t.rect).PtInRect(pt))
            return &t;
    }
    return nullptr;
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    if (!lpMsg || !m_hWnd)
        return;
    switch (lpMsg->message) {
    case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(lpMsg->lParam), GET_Y_LPARAM(lpMsg->lParam)};
        const Tool *t = m_bActive ? ToolAt(lpMsg->hwnd, pt) : nullptr;
        const int index = t ? int(t - m_tools.data()) : -1;
        POINT screen = pt;
        if (CWnd *w = CWnd::FromHandle(lpMsg->hwnd))
            w->ClientToScreen(&screen);
        // The position is kept in screen coordinates for placing the tip, even when the tool does
        // not change.
        m_ptLast = screen;
        // Moving within the same tool, or staying outside every tool, does not restart the delay.
        if (index == m_nCurrent)
            return;
        Pop();
        m_nCurrent = index;
        if (index >= 0) {
            m_nPending = index;
            // At least 1 millisecond, so a zero delay still waits for the timer.
            SetTimer(kInitialTimer, UINT(std::max(1, m_nInitial)), nullptr);
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        Pop();
        // Clearing the current tool means the next move over the same tool starts a fresh delay.
        m_nCurrent = -1;
        break;
    default:
        break;
    }
}

void CToolTipCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // Both timers are one-shot: each is killed as soon as it fires.
    KillTimer(nIDEvent);
    // A pending tip is dropped if the control was deactivated during the delay.
    if (nIDEvent == kInitialTimer && m_nPending >= 0 && m_bActive) {
        m_nCurrent = m_nPending;
        m_nPending = -1;
        Show();
    } else if (nIDEvent == kPopTimer) {
        Pop();
    }
}

void CToolTipCtrl::Show()
{
    if (m_nCurrent < 0 || size_t(m_nCurrent) >= m_tools.size())
        return;
    QString text = ToQString(ResolveText(m_tools[size_t(m_nCurrent)]));
    // Empty text, including an empty callback answer, hides any tip instead of showing a blank
    // one.
    if (text.isEmpty()) {
        Pop();
        return;
    }
    if (m_nMaxWidth >= 0) {
        // Wrap at blanks so that no line is wider than the maximum width.
        QFontMetrics fm(QToolTip::font());
        QStringList lines;
        for (const QString &paragraph : text.split(u'\n')) {
            QString line;
            for (const QString &word : paragraph.split(u' ')) {
                QString candidate = line.isEmpty() ? word : line + u' ' + word;
                // A word wider than the limit still goes on its own line, since a line is only
                // broken once it already holds a word.
                if (!line.isEmpty() && fm.horizontalAdvance(candidate) > m_nMaxWidth) {
                    lines << line;
                    line = word;
                } else {
                    line = candidate;
                }
            }
            lines << line;
        }
        text = lines.join(u'\n');
    }
    m_strShown = FromQString(text);
    m_bShown = TRUE;
    // The tip is placed 16 pixels below the last pointer position.
    QToolTip::showText(QPoint(m_ptLast.x, m_ptLast.y + 16), text);
    if (m_nAutoPop > 0)
        SetTimer(kPopTimer, UINT(m_nAutoPop), nullptr);
}

void CToolTipCtrl::Pop()
{
    // Timers exist only on a created window.
    if (m_hWnd) {
        KillTimer(kInitialTimer);
        KillTimer(kPopTimer);
    }
    m_nPending = -1;
    if (m_bShown)
        QToolTip::hideText();
    m_bShown = FALSE;
    m_strShown.Empty();
}
