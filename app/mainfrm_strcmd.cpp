// String commands: short command texts that other windows post to the frame (and the frame
// dispatches to itself) naming an action; the arguments travel in members of the application
// object. Also the play-list steps, the mini layout, seeking from the progress slider and the
// volume.

#include <array>
#include <string_view>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "playback/purewmpdialog.h"
#include "resources/resource.h"
#include "resources/stringcommands.h"
#include "vocabulary/wordonlineview.h"

namespace {

constexpr UINT_PTR kDownloadStartTimer = 1400;  // start buffer of a download played as it comes
constexpr UINT_PTR kDownloadBufferTimer = 1500; // buffering of a file being downloaded
constexpr UINT_PTR kShowPlayerOnceTimer = 3500; // shows the player pane after the mini layout
constexpr int kPlayingImage = 4;                // the tree image of the playing file
constexpr int kOrderSequential = 1, kOrderRandom = 2;

// Whether the handle is still an item of the tree: the tree is refilled by the playlist's
// category commands, which leaves an older playing mark pointing at nothing.
bool TreeHolds(const CTreeCtrl &tree, HTREEITEM hStart, HTREEITEM hItem)
{
    for (HTREEITEM h = hStart; h; h = tree.GetNextSiblingItem(h))
        if (h == hItem || TreeHolds(tree, tree.GetChildItem(h), hItem))
            return true;
    return false;
}

} // namespace

LRESULT CMainFrame::OnStringCommand(WPARAM wParam, LPARAM lParam)
{
    const CString strText = wParam ? reinterpret_cast<const char *>(wParam) : "";
    const CString strCopy = lParam ? reinterpret_cast<const char *>(lParam) : "";
    DispatchStringCommand(strText, strCopy);
    return 1;
}

void CMainFrame::DispatchStringCommand(CString strText, CString /*strCopy*/)
{
    // Each action answers whether the dispatch goes on to the later names.
    struct Command
    {
        const char *pszName;
        bool (*action)(CMainFrame &frame);
    };
    static constexpr std::array<Command, kStringCommandNames.size()> kCommands{{
        {"DorvSoftUpdatePlaylistInfo:", [](CMainFrame &) { return true; }},
        {"AutoDorvSoftUpdate:", [](CMainFrame &) { return true; }},
        {"ManualDorvSoftUpdate:", [](CMainFrame &) { return true; }},
        {"ManualDorvSoftNoUpdate:",
         [](CMainFrame &f) {
             f.ShowCaptionMessage(3, "您的软件已经是最新版本，不需要更新。", 5);
             return true;
         }},
        {"ManualDorvSoftNotConnected:",
         [](CMainFrame &f) {
             f.ShowCaptionMessage(1, "您的电脑没有联网，不能更新！", 5);
             return true;
         }},
        {"ManualDorvSoftNetException:",
         [](CMainFrame &f) {
             f.ShowCaptionMessage(1, "网络有异常，未能与服务器正常连接，不能更新！", 6);
             return true;
         }},
        {"ManualDorvSoftNoPrdID:",
         [](CMainFrame &f) {
             f.ShowCaptionMessage(1, "未能获取软件的产品ID，不能更新！", 6);
             return true;
         }},
        {"DorvSoftPlayerPlay:",
         [](CMainFrame &f) {
             f.OnPlay();
             return true;
         }},
        {"DorvSoftPlayerPause:",
         [](CMainFrame &f) {
             f.OnPause();
             return true;
         }},
        {"DorvSoftPlayerStop:",
         [](CMainFrame &f) {
             f.OnStop();
             return true;
         }},
        {"DorvSoftPlayerReset:",
         [](CMainFrame &f) {
             f.OnResetPlayer();
             return true;
         }},
        {"DorvSoftPlayerSetVolume:",
         [](CMainFrame &f) {
             f.ApplyVolume();
             return true;
         }},
        {"DorvSoftPlayerPlayProgress:",
         [](CMainFrame &f) {
             if (theApp.m_strPlayerState != "OnPlay")
                 return false;
             if (f.m_pProgressSlider)
                 f.m_pProgressSlider->SetPos(theApp.m_nSeekPos, TRUE);
             f.SeekFromProgressSlider();
             return true;
         }},
        {"LocalMediaPlaylistRefresh:", [](CMainFrame &) { return true; }},
        // The queue starts the downloader itself when it does not run.
        {"OpenDownloaderWndFromPlayer:",
         [](CMainFrame &f) {
             f.QueueDownloaderCommand("ShowDorvSoftDownloader: ");
             return true;
         }},
        {"DorvSoftPlayerPlayPre:",
         [](CMainFrame &f) {
             theApp.m_strNetMedia.Empty();
             f.PlayPrevious();
             return true;
         }},
        {"DorvSoftPlayerPlayNext:",
         [](CMainFrame &f) {
             theApp.m_strNetMedia.Empty();
             f.PlayNext();
             return true;
         }},
        // The senders start a new play list at its first entry themselves.
        {"SelectFirstPlayLocalPlaylistFile:", [](CMainFrame &) { return true; }},
        {"DorvSoftPlayerPlayLocalFile:", [](CMainFrame &f) { return f.PlayCurrentMediaFile(); }},
        {"DorvSoftDlAndPlay:", [](CMainFrame &f) { return f.DownloadAndPlay(); }},
        {"DorvSoftPlayerSetMiniStytle:",
         [](CMainFrame &f) {
             f.SetMiniLayout(TRUE);
             return true;
         }},
        {"DorvSoftPlayerCancelMiniStytle:",
         [](CMainFrame &f) {
             f.SetMiniLayout(FALSE);
             return true;
         }},
        {"MainFrameMiniMize:",
         [](CMainFrame &f) {
             f.ShowWindow(SW_HIDE);
             return true;
         }},
        {"MainFrameMormalMize:",
         [](CMainFrame &f) {
             f.ShowWindow(theApp.m_strRestoreMode == "Normal" ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED);
             theApp.m_strRestoreMode.Empty();
             return true;
         }},
        {"DorvSoftMaxPanPane:",
         [](CMainFrame &f) {
             f.ShowPane(&f.m_wndPlaylistPane, FALSE, FALSE, FALSE);
             f.MaxPanPane(theApp.m_nScreenCx);
             return true;
         }},
    }};
    // The address bars refuse texts holding a command name, so both lists must agree.
    static_assert(
        [] {
            for (size_t i = 0; i < kCommands.size(); ++i)
                if (std::string_view(kCommands[i].pszName) != kStringCommandNames[i])
                    return false;
            return true;
        }(),
        "the dispatched names and kStringCommandNames differ");
    for (const Command &command : kCommands)
        if (strText.Find(command.pszName) >= 0 && !command.action(*this))
            return;
}

