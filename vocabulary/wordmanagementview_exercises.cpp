// The exercise commands of the vocabulary view and its secondary video window.

#include "app/quillmerereader.h"
#include "playback/purewmpdialog.h"
#include "vocabulary/wordmanagementview.h"

void CWordManagementView::OnGenerateExercise()
{
    // The app string marks the dialog as created, so it is created once and later calls reuse that
    // window.
    if (theApp.m_strExerciseDlgCreated.IsEmpty()) {
        theApp.m_strExerciseDlgCreated = "true";
        m_dlgExercise.Create(IDD_EXERCISE, nullptr);
        m_dlgExercise.ShowWindow(SW_HIDE);
    }
    // The exercise is generated while the dialog is hidden, then the dialog is shown normal and
    // maximized.
    m_dlgExercise.GenerateExercise();
    m_dlgExercise.ShowWindow(SW_SHOWNORMAL);
    m_dlgExercise.ShowWindow(SW_SHOWMAXIMIZED);
    m_dlgExercise.m_btnHandIn.EnableWindow(TRUE);
    // The player's output is bound to the video window again on each call.
    m_dlgExercise.m_player.SetOutputWindow(m_dlgExercise.m_wndVideo.GetSafeHwnd());
    m_dlgExercise.m_wndVideo.RedrawWindow(nullptr, nullptr,
                                          RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    HideSecondaryVideo();
}

void CWordManagementView::OnCheckHistory()
{
    if (theApp.m_strExerHistoryDlgCreated.IsEmpty()) {
        theApp.m_strExerHistoryDlgCreated = "true";
        m_dlgExerHistory.Create(IDD_EXERHISTORY, nullptr);
    }
    m_dlgExerHistory.ShowWindow(SW_SHOWNORMAL);
    m_dlgExerHistory.ShowWindow(SW_SHOWMAXIMIZED);
    // The list is emptied before Reload, so it holds only what Reload adds.
    m_dlgExerHistory.m_list.DeleteAllItems();
    m_dlgExerHistory.Reload();
    HideSecondaryVideo();
}

void CWordManagementView::HideSecondaryVideo()
{
    // Returns when the flag is already 0; otherwise the flag is cleared even when no window
    // exists.
    if (theApp.m_bPlayerWndShown == 0)
        return;
    theApp.m_bPlayerWndShown = 0;
    if (theApp.m_pPureWmpDlg && theApp.m_pPureWmpDlg->GetSafeHwnd())
        theApp.m_pPureWmpDlg->ShowWindow(SW_HIDE);
}

void CWordManagementView::StopSecondaryPlayer()
{
    // Stops only when the dialog object exists.
    if (theApp.m_pPureWmpDlg)
        theApp.m_pPureWmpDlg->m_player.Stop();
}
