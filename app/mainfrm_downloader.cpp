// The exchange with the downloader program: commands go out through a command file and its
// empty completion marker, one at a time; replies come back through a file of their own; the
// progress of the current download comes in numbered status files, the oldest of which is read
// and deleted on every poll while a newer one exists beside it. The exchange's folders are
// shared with another program and anyone may place a link in them: every file there is read,
// written and removed without following one (CLinkFreeFolder).

#include <exception>
#include <string>
#include <string_view>

#include "app/downloaderstatus.h"
#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/core/linkfreefolder.h"
#include "resources/resource.h"

namespace {

// Status files are numbered below this; it is also the number looked for when none is.
constexpr ULONGLONG kStatusNumberStart = 10000000;
// A status file still too short on this many polls in a row is given up.
constexpr int kShortStatusPollLimit = 3;
// Polls without a status file after which the downloader counts as idle (more than this).
constexpr int kNoStatusPollLimit = 5;
// Status files in a row without a transfer after which the idle text shows.
constexpr int kIdleStatusLimit = 10;

const char kIdleDownloadText[] = "速度:0000 KB/s 进度:0000%";
// Replies and status files are a few lines; more than this is not read.
constexpr size_t kMaxExchangeFileBytes = 1024 * 1024;

void RemoveExchangeFile(const CString &strPath)
{
    CLinkFreeFolder::RemoveFile(strPath, kExchangeFolderLevels);
}

// The file's lines as text mode reads them, each trimmed.
void SplitStatusLines(const std::string &text, CStringArray &arrLines)
{
    size_t nStart = 0;
    while (nStart < text.size()) {
        size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        CString strLine(text.data() + nStart, int(nEnd - nStart));
        arrLines.Add(strLine.Trim());
        nStart = nEnd + 1;
    }
}

} // namespace

BOOL CMainFrame::QueueDownloaderCommand(CString strCommand)
{
    if (!theApp.IsSafeDownloaderCommand(strCommand)) {
        AfxTrace(TraceLevel::Warning, "downloader: command refused: %s", strCommand.GetString());
        return FALSE;
    }
    if (!theApp.IsProcessRunning(theApp.m_strDownloaderExePath))
        StartDownloader();
    m_arrDownloaderQueue.Add(strCommand);
    return TRUE;
}

void CMainFrame::StartDownloader()
{
    // A command left for a downloader that did not run is dropped with the restart.
    RemoveExchangeFile(theApp.m_strPlayer2DlCmdPath);
    RemoveExchangeFile(theApp.m_strPlayer2DlCopyPath);
    ShellExecute(nullptr, "open", theApp.m_strDownloaderExePath, nullptr, nullptr, SW_HIDE);
}

// The marker is made only once the command file is complete and closed: the downloader reads
// the command as soon as the marker exists. A command that cannot be written stays queued; a
// link at either name is never written through.
void CMainFrame::WriteDownloaderCommand()
{
    const CString strCommandName = CLinkFreeFolder::NameOf(theApp.m_strPlayer2DlCmdPath);
    const CString strMarkerName = CLinkFreeFolder::NameOf(theApp.m_strPlayer2DlCopyPath);
    CLinkFreeFolder folder;
    const BOOL bOpen =
        folder.Open(CLinkFreeFolder::FolderOf(theApp.m_strPlayer2DlCmdPath), kExchangeFolderLevels);
    if ((bOpen && (folder.Exists(strCommandName) || folder.Exists(strMarkerName)))
        || m_arrDownloaderQueue.IsEmpty())
        return;
    INT_PTR nNext = -1;
    for (INT_PTR i = 0; i < m_arrDownloaderQueue.GetSize() && nNext < 0; ++i) {
        if (m_arrDownloaderQueue[i].GetLength() > 1)
            nNext = i;
    }
    if (nNext < 0) {
        m_arrDownloaderQueue.RemoveAll();
        return;
    }

    const CString &strCommand = m_arrDownloaderQueue[nNext];
    if (!bOpen
        || !folder.WriteFile(strCommandName, std::string_view(strCommand.GetString(),
                                                              size_t(strCommand.GetLength()))))
        return;
    if (!folder.WriteFile(strMarkerName, {})) {
        folder.Remove(strCommandName);
        return;
    }
    m_arrDownloaderQueue[nNext].Empty();
}

// The reply is removed unread: nothing on this side acts on it.
void CMainFrame::ReadDownloaderCommand()
{
    const CString strName = CLinkFreeFolder::NameOf(theApp.m_strDl2PlayerCmdPath);
    CLinkFreeFolder folder;
    if (!folder.Open(CLinkFreeFolder::FolderOf(theApp.m_strDl2PlayerCmdPath), kExchangeFolderLevels)
        || !folder.Exists(strName))
        return;
    folder.Remove(strName);
}

void CMainFrame::ListFilesRecursive(CString strFolder)
{
    AfxWalkFolder(strFolder, [this](const CString &strIn, const CFileFind &finder) {
        m_arrFoundFiles.Add(strIn + finder.GetFileName());
    });
}

