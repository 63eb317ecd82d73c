// The update window's downloads: the worker that fetches one address into one file, the notices
// it posts, and the steps that run once a download is complete.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/quillmerereader.h"
#include "library/subtitlepackage.h"
#include "library/updatedlg.h"
#include "library/zipreader.h"
#include "platform/core/systime.h"
#include "platform/net/wininet.h"
#include "playback/talkfilenames.h"
#include "resources/messageids.h"

namespace {

// Each read asks for up to 16 KiB.
constexpr DWORD kBufferSize = 0x4000;
constexpr DWORD kDownloadFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
constexpr char kAcceptHeader[] = "Accept: */*\r\n\r\n";

// These are shared by RunWorker and WaitForWorkers. runningWorkers counts the detached threads
// whose body is still running and changes only under workerMutex; workerDone wakes the waiters
// each time one ends.
std::mutex workerMutex;
std::condition_variable workerDone;
int runningWorkers = 0;

CString FolderOf(const CString &strPath)
{
    // The trailing backslash is kept: C:\a\b.zip gives C:\a\, and a path with no backslash gives
    // an empty folder.
    const int nSlash = strPath.ReverseFind('\\');
    return nSlash < 0 ? CString() : strPath.Left(nSlash + 1);
}

// A failed download is told to the user; the post-download step then never runs.
int DownloadFailed(const CString &strUrl, const char *pszWhat)
{
    TRACE("download of %s failed: %s\n", strUrl.GetString(), pszWhat);
    theApp.PostStatusMessageKind(1, CString("文件下载失败：") + pszWhat, 5);
    // Returns 0 so that a caller can return this result directly as the download's failure value.
    return 0;
}

} // namespace

void CUpdateDlg::RunWorker(std::function<void()> body)
{
    {
        // The count rises before the thread starts, so a WaitForWorkers call made right after
        // RunWorker already waits for this thread.
        std::lock_guard lock(workerMutex);
        ++runningWorkers;
    }
    std::thread([body = std::move(body)] {
        body();
        // The decrement and notify happen under the lock after body returns, so a waiter never
        // sees zero while a body is still running.
        std::lock_guard lock(workerMutex);
        --runningWorkers;
        workerDone.notify_all();
    }).detach();
}

BOOL CUpdateDlg::WaitForWorkers(DWORD nMilliseconds)
{
    // Returns FALSE if the time runs out while workers remain; with no workers running, it returns
    // at once, and the predicate also absorbs spurious wakeups.
    std::unique_lock lock(workerMutex);
    return workerDone.wait_for(lock, std::chrono::milliseconds(nMilliseconds),
                               [] { return runningWorkers == 0; });
}

int CUpdateDlg::StartDownload(CString strUrl, CString strLocalPath)
{
    m_job.strUrl = std::move(strUrl);
    m_job.strLocalPath = std::move(strLocalPath);
    m_job.hWnd = GetSafeHwnd();
    // The job is captured by copy, so a later StartDownload that rewrites m_job leaves a running
    // worker's address, path and window unchanged.
    RunWorker([job = m_job] { DownloadThreadProc(job); });
    return 1;
}

void CUpdateDlg::StartPackageDownload()
{
    StartDownload(theApp.m_strPackageUrl, theApp.m_strTmpJpgPath);
    m_nJobState = 14;
}

UINT CUpdateDlg::DownloadThreadProc(DownloadJob job)
{
    DownloadUrlToFile(job.strUrl, job.strLocalPath, job.hWnd);
    return 0;
}

