#pragma once
// A web view for a page of words: a double-click on a word copies it and has the main window
// look it up. WriteWordListPage builds such a page, word.html, from header.html and the word
// list wordlist.data (all in AppData\word\): a table of ten words a row, grouped by first
// character, the groups in alternating colours.

#include "platform/platform.h"

class CWordView : public CHtmlView
{
    DECLARE_DYNCREATE(CWordView)
public:
    CWordView() = default;

    static constexpr UINT_PTR TIMER_COPY_LOOKUP = 100;
    static constexpr UINT_PTR TIMER_COPY_LOOKUP_AGAIN = 200;
    static constexpr int kWordsPerRow = 10;

    BOOL PreTranslateMessage(MSG *pMsg) override;
    void OnTimer(UINT_PTR nIDEvent);
    // Writes word.html; leaves it as it was when header.html or wordlist.data cannot be read or
    // word.html cannot be written.
    void WriteWordListPage();

    CString m_strText;

protected:
    DECLARE_MESSAGE_MAP()
};
