#pragma once
// The word-detail pane: a toolbar (look-up history, local or online dictionary, vocabulary
// book), a word box with autocomplete from the local dictionary, and the web view that shows the
// entry. It lends its dictionary connection and query helper to the look-up and the stores.

#include <memory>
#include <vector>

#include <sqlite3.h>

#include "controls/navigatetoolbar.h"
#include "data/sqltable.h"
#include "platform/platform.h"
#include "resources/resource.h"
#include "vocabulary/wordonlineview.h"

class CDetailWordPane : public CDockablePane
{
    DECLARE_DYNAMIC(CDetailWordPane)
public:
    // Timers: the double-click's copy, the clipboard read, the look-up of a picked list item.
    enum { TIMER_COPY = 100, TIMER_CLIPBOARD = 200, TIMER_PICKED = 300 };
    using QueryResult = SqlTable;

    CDetailWordPane() = default;
    ~CDetailWordPane() override;

    CComboBox m_comboWord;
    CNavigateToolBar m_wndToolBar;
    // Owned by its window: a view deletes itself when the window goes.
    CWordOnlineView *m_pWordView = nullptr;

    // The connection of the operation in progress; no operation keeps it open between messages.
    sqlite3 *m_pDb = nullptr;

    // The whole look-up of a word: the local dictionary with the inflection fallback, else the
    // online page. 1 when an entry was shown or the online source is chosen, else 0.
    virtual int ShowWord(CString strWord);
    // One candidate form against the open dictionary: writes and shows the word page when it is a
    // head word (1), else 0 with nothing written.
    int LookupAndRender(CString strCandidate);
    // Whether the dictionary holds the word or its -s/-d, -es/-ed stem; no page is written.
    int HasDictEntry(CString strWord);
    // Whether the open dictionary holds the form.
    int HasDictForm(CString strForm);
    // Runs one statement with bound values on the open connection into the shared result, valid
    // until the next call; null on failure.
    QueryResult *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    const char *GetCell(const QueryResult *pResult, int nRow, int nColumn) const;
    CString FilePathToUtf8(CString strPath);
    // The vocabulary book (detailwordpane_vocabbook.cpp): commands 33346 and 33347 add and
    // remove theApp.m_strCurWord; SaveWord adds a given word, without messages when
    // theApp.m_strQuietSave is set (it is emptied after the attempt). Each opens and closes the
    // book and reports through the timed status message.
    void OnSaveWord();
    void OnDelWord();
    void SaveWord(CString strWord);
    // The online dictionary's page for a word: its search address with the word encoded.
    static CString OnlineDictionaryUrl(const CString &strWord);
    // Shows the online translation of a text in the view.
    void TranslateOnWeb(CString strText);
    // The subtitle package store (detailwordpane_packages.cpp), keyed by a media file's digest
    // key. IsPackageStored asks the ".data" files below theApp.m_strSubtitlesDir in order and
    // answers 0 as soon as one cannot be opened; LoadSubtitlePackage looks for
    // theApp.m_strPackageKey, skipping such files, and unpacks a found package's script into
    // theApp.m_strTmpScriptPath as the current subtitle database (the key when found, else "");
    // ExtractPackageBlob writes a stored package to theApp.m_strTmpJpgPath and names it;
    // StorePackage adds theApp.m_strTmpJpgPath under the key to theApp.m_strSubtitleStorePath,
    // keeping a package already stored. Nothing but a damaged package is reported.
    int IsPackageStored(CString strKey);
    CString LoadSubtitlePackage();
    CString ExtractPackageBlob(CString strStoreFile, CString strKey);
    void StorePackage(CString strKey);
    void StoreCurrentPackage();
    // The ".script" files directly in the subtitles folder, appended to m_arrStoreScriptFiles.
    void CollectStoreScriptFiles();
    CStringArray m_arrStoreScriptFiles;
    // Kept for callers outside the program: element i of the integer list, or 0 past its end.
    int GetIntAt(int i) const;
    void OnPaneIdle() {}
    void OnPaneReset() {}

    BOOL PreTranslateMessage(MSG *pMsg) override;
    void AdjustLayout();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnWordPrev();
    void OnWordNext();
    void OnWordWeb();
    void OnWordHome();
    void OnUpdateWordPrev(CCmdUI *pCmdUI);
    void OnUpdateWordNext(CCmdUI *pCmdUI);
    void OnUpdateWordWeb(CCmdUI *pCmdUI);
    void OnUpdateWordHome(CCmdUI *pCmdUI);
    void OnEditChangeWord();
    void OnCloseUpWord();

    DECLARE_MESSAGE_MAP()

private:
    enum class DictOpen { Opened, Missing, Failed };
    DictOpen openDictionary();
    // The entry of a head word (stored form: "'" as "*"), or nullptr when it is missing.
    const char *findEntry(const CString &strKey);
    bool writeWordPage(const char *pszEntry);
    // Writes the page of an entry and, unless silent, shows it; false when it was not written.
    bool showEntry(const char *pszEntry);
    void showOnline(const CString &strWord);
    // The view shows the page of the word in the box: at once while the pane is shown, else
    // when it is next shown (a silent look-up leaves the pane as it is).
    void followWord(const CString &strPage);
    void showFollowedWord();
    void lookUpComboText();
    bool openVocabBook(int nFlags);
    // Opens a database file into m_pDb; on failure m_pDb stays null.
    bool openDatabase(const CString &strPath, int nFlags);
    void closeDatabase();
    int storeHoldsKey(const CString &strKey);
    void pressCopy();

    // Set when a found entry's page could not be written: the look-up in progress stops.
    bool m_bPageFailed = false;

    std::unique_ptr<QueryResult> m_pTableResult;
    std::vector<int> m_arrInts;
    CString m_strClipText;
    CString m_strOnlineUrl;
    // The page of the word in the box that the view has not shown yet; empty when it shows it.
    CString m_strUnshownPage;
};
