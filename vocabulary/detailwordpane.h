#pragma once
// The word-detail pane: a combo box with the looked-up word over the web view that shows its
// entry.

#include "platform/platform.h"
#include "vocabulary/wordonlineview.h"

class CDetailWordPane : public CDockablePane
{
    DECLARE_DYNAMIC(CDetailWordPane)
public:
    // The web view carries id 32833 while it is not the frame's active view.
    enum { IDC_WORD_COMBO = 1, IDC_WORD_VIEW = 32833 };
    CDetailWordPane() = default;

    CComboBox m_comboWord;
    // Owned by its window: a view deletes itself when the window goes.
    CWordOnlineView *m_pWordView = nullptr;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
