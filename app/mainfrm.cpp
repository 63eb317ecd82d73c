#include "app/mainfrm.h"

#include "app/quillmerereader.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

CString CMainFrame::GetAppDirectory()
{
    char path[MAX_PATH * 4] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    CString dir(path);
    return dir.Left(dir.ReverseFind('\\') + 1);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWndEx::OnCreate(lpCreateStruct) == -1)
        return -1;
    theApp.m_strAppDir = GetAppDirectory();
    theApp.m_strHelpHtmlPath = theApp.m_strAppDir + "AppData\\Help\\Help.html";
    return 0;
}

void CMainFrame::OnDropFiles(HDROP hDropInfo) { DragFinish(hDropInfo); }