// Refused at once, before anything is stopped or cleared, while the talk opened before has not
// started playing and has more than one sentence.
bool CMainFrame::PlayCurrentMediaFile()
{
    if (theApp.m_strPlaybackStarted.IsEmpty() && theApp.m_nLineCount > 1)
        return false;
    m_strPlayPath = theApp.m_strCurMediaPath;
    theApp.m_strCurScriptPath.Empty();
    theApp.m_strNetMedia.Empty();
    theApp.m_nSavedPlayTime = 0;
    theApp.m_nSubtitleOffset = 0;
    if (m_strPlayPath.IsEmpty() || !PathFileExists(m_strPlayPath)) {
        theApp.PostStatusMessageKind(1, "播放文件不存在！", 5);
        return false;
    }
    theApp.m_strCurMediaName = m_strPlayPath.Mid(m_strPlayPath.ReverseFind('\\') + 1);

    theApp.m_nLocalPlaylistIndex = 0;
    for (int i = 0; i < int(theApp.m_arrLocalPlaylist.GetSize()); ++i)
        if (theApp.m_arrLocalPlaylist[i].Find(theApp.m_strCurMediaName) >= 0) {
            theApp.m_nLocalPlaylistIndex = i;
            break;
        }

    MarkPlayingItem(theApp.m_strCurMediaName);
    MainPlayer().Stop();
    ShowPane(&m_wndPlaylistPane, FALSE, FALSE, FALSE);
    // From a web view back to the reading view: switched (shown, and the web view hidden with
    // its own id) so that opening the talk finds the reading view active and visible.
    if (m_pReaderView && dynamic_cast<CWordOnlineView *>(GetActiveView())) {
        SwitchView(UINT(m_pReaderView->GetDlgCtrlID()));
        theApp.m_strActiveViewClass = "CQuillmereReaderView";
        m_pReaderView->SetFocus();
    }

    if (!PathFileExists(m_strPlayPath)) {
        theApp.PostStatusMessage("没有视频文件！", "error", 5000);
        return false;
    }
    theApp.m_strPendingMediaPath = m_strPlayPath;
    FindScriptForMedia(m_strPlayPath);
    // The newest request wins: a download still filling its start buffer would otherwise stop
    // this file and play itself.
    KillTimer(kDownloadStartTimer);
    KillTimer(kDownloadBufferTimer);
    ShowPane(&m_wndPlaylistPane, FALSE, FALSE, FALSE);
    theApp.m_strExercisePoolReady.Empty();
    theApp.m_strSpeechPrepared.Empty();
    return true;
}

