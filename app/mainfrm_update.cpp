// The update check of the main frame: the server's address, and the manual check that command
// 33157 starts through timer 1800 and that hands a new version over to the downloader.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/net/hosts.h"
#include "platform/net/wininet.h"

// The first IPv4 address of the update server's host setting, its port kept ("127.0.0.1:8080");
// empty when the host cannot be resolved within the look-up time-out.
CString CMainFrame::ResolveServerAddress()
{
    return AfxResolveServerHost(AfxGetServerHost(HOST_UPDATE_SERVER));
}

void CMainFrame::OnUpdateSoft()
{
    SetTimer(1800, 1000, nullptr);
}

void CMainFrame::OnUpdateUpdateSoft(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// Timer 1800: one check per command; a newer version goes to the downloader, which is started
// hidden when it does not run.
void CMainFrame::RunUpdateCheckTimer()
{
    KillTimer(1800);
    if (CheckForUpdate() != 0)
        QueueDownloaderCommand("DorvSoftUpdate: ");
}

// PrdID.data, the product id for the downloader, written whole: a kill while writing leaves the
// id written before. FALSE (logged) when the file could not be written.
BOOL CMainFrame::WriteProductIdFile(const CString &strProductId)
{
    CWholeFile filePrdId;
    if (!filePrdId.Open(theApp.m_strPrdIdPath, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    filePrdId.WriteString(strProductId + "\n");
    return filePrdId.Commit();
}

// 1 when the server's update.data differs in length from the local one; 0 when it does not and
// on every failure, each with its message.
int CMainFrame::CheckForUpdate()
{
    CString strLocalStamp;
    if (PathFileExists(theApp.m_strUpdateDataPath))
        strLocalStamp.Format("%lld", theApp.GetFileSize(theApp.m_strUpdateDataPath));

    if (!InternetGetConnectedState(nullptr, 0)) {
        theApp.PostStatusMessage("您的电脑没有联网，不能更新！", "error", 5000);
        return 0;
    }
    const CString strServer = ResolveServerAddress();
    if (strServer.Find('.') < 0) {
        theApp.PostStatusMessage("获取服务器IP失败，请稍后再更新！", "error", 5000);
        return 0;
    }
    const CString strProductId = theApp.m_strProductId;
    if (strProductId.IsEmpty()) {
        theApp.PostStatusMessage("获取产品ID失败，不能更新！", "error", 5000);
        return 0;
    }
    // The downloader reads the product id from this file; the check goes ahead without it.
    WriteProductIdFile(strProductId);

    CString strServerStamp;
    if (CUpdateDlg::QueryServerStamp(strServer, strProductId, strServerStamp)
        != CUpdateDlg::ServerAnswer::Answered) {
        theApp.PostStatusMessage("无法建立与服务器连接，不能更新！", "error", 5000);
        return 0;
    }
    if (strServerStamp == strLocalStamp) {
        theApp.PostStatusMessageKind(3, "您的软件不需要更新。", 5);
        return 0;
    }
    theApp.PostStatusMessageKind(3, "检测到软件有可更新项，正在更新......", 5);
    return 1;
}
