/*
 * Runs the application on top of the toolkit. The one CWinApp registers itself when constructed,
 * and AfxWinMainWithDriver builds the toolkit application and stores the arguments. It then calls
 * InitApplication, InitInstance, Run and ExitInstance in that order. ParseCommandLine feeds the
 * stored arguments to CCommandLineInfo, and ProcessShellCommand picks the startup action from the
 * result. Settings, the recent-file list and shell file types all go through m_profile, and
 * CWinAppEx creates each of its managers on the first call that asks for it.
 */
#include "platform/win/winapp.h"

#include <QApplication>
#include <QCoreApplication>

#include "platform/core/allocator.h"
#include "platform/core/paths.h"
#include "platform/core/runtimedir.h"
#include "platform/core/trace.h"
#include "platform/gdi/icons.h"
#include "platform/testing/driver.h"
#include "platform/testing/hooks.h"
#include "platform/win/dialog.h"
#include "platform/win/idlework_p.h"
#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "platform/win/wnd_p.h"

namespace {

// Set by the most recently constructed CWinApp and cleared only by that object's destructor;
// nullptr until an application object exists.
CWinApp *theAppObject = nullptr;

// Filled by AfxSetCommandLine and read by ParseCommandLine; empty until set.
std::vector<CString> &commandLine()
{
    static std::vector<CString> args;
    return args;
}

} // namespace

CWinApp *AfxGetApp()
{
    return theAppObject;
}

// Without a name of its own the application is named by its title string, else its executable.
const char *AfxGetAppName()
{
    if (!theAppObject)
        return "";
    // The computed name lives in a function-local static, so m_pszAppName keeps pointing at valid
    // text. For "C:\tools\viewer.exe" with no title string, the text after the last backslash is
    // "viewer.exe" and the dot at index 6 cuts it to "viewer". Because the dot must be past index
    // 0, ".profile" keeps its name whole.
    if (!theAppObject->m_pszAppName) {
        static CString name;
        if (!name.LoadString(AFX_IDS_APP_TITLE)) {
            char path[MAX_PATH * 4] = {};
            GetModuleFileName(nullptr, path, sizeof path);
            name = CString(path).Mid(CString(path).ReverseFind('\\') + 1);
            if (int dot = name.ReverseFind('.'); dot > 0)
                name = name.Left(dot);
        }
        theAppObject->m_pszAppName = name;
    }
    return theAppObject->m_pszAppName;
}

CWnd *AfxGetMainWnd()
{
    return theAppObject ? theAppObject->m_pMainWnd : nullptr;
}

void AfxSetCommandLine(const std::vector<CString> &args)
{
    commandLine() = args;
}

BOOL AfxOleInit()
{
    // Fails only when the test hooks ask it to.
    return afxtest::OleInitFails() ? FALSE : TRUE;
}
void AfxOleTerm(BOOL)
{}
void AfxEnableControlContainer()
{}
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *picce)
{
    // Succeeds for any non-null structure; nothing is initialised.
    return picce != nullptr;
}

void AfxPostQuitMessage(int nExitCode)
{
    // In test mode a quit request does not end the event loop.
    if (QCoreApplication::instance() && !afxtest::IsTestMode())
        QCoreApplication::exit(nExitCode);
}

int AfxWinMain(int argc, char **argv)
{
    return AfxWinMainWithDriver(argc, argv, nullptr);
}

int AfxWinMainWithDriver(int argc, char **argv, const std::function<void()> &onStarted)
{
    // The allocator pools and the runtime directory are prepared before the toolkit application is
    // created.
    AfxLimitAllocatorPools();
    AfxPrepareRuntimeDirectory();
    afx::Application application(argc, argv);
    std::vector<CString> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(FromOsPath(argv[i]));
    AfxSetCommandLine(args);
    CWinApp *app = AfxGetApp();
    // No CWinApp was constructed, so there is nothing to run.
    if (!app)
        return 1;
    int code;
    // If either init step fails, the main window is destroyed and ExitInstance still runs. Its
    // code is returned, but 0 is turned into 1 so that a failed start never reports success.
    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
        return code ? code : 1;
    }
    // Runs only after a successful InitInstance, just before the event loop.
    if (onStarted)
        onStarted();
    app->Run();
    return app->ExitInstance();
}

// ---- CCommandLineInfo ------------------------------------------------------------------------