void CMainFrame::MarkPlayingItem(const CString &strMediaName)
{
    CLocalViewTree &tree = m_wndPlaylistPane.m_wndTalkTree;
    HTREEITEM hItem = tree.FindItemByText(tree.GetRootItem(), strMediaName);
    if (!hItem)
        return;
    if (m_hPlayingItem && TreeHolds(tree, tree.GetRootItem(), m_hPlayingItem))
        tree.SetItemImage(m_hPlayingItem, m_nPlayingItemImage, m_nPlayingItemImage);
    m_hPlayingItem = hItem;
    int nSelectedImage = 0;
    tree.GetItemImage(hItem, m_nPlayingItemImage, nSelectedImage);
    tree.Select(hItem, TVGN_FIRSTVISIBLE);
    tree.SetItemImage(hItem, kPlayingImage, kPlayingImage);
}

// No command reaches it. The media of the file's folder become the play list, shown below the
// tree's play-list item (a tree without that item keeps its items), and the file is marked.
void CMainFrame::ShowFolderOfMedia(const CString &strPath)
{
    CLocalViewTree &tree = m_wndPlaylistPane.m_wndTalkTree;
    theApp.m_arrLocalPlaylist.RemoveAll();
    const CString strFolder = strPath.Left(strPath.ReverseFind('\\'));
    const HTREEITEM hRoot = tree.GetRootItem();
    CString strRootText = hRoot ? tree.GetItemText(hRoot) : CString();
    if (strRootText.Trim() != "当前播放列表") {
        tree.FillFromFolder(nullptr, strFolder);
    } else {
        tree.DeleteChildren(hRoot);
        tree.FillFromFolder(hRoot, strFolder);
        tree.Expand(hRoot, TVE_EXPAND);
        tree.SetItemImage(hRoot, 1, 1);
    }
    MarkPlayingItem(strPath.Mid(strPath.ReverseFind('\\') + 1));
}

bool CMainFrame::DownloadAndPlay()
{
    if (!theApp.IsSafeDownloaderCommand(theApp.m_strForwardCommand)) {
        ShowCaptionMessage(1, kUnusableDownloadText, 5);
        return false;
    }
    if (CMFCRibbonBaseElement *pPane = m_wndStatusBar.FindElement(ID_STATUSBAR_PLAYSTATE)) {
        pPane->SetText("正在下载......");
        pPane->Redraw();
        m_bDownloadTextShown = TRUE;
    }
    ShowCaptionMessage(3, "成功获取下载地址，正在下载，请稍等......", 2);
    // The new download's progress starts at zero, not at the last download's (its first
    // statuses are discarded unread).
    ShowIdleDownloadInfo();
    const bool bPlayWhileDownloading = theApp.m_strPlayWhileDownloading == "true";
    if (bPlayWhileDownloading)
        QueueDownloaderCommand("StopAllDownloadTask: ");
    QueueDownloaderCommand(theApp.m_strForwardCommand);
    if (theApp.m_strPlayWhileDownloading.IsEmpty())
        return false;
    KillTimer(kDownloadStartTimer);
    SetTimer(kDownloadStartTimer, 1000, nullptr);
    m_bDlTaskStarted = FALSE;
    m_nStatusRetries = 3;
    // A request after one still waiting for its file keeps the talk noted by the first.
    if (!theApp.m_strCurScriptPath.IsEmpty()) {
        m_strMediaBeforeRequest = theApp.m_strCurMediaPath;
        m_strScriptBeforeRequest = theApp.m_strCurScriptPath;
    }
    theApp.m_strCurScriptPath.Empty();
    theApp.m_nSavedPlayTime = 0;
    ShowSentenceCounter();
    return true;
}

