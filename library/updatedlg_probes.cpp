// The size probes: a worker asks a server for a file's headers and hands the announced length to
// the update window with the job's notice, whose handler decides whether to download.

#include <cstdlib>
#include <map>
#include <mutex>

#include "app/quillmerereader.h"
#include "library/updatedlg.h"
#include "platform/net/wininet.h"

namespace {

// Server sizes found by workers, taken into the application object on the user-interface
// thread when the next notice arrives (each is posted after its size is put here).
std::mutex sizeMutex;
std::map<LONGLONG *, LONGLONG> foundSizes;

void HandOverSize(LONGLONG *pMember, LONGLONG nSize)
{
    std::lock_guard lock(sizeMutex);
    foundSizes[pMember] = nSize;
}

void Notify(HWND hWnd, WPARAM nCode)
{
    ::PostMessage(hWnd, WM_DOWNLOAD_NOTIFY, nCode, LPARAM(nCode));
}

// What each job does with the answer: the server-size member (none for job 30) and the codes
// posted when the file was found or is missing (0: no notice).
struct ProbeJob
{
    LONGLONG *pSize;
    WPARAM nFound;
    WPARAM nMissing;
    bool bZeroWhenMissing;
};

enum class ProbeAnswer { Found, Missing, None };

// Found with the announced length (0 without one) for a 200 answer, Missing for 404; no
// connection, no answer or any other status tells nothing.
ProbeAnswer ProbeFileSize(const CString &strUrl, LONGLONG &nLength)
{
    if (!InternetGetConnectedState(nullptr, 0))
        return ProbeAnswer::None;
    CString strStatus, strLength;
    if (!CUpdateDlg::QueryHeaders(strUrl, strStatus, strLength))
        return ProbeAnswer::None;
    if (strStatus == "404")
        return ProbeAnswer::Missing;
    if (strStatus != "200")
        return ProbeAnswer::None;
    nLength = std::strtoll(strLength.GetString(), nullptr, 10);
    return ProbeAnswer::Found;
}

void RunProbe(const DownloadJob &job, const ProbeJob &probe)
{
    LONGLONG nLength = 0;
    switch (ProbeFileSize(job.strUrl, nLength)) {
    case ProbeAnswer::Found:
        if (probe.pSize)
            HandOverSize(probe.pSize, nLength);
        Notify(job.hWnd, probe.nFound);
        break;
    case ProbeAnswer::Missing:
        if (probe.bZeroWhenMissing)
            HandOverSize(probe.pSize, 0);
        // Without a code of its own, notice 0 carries the size over.
        if (probe.nMissing || probe.bZeroWhenMissing)
            Notify(job.hWnd, probe.nMissing);
        break;
    case ProbeAnswer::None:
        break;
    }
}

} // namespace

void CUpdateDlg::TakeFoundSizes()
{
    std::lock_guard lock(sizeMutex);
    for (const auto &[pMember, nSize] : foundSizes)
        *pMember = nSize;
    foundSizes.clear();
}

void CUpdateDlg::StartProbe(CString strUrl, CString strLocalPath,
                            std::function<void(DownloadJob)> proc)
{
    m_job.strUrl = std::move(strUrl);
    m_job.strLocalPath = std::move(strLocalPath);
    m_job.hWnd = GetSafeHwnd();
    RunWorker([job = m_job, proc = std::move(proc)] { proc(job); });
}

int CUpdateDlg::StartSizeProbe11(CString strUrl, CString strLocalPath)
{
    // Job 11 asks for the address the application object names, read now.
    StartProbe(strUrl, strLocalPath, [strJobUrl = theApp.m_strJob11Url](DownloadJob job) {
        job.strUrl = strJobUrl;
        SizeProbe11ThreadProc(job);
    });
    return 1;
}

int CUpdateDlg::StartSizeProbe12(CString strUrl, CString strLocalPath)
{
    m_strJob12Url = strUrl;
    m_strJob12Path = strLocalPath;
    m_nLocalSize12 = GetLocalFileSize(strLocalPath);
    StartProbe(strUrl, strLocalPath, SizeProbe12ThreadProc);
    return 1;
}

int CUpdateDlg::StartSizeProbe13(CString strUrl, CString strLocalPath)
{
    m_nLocalSize13 = GetLocalFileSize(theApp.m_strJob13Path);
    StartProbe(strUrl, strLocalPath, SizeProbe13ThreadProc);
    return 1;
}

int CUpdateDlg::StartSizeProbe14(CString strUrl, CString strLocalPath)
{
    StartProbe(strUrl, strLocalPath, SizeProbe14ThreadProc);
    return 1;
}

int CUpdateDlg::StartSizeProbe15(CString strUrl, CString strLocalPath)
{
    m_nLocalSize15 = GetLocalFileSize(strLocalPath);
    StartProbe(strUrl, strLocalPath, SizeProbe15ThreadProc);
    return 1;
}

int CUpdateDlg::StartSizeProbe30(CString strUrl, CString strLocalPath)
{
    StartProbe(strUrl, strLocalPath, SizeProbe30ThreadProc);
    return 1;
}

UINT CUpdateDlg::SizeProbe11ThreadProc(DownloadJob job)
{
    RunProbe(job, {&theApp.m_nJob11ServerSize, 11, 0, false});
    return 0;
}

UINT CUpdateDlg::SizeProbe12ThreadProc(DownloadJob job)
{
    RunProbe(job, {&theApp.m_nJob12ServerSize, 12, 0, true});
    return 0;
}

UINT CUpdateDlg::SizeProbe13ThreadProc(DownloadJob job)
{
    RunProbe(job, {&theApp.m_nJob13ServerSize, 13, 20, true});
    return 0;
}

UINT CUpdateDlg::SizeProbe14ThreadProc(DownloadJob job)
{
    Notify(job.hWnd, 14);
    return 0;
}

UINT CUpdateDlg::SizeProbe15ThreadProc(DownloadJob job)
{
    RunProbe(job, {&theApp.m_nJob15ServerSize, 15, 25, true});
    return 0;
}

UINT CUpdateDlg::SizeProbe30ThreadProc(DownloadJob job)
{
    RunProbe(job, {nullptr, 30, 0, false});
    return 0;
}
