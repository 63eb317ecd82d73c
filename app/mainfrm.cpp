#include "app/mainfrm.h"

#include "app/quillmerereader.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWndEx::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitPathsAndDefaults();
    LoadUiSettings();
    return 0;
}

void CMainFrame::OnDropFiles(HDROP hDropInfo) { DragFinish(hDropInfo); }
