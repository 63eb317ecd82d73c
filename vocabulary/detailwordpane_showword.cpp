// The pane's part of a look-up: the current word, the word box and the history. The dictionary
// and the online page follow in the dictionary's own change.
#include "app/quillmerereader.h"
#include "vocabulary/detailwordpane.h"

int CDetailWordPane::ShowWord(CString strWord)
{
    theApp.m_strMiniDlgTalkInfo.Empty();
    theApp.m_strCurWord = strWord;
    CString strKey = strWord;
    strKey.Trim();
    m_comboWord.SetWindowText(strKey);
    bool bKnown = false;
    for (INT_PTR i = 0; i < theApp.m_arrWordHistory.GetSize() && !bKnown; ++i)
        bKnown = theApp.m_arrWordHistory[i] == strWord;
    if (!bKnown)
        theApp.m_nWordHistoryIndex = int(theApp.m_arrWordHistory.Add(strWord));
    return 0;
}
