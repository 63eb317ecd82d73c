#pragma once
// The reading view's Chinese caption strip: a borderless window whose read-only rich-edit text
// shows the Chinese line of the sentence being spoken. The reading view creates, places, fills
// and hides it.

#include "platform/platform.h"
#include "platform/richedit/richedit.h"

class CShowChnDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CShowChnDlg)
public:
    enum { IDD = 373 };
    explicit CShowChnDlg(CWnd *pParent = nullptr);

    // Blue bold text in the program's face and size on orange, read-only, as the control's
    // default format (text put in later takes it).
    void ApplyTextFormat();
    // Takes the tip text of the strip's placement beside the current line; the strip's text
    // stays as the reading view puts it.
    void SetTipText(const CString &strText);

    CRichEditCtrl m_richChn; // 1014
    CHARFORMAT2 m_cf{};

    void DoDataExchange(CDataExchange *pDX) override;
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
