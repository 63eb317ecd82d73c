#pragma once
// What both network-address bars do: a borderless, always-on-top strip with an address edit
// (1109), a go button (1110, tip "确定") and a hide button (1111, tip "放弃"). Go, or Enter in
// the bar, checks the address, starts the downloader when it is not running and posts one
// "DorvSoftDlAndPlay:" command to the main window; an invalid address gets a modal box, one
// longer than 2048 bytes the status message "输入的网址错误！". The bar hides itself after six
// seconds without a mouse move over it or a change of its text (timer 100, which runs for the
// window's whole life, also while the bar is hidden). Enter and Escape never close or destroy it.

#include "platform/platform.h"
#include "resources/resource.h"

class CNetAddressBar : public CDialogEx
{
    DECLARE_DYNAMIC(CNetAddressBar)
public:
    enum { TIMER_HIDE = 100, IDLE_SECONDS = 6, BAR_HEIGHT = 25 };
    // The longest address (blanks trimmed) that the bar sends, in bytes.
    static constexpr int kMaxAddressBytes = 2048;
    CNetAddressBar(UINT nIDTemplate, CWnd *pParent);
    ~CNetAddressBar() override;

    // 1 when the address, blanks trimmed at both ends, begins with "http://", "https://" or
    // "ftp://" (letter case counts) and holds no control character, no run of four blanks (the
    // command's field separator) and no string-command name; else 0. An address is data: it
    // can never act as, or split, a command.
    static BOOL IsValidNetAddress(CString strAddress);
    // Icons 485 and 486 on the go and hide buttons.
    void SetButtonIcons();
    // The edit on the left half of the screen's width, the two square buttons after it.
    void PlaceControls(int nScreenCx);

    CToolTipCtrl m_tipCtrl;
    // Seconds left before the bar hides itself.
    int m_nHideCountdown = 0;
    CButton m_btnGo;     // 1110
    CEdit m_editAddress; // 1109
    CButton m_btnHide;   // 1111

    void OnGo();

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void OnTimer(UINT_PTR nIDEvent);
    void OnHide();
    void OnAddressChange();

    DECLARE_MESSAGE_MAP()
};
