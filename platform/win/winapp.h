#pragma once
// The application object and the framework entry: main makes the toolkit application, then
// InitInstance, the event loop and ExitInstance run on the one global application object.

#include <memory>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/profile.h"
#include "platform/win/docview.h"

class CCommandLineInfo
{
public:
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;
    virtual ~CCommandLineInfo() = default;
    virtual void ParseParam(const char *pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
};

// The look of a tooltip as the application sets it.
struct CMFCToolTipInfo
{
    BOOL m_bBoldLabel = TRUE;
    BOOL m_bDrawDescription = TRUE;
    BOOL m_bDrawIcon = TRUE;
    BOOL m_bRoundedCorners = FALSE;
    BOOL m_bShowSeparator = TRUE;
    BOOL m_bBalloonTooltip = FALSE;
    BOOL m_bDrawSeparator = FALSE;
    BOOL m_bVislManagerTheme = FALSE;
    int m_nMaxDescrWidth = 200;
    int m_nGradientAngle = -1;
    COLORREF m_clrFill = COLORREF(-1);
    COLORREF m_clrFillGradient = COLORREF(-1);
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrBorder = COLORREF(-1);
};

class CMFCToolTipCtrl : public CWnd
{
    DECLARE_DYNCREATE(CMFCToolTipCtrl)
};

#define AFX_TOOLTIP_TYPE_ALL 0xFFFF

class CTooltipManager
{
public:
    void SetTooltipParams(UINT nTypes, CRuntimeClass *pRTC = nullptr,
                          CMFCToolTipInfo *pParams = nullptr);
    CRuntimeClass *GetTooltipClass() const { return m_pClass; }
    const CMFCToolTipInfo &GetParams() const { return m_params; }
    UINT GetTypes() const { return m_nTypes; }

private:
    UINT m_nTypes = 0;
    CRuntimeClass *m_pClass = nullptr;
    CMFCToolTipInfo m_params;
};

// Context menus registered by name for later display.
class CContextMenuManager
{
public:
    BOOL AddMenu(LPCTSTR lpszName, UINT uiMenuResId);
    UINT GetMenuByName(LPCTSTR lpszName) const;
    // Tracks the first popup of menu uiMenuResId at (x, y) (screen coordinates). The chosen
    // command goes to pWndOwner when bOwnMessage is TRUE, else to the main window. FALSE when
    // the menu is not registered or has no popup.
    BOOL ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd *pWndOwner, BOOL bOwnMessage = FALSE,
                       BOOL bRightAlign = FALSE);

private:
    std::vector<std::pair<CString, UINT>> m_menus;
};

class CKeyboardManager
{};

class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWnd *m_pMainWnd = nullptr;
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG *pMsg);
    // Idle work, run when the event loop has nothing left to do: lCount 0 updates the elements
    // of the main window's bars through their update handlers. FALSE: no more idle work.
    virtual BOOL OnIdle(LONG lCount);
    CWnd *GetMainWnd() const { return m_pMainWnd; }
};

class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication() { return TRUE; }
    BOOL InitInstance() override { return TRUE; }
    int ExitInstance() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo) override;

    // Documents.
    void AddDocTemplate(CDocTemplate *pTemplate);
    virtual CDocument *OpenDocumentFile(LPCTSTR lpszFileName);
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void ParseCommandLine(CCommandLineInfo &rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo &rCmdInfo);
    void EnableShellOpen() { m_bShellOpen = TRUE; }
    // Records the document type with the desktop: its extension and file-type id, kept in the
    // profile under "Shell".
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    CDocTemplate *GetFirstDocTemplate() const
    {
        return m_templates.empty() ? nullptr : m_templates.front().get();
    }

    // Profile (the registry's values, kept in an INI file).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    void AddToRecentFileList(LPCTSTR lpszPathName);
    const CStringArray &GetRecentFileList() const { return m_recentFiles; }
    void SetAppID(LPCTSTR lpszAppID) { m_strAppID = lpszAppID; }
    // The shared handle of a registered icon (see AfxRegisterIcon); nullptr when unknown.
    HICON LoadIcon(UINT nIDResource) const;

    const char *m_pszAppName = nullptr;
    const char *m_pszRegistryKey = nullptr;
    const char *m_pszExeName = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    DWORD m_dwRestartManagerSupportFlags = 0;
    CString m_strAppID;
    BOOL m_bShellOpen = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    CString m_strAppNameStorage;
    CString m_strRegistryKeyStorage;
    CProfileStore m_profile;
    CStringArray m_recentFiles;
    UINT m_nMaxMRU = 0;
};

#define AFX_RESTART_MANAGER_SUPPORT_ALL_ASPECTS 0x3F

class CWinAppEx : public CWinApp
{
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE);
    ~CWinAppEx() override;

    BOOL InitContextMenuManager();
    BOOL InitKeyboardManager();
    BOOL InitTooltipManager();
    CContextMenuManager *GetContextMenuManager() { return m_pContextMenuManager.get(); }
    CKeyboardManager *GetKeyboardManager() { return m_pKeyboardManager.get(); }
    CTooltipManager *GetTooltipManager() { return m_pTooltipManager.get(); }
    void EnableTaskbarInteraction(BOOL bEnable = TRUE) { m_bTaskbarInteraction = bEnable; }
    BOOL IsTaskbarInteractionEnabled() const { return m_bTaskbarInteraction; }
    // Values of the framework's own settings section ("Workspace") of the profile.
    int GetInt(LPCTSTR lpszEntry, int nDefault = 0)
    {
        return int(GetProfileInt("Workspace", lpszEntry, nDefault));
    }
    BOOL WriteInt(LPCTSTR lpszEntry, int nValue)
    {
        return WriteProfileInt("Workspace", lpszEntry, nValue);
    }

    // Loads the saved state of the interface once the main frame exists: PreLoadState first,
    // then LoadCustomState.
    void LoadState();
    virtual void PreLoadState() {}
    virtual void LoadCustomState() {}
    virtual void SaveCustomState() {}

    BOOL m_bResourceSmartUpdate;
    BOOL m_bTaskbarInteraction = TRUE;

private:
    std::unique_ptr<CContextMenuManager> m_pContextMenuManager;
    std::unique_ptr<CKeyboardManager> m_pKeyboardManager;
    std::unique_ptr<CTooltipManager> m_pTooltipManager;
};

#define AFX_IDS_APP_TITLE 0xE000

CWinApp *AfxGetApp();
const char *AfxGetAppName();

// Runs the application object: makes the toolkit application from the command line, then
// InitInstance, the event loop and ExitInstance. The command-line arguments are program text.
int AfxWinMain(int argc, char **argv);
// The arguments ParseCommandLine reads (AfxWinMain sets them from main's; tests set their own).
void AfxSetCommandLine(const std::vector<CString> &args);

BOOL AfxOleInit();
void AfxOleTerm(BOOL bJustRevoke = FALSE);
void AfxEnableControlContainer();
void AfxPostQuitMessage(int nExitCode);

struct INITCOMMONCONTROLSEX
{
    DWORD dwSize;
    DWORD dwICC;
};
#define ICC_WIN95_CLASSES 0x000000FF
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *picce);
