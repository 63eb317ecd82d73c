#pragma once
// A small dialog (template 413) with one rich-edit line; nothing in the program opens it.

#include "platform/platform.h"

class CMessageDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CMessageDlg)
public:
    enum { IDD = 413 };
    explicit CMessageDlg(CWnd *pParent = nullptr);

    CRichEditCtrl m_richEdit; // 1014

    // Would fit the rich edit to the dialog (300 pixels wide, the client height) if the message
    // map named it; it does not.
    void OnSize(UINT nType, int cx, int cy);

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    DECLARE_MESSAGE_MAP()
};
