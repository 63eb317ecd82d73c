// The command mailboxes: other windows leave a request in a member of the application object and
// the frame's one-second poll takes it. A mailbox is cleared before its action runs, so a request
// is taken once even when the action fails.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "resources/resource.h"
#include "vocabulary/wordonlineview.h"

namespace {

constexpr int kAddressBarHeight = 25;
constexpr int kAddressBarIdleSeconds = 6;

// Takes a mailbox that holds exactly the request text.
bool TakeExact(CString &strMailbox, const char *pszRequest)
{
    if (strMailbox != pszRequest)
        return false;
    strMailbox.Empty();
    return true;
}

// Takes a flag mailbox that holds more than one byte.
bool TakeFlag(CString &strMailbox)
{
    if (strMailbox.GetLength() <= 1)
        return false;
    strMailbox.Empty();
    return true;
}

} // namespace

void CMainFrame::PollCommandMailboxes()
{
    // Back from the web views to the reading view, with the playlist out of the way.
    const auto showReaderView = [this] {
        CView *pActive = GetActiveView();
        if (pActive && pActive->IsKindOf(RUNTIME_CLASS(CWordOnlineView)) && m_pReaderView) {
            SetActiveView(m_pReaderView);
            m_pReaderView->SetFocus();
        }
        ShowPane(&m_wndPlaylistPane, FALSE, FALSE, FALSE);
    };

    // A file being downloaded has its first part: play it as it comes.
    if (TakeExact(theApp.m_strNetPlayCmd, "DorvEnglishPlayNetFile:")) {
        theApp.m_strCurScriptPath.Empty();
        theApp.m_strNetMedia = "true";
        showReaderView();
        if (!PathFileExists(theApp.m_strCurMediaPath)) {
            theApp.PostStatusMessage("没有视频文件！", "error", 5000);
            return; // the later mailboxes wait for the next tick
        }
        theApp.m_nSubtitleOffset = 0;
        theApp.m_strPendingMediaPath = theApp.m_strCurMediaPath;
        FindScriptForMedia(theApp.m_strCurMediaPath);
        m_bAwaitingNetStart = TRUE;
        m_bNetFileArriving = TRUE;
        theApp.m_strExercisePoolReady.Empty();
        theApp.m_strSpeechPrepared.Empty();
    }

    // The network-address bar opens empty at the cursor's height, a quarter screen from the left.
    if (TakeExact(theApp.m_strNetPlayCmd, "OnOpenNetmedia:")) {
        const int cx = theApp.m_nScreenCx;
        CPoint ptCursor;
        GetCursorPos(&ptCursor);
        m_dlgNetAddress.MoveWindow(cx / 4, ptCursor.y, cx / 2 + 50, kAddressBarHeight, TRUE);
        m_dlgNetAddress.m_nHideCountdown = kAddressBarIdleSeconds;
        m_dlgNetAddress.ShowWindow(SW_SHOWNORMAL);
        m_dlgNetAddress.m_editAddress.MoveWindow(0, 0, cx / 2, kAddressBarHeight, TRUE);
        m_dlgNetAddress.m_btnGo.MoveWindow(cx / 2, 0, kAddressBarHeight, kAddressBarHeight, TRUE);
        m_dlgNetAddress.m_btnHide.MoveWindow(cx / 2 + kAddressBarHeight, 0, kAddressBarHeight,
                                             kAddressBarHeight, TRUE);
        m_dlgNetAddress.m_editAddress.SetWindowText("");
        // What the learner types next goes into the address.
        m_dlgNetAddress.SetForegroundWindow();
        m_dlgNetAddress.m_editAddress.SetFocus();
    }

    if (TakeExact(theApp.m_strNetSubtitleCmd, "DorvEnglishGetNetSubtitles:")) {
        const int nCount = static_cast<int>(theApp.m_arrNetSubtitleMedia.GetSize());
        CString strText;
        strText.Format("有%d个视频需要获取字幕......", nCount);
        theApp.PostStatusMessageKind(3, strText, 5);
        if (nCount >= 1) {
            m_nNetSubtitleIndex = 0;
            SetTimer(TIMER_NET_SUBTITLE_STEP, 1000, nullptr);
        }
    }

    // The mini word window's buttons and the word-management view's judgements.
    PollWordButtonMailbox();

    // The list stays: the window that fills it replaces it. A command the downloader would
    // misread is left out; the others go.
    if (TakeFlag(theApp.m_strBatchDownloadCmd)) {
        ShowCaptionMessage(3, "成功获取下载地址，正在下载......", 3);
        bool bRefused = false;
        for (int i = 0; i < theApp.m_arrBatchDownload.GetSize(); ++i)
            bRefused |= !QueueDownloaderCommand(theApp.m_arrBatchDownload[i]);
        if (bRefused)
            ShowCaptionMessage(1, kUnusableDownloadText, 5);
    }

    if (TakeFlag(theApp.m_strDlAndPlayCmd))
        DispatchStringCommand("DorvSoftDlAndPlay:", "DorvSoftDlAndPlay:");

    // A talk double-clicked in the playlist.
    if (TakeFlag(theApp.m_strPlayLocalCmd)) {
        theApp.m_strCurScriptPath.Empty();
        showReaderView();
        if (PathFileExists(theApp.m_strCurMediaPath)) {
            DispatchStringCommand("DorvSoftPlayerPlayLocalFile:", "DorvSoftPlayerPlayLocalFile:");
            theApp.m_strExercisePoolReady.Empty();
            theApp.m_strSpeechPrepared.Empty();
        } else {
            theApp.PostStatusMessage("没有视频文件！", "error", 5000);
        }
    }
}
