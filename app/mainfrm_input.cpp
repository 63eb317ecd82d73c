// Files dropped on the main window, the playback keys that work from any window of the program,
// the dictionary-source and click-to-read ribbon items, and the desktop shortcut made on the
// first start.

#include <string>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"

namespace {

// libvlc's states.
constexpr int kVlcPaused = 4;

// Ctrl+Shift+R: the virtual key in the low byte, the modifier flags in the high byte.
constexpr WORD kShortcutHotkey = WORD('R' | (HOTKEYF_SHIFT | HOTKEYF_CONTROL) << 8);

// The file name of the running program, without its folder.
CString OwnExecutableName()
{
    char path[MAX_PATH * 4] = {};
    const DWORD nLength = GetModuleFileName(nullptr, path, sizeof path);
    if (nLength == 0 || nLength >= sizeof path)
        return "QuillmereReader";
    const CString strPath(path, int(nLength));
    return strPath.Mid(strPath.ReverseFind('\\') + 1);
}

// An edit box, or the edit field of a drop-down combo box: keys typed there are text.
bool IsTextField(HWND hWnd)
{
    char name[16] = {};
    if (GetClassName(hWnd, name, sizeof name) == 0)
        return false;
    const CString strClass(name);
    if (strClass.CompareNoCase("Edit") == 0)
        return true;
    CWnd *pWnd = CWnd::FromHandle(hWnd);
    return strClass.CompareNoCase("ComboBox") == 0 && pWnd
           && (pWnd->GetStyle() & CBS_DROPDOWNLIST) == CBS_DROPDOWN;
}

} // namespace

// The dropped media files become the local play list, which plays from its first entry. A
// folder or a missing path ends the list where it stands.
void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    const UINT nCount = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    theApp.m_arrLocalPlaylist.RemoveAll();
    theApp.m_nDlFileSize = 0;
    theApp.m_strNetMedia.Empty();
    for (UINT i = 0; i < nCount; ++i) {
        // The whole path, however long: a cut path would name another file or none.
        const UINT nLength = DragQueryFile(hDropInfo, i, nullptr, 0);
        std::string buffer(size_t(nLength) + 1, '\0');
        DragQueryFile(hDropInfo, i, buffer.data(), nLength + 1);
        CString strPath(buffer.c_str());
        strPath.Trim();
        if (IsDirectory(strPath) || !PathFileExists(strPath)) {
            theApp.PostStatusMessageKind(1, "不支持文件夹拖放！", 5);
            break;
        }
        const int nKind = theApp.GetMediaKind(strPath);
        if (nKind == 1 || nKind == 2)
            theApp.m_arrLocalPlaylist.Add(strPath);
    }
    DragFinish(hDropInfo);
    if (!theApp.m_arrLocalPlaylist.IsEmpty()) {
        theApp.m_nLocalPlaylistIndex = -1;
        theApp.m_strCurMediaPath = theApp.m_arrLocalPlaylist[0];
    }
    DispatchStringCommand("DorvSoftPlayerPlayLocalFile:", "DorvSoftPlayerPlayLocalFile:");
    SetForegroundWindow();
}

// Sees the key presses of every window of the program (the player window handles its own);
// it steers playback and lets every key go on to its window. Keys typed into a text field are
// the learner's text and steer nothing.
BOOL CMainFrame::PreTranslateMessage(MSG *pMsg)
{
    if (pMsg->message == WM_KEYDOWN && !IsTextField(pMsg->hwnd)) {
        CPlayerDlg &player = m_wndPlayerPane.m_dlgPlayer;
        const bool bPlaying = theApp.m_strPlayerState == "OnPlay";
        switch (pMsg->wParam) {
        case VK_SPACE:
            if (MainPlayer().GetState() == CVlcPlayer::kPlaying)
                OnPause();
            else if (MainPlayer().GetState() == kVlcPaused)
                OnPlay();
            break;
        case VK_ESCAPE:
            if (theApp.m_bMiniStyle && !theApp.m_bFullscreen) {
                SetMiniLayout(FALSE);
                theApp.m_bMiniStyle = 0;
            }
            break;
        case VK_LEFT:
            if (bPlaying)
                player.OnSeekBackward();
            break;
        case VK_RIGHT:
            if (bPlaying)
                player.OnSeekForward();
            break;
        case VK_UP:
            if (bPlaying)
                player.OnPlayPre();
            break;
        case VK_DOWN:
            if (bPlaying)
                player.OnPlayNext();
            break;
        default:
            break;
        }
    }
    return CFrameWndEx::PreTranslateMessage(pMsg);
}

