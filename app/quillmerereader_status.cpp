// The pending status message: one slot that any operation (and the start-up update check's
// worker thread) fills, and that the main frame's one-second timers take.

#include "app/quillmerereader.h"
#include "app/showmsgdlg.h"

void CQuillmereReaderApp::PostStatusMessage(CString strText, CString strKindWord, int nMilliseconds)
{
    const int nKind = strKindWord == "error" ? 1 : strKindWord == "warning" ? 2 : 3;
    std::lock_guard lock(m_statusMutex);
    m_nStatusSeconds = nMilliseconds / 1000;
    m_strStatusText = std::move(strText);
    m_nStatusKind = nKind;
}

// The kind is stored as given; the consumers expect 1 error, 2 warning or 3 other.
void CQuillmereReaderApp::PostStatusMessageKind(int nKind, CString strText, int nSeconds)
{
    std::lock_guard lock(m_statusMutex);
    m_nStatusKind = nKind;
    m_nStatusSeconds = nSeconds;
    m_strStatusText = std::move(strText);
}

BOOL CQuillmereReaderApp::TakeStatusMessage(CString &strText, int &nKind, int &nSeconds)
{
    std::lock_guard lock(m_statusMutex);
    if (m_strStatusText.GetLength() < 2)
        return FALSE;
    strText = m_strStatusText;
    nKind = m_nStatusKind;
    nSeconds = m_nStatusSeconds;
    m_strStatusText.Empty();
    return TRUE;
}

// Called once by the main frame's creation; the window stays hidden until shown.
void CQuillmereReaderApp::CreateMessageDialog()
{
    m_pShowMsgDlg = new CShowMsgDlg();
    m_pShowMsgDlg->Create(CShowMsgDlg::IDD);
    m_pShowMsgDlg->MoveWindow(0, 0, 500, 50);
    m_pShowMsgDlg->ShowWindow(SW_HIDE);
    m_strMsgDlgCreated = "true";
}

// Shows the text in the message window, on red for "error", orange for "warning" and green
// otherwise. Does nothing before the window exists.
void CQuillmereReaderApp::ShowMessageWindow(CString strText, CString strKindWord)
{
    if (!m_pShowMsgDlg || !m_pShowMsgDlg->GetSafeHwnd())
        return;
    const COLORREF crBack = strKindWord == "error"     ? RGB(255, 0, 0)
                            : strKindWord == "warning" ? RGB(255, 165, 0)
                                                       : RGB(46, 139, 87);
    m_pShowMsgDlg->ShowText("  " + strText, crBack, RGB(255, 255, 255));
    m_pShowMsgDlg->ShowWindow(SW_SHOWNORMAL);
}
