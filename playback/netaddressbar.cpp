/*
 * Implements the shared address bar. DoDataExchange binds the edit and the two buttons, and
 * OnInitDialog sets up their tips and the one-second hide timer. Mouse moves and text changes
 * reset m_nHideCountdown to IDLE_SECONDS, and each tick counts it down until the bar hides. OnGo
 * is reached by the go button or by Enter. It trims and checks the address, starts the downloader
 * when needed and posts the command text to the main window.
 */
#include "playback/netaddressbar.h"

#include "app/quillmerereader.h"
#include "platform/core/textchecks.h"
#include "resources/messageids.h"
#include "resources/stringcommands.h"

IMPLEMENT_DYNAMIC(CNetAddressBar, CDialogEx)

BEGIN_MESSAGE_MAP(CNetAddressBar, CDialogEx)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_BUTTON_NETGO, &CNetAddressBar::OnGo)
    ON_BN_CLICKED(IDC_BUTTON_NETHIDE, &CNetAddressBar::OnHide)
    ON_EN_CHANGE(IDC_EDIT_NETADRESS, &CNetAddressBar::OnAddressChange)
END_MESSAGE_MAP()

CNetAddressBar::CNetAddressBar(UINT nIDTemplate, CWnd *pParent) : CDialogEx(nIDTemplate, pParent)
{}

CNetAddressBar::~CNetAddressBar() = default;

void CNetAddressBar::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_NETGO, m_btnGo);
    DDX_Control(pDX, IDC_EDIT_NETADRESS, m_editAddress);
    DDX_Control(pDX, IDC_BUTTON_NETHIDE, m_btnHide);
}

BOOL CNetAddressBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_tipCtrl.Create(this, TTS_ALWAYSTIP);
    m_tipCtrl.AddTool(&m_btnGo, "确定");
    m_tipCtrl.AddTool(&m_btnHide, "放弃");
    // The count starts at 0, so the first tick takes it to -1 and hides the bar, unless a mouse
    // move or an edit change has reset it first.
    m_nHideCountdown = 0;
    // Nothing here kills this timer, so ticks go on while the bar is hidden and the count keeps
    // falling below zero.
    SetTimer(TIMER_HIDE, 1000, nullptr);
    return TRUE;
}

BOOL CNetAddressBar::PreTranslateMessage(MSG *pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE) {
        m_nHideCountdown = IDLE_SECONDS;
        // Tips get only moves over the two buttons; a move anywhere else closes any open tip.
        if (pMsg->hwnd == m_btnGo.GetSafeHwnd() || pMsg->hwnd == m_btnHide.GetSafeHwnd())
            m_tipCtrl.RelayEvent(pMsg);
        else
            m_tipCtrl.Pop();
    } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        // Enter submits here. The message then still goes to the base class, but OnOK is empty, so
        // the dialog's own Enter handling does not close the bar.
        OnGo();
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CNetAddressBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_HIDE)
        return;
    --m_nHideCountdown;
    // Every tick at or below zero calls the hide again, which changes nothing on a bar that is
    // already hidden.
    if (m_nHideCountdown <= 0)
        ShowWindow(SW_HIDE);
}

void CNetAddressBar::OnHide()
{
    // Hides only: the window and its timer stay, so the bar can be shown again as it was.
    ShowWindow(SW_HIDE);
}

void CNetAddressBar::OnAddressChange()
{
    // Each edit change, typed or pasted, counts as activity and restarts the six-second count.
    m_nHideCountdown = IDLE_SECONDS;
}

BOOL CNetAddressBar::IsValidNetAddress(CString strAddress)
{
    // Only spaces are trimmed, so a leading tab stays and then fails the scheme test.
    strAddress.Trim(' ');
    if (strAddress.Left(7) != "http://" && strAddress.Left(8) != "https://"
        && strAddress.Left(6) != "ftp://")
        return 0;
    if (HasControlCharacter(strAddress) || strAddress.Find("    ") >= 0)
        return 0;
    // Each name is found as a substring, so a name buried inside a longer word also refuses the
    // address.
    for (const char *pszName : kStringCommandNames)
        if (strAddress.Find(pszName) >= 0)
            return 0;
    return 1;
}

void CNetAddressBar::OnGo()
{
    CString strAddress;
    m_editAddress.GetWindowText(strAddress);
    // Trimmed here too, so the length test and the command both use the address without outer
    // spaces.
    strAddress.Trim(' ');
    if (!IsValidNetAddress(strAddress)) {
        // Modal: the bar takes no input while the box is up.
        ::MessageBox(GetSafeHwnd(), "非法网络地址！", AfxGetAppName(), MB_OK);
        // The typed text stays in the edit and the bar stays shown, so the address can be
        // corrected.
        return;
    }
    // A link longer than any address a server takes is refused whole, never cut.
    if (strAddress.GetLength() > kMaxAddressBytes) {
        // This goes to the status line, not to a box, and the bar stays up with its text.
        theApp.PostStatusMessageKind(1, "输入的网址错误！", 5);
        return;
    }
    // Not checked: the command is posted anyway, as the downloader may still come up.
    if (!theApp.IsProcessRunning(theApp.m_strDownloaderExePath))
        ShellExecute(nullptr, "open", theApp.m_strDownloaderExePath, nullptr, nullptr, SW_HIDE);
    theApp.m_nSavedPlayTime = 0;
    // The main window queues exactly this text for the downloader.
    theApp.m_strForwardCommand = "DorvSoftDlAndPlay:    " + strAddress + "    "
                                 + theApp.m_strDownloadDir + "    dorvsoft.mp4";
    // With no main window nothing is posted, but the text stays in m_strForwardCommand and the bar
    // still hides.
    if (CWnd *pMain = AfxGetMainWnd())
        AfxPostTextMessage(pMain->GetSafeHwnd(), WM_STRING_COMMAND, theApp.m_strForwardCommand);
    ShowWindow(SW_HIDE);
}

void CNetAddressBar::SetButtonIcons()
{
    // The buttons must already be bound by DoDataExchange, since SetIcon acts on their windows.
    m_btnGo.SetIcon(AfxGetApp()->LoadIcon(IDI_ICON_NETGO));
    m_btnHide.SetIcon(AfxGetApp()->LoadIcon(IDI_ICON_NETHIDE));
}

void CNetAddressBar::PlaceControls(int nScreenCx)
{
    // Worked example: on a 1920-pixel screen the edit spans x 0 to 960, go sits at 960 to 985 and
    // hide at 985 to 1010, all 25 high. On an odd width of 1921 the half is also 960.
    const int nHalfWidth = nScreenCx / 2;
    m_editAddress.MoveWindow(0, 0, nHalfWidth, BAR_HEIGHT);
    m_btnGo.MoveWindow(nHalfWidth, 0, BAR_HEIGHT, BAR_HEIGHT);
    m_btnHide.MoveWindow(nHalfWidth + BAR_HEIGHT, 0, BAR_HEIGHT, BAR_HEIGHT);
}
