#pragma once
// The main frame window.

#include "library/inputnetadressdlg.h"
#include "library/updatedlg.h"
#include "platform/platform.h"

class CMainFrame : public CFrameWndEx
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;

    // The folder of the program, with a trailing backslash; empty (and an error message pending)
    // when the program's file name cannot be read.
    static CString GetAppDirectory();

    // Data paths, table names and defaults of the program-wide state, the hidden update window
    // and address bar, and the frame's first timers. Runs once, while the frame is created.
    void InitPathsAndDefaults();
    // The interface settings file (AppData\UserData\UI.data): read once while the frame is
    // created, written once when it closes.
    void LoadUiSettings();
    void SaveUiSettings();

    CString m_strAppDir;
    CString m_strPlaylistDir;
    CString m_strNewDownloaderExePath;
    CString m_strFirstStartMarkerPath;
    CString m_strToolbarShown;
    CString m_strClipText;
    CString m_strLastClipText;
    CString m_strWebLookupUrl;
    CStringArray m_arrDownloaderQueue;
    CUpdateDlg m_dlgUpdate;
    CInputNetAdressDlg m_dlgNetAddress;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDropFiles(HDROP hDropInfo);

    DECLARE_MESSAGE_MAP()
};
