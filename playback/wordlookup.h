#pragma once
// The dictionary as the text views use it: the word-detail pane and the mini word window belong
// to higher libraries, so the main frame names a provider once it has made them. Until then there
// is none and the views look nothing up.

#include "platform/platform.h"

class CExplorer1;

class CWordLookup
{
public:
    virtual ~CWordLookup() = default;

    // CDetailWordPane::ShowWord on the frame's word-detail pane; its result.
    virtual int ShowWord(const CString &strWord) = 0;
    // The online dictionary's page for a word (the word encoded).
    virtual CString DictionaryPageUrl(const CString &strWord) = 0;

    // The word-detail pane: visibility, showing it (no delay, not activated), docking it at its
    // place in the frame, its width, and its web view.
    virtual BOOL IsDictPaneVisible() = 0;
    virtual void ShowDictPane() = 0;
    virtual void DockDictPane() = 0;
    virtual void SetDictPaneWidth(int nWidth) = 0;
    virtual void NavigateDictPane(const CString &strUrl) = 0;
    virtual void RefreshDictPane() = 0;

    // The mini word window and its browser; null while they do not exist.
    virtual CWnd *MiniWindow() = 0;
    virtual CExplorer1 *MiniBrowser() = 0;
};

// The provider, or null while none has been named.
CWordLookup *GetWordLookup();
// Names the provider (null: none); the caller keeps it alive while it is named.
void SetWordLookup(CWordLookup *pLookup);
