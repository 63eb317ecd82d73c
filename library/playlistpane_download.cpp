// Download requests of the playlist pane: the download address of a talk in each quality, the
// command the downloader program takes, the batch and watch-while-downloading mailboxes, the
// addresses on the clipboard, and two helpers without a caller (podcast address, downloader
// start).

#include <cstring>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "library/talkcatalogue.h"

namespace {

constexpr const char kDownloadCommandWord[] = "DorvSoftDlAndPlay:";
constexpr const char kSeparator[] = "    ";
// A copied text this long or shorter is not confirmed.
constexpr int kShortCopiedText = 10;

// A talk item names its media file by a ".mp4" or ".mp3" name; without one it names no file.
bool NamesMediaFile(const CString &strItemText)
{
    return strItemText.Find(".mp4") >= 0 || strItemText.Find(".mp3") >= 0;
}

} // namespace

// The quality rule works on the media name alone, so a server whose host name holds "-light"
// or ".mp3" keeps it.
CString CPlayListPane::BuildDownloadUrl(const CString &strMediaName, DownloadQuality quality)
{
    CString strName = strMediaName;
    if (quality == QualityNormal) {
        strName.Replace(".mp3", ".mp4");
        strName.Replace("-light", "");
        strName.Replace("-480p", "");
    } else {
        const char *pszEnding = quality == QualityHigh ? "-480p.mp4" : "-light.mp4";
        strName.Replace("-light", "");
        strName.Replace("-480p", "");
        strName.Replace(".mp4", pszEnding);
        strName.Replace(".mp3", pszEnding);
    }
    return "http://" + AfxGetServerHost(HOST_MEDIA_SERVER) + "/talks/" + strName;
}

CString CPlayListPane::BuildDownloadCommand(const CString &strMediaName, DownloadQuality quality)
{
    CString strCommand = kDownloadCommandWord;
    strCommand += kSeparator;
    strCommand += BuildDownloadUrl(strMediaName, quality);
    strCommand += kSeparator;
    strCommand += theApp.m_strDownloadDir;
    strCommand += kSeparator;
    strCommand += strMediaName;
    return strCommand;
}

void CPlayListPane::CollectSelectedMedia()
{
    m_arrSelectedMedia.RemoveAll();
    for (HTREEITEM hItem = m_wndTalkTree.FirstSelectedVisible(); hItem;
         hItem = m_wndTalkTree.NextSelectedVisible(hItem)) {
        const CString strText = m_wndTalkTree.GetItemText(hItem);
        if (NamesMediaFile(strText))
            m_arrSelectedMedia.Add(MediaNameOfItem(strText)); // empty: no plain media name
    }
}

// A talk without a plain media name (empty here), or whose command the downloader would misread,
// is not requested.
bool CPlayListPane::BuildCheckedDownloadCommand(const CString &strMediaName,
                                                DownloadQuality quality)
{
    m_strDownloadText =
        strMediaName.IsEmpty() ? CString() : BuildDownloadCommand(strMediaName, quality);
    return theApp.IsSafeDownloaderCommand(m_strDownloadText) != FALSE;
}

void CPlayListPane::BatchDownload(DownloadQuality quality)
{
    theApp.m_arrBatchDownload.RemoveAll();
    m_strDownloadText.Empty();
    CollectSelectedMedia();
    bool bRefused = false;
    for (INT_PTR i = 0; i < m_arrSelectedMedia.GetSize(); ++i) {
        if (BuildCheckedDownloadCommand(m_arrSelectedMedia[i], quality))
            theApp.m_arrBatchDownload.Add(m_strDownloadText);
        else
            bRefused = true;
    }
    if (bRefused)
        theApp.PostStatusMessageKind(1, kUnusableDownloadText, 5);
    if (theApp.m_arrBatchDownload.GetSize() > 0)
        theApp.m_strBatchDownloadCmd = "true";
}

