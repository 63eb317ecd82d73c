#pragma once
// The mini word window: a borderless popup with a browser and five icon buttons whose clicks
// become commands in the application's word-button mailbox.

#include "controls/btnst.h"
#include "controls/explorer1.h"
#include "platform/platform.h"

class CMiniHtmlDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CMiniHtmlDlg)
public:
    enum { IDD = 409 };
    explicit CMiniHtmlDlg(CWnd *pParent = nullptr);
    ~CMiniHtmlDlg() override;

    CExplorer1 m_browser;    // 1001
    CButtonST m_btnPrevWord; // 1094
    CButtonST m_btnNextWord; // 1126
    CButtonST m_btnUnused1;  // 1127, hidden
    CButtonST m_btnUnused2;  // 1128, hidden
    CButtonST m_btnSaveWord; // 1129
    CButtonST m_btnDelWord;  // 1130
    CButtonST m_btnClose;    // 1131

    DECLARE_MESSAGE_MAP()
};