int CUpdateDlg::DownloadUrlToFile(CString strUrl, CString strLocalPath, HWND hWnd)
{
    // A transfer that ends without the completion notice says so last, so that a job waiting
    // for its file learns that none will come.
    bool bCompleted = false;
    // Its destructor runs on every return below, failures included, and posts the notice unless
    // bCompleted was set; bCompleted is declared before it, so the reference stays valid in the
    // destructor.
    struct IncompleteNotice
    {
        HWND hWnd;
        const bool &bCompleted;
        ~IncompleteNotice()
        {
            if (!bCompleted)
                ::PostMessage(hWnd, WM_DOWNLOAD_NOTIFY, DOWNLOAD_INCOMPLETE, DOWNLOAD_INCOMPLETE);
        }
    } incompleteNotice{hWnd, bCompleted};

    DWORD dwConnection = 0;
    // If this call fails, dwConnection stays 0, which selects the access type without autoproxy.
    InternetGetConnectedState(&dwConnection, 0);
    CString strAgent;
    // The tick count gives each session a different agent name.
    strAgent.Format("Agent%ld", long(GetTickCount()));
    const DWORD dwAccess = (dwConnection & INTERNET_CONNECTION_PROXY)
                               ? INTERNET_OPEN_TYPE_PRECONFIG
                               : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
    HINTERNET hInternet = InternetOpenA(strAgent, dwAccess, nullptr, nullptr, 0);
    if (!hInternet)
        return DownloadFailed(strUrl, "无法建立网络连接");
    // The header length passed excludes the array's terminating nul.
    HINTERNET hUrl = InternetOpenUrlA(hInternet, strUrl, kAcceptHeader, sizeof kAcceptHeader - 1,
                                      kDownloadFlags, 0);
    if (!hUrl) {
        InternetCloseHandle(hInternet);
        return DownloadFailed(strUrl, "无法连接服务器");
    }
    // Only a 200 answer is the file: an error page never replaces the local file.
    DWORD dwStatus = 0;
    DWORD dwLength = sizeof dwStatus;
    if (!HttpQueryInfoA(hUrl, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatus, &dwLength,
                        nullptr)
        || dwStatus != HTTP_STATUS_OK) {
        InternetCloseHandle(hUrl);
        InternetCloseHandle(hInternet);
        return DownloadFailed(strUrl, "服务器没有这个文件");
    }
    CFile file;
    // modeCreate truncates an existing file, which is why the status check has to come before it.
    if (!file.Open(strLocalPath, CFile::modeCreate | CFile::modeWrite)) {
        InternetCloseHandle(hUrl);
        InternetCloseHandle(hInternet);
        return DownloadFailed(strUrl, "无法写入本地文件");
    }

    std::vector<char> buffer(kBufferSize);
    DWORD dwContentLength = 0;
    dwLength = sizeof dwContentLength;
    // A missing or unreadable length leaves dwContentLength at 0. Because notices start above 100
    // bytes, dwTotal then never equals it, bCompleted stays false, and the incomplete notice
    // follows even a whole file.
    HttpQueryInfoA(hUrl, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &dwContentLength,
                   &dwLength, nullptr);
    DWORD dwTotal = 0;
    const char *pszFailure = nullptr;
    for (;;) {
        std::fill(buffer.begin(), buffer.end(), 0);
        DWORD dwRead = 0;
        // A read error ends the loop as a failure, while a successful read of 0 bytes marks the
        // end of the data.
        if (!InternetReadFile(hUrl, buffer.data(), kBufferSize, &dwRead)) {
            pszFailure = "传输中断";
            break;
        }
        if (dwRead == 0)
            break;
        try {
            file.Write(buffer.data(), dwRead);
        } catch (CException *e) {
            e->Delete();
            pszFailure = "无法写入本地文件";
            break;
        }
        dwTotal += dwRead;
        // Progress notices carry the bytes so far in wParam and the expected length in lParam;
        // starting above 100 keeps wParam clear of the command codes (1 to 30) that
        // OnDownloadNotify tests. Example: a 50,000-byte file read in 16,384-byte chunks posts
        // 16384, 32768, 49152 and then 50000, and the last of these sets bCompleted.
        if (dwTotal > 100) {
            ::PostMessage(hWnd, WM_DOWNLOAD_NOTIFY, dwTotal, dwContentLength);
            bCompleted = dwTotal == dwContentLength;
        }
    }
    InternetCloseHandle(hInternet);
    InternetCloseHandle(hUrl);
    file.Close();
    // After a write or read failure, the partly written file is closed but left in place, and the
    // failure goes through DownloadFailed.
    return pszFailure ? DownloadFailed(strUrl, pszFailure) : 1;
}