// A single status file is left until a newer one exists beside it. Names that do not start
// with a digit are not status files and are passed over.
CString CMainFrame::FindDownloaderStatusFile()
{
    m_arrFoundFiles.RemoveAll();
    ListFilesRecursive(theApp.m_strDownloaderDataDir);
    if (m_arrFoundFiles.GetSize() < 2)
        return "";
    ULONGLONG nSmallest = kStatusNumberStart;
    for (INT_PTR i = 0; i < m_arrFoundFiles.GetSize(); ++i) {
        const CString &strPath = m_arrFoundFiles[i];
        CString strTitle = strPath.Mid(strPath.ReverseFind('\\') + 1);
        const int nDot = strTitle.ReverseFind('.');
        if (nDot >= 0)
            strTitle = strTitle.Left(nDot);
        if (strTitle.IsEmpty() || strTitle[0] < '0' || strTitle[0] > '9')
            continue;
        const ULONGLONG nNumber = DownloaderStatusNumber(strTitle);
        if (nNumber < nSmallest)
            nSmallest = nNumber;
    }
    CString strName;
    strName.Format("%llu.data", nSmallest);
    return theApp.m_strDownloaderDataDir + strName;
}

void CMainFrame::ShowIdleDownloadInfo()
{
    ShowDownloadInfo(kIdleDownloadText);
}

void CMainFrame::ShowDownloadInfo(const CString &strText)
{
    m_strDownloadInfo = strText;
    if (CMFCRibbonBaseElement *pPane = m_wndStatusBar.FindElement(ID_DOWNLOAD_PANE)) {
        pPane->SetText(strText);
        pPane->Redraw();
    }
    theApp.m_strDownloadInfoText = strText;
}

// One poll. A status file that is gone by the time it is read counts as absent for this poll; a
// file that fails while it is read is deleted with what was stored so far kept.
void CMainFrame::ReadDownloaderStatus()
{
    theApp.m_strDlStatusFilePath = FindDownloaderStatusFile();
    const CString strPath = theApp.m_strDlStatusFilePath;
    const CString strName = CLinkFreeFolder::NameOf(strPath);
    CLinkFreeFolder folder;
    std::string text;
    const BOOL bOpen = !strPath.IsEmpty()
                       && folder.Open(CLinkFreeFolder::FolderOf(strPath), kExchangeFolderLevels);
    BOOL bRefused = FALSE;
    if (!bOpen || !folder.ReadFile(strName, kMaxExchangeFileBytes, text, &bRefused)) {
        // A link or another entry where the status file should be is no status: it goes. A
        // file that cannot be read now (no handle left, no access) stays for a later poll.
        if (bRefused)
            folder.Remove(strName);
        m_strShortStatusPath.Empty();
        m_nShortStatusPolls = 0;
        if (++m_nNoStatusCount > kNoStatusPollLimit) {
            // The statuses stopped in the middle of a transfer: a downloader that is gone
            // (killed, or crashed) is started again and resumes its unfinished downloads.
            if (m_nDlRunning != 0 && !theApp.IsProcessRunning(theApp.m_strDownloaderExePath))
                StartDownloader();
            m_nDlRunning = 0;
            ShowDownloadInfo(kIdleDownloadText);
        }
        return;
    }
    m_nNoStatusCount = 0;

    // The first files after a reset describe what ran before it.
    if (m_nStatusRetries >= 0) {
        --m_nStatusRetries;
        folder.Remove(strName);
        return;
    }

    try {
        m_arrStatusLines.RemoveAll();
        SplitStatusLines(text, m_arrStatusLines);

        if (m_arrStatusLines.GetSize() < kDownloaderStatusLines) {
            // Perhaps still being written: read again later, but not for ever.
            if (strPath != m_strShortStatusPath) {
                m_strShortStatusPath = strPath;
                m_nShortStatusPolls = 0;
            }
            if (++m_nShortStatusPolls < kShortStatusPollLimit)
                return;
        } else {
            DownloaderStatusFields fields;
            ParseDownloaderStatus(m_arrStatusLines, fields);
            m_strStatusMediaPath = fields.strMediaPath;
            theApp.m_nDlMediaKind = theApp.GetMediaKind(m_strStatusMediaPath);
            theApp.m_strDlTotalSizeText = fields.strTotalSizeText;
            theApp.m_nDlFileSize = fields.nFileSize;
            theApp.m_strDlPercent = fields.strPercent;
            theApp.m_nDlPercent = fields.nPercent;
            theApp.m_strDlSpeed = fields.strSpeed;
            theApp.m_nDlSpeed = fields.nSpeed;
            m_nDlRunning = fields.nRunning;
            m_strDlTaskText = fields.strTaskText;
            m_nDlReadyBytes = fields.nReadyBytes;

            CString strText;
            strText.Format("速度:%d KB/s 进度:", theApp.m_nDlSpeed / 1024);
            if (theApp.m_nDlPercent >= 97) {
                // Downloaded: the file plays without the buffering watch.
                strText = "速度:0 KB/s 进度:100%";
                theApp.m_strNetMedia.Empty();
            } else {
                strText += theApp.m_strDlPercent + "%";
            }
            if (m_nDlRunning == 0) {
                if (++m_nDlIdleCount >= kIdleStatusLimit)
                    strText = kIdleDownloadText;
            } else {
                m_nDlIdleCount = 0;
            }
            ShowDownloadInfo(strText);
            if (fields.nState == kDownloaderTaskFailed)
                OnDownloadFailed();
            else if (fields.nState == kDownloaderTaskDone)
                OnDownloadDone();
        }
    } catch (const std::exception &e) {
        AfxTrace(TraceLevel::Warning, "downloader status %s: %s", strPath.GetString(), e.what());
    }
    m_strShortStatusPath.Empty();
    m_nShortStatusPolls = 0;
    folder.Remove(strName);
}
