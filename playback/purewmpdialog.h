#pragma once
// The video host: a second, independent video window, created hidden once at start-up by the
// application object and reached through theApp.m_pPureWmpDlg. Its users show and hide it and
// drive its player directly; the dialog itself only hosts the video surface.

#include "platform/platform.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"

class CPureWMPDialog : public CDialogEx
{
    DECLARE_DYNAMIC(CPureWMPDialog)
public:
    enum { IDD = IDD_PUREWMPDIALOG };
    explicit CPureWMPDialog(CWnd *pParent = nullptr);
    ~CPureWMPDialog() override;

    CVlcPlayer m_player;   // the dialog's own player, its video on m_staticVideo
    CStatic m_staticVideo; // 1106, the video surface
    CString m_strMediaUrl; // the path or address last opened

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    // Enter and Escape leave the window open.
    void OnOK() override;
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()
};
