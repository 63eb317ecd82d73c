/*
 * Drives the central web view. Ribbon commands map onto the browser's back, forward, stop, refresh
 * and home calls, and five site commands build plain http addresses from configured server hosts.
 * The Go command looks up the ribbon's address combo box again on every call, navigates to its
 * text and rewrites the history file with that address at the front. Two timers run
 * copy-and-look-up twice, the second 200 ms after the first.
 */
#include "vocabulary/myhtmlview.h"

#include "app/quillmerereader.h"
#include "resources/resource.h"
#include "vocabulary/webkeys.h"

IMPLEMENT_DYNCREATE(CMyHtmlView, CHtmlView)

BEGIN_MESSAGE_MAP(CMyHtmlView, CHtmlView)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_COMMAND(ID_ADDRESS_GO, &CMyHtmlView::OnAddressGo)
    ON_COMMAND(ID_PAN_BACK, &CMyHtmlView::OnBack)
    ON_COMMAND(ID_PAN_FORWARD, &CMyHtmlView::OnForward)
    ON_COMMAND(ID_PAN_STOP, &CMyHtmlView::OnStop)
    ON_COMMAND(ID_PAN_REFRESH, &CMyHtmlView::OnRefresh)
    ON_COMMAND(ID_PAN_HOMEPAGE, &CMyHtmlView::OnHome)
    ON_COMMAND(ID_PAN_SEARCH, &CMyHtmlView::OnFind)
    ON_COMMAND(ID_SITE_FIRST, &CMyHtmlView::OnSiteFirst)
    ON_COMMAND(ID_SITE_SECOND, &CMyHtmlView::OnSiteSecond)
    ON_COMMAND(ID_SITE_THIRD, &CMyHtmlView::OnSiteThird)
    ON_COMMAND(ID_SITE_FOURTH, &CMyHtmlView::OnSiteFourth)
    ON_COMMAND(ID_SITE_FIFTH, &CMyHtmlView::OnSiteFifth)
END_MESSAGE_MAP()

namespace {
// Delay between the first and the second copy-and-look-up.
constexpr UINT kLookupAgainDelayMs = 200;
} // namespace

// The history file sits under the application folder; its folder is created on first write.
CMyHtmlView::CMyHtmlView()
    : m_strHistoryPath(theApp.m_strAppDir + "AppData\\IEAdressData\\IEAdress.data")
{}

// The view's own window goes, and so does its place as the frame's active view.
void CMyHtmlView::OnDestroy()
{
    CHtmlView::OnDestroy();
}

void CMyHtmlView::OnAddressGo()
{
    // A main window that is not a ribbon frame, or a ribbon without the address box, leaves the
    // cached pointers null and the command does nothing.
    auto *pFrame = dynamic_cast<CFrameWndEx *>(AfxGetMainWnd());
    m_pRibbonBar = pFrame ? pFrame->GetRibbonBar() : nullptr;
    m_pAddressBox = m_pRibbonBar ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox,
                                                    m_pRibbonBar->FindByID(ID_ADDRESS_GO, TRUE))
                                 : nullptr;
    if (!m_pAddressBox)
        return;
    const CString strAddress = m_pAddressBox->GetEditText();
    // Empty text neither navigates nor touches the history.
    if (strAddress.IsEmpty())
        return;
    // Silent mode keeps the browser from showing its own dialog boxes.
    SetSilent(TRUE);
    Navigate2(strAddress);
    // The history is written as soon as navigation starts, whether or not the page later loads.
    updateHistory(strAddress);
}

