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

    // Opens a file, or an address starting with "http:" with a long network cache.
    void OpenMediaOrUrl(CString strText);

    // The subtitle choices of menu 399 (theApp.m_strPureWmpSubtitle: "Both", "Eng", "Chn" or
    // "" for none): the generated tracks are the last three of the player's list.
    void OnSubtitleBoth();
    void OnSubtitleEng();
    void OnSubtitleChn();
    void OnSubtitleNone();
    void OnUpdateSubtitleChoice(CCmdUI *pCmdUI);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC *pDC);
    // Once playback has started, the video surface fills the window.
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnInitMenuPopup(CMenu *pPopupMenu, UINT nIndex, BOOL bSysMenu);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
    // Enter and Escape leave the window open.
    void OnOK() override;
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()
};