// The command travels in theApp.m_strForwardCommand: the frame forwards it unchanged.
void CPlayListPane::WatchDownload(DownloadQuality quality)
{
    theApp.m_arrBatchDownload.RemoveAll();
    m_strDownloadText.Empty();
    const HTREEITEM hItem = m_wndTalkTree.GetSelectedItem();
    if (!hItem)
        return;
    const CString strText = m_wndTalkTree.GetItemText(hItem);
    if (!NamesMediaFile(strText))
        return;
    if (!BuildCheckedDownloadCommand(MediaNameOfItem(strText), quality)) {
        theApp.PostStatusMessageKind(1, kUnusableDownloadText, 5);
        return;
    }
    theApp.m_strForwardCommand = m_strDownloadText;
    theApp.m_strDlAndPlayCmd = "true";
    theApp.m_strNetMedia = "true";
    theApp.m_strPlayWhileDownloading = "true";
    theApp.m_strSkipBlank = "";
}

void CPlayListPane::CopyDownloadUrls(DownloadQuality quality)
{
    m_strDownloadText.Empty();
    CollectSelectedMedia();
    for (INT_PTR i = 0; i < m_arrSelectedMedia.GetSize(); ++i)
        if (!m_arrSelectedMedia[i].IsEmpty())
            m_strDownloadText += BuildDownloadUrl(m_arrSelectedMedia[i], quality) + "\n";

    if (!OpenClipboard(GetSafeHwnd()))
        return;
    EmptyClipboard();
    const size_t nBytes = static_cast<size_t>(m_strDownloadText.GetLength()) + 1;
    HANDLE hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nBytes);
    if (!hMem) {
        // The clipboard stays empty; no confirmation.
        CloseClipboard();
        AfxTrace(TraceLevel::Warning, "download addresses: no memory for %zu bytes\n", nBytes);
        return;
    }
    std::memcpy(GlobalLock(hMem), m_strDownloadText.GetString(), nBytes);
    GlobalUnlock(hMem);
    const bool bWritten = SetClipboardData(CF_TEXT, hMem) != nullptr;
    if (!bWritten)
        GlobalFree(hMem);
    CloseClipboard();
    if (bWritten && m_strDownloadText.GetLength() > kShortCopiedText)
        theApp.PostStatusMessageKind(3, "下载地址已经复制到了剪贴板。", 3);
}

void CPlayListPane::OnBatchDownload()
{
    BatchDownload(QualityNormal);
}

void CPlayListPane::OnBatchDownloadHigh()
{
    BatchDownload(QualityHigh);
}

void CPlayListPane::OnBatchDownloadLow()
{
    BatchDownload(QualityLow);
}

void CPlayListPane::OnWatchDownload()
{
    WatchDownload(QualityNormal);
}

void CPlayListPane::OnWatchDownloadHigh()
{
    WatchDownload(QualityHigh);
}

void CPlayListPane::OnWatchDownloadLow()
{
    WatchDownload(QualityLow);
}

void CPlayListPane::OnCopyDownloadUrls()
{
    CopyDownloadUrls(QualityNormal);
}

void CPlayListPane::OnCopyDownloadUrlsHigh()
{
    CopyDownloadUrls(QualityHigh);
}

void CPlayListPane::OnCopyDownloadUrlsLow()
{
    CopyDownloadUrls(QualityLow);
}

CString CPlayListPane::BuildPodcastUrl(const CString &strMediaName)
{
    const int nUnderscore = strMediaName.ReverseFind('_');
    const int nDot = strMediaName.Find('.');
    const int nStart = nUnderscore + 1;
    const CString strTalk = nDot > nStart ? strMediaName.Mid(nStart, nDot - nStart) : CString();
    m_strPodcastUrl = "http://" + AfxGetServerHost(HOST_PODCAST_SERVER) + "/talk/podcast/" + strTalk
                      + "/None/" + strMediaName;
    return m_strPodcastUrl;
}

void CPlayListPane::EnsureDownloaderRunning()
{
    m_nDownloaderRunning = theApp.IsProcessRunning(theApp.m_strDownloaderExePath) ? 1 : 0;
    if (!m_nDownloaderRunning)
        ShellExecute(nullptr, "open", theApp.m_strDownloaderExePath, nullptr, nullptr, SW_HIDE);
}
