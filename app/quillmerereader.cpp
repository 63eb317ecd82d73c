#include "app/quillmerereader.h"

#include "app/mainfrm.h"
#include "app/quillmerereaderdoc.h"
#include "library/updatedlg.h"
#include "platform/net/wininet.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "vocabulary/minihtmldlg.h"

namespace {

// Longest wait at exit for the update window's workers, whose requests are cancelled then.
constexpr DWORD kExitWorkerWaitMs = 3000;

} // namespace

BEGIN_MESSAGE_MAP(CQuillmereReaderApp, CWinAppEx)
    ON_COMMAND(ID_APP_ABOUT, &CQuillmereReaderApp::OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CQuillmereReaderApp theApp;

// Only the members are constructed: every working value comes from the main frame's creation.
CQuillmereReaderApp::CQuillmereReaderApp()
    : CWinAppEx(TRUE), m_pMiniHtmlDlg(std::make_unique<CMiniHtmlDlg>()),
      m_dlgMiniHtml(*m_pMiniHtmlDlg)
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_ALL_ASPECTS;
    SetAppID("QuillmereReader.AppID.NoVersion");
}

CQuillmereReaderApp::~CQuillmereReaderApp() = default;

BOOL CQuillmereReaderApp::InitInstance()
{
    INITCOMMONCONTROLSEX initCtrls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&initCtrls);

    CWinAppEx::InitInstance();

    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }

    AfxEnableControlContainer();
    EnableTaskbarInteraction(FALSE);
    SetRegistryKey("应用程序向导生成的本地应用程序");
    LoadStdProfileSettings(4);

    InitContextMenuManager();
    InitKeyboardManager();
    InitTooltipManager();
    CMFCToolTipInfo ttParams;
    ttParams.m_bVislManagerTheme = TRUE;
    GetTooltipManager()->SetTooltipParams(AFX_TOOLTIP_TYPE_ALL, RUNTIME_CLASS(CMFCToolTipCtrl),
                                          &ttParams);

    auto *pDocTemplate =
        new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuillmereReaderDoc),
                               RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuillmereReaderView));
    AddDocTemplate(pDocTemplate);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);

    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    m_pMainWnd->DragAcceptFiles();
    return TRUE;
}

int CQuillmereReaderApp::ExitInstance()
{
    // The update window's workers end on their own: cut their network waits short, so none
    // outlives the program's objects.
    AfxCancelInternetRequests(TRUE);
    CUpdateDlg::WaitForWorkers(kExitWorkerWaitMs);
    AfxOleTerm(FALSE);
    return CWinAppEx::ExitInstance();
}

void CQuillmereReaderApp::PreLoadState()
{
    CString strName;
    strName.LoadString(IDS_EDIT_MENU);
    GetContextMenuManager()->AddMenu(strName, IDR_POPUP_EDIT);
}

void CQuillmereReaderApp::LoadCustomState()
{}

void CQuillmereReaderApp::SaveCustomState()
{}

// Opens the help page; when it is missing the shell's failure changes nothing.
void CQuillmereReaderApp::OnAppAbout()
{
    ShellExecute(nullptr, "open", m_strHelpHtmlPath, nullptr, nullptr, SW_SHOWNORMAL);
}