void CMainFrame::SetMiniLayout(BOOL bMini)
{
    ShowPane(&m_wndRibbonBar, !bMini, TRUE, FALSE);
    m_MainButton.SetVisible(!bMini);
    ShowPane(&m_wndStatusBar, !bMini, TRUE, FALSE);
    if (!bMini) {
        KillTimer(kShowPlayerOnceTimer);
        SetTimer(kShowPlayerOnceTimer, 500, nullptr);
        ShowWindow(SW_SHOWMAXIMIZED);
        return;
    }
    ShowPane(&m_wndPlaylistPane, FALSE, TRUE, FALSE);
    ShowWindow(SW_SHOWNORMAL);
    const int cx = theApp.m_nScreenCx / 4, cy = theApp.m_nScreenCy / 4;
    MoveWindow(cx, cy, cx, cy);
    Invalidate();
    UpdateWindow();
}

// Play order 1 steps through the list, 2 picks at random, any other replays the entry.
void CMainFrame::PlayPrevious()
{
    const int n = int(theApp.m_arrLocalPlaylist.GetSize());
    int &i = theApp.m_nLocalPlaylistIndex;
    if (theApp.m_nPlayOrder == kOrderSequential)
        i = i - 1 > 0 ? i - 1 : 0;
    else if (theApp.m_nPlayOrder == kOrderRandom)
        i = theApp.RandomIndex(n);
    if (i >= 0 && i < n)
        theApp.m_strCurMediaPath = theApp.m_arrLocalPlaylist[i];
    DispatchStringCommand("DorvSoftPlayerPlayLocalFile:", "DorvSoftPlayerPlayLocalFile:");
}

void CMainFrame::PlayNext()
{
    const int n = int(theApp.m_arrLocalPlaylist.GetSize());
    int &i = theApp.m_nLocalPlaylistIndex;
    if (theApp.m_nPlayOrder == kOrderSequential)
        i = i + 1 < n ? i + 1 : 0;
    else if (theApp.m_nPlayOrder == kOrderRandom)
        i = theApp.RandomIndex(n);
    if (i >= 0 && i < n)
        theApp.m_strCurMediaPath = theApp.m_arrLocalPlaylist[i];
    DispatchStringCommand("DorvSoftPlayerPlayLocalFile:", "DorvSoftPlayerPlayLocalFile:");
}

void CMainFrame::ApplyVolume()
{
    MainPlayer().SetVolume(theApp.m_nVolume);
    if (theApp.m_pPureWmpDlg)
        theApp.m_pPureWmpDlg->m_player.SetVolume(theApp.m_nVolume);
    if (m_pVolumeSlider) {
        m_pVolumeSlider->SetPos(theApp.m_nVolume);
        m_pVolumeSlider->Redraw();
    }
}

// A file still downloading is only sought as far as it has arrived, less a thirtieth of it as
// a margin.
void CMainFrame::SeekFromProgressSlider()
{
    const libvlc_time_t nLength = MainPlayer().GetLength();
    if (nLength < 1000) {
        ShowCaptionMessage(2, "当前状态不支持拖放！", 5);
        return;
    }
    const int nPos = m_pProgressSlider ? m_pProgressSlider->GetPos() : 0;
    const LONGLONG nTime = LONGLONG(nLength) * nPos / 10000;
    if (theApp.m_strNetMedia.IsEmpty()) {
        MainPlayer().SetTime(nTime);
        return;
    }
    const ULONGLONG nSize = ULONGLONG(theApp.m_nDlFileSize);
    const ULONGLONG nReady = ULONGLONG(m_nDlReadyBytes);
    const ULONGLONG nMargin = nSize / 30;
    const ULONGLONG nNeeded = ULONGLONG(nPos) * nSize / 10000 + nMargin;
    if (nReady > nNeeded)
        MainPlayer().SetTime(nTime);
    else if (nSize != 0 && nReady > nMargin)
        MainPlayer().SetTime(libvlc_time_t((nReady - nMargin) * ULONGLONG(nLength) / nSize));
}

// Both keep the playlist pane's width as it is.
void CMainFrame::MaxPanPane(int /*nWidth*/)
{}

void CMainFrame::MaxPanPaneUnused(int /*nWidth*/)
{}
