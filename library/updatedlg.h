#pragma once
// The hidden update window: home of the program's own HTTP downloads and of the automatic update
// check. The main frame creates it, hidden, from the help form's template and never shows it.

#include "platform/platform.h"
#include "resources/resource.h"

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

    DECLARE_MESSAGE_MAP()
};