void CMainFrame::OnMainLocalWord()
{
    theApp.m_strDictSource = "OnWordHome";
}

void CMainFrame::OnUpdateMainLocalWord(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_strDictSource == "OnWordHome");
}

void CMainFrame::OnMainOnlineWord()
{
    theApp.m_strDictSource = "OnWordWeb";
}

void CMainFrame::OnUpdateMainOnlineWord(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_strDictSource == "OnWordWeb");
}

void CMainFrame::OnClickModePause()
{
    theApp.m_strClickPauseMode = "Pause";
}

void CMainFrame::OnUpdateClickModePause(CCmdUI *pCmdUI)
{
    const bool bClickMode = theApp.m_strClickMode.GetLength() > 1;
    pCmdUI->Enable(bClickMode);
    pCmdUI->SetCheck(bClickMode && theApp.m_strClickPauseMode == "Pause");
}

void CMainFrame::OnClickModeContinue()
{
    theApp.m_strClickPauseMode = "Continue";
}

void CMainFrame::OnUpdateClickModeContinue(CCmdUI *pCmdUI)
{
    const bool bClickMode = theApp.m_strClickMode.GetLength() > 1;
    pCmdUI->Enable(bClickMode);
    pCmdUI->SetCheck(bClickMode && theApp.m_strClickPauseMode == "Continue");
}

// A shortcut named after the program's title on the user's desktop, with the hot key
// Ctrl+Shift+R. Without a desktop folder nothing is made.
void CMainFrame::CreateDesktopShortcut()
{
    const CString strTarget = theApp.m_strAppDir + OwnExecutableName();
    char szDesktop[MAX_PATH] = {};
    if (!SHGetSpecialFolderPath(m_hWnd, szDesktop, CSIDL_DESKTOPDIRECTORY, FALSE))
        return;
    CString strLink = szDesktop;
    strLink.AppendFormat("\\%s.lnk", AfxGetAppName());
    if (CreateShortcutFile(strTarget, strLink)) {
        std::string path(strLink.GetString());
        NotifyShellOfFile(SHCNE_CREATE | SHCNE_INTERRUPT, path.data());
    }
}

BOOL CMainFrame::CreateShortcutFile(const char *target, const char *linkPath)
{
    IShellLinkA *pLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<LPVOID *>(&pLink))))
        return FALSE;
    pLink->SetPath(target);
    pLink->SetHotkey(kShortcutHotkey);
    IPersistFile *pFile = nullptr;
    if (FAILED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&pFile)))) {
        pLink->Release();
        return FALSE;
    }
    // Sized to the path, so a long desktop path is never cut.
    std::wstring wide(size_t(MultiByteToWideChar(CP_ACP, 0, linkPath, -1, nullptr, 0)) + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wide.data(), int(wide.size()));
    pFile->Save(wide.c_str(), TRUE);
    pFile->Release();
    pLink->Release();
    return TRUE;
}

// Tells the shell that the file was made, then that its folder changed; cuts path at its last
// backslash.
void CMainFrame::NotifyShellOfFile(LONG nEvent, char *path)
{
    SHChangeNotify(nEvent, SHCNF_PATHA | SHCNF_FLUSH, path, nullptr);
    // Found as a character, never as the trail byte of a two-byte one.
    if (const int nSlash = CString(path).ReverseFind('\\'); nSlash >= 0)
        path[nSlash] = '\0';
    SHChangeNotify(SHCNE_UPDATEDIR | SHCNE_INTERRUPT, SHCNF_PATHA | SHCNF_FLUSH, path, nullptr);
}
