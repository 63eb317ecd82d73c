#pragma once
// The mini word window: a borderless popup with a browser and five icon buttons whose clicks
// become commands in the application's word-button mailbox (theApp.m_strWordButtonCmd), carried
// out by the main frame's one-second poll. Its users move, show and navigate it themselves.

#include "controls/btnst.h"
#include "controls/explorer1.h"
#include "platform/platform.h"

class CMiniHtmlDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CMiniHtmlDlg)
public:
    enum { IDD = 409 };
    // Side of a button in the word layout; the buttons of a talk summary are one pixel.
    static constexpr int kButtonSize = 24;
    // The browser starts this far below the top in the word layout.
    static constexpr int kBrowserTop = 25;

    explicit CMiniHtmlDlg(CWnd *pParent = nullptr);
    ~CMiniHtmlDlg() override;

    CToolTipCtrl m_toolTip;  // one tool per used button
    CExplorer1 m_browser;    // 1001
    CButtonST m_btnPrevWord; // 1094
    CButtonST m_btnNextWord; // 1126
    CButtonST m_btnUnused1;  // 1127, hidden
    CButtonST m_btnUnused2;  // 1128, hidden
    CButtonST m_btnSaveWord; // 1129
    CButtonST m_btnDelWord;  // 1130
    CButtonST m_btnClose;    // 1131

    BOOL PreTranslateMessage(MSG *pMsg) override;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape never close or destroy the window.
    void OnOK() override {}
    void OnCancel() override {}

    // Lays the buttons and the browser out for a word, or the browser alone for a talk summary
    // (theApp.m_strMiniDlgTalkInfo not empty).
    void OnSize(UINT nType, int cx, int cy);
    void OnPrevWord();
    void OnNextWord();
    void OnSaveWord();
    void OnDelWord();
    void OnCloseButton();

    DECLARE_MESSAGE_MAP()

private:
    bool isUsedButton(HWND hWnd) const;
};