void CCommandLineInfo::ParseParam(const char *pszParam, BOOL bFlag, BOOL)
{
    // Flags are compared without regard to case; an unknown flag changes nothing.
    if (bFlag) {
        CString flag(pszParam);
        if (flag.CompareNoCase("pt") == 0)
            m_nShellCommand = FilePrintTo;
        else if (flag.CompareNoCase("p") == 0)
            m_nShellCommand = FilePrint;
        else if (flag.CompareNoCase("dde") == 0)
            m_nShellCommand = FileDDE;
        else if (flag.CompareNoCase("Embedding") == 0)
            m_bRunEmbedded = TRUE;
        else if (flag.CompareNoCase("Automation") == 0)
            m_bRunAutomated = TRUE;
        else if (flag.CompareNoCase("Register") == 0 || flag.CompareNoCase("Regserver") == 0)
            m_nShellCommand = AppRegister;
        else if (flag.CompareNoCase("Unregister") == 0 || flag.CompareNoCase("Unregserver") == 0)
            m_nShellCommand = AppUnregister;
        return;
    }
    // Only the first plain parameter becomes the file name. FileNew turns into FileOpen, but a
    // command set earlier is kept, so "/p doc.txt" prints doc.txt.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = pszParam;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}

// ---- managers --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMFCToolTipCtrl, CWnd)

void CTooltipManager::SetTooltipParams(UINT nTypes, CRuntimeClass *pRTC, CMFCToolTipInfo *pParams)
{
    m_nTypes = nTypes;
    m_pClass = pRTC;
    // A null pParams resets the parameters to their defaults.
    m_params = pParams ? *pParams : CMFCToolTipInfo{};
}

BOOL CContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId)
{
    // A name is kept only if its menu template exists. Duplicate names are appended, and
    // GetMenuByName returns the first match, or 0 when none matches.
    if (!lpszName || !AfxFindMenuTemplate(uiMenuResId))
        return FALSE;
    m_menus.emplace_back(lpszName, uiMenuResId);
    return TRUE;
}

UINT CContextMenuManager::GetMenuByName(LPCTSTR lpszName) const
{
    for (const auto &[name, id] : m_menus)
        if (name == lpszName)
            return id;
    return 0;
}

BOOL CContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd *pWndOwner,
                                        BOOL bOwnMessage, BOOL bRightAlign)
{
    CMenu menu;
    if (!menu.LoadMenu(uiMenuResId))
        return FALSE;
    // Only the first submenu of the resource is shown.
    CMenu *popup = menu.GetSubMenu(0);
    if (!popup)
        return FALSE;
    // Commands go to pWndOwner when bOwnMessage is set, otherwise to the main window; with no main
    // window they fall back to pWndOwner.
    CWnd *owner = bOwnMessage ? pWndOwner : AfxGetMainWnd();
    if (!owner)
        owner = pWndOwner;
    popup->TrackPopupMenu(bRightAlign ? TPM_RIGHTALIGN : TPM_LEFTALIGN, x, y, owner);
    return TRUE;
}

// ---- CWinThread ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

int CWinThread::ExitInstance()
{
    return 0;
}

int CWinThread::Run()
{
    // Without a toolkit application there is no loop to run; idle work is scheduled before the
    // loop starts.
    if (!QCoreApplication::instance())
        return -1;
    afx::ScheduleIdleWork();
    return QCoreApplication::exec();
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // The command UI of every descendant is updated only on the first idle pass (lCount <= 0);
    // returning FALSE reports no further idle work.
    if (lCount <= 0 && m_pMainWnd && IsWindow(m_pMainWnd->GetSafeHwnd()))
        m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG *)
{
    return FALSE;
}

// ---- CWinApp ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    theAppObject = this;
    // Without a name, m_pszAppName is left as it is, so AfxGetAppName can fill it on its first
    // call.
    if (lpszAppName) {
        m_strAppNameStorage = lpszAppName;
        m_pszAppName = m_strAppNameStorage;
    }
}

CWinApp::~CWinApp()
{
    // Destroying an older object leaves a newer registered application in place.
    if (theAppObject == this)
        theAppObject = nullptr;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return AfxLoadIcon(nIDResource);
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CWinApp::AddDocTemplate(CDocTemplate *pTemplate)
{
    m_templates.emplace_back(pTemplate);
}

CDocument *CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // Only the first document template is used.
    CDocTemplate *tmpl = GetFirstDocTemplate();
    return tmpl ? tmpl->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate *tmpl = GetFirstDocTemplate())
        tmpl->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    // Without a file chosen nothing changes; the file dialog comes with the layer's dialogs.
}

void CWinApp::OnFilePrintSetup()
{}

