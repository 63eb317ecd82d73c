#pragma once
// The hidden update window: home of the program's own HTTP downloads and of the automatic update
// check. The main frame creates it, hidden, from the help form's template and never shows it.

#include <functional>

#include "platform/platform.h"
#include "resources/resource.h"

// Posted by the window's workers to the window: progress (bytes so far, announced length) or a
// status code (both parameters the same code, 0..31).
#define WM_DOWNLOAD_NOTIFY (WM_USER + 106)
// The last notice of a download that ended without its completion notice (failed, or the
// length unknown or not reached).
constexpr WPARAM DOWNLOAD_INCOMPLETE = 31;

// The one job record handed to every worker of the window.
struct DownloadJob
{
    CString strUrl;
    CString strLocalPath;
    HWND hWnd = nullptr; // receives the worker's notices: the update window itself
};

class CUpdateDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CUpdateDlg)
public:
    // The constructor names the download template; the window is created from IDD_UPDATE_FORM.
    enum { IDD = IDD_DIALOG_DOWNLOAD };
    explicit CUpdateDlg(CWnd *pParent = nullptr);
    ~CUpdateDlg() override;

    CStdioFile m_fileText;
    CFileFind m_find;
    int m_nSizePolls = 0;
    int m_nJobState = 0; // the job whose completion is awaited; 0 before any job
    LONGLONG m_nLocalSize11 = 0;
    LONGLONG m_nLocalSize12 = 0;
    LONGLONG m_nLocalSize13 = 0;
    LONGLONG m_nLocalSize15 = 0;
    CString m_strCommand;
    CString m_strJob12Url, m_strJob12Path;
    CString m_strUnzipTarget;
    DownloadJob m_job;

    // Downloads (updatedlg_worker.cpp). A worker gets its own copy of the job record, so a later
    // start never changes a running one; it reports only by posting WM_DOWNLOAD_NOTIFY.
    int StartDownload(CString strUrl, CString strLocalPath);
    void StartPackageDownload();
    static UINT DownloadThreadProc(DownloadJob job);
    // 1 when the transfer ended normally, 0 when the connection, the address or the local file
    // could not be opened, the answer was not 200 or the transfer broke off (with a message).
    // Without the completion notice, DOWNLOAD_INCOMPLETE is the last notice.
    static int DownloadUrlToFile(CString strUrl, CString strLocalPath, HWND hWnd);
    LRESULT OnDownloadNotify(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);
    int UnzipPackageFile(CString strArchivePath);
    int UnzipTmpPackage();
    int UnzipTmpPackageAt(const CString &strArchivePath);
    void UnzipSubtitlePackage();
    static LONGLONG GetLocalFileSize(CString strPath);
    void OnJob13Done() {}
    void OnJob15Done() {}
    void ForwardCommand(const CString &strCommand);

    // Size probes (updatedlg_probes.cpp), one per job: a worker asks for the file's headers;
    // a 200 answer hands its Content-Length (0 without one) to the job's server size and posts
    // the job's code, a 404 answer posts the job's not-found code (20 for job 13, 25 for 15)
    // with the size 0; no answer or another status tells nothing. Job 14 posts 14 at once.
    // Sizes reach the application object on the user-interface thread (TakeFoundSizes, at each
    // notice; job 12's missing file posts notice 0 for it). Each start returns 1.
    int StartSizeProbe11(CString strUrl, CString strLocalPath);
    int StartSizeProbe12(CString strUrl, CString strLocalPath);
    int StartSizeProbe13(CString strUrl, CString strLocalPath);
    int StartSizeProbe14(CString strUrl, CString strLocalPath);
    int StartSizeProbe15(CString strUrl, CString strLocalPath);
    int StartSizeProbe30(CString strUrl, CString strLocalPath);
    static UINT SizeProbe11ThreadProc(DownloadJob job);
    static UINT SizeProbe12ThreadProc(DownloadJob job);
    static UINT SizeProbe13ThreadProc(DownloadJob job);
    static UINT SizeProbe14ThreadProc(DownloadJob job);
    static UINT SizeProbe15ThreadProc(DownloadJob job);
    static UINT SizeProbe30ThreadProc(DownloadJob job);
    static void TakeFoundSizes();

    // The automatic update check (updatedlg_update.cpp): the inputs are copied from the
    // application object when the check starts.
    struct UpdateCheckJob
    {
        DownloadJob job;
        CString strServerIp, strProductId, strLocalUpdateSize;
    };
    int StartUpdateCheck(CString strFirst, CString strSecond);
    // One request of "/update/<product id>/update.data" at the server address (host[:port]):
    // Answered with the trimmed Content-Length in strStamp; BadStatus when the answer is not
    // 200 or announces no length; NoAnswer when the address could not be opened. Any thread.
    enum class ServerAnswer { Answered, BadStatus, NoAnswer };
    // Opens the address (reload, no cache write, binary) and reads its status code and
    // Content-Length as trimmed text (empty when missing) without reading the body. FALSE when
    // the address could not be opened. Any thread.
    static BOOL QueryHeaders(const CString &strUrl, CString &strStatus, CString &strLength);
    static ServerAnswer QueryServerStamp(const CString &strServer, const CString &strProductId,
                                         CString &strStamp);
    // 0 no update, 1 newer version (with a message), 2 failure.
    static UINT UpdateCheckThreadProc(UpdateCheckJob job);
    CString ReadProductId();
    CString ResolveDomainAddress();

    // Waits up to nMilliseconds until no worker of any update window runs; TRUE when none does.
    static BOOL WaitForWorkers(DWORD nMilliseconds);
    // Runs the body on a detached worker that the count above follows.
    static void RunWorker(std::function<void()> body);

    DECLARE_MESSAGE_MAP()

private:
    // Fills m_job and runs the probe's thread function on a copy of it.
    void StartProbe(CString strUrl, CString strLocalPath, std::function<void(DownloadJob)> proc);
};
