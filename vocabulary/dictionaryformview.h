#pragma once
// A central dictionary form of an earlier layout: a word box above two web pages.

#include "controls/explorer1.h"
#include "platform/platform.h"
#include "resources/resource.h"

class CDictionaryFormView : public CFormView
{
    DECLARE_DYNCREATE(CDictionaryFormView)
public:
    enum { IDD = IDD_DICTIONARY_FORM };
    CDictionaryFormView();

    // Set: the two pages share the height, one above the other; clear: the first page takes
    // it and the second shrinks to a point. Nothing in the program sets it.
    int m_nSplit = 0;
    CExplorer1 m_browserFirst;  // 1001
    CExplorer1 m_browserSecond; // 1002
    CComboBox m_comboWord;      // 1096

    void OnSize(UINT nType, int cx, int cy);

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    DECLARE_MESSAGE_MAP()
};