// The address first unless it is listed already, then the listed addresses in their order, at
// most kMaxOlderAddresses of them; every address written is added to the ribbon's list too. The
// file is written whole: when it cannot be written, the history stays as it was.
void CMyHtmlView::updateHistory(const CString &strAddress)
{
    // The previous read is discarded; a missing or unreadable file leaves the list empty.
    m_arrHistoryLines.RemoveAll();
    if (m_fileHistory.Open(m_strHistoryPath, CFile::modeRead | CFile::typeText)) {
        while (m_fileHistory.ReadString(m_strLine))
            m_arrHistoryLines.Add(m_strLine);
        m_fileHistory.Close();
    }
    const int nSlash = m_strHistoryPath.ReverseFind('\\');
    // CreateDirectory makes only the last folder level, so the parent folders must already exist.
    if (nSlash > 0 && !PathFileExists(m_strHistoryPath.Left(nSlash)))
        CreateDirectory(m_strHistoryPath.Left(nSlash), nullptr);
    CWholeFile fileNew;
    if (!fileNew.Open(m_strHistoryPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        AfxTrace(TraceLevel::Warning, "address history: cannot write %s",
                 m_strHistoryPath.GetString());
        return;
    }
    // Checks whether the address is already anywhere in the file.
    bool bListed = false;
    for (m_nIndex = 0; m_nIndex < m_arrHistoryLines.GetSize(); ++m_nIndex)
        bListed = bListed || m_arrHistoryLines[m_nIndex] == strAddress;
    // With a file of b, a, typing c writes c, b, a, while typing a writes b, a unchanged, because
    // a listed address is not moved to the front.
    if (!bListed) {
        fileNew.WriteString(strAddress + "\n");
        m_pAddressBox->AddItem(strAddress);
    }
    // From 60 stored lines and a new address, 51 lines are written: the new one and the first 50
    // old ones.
    for (m_nIndex = 0; m_nIndex < m_arrHistoryLines.GetSize() && m_nIndex < kMaxOlderAddresses;
         ++m_nIndex) {
        fileNew.WriteString(m_arrHistoryLines[m_nIndex] + "\n");
        m_pAddressBox->AddItem(m_arrHistoryLines[m_nIndex]);
    }
    fileNew.Commit();
}

void CMyHtmlView::OnBack()
{
    GoBack();
}

void CMyHtmlView::OnForward()
{
    GoForward();
}

void CMyHtmlView::OnStop()
{
    Stop();
}

void CMyHtmlView::OnRefresh()
{
    Refresh();
}

void CMyHtmlView::OnHome()
{
    GoHome();
}

// Ctrl+F opens the browser's find box.
void CMyHtmlView::OnFind()
{
    PressCtrlKey('F');
}

void CMyHtmlView::navigateSite(const CString &strUrl)
{
    // Same silent navigation as the Go command, without any history entry.
    SetSilent(TRUE);
    Navigate2(strUrl);
}

void CMyHtmlView::OnSiteFirst()
{
    // Each site command builds its address from a configured host and a fixed path.
    navigateSite("http://" + AfxGetServerHost(HOST_TRANSLATION_SITE) + "/?hl=zh-CN&tab=wT");
}

void CMyHtmlView::OnSiteSecond()
{
    navigateSite("http://" + AfxGetServerHost(HOST_TRANSLATOR_SITE) + "/translator/");
}

void CMyHtmlView::OnSiteThird()
{
    navigateSite("http://" + AfxGetServerHost(HOST_TRANSLATION_PAGE) + "/");
}

void CMyHtmlView::OnSiteFourth()
{
    navigateSite("http://" + AfxGetServerHost(HOST_TRANSLATION_SITE4) + "/");
}

void CMyHtmlView::OnSiteFifth()
{
    navigateSite("http://" + AfxGetServerHost(HOST_TRANSLATION_SITE5) + "/");
}

void CMyHtmlView::copyAndLookUp()
{
    // Copies first, so the main window's clipboard look-up sees the page's selection.
    PressCtrlKey('C');
    LookUpClipboardInMainWindow();
}

// Nothing in the program starts timer 100; the second round catches a copy that was not
// finished in the first.
void CMyHtmlView::OnTimer(UINT_PTR nIDEvent)
{
    // Each timer is killed before its work, so each round runs once; the first round arms the
    // second.
    if (nIDEvent == TIMER_COPY_LOOKUP) {
        KillTimer(TIMER_COPY_LOOKUP);
        copyAndLookUp();
        SetTimer(TIMER_COPY_LOOKUP_AGAIN, kLookupAgainDelayMs, nullptr);
    } else if (nIDEvent == TIMER_COPY_LOOKUP_AGAIN) {
        KillTimer(TIMER_COPY_LOOKUP_AGAIN);
        copyAndLookUp();
    } else {
        // Any other timer id is left to the base view.
        CHtmlView::OnTimer(nIDEvent);
    }
}