LRESULT CUpdateDlg::OnDownloadNotify(WPARAM wParam, LPARAM lParam)
{
    // This is called for every notice, progress notices included.
    TakeFoundSizes();
    // Codes 1 to 7 only forward a text command to the main window, chosen by
    // theApp.m_strUpdateMode; codes 2, 5, 6 and 7 do so only in Manual mode.
    if (wParam == 1) {
        if (theApp.m_strUpdateMode == "Auto")
            ForwardCommand("AutoDorvSoftUpdate:");
        if (theApp.m_strUpdateMode == "Manual")
            ForwardCommand("ManualDorvSoftUpdate:");
    }
    if (wParam == 2 && theApp.m_strUpdateMode == "Manual")
        ForwardCommand("ManualDorvSoftNoUpdate:");
    if (wParam == 5 && theApp.m_strUpdateMode == "Manual")
        ForwardCommand("ManualDorvSoftNotConnected:");
    if (wParam == 6 && theApp.m_strUpdateMode == "Manual")
        ForwardCommand("ManualDorvSoftNetException:");
    if (wParam == 7 && theApp.m_strUpdateMode == "Manual")
        ForwardCommand("ManualDorvSoftNoPrdID:");
    // Codes 11 to 15 start a job's download and record it in m_nJobState, which later picks the
    // completion timer. For 13 and 15, a local size equal to the server's skips the download and
    // runs the done step at once; for 12 it does nothing.
    if (wParam == 11) {
        StartDownload(theApp.m_strJob11Url, theApp.m_strJob11Path);
        m_nJobState = 11;
    }
    if (wParam == 12 && theApp.m_nJob12ServerSize != m_nLocalSize12) {
        StartDownload(m_strJob12Url, m_strJob12Path);
        m_nJobState = 12;
    }
    if (wParam == 13) {
        if (theApp.m_nJob13ServerSize != m_nLocalSize13) {
            StartDownload(theApp.m_strJob13Url, theApp.m_strJob13Path);
            m_nJobState = 13;
        } else {
            OnJob13Done();
        }
    }
    if (wParam == 14) {
        StartDownload(theApp.m_strPackageUrl, theApp.m_strTmpJpgPath);
        m_nJobState = 14;
    }
    if (wParam == 15) {
        if (theApp.m_nJob15ServerSize != m_nLocalSize15) {
            StartDownload(theApp.m_strJob15Url, theApp.m_strJob15Path);
            m_nJobState = 15;
        } else {
            OnJob15Done();
        }
    }
    // Codes 20 and 25 run the done steps directly; code 30 only sets the state, which no timer
    // case below handles.
    if (wParam == 20)
        OnJob13Done();
    if (wParam == 25)
        OnJob15Done();
    if (wParam == 30)
        m_nJobState = 30;
    // A subtitle package that will not arrive ends its job as failed.
    if (wParam == DOWNLOAD_INCOMPLETE && m_nJobState == 14)
        theApp.m_strPackageReady = "failed";

    // A progress notice whose total equals the expected length marks a completed download, and the
    // test above 100 keeps command codes out even when lParam happens to equal wParam. The timer
    // then delays the unzip by 2 seconds, or 1 second for the package.
    if (WPARAM(lParam) == wParam && wParam > 100) {
        switch (m_nJobState) {
        case 11:
            SetTimer(200, 2000, nullptr);
            break;
        case 12:
            SetTimer(300, 2000, nullptr);
            break;
        case 13:
            SetTimer(400, 2000, nullptr);
            break;
        case 14:
            SetTimer(500, 1000, nullptr);
            break;
        case 15:
            SetTimer(600, 2000, nullptr);
            break;
        default:
            break;
        }
    }
    return 0;
}

void CUpdateDlg::ForwardCommand(const CString &strCommand)
{
    // The text is also kept in m_strCommand; with no main window, nothing is posted.
    m_strCommand = strCommand;
    if (CWnd *pMain = AfxGetMainWnd())
        AfxPostTextMessage(pMain->GetSafeHwnd(), WM_STRING_COMMAND, m_strCommand);
}

