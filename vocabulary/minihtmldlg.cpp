/*
 * Sets up the mini word window's five icon buttons from a single table, giving each an icon, a
 * hover colour offset and a tooltip, and places them and the browser again on every resize. Button
 * clicks only write a command string; the close button hides the window. The two unused buttons
 * are bound to their controls but are not in the table, so they get no icon, tip or new position.
 * The tooltip is created in OnInitDialog, and PreTranslateMessage relays mouse moves to it only
 * after it exists.
 */
#include "vocabulary/minihtmldlg.h"

#include <iterator>

#include "app/quillmerereader.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CMiniHtmlDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CMiniHtmlDlg, CDialogEx)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_BUTTON_PREWORD, &CMiniHtmlDlg::OnPrevWord)
    ON_BN_CLICKED(IDC_BUTTON_NEXTWORD, &CMiniHtmlDlg::OnNextWord)
    ON_BN_CLICKED(IDC_BUTTON_SAVEWORD, &CMiniHtmlDlg::OnSaveWord)
    ON_BN_CLICKED(IDC_BUTTON_DELWORD, &CMiniHtmlDlg::OnDelWord)
    ON_BN_CLICKED(IDC_BUTTON_CLOSE, &CMiniHtmlDlg::OnCloseButton)
END_MESSAGE_MAP()

namespace {

// One used button: a pointer-to-member naming which button field the row applies to, its icon
// resource, its tooltip text and its left edge.
struct UsedButton
{
    CButtonST CMiniHtmlDlg::*pButton;
    UINT nIcon;
    const char *pszTip;
    int x; // left edge in both layouts
};

// The four word buttons sit at the left edge and the close button at x = 470; each row drives
// initialisation, tooltips, hit testing and layout.
const UsedButton kUsedButtons[] = {
    {&CMiniHtmlDlg::m_btnPrevWord, IDI_MINI_PREWORD, "上一个生词", 0},
    {&CMiniHtmlDlg::m_btnNextWord, IDI_MINI_NEXTWORD, "下一个生词", 25},
    {&CMiniHtmlDlg::m_btnSaveWord, IDI_MINI_SAVEWORD, "将单词保存到生词库", 60},
    {&CMiniHtmlDlg::m_btnDelWord, IDI_MINI_DELWORD, "将单词从生词库中删除", 85},
    {&CMiniHtmlDlg::m_btnClose, IDI_MINI_CLOSE, "退出", 470},
};

} // namespace

CMiniHtmlDlg::CMiniHtmlDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CMiniHtmlDlg::~CMiniHtmlDlg() = default;

void CMiniHtmlDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPLORER1, m_browser);
    DDX_Control(pDX, IDC_BUTTON_PREWORD, m_btnPrevWord);
    DDX_Control(pDX, IDC_BUTTON_NEXTWORD, m_btnNextWord);
    DDX_Control(pDX, IDC_BUTTON_UNUSED1, m_btnUnused1);
    DDX_Control(pDX, IDC_BUTTON_UNUSED2, m_btnUnused2);
    DDX_Control(pDX, IDC_BUTTON_SAVEWORD, m_btnSaveWord);
    DDX_Control(pDX, IDC_BUTTON_DELWORD, m_btnDelWord);
    DDX_Control(pDX, IDC_BUTTON_CLOSE, m_btnClose);
}

BOOL CMiniHtmlDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The low 16 bits of the look's background colour as a signed offset, as the player's
    // buttons take it; most colours are out of range and leave the buttons as they are.
    const auto nOffset = short(theApp.m_crBack & 0xFFFF);
    for (const UsedButton &b : kUsedButtons) {
        // The pointer-to-member is applied to this dialog to reach the button field named in the
        // row.
        CButtonST &button = this->*b.pButton;
        button.SetIcon(b.nIcon, b.nIcon);
        button.OffsetColor(CButtonST::SlotBackHover, nOffset, TRUE);
    }
    // The tooltip must exist before tools are added, and PreTranslateMessage checks its window
    // before relaying to it.
    m_toolTip.Create(this, TTS_ALWAYSTIP);
    for (const UsedButton &b : kUsedButtons)
        m_toolTip.AddTool(&(this->*b.pButton), b.pszTip);
    return TRUE;
}

bool CMiniHtmlDlg::isUsedButton(HWND hWnd) const
{
    for (const UsedButton &b : kUsedButtons)
        if (hWnd && (this->*b.pButton).GetSafeHwnd() == hWnd)
            return true;
    return false;
}

// A mouse move over a used button goes to the tooltip; one anywhere else takes the tip away.
BOOL CMiniHtmlDlg::PreTranslateMessage(MSG *pMsg)
{
    // Mouse moves are ignored until the tooltip window exists.
    if (pMsg->message == WM_MOUSEMOVE && m_toolTip.GetSafeHwnd()) {
        if (isUsedButton(pMsg->hwnd))
            m_toolTip.RelayEvent(pMsg);
        else
            m_toolTip.Pop();
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CMiniHtmlDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // For a talk summary the buttons shrink to one pixel and the browser fills the whole client
    // area; for a word it starts 25 pixels down, so cy = 300 gives it a height of 275.
    const bool bTalkSummary = !theApp.m_strMiniDlgTalkInfo.IsEmpty();
    const int nSide = bTalkSummary ? 1 : kButtonSize;
    for (const UsedButton &b : kUsedButtons) {
        CButtonST &button = this->*b.pButton;
        // OnSize can run before DDX binds the buttons, so a button without a window is skipped.
        if (button.GetSafeHwnd())
            button.MoveWindow(b.x, 0, nSide, nSide, TRUE);
    }
    if (m_browser.GetSafeHwnd()) {
        if (bTalkSummary)
            m_browser.MoveWindow(0, 0, cx, cy, TRUE);
        else
            m_browser.MoveWindow(0, kBrowserTop, cx, cy - kBrowserTop, TRUE);
    }
}

void CMiniHtmlDlg::OnPrevWord()
{
    // The command is a single string, so a second click before it is read replaces the first.
    theApp.m_strWordButtonCmd = "OnBnClickedButtonPreword:";
}

void CMiniHtmlDlg::OnNextWord()
{
    theApp.m_strWordButtonCmd = "OnBnClickedButtonNextword:";
}

void CMiniHtmlDlg::OnSaveWord()
{
    theApp.m_strWordButtonCmd = "OnBnClickedButtonSaveword:";
}

void CMiniHtmlDlg::OnDelWord()
{
    theApp.m_strWordButtonCmd = "OnBnClickedButtonDelword:";
}

void CMiniHtmlDlg::OnCloseButton()
{
    // The window is only hidden, so the browser and the buttons keep their state for the next
    // showing.
    ShowWindow(SW_HIDE);
}