void CWinApp::ParseCommandLine(CCommandLineInfo &rCmdInfo)
{
    const std::vector<CString> &args = commandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        const CString &arg = args[i];
        // An argument is a flag when it is longer than one character, starts with '-' or '/' and
        // holds no backslash. "--Register" becomes "Register", "/p" becomes "p", and "-" alone or
        // a path like "/a\b" counts as a plain parameter. The last argument is marked as the last.
        const bool flag =
            arg.GetLength() > 1 && (arg[0] == '-' || arg[0] == '/') && arg.Find('\\') < 0;
        rCmdInfo.ParseParam(flag ? arg.Mid(arg[1] == '-' ? 2 : 1).GetString() : arg.GetString(),
                            flag, i + 1 == args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo &rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // When no handler takes ID_FILE_NEW, OnFileNew opens a new document through the first
        // template; success then means a main window now exists.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        // Registration writes the file types and returns FALSE, so startup stops.
        return FALSE; // registration only: the program does not run
    case CCommandLineInfo::AppUnregister:
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        return FALSE;
    default:
        return TRUE;
    }
}

void CWinApp::RegisterShellFileTypes(BOOL)
{
    CDocTemplate *tmpl = GetFirstDocTemplate();
    if (!tmpl)
        return;
    CString ext, typeId, typeName;
    tmpl->GetDocString(ext, CDocTemplate::filterExt);
    tmpl->GetDocString(typeId, CDocTemplate::regFileTypeId);
    tmpl->GetDocString(typeName, CDocTemplate::regFileTypeName);
    // Nothing is written unless both the extension and the type id are non-empty. The "Shell"
    // section then maps extension to type id and type id to type name.
    if (ext.IsEmpty() || typeId.IsEmpty())
        return;
    m_profile.WriteString("Shell", ext, typeId);
    m_profile.WriteString("Shell", typeId, typeName);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKeyStorage = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKeyStorage;
    // Calls AfxGetAppName, which may compute the name here for the first time.
    m_profile.SetKey(m_strRegistryKeyStorage, AfxGetAppName());
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_nMaxMRU = nMaxMRU;
    // The list is rebuilt from File1 to FileN, and empty entries are skipped, so gaps close up.
    // For nMaxMRU 0 the list stays empty.
    m_recentFiles.RemoveAll();
    for (UINT i = 1; i <= nMaxMRU; ++i) {
        CString entry;
        entry.Format("File%u", i);
        CString path = m_profile.GetString("Recent File List", entry, "");
        if (!path.IsEmpty())
            m_recentFiles.Add(path);
    }
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    // Does nothing while the list is off (m_nMaxMRU 0) or when the path is null or empty.
    if (m_nMaxMRU == 0 || !lpszPathName || !*lpszPathName)
        return;
    // A case-insensitive match is removed, the path goes to the front, the list is trimmed to the
    // limit and every entry is rewritten. With a limit of 4, adding c to [a,b,c,d] gives
    // [c,a,b,d].
    for (int i = 0; i < m_recentFiles.GetSize(); ++i)
        if (m_recentFiles[i].CompareNoCase(lpszPathName) == 0) {
            m_recentFiles.RemoveAt(i);
            break;
        }
    m_recentFiles.InsertAt(0, CString(lpszPathName));
    while (m_recentFiles.GetSize() > int(m_nMaxMRU))
        m_recentFiles.RemoveAt(m_recentFiles.GetUpperBound());
    for (int i = 0; i < m_recentFiles.GetSize(); ++i) {
        CString entry;
        entry.Format("File%d", i + 1);
        m_profile.WriteString("Recent File List", entry, m_recentFiles[i]);
    }
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    // The stored int is cast to UINT, so a negative value wraps.
    return UINT(m_profile.GetInt(lpszSection, lpszEntry, nDefault));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return m_profile.WriteInt(lpszSection, lpszEntry, nValue);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    // A null default reads as an empty string.
    return m_profile.GetString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "");
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return m_profile.WriteString(lpszSection, lpszEntry, lpszValue ? lpszValue : "");
}

// ---- CWinAppEx -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

CWinAppEx::CWinAppEx(BOOL bResourceSmartUpdate) : m_bResourceSmartUpdate(bResourceSmartUpdate)
{}

CWinAppEx::~CWinAppEx() = default;

BOOL CWinAppEx::InitContextMenuManager()
{
    // Each manager is created once; later calls keep the existing one and still return TRUE.
    if (!m_pContextMenuManager)
        m_pContextMenuManager = std::make_unique<CContextMenuManager>();
    return TRUE;
}

BOOL CWinAppEx::InitKeyboardManager()
{
    if (!m_pKeyboardManager)
        m_pKeyboardManager = std::make_unique<CKeyboardManager>();
    return TRUE;
}

BOOL CWinAppEx::InitTooltipManager()
{
    if (!m_pTooltipManager)
        m_pTooltipManager = std::make_unique<CTooltipManager>();
    return TRUE;
}

void CWinAppEx::LoadState()
{
    // PreLoadState runs before LoadCustomState.
    PreLoadState();
    LoadCustomState();
}
