/*
 * Sets up the address bar in a fixed order: create, hide, icons, then layout. A failed create
 * returns FALSE with nothing else done.
 */
#include "app/quillmerereader.h"
#include "playback/playerdlg.h"

BOOL CPlayerDlg::CreateNetAddressBar()
{
    if (!m_dlgNetAddress.Create(IDD_DIALOG_NETADRESS, nullptr))
        return FALSE;
    m_dlgNetAddress.ShowWindow(SW_HIDE);
    m_dlgNetAddress.SetButtonIcons();
    m_dlgNetAddress.PlaceControls(theApp.m_nScreenCx);
    return TRUE;
}