void CUpdateDlg::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case 100:
        // Timer 100 polls at most ten times, and the tenth tick still checks the size after the
        // timer is killed.
        if (++m_nSizePolls >= 10)
            KillTimer(100);
        m_nLocalSize11 = GetLocalFileSize(theApp.m_strJob11Path);
        // The unzip runs once the local file reaches the size the server reported.
        if (m_nLocalSize11 == theApp.m_nJob11ServerSize) {
            KillTimer(100);
            UnzipPackageFile(theApp.m_strJob11Path);
        }
        break;
    case 200:
        // Each of these timers kills itself before doing its work, so it acts once.
        KillTimer(200);
        UnzipPackageFile(theApp.m_strJob11Path);
        break;
    case 300:
        KillTimer(300);
        UnzipPackageFile(m_strJob12Path);
        break;
    case 400:
        KillTimer(400);
        UnzipPackageFile(theApp.m_strJob13Path);
        OnJob13Done();
        break;
    case 500:
        KillTimer(500);
        UnzipSubtitlePackage();
        break;
    case 600:
        KillTimer(600);
        UnzipPackageFile(theApp.m_strJob15Path);
        OnJob15Done();
        break;
    default:
        CDialogEx::OnTimer(nIDEvent);
        break;
    }
}

// Timer 500: the package's script becomes the temporary script file; a stale one is never taken.
// Any other outcome ends the package job as failed, so a fetch waiting for it goes on.
void CUpdateDlg::UnzipSubtitlePackage()
{
    if (!PathFileExists(theApp.m_strTmpJpgPath)) {
        theApp.m_strPackageReady = "failed";
        return;
    }
    if (UnzipPackageScript(theApp.m_strTmpJpgPath, theApp.m_strTmpScriptPath)) {
        theApp.m_strCurScriptPath = theApp.m_strTmpScriptPath;
        theApp.m_strPackageReady = "true";
    } else {
        theApp.PostStatusMessageKind(1, "字幕库文件已经破损!", 5);
        theApp.m_strPackageReady = "failed";
    }
}

int CUpdateDlg::UnzipPackageFile(CString strArchivePath)
{
    if (!PathFileExists(strArchivePath))
        return 0;
    // The target is derived by replacing ".jpg" with ".script"; deleting it first ensures that no
    // earlier script survives if the archive does not write that name again.
    m_strUnzipTarget = ReplaceInFileName(strArchivePath, ".jpg", ".script");
    if (PathFileExists(m_strUnzipTarget))
        DeleteFile(m_strUnzipTarget);
    // The result is only the unzip result; a missing archive returns 0.
    return UnzipTmpPackageAt(strArchivePath);
}

int CUpdateDlg::UnzipTmpPackage()
{
    if (!PathFileExists(theApp.m_strTmpJpgPath))
        return 0;
    return UnzipTmpPackageAt(theApp.m_strTmpJpgPath);
}

// Every entry lands under its stored name in the archive's own folder; the reader refuses names
// that would leave it.
int CUpdateDlg::UnzipTmpPackageAt(const CString &strArchivePath)
{
    ZipHandle *hZip = OpenZipFile(strArchivePath, nullptr);
    if (!hZip)
        return 0;
    SetZipBaseFolder(hZip, FolderOf(strArchivePath));
    ZipEntry entry{};
    int nResult = 1;
    // Entry -1 is read for the whole archive, and its index field is taken as the entry count.
    if (GetZipEntryInfo(hZip, -1, &entry) != kZipOk) {
        nResult = 0;
    } else {
        const int nCount = entry.index;
        // A failed entry sets the result to 0, but the remaining entries are still unzipped.
        for (int i = 0; i < nCount; ++i) {
            if (GetZipEntryInfo(hZip, i, &entry) != kZipOk
                || UnzipItemToFile(hZip, i, entry.name) != kZipOk)
                nResult = 0;
        }
    }
    CloseZip(hZip);
    return nResult;
}

LONGLONG CUpdateDlg::GetLocalFileSize(CString strPath)
{
    CFile file;
    // shareDenyNone lets the size be read while another handle is writing the file; a missing or
    // unopenable file counts as 0 bytes.
    if (!PathFileExists(strPath) || !file.Open(strPath, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    return LONGLONG(file.GetLength());
}
