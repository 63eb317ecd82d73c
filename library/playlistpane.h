#pragma once
// The talk playlist pane: a docking pane that shows the talks of the catalogue in a tree.

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "data/sqltable.h"
#include "library/multiseltree.h"
#include "platform/platform.h"

// The texts of the local tree's play list and play history items.
constexpr const char *kCurrentPlaylistNode = "当前播放列表";
constexpr const char *kPlayHistoryNode = "播放历史";

// The tree of talks, with the multiple selection of CMultiSelTree. Its image list holds five
// 16 x 16 pictures: 0 folder, 1 open folder, 2 video, 3 audio, 4 the item that plays. A plain
// click acts on the caret item 300 ms later (timer 100), a double-click likewise (timer 200).
class CLocalViewTree : public CMultiSelTree
{
    DECLARE_DYNAMIC(CLocalViewTree)
public:
    enum { TIMER_CLICK = 100, TIMER_DBLCLK = 200, CLICK_DELAY = 300 };
    CLocalViewTree() = default;
    // The first item, depth first from hStart and on over its later siblings, whose text holds
    // strText (case-sensitive; an empty text matches hStart); nullptr when none does.
    HTREEITEM FindItemByText(HTREEITEM hStart, const CString &strText) const;

    // Local media folders (localviewtree_folders.cpp). Folder items show image 0 (1 while open),
    // file items their media kind + 2 (3 video, 4 audio).
    void DeleteChildren(HTREEITEM hItem);
    // The folder's video and audio files, not its sub-folders, appended to
    // theApp.m_arrLocalPlaylist and, unless hParent is null, inserted last below hParent.
    void FillFromFolder(HTREEITEM hParent, CString strFolder);
    // The folder's sub-folders and video and audio files, all directly below hParent.
    void FillFolderLevel(int nDepth, CString strFolder, HTREEITEM hParent);
    // The folder's whole tree below hParent (FillFolderTree in library/folderfill.h).
    void BuildFolderTree(int nDepth, CString strFolder, HTREEITEM hParent);
    // 1 when the path names an existing folder.
    int IsFolder(CString strPath);
    // The item's top-level ancestor (the item itself at the top level), and the item's path
    // below it: "\" before each text from below the top-level item down to the item.
    HTREEITEM TopLevelItemOf(HTREEITEM hItem) const;
    CString PathBelowTopLevel(HTREEITEM hItem) const;
    // The name on the disk of an item whose text shows another (a folder shown without its
    // extension); every path on the disk is built from these names. Other items' names are
    // their texts.
    void SetItemName(HTREEITEM hItem, const CString &strName);
    CString ItemName(HTREEITEM hItem) const;
    // BuildFolderTree: the last folder item of each level (1 to 10), the last file items.
    HTREEITEM m_hFolderItems[11] = {};
    HTREEITEM m_hFileItem = nullptr;
    HTREEITEM m_hDeepFileItem = nullptr;

    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnClickReflect(NMHDR *pNMHDR, LRESULT *pResult);
    void OnDblClkReflect(NMHDR *pNMHDR, LRESULT *pResult);
    void OnRClickReflect(NMHDR *pNMHDR, LRESULT *pResult);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Timer 100 and the end of timer 200: an item with children opens or closes, showing the
    // open or the closed folder.
    void ToggleCaretItem();
    // Timer 100 on a folder item: its folder's entries, read again.
    void OnFolderClick(HTREEITEM hItem);
    // Timer 200 on a file item: the play request to the main window.
    void OnFileDoubleClick(HTREEITEM hItem);

    // Only items whose text differs from their name; handles are never reused, so an entry of
    // a deleted item is never read again.
    std::map<HTREEITEM, CString> m_mapItemNames;
};

class CPlayListPane : public CDockablePane
{
    DECLARE_DYNAMIC(CPlayListPane)
public:
    enum { IDC_TALK_TREE = 201 };
    // Timers of the pane: 100 starts with every button press (the talk-information popup);
    // 200 gives the tree the keyboard focus; 300 hides the popup once the cursor left it.
    enum { TIMER_PRESS = 100, TIMER_FOCUS_TREE = 200, TIMER_HIDE_TALK_INFO = 300 };
    CPlayListPane() = default;

    // Transcript, lyric and SubRip files of talks (playlistpane_export.cpp). Files are written
    // in text mode in the program's code page; each writer creates its file anew.
    // Commands 33221 and 33222: one transcript or lyric file per highlighted talk, in the
    // export folder, which is created when missing and opened in the shell first.
    void OnExportText();
    void OnExportLrc();
    void ExportTextFile(const CString &strScriptPath, const CString &strTextPath);
    // Writes nothing when the talk has no sentences.
    void ExportLrcFile(const CString &strScriptPath, const CString &strLrcPath);
    // Milliseconds given as text (its leading integer, below 0 read as 0): "01:02:03,004" and
    // "[01:05.030]"; the lyric tag's minutes go on counting past the hour ("[61:05.030]").
    CString FormatSrtTime(const CString &strMilliseconds);
    CString FormatLrcTime(const CString &strMilliseconds);
    // One .srt beside a subtitle database: the path's extension becomes ".srt", the database
    // read is the path without "-480p" and "-light" in its file name.
    void ExportSrtBoth(const CString &strScriptPath);
    void ExportSrtEnglish(const CString &strScriptPath);
    void ExportSrtChinese(const CString &strScriptPath);
    // Creates the export folder and the folders an output path inside it names; FALSE, after
    // the failure message, when one cannot be created or the path climbs out with "..".
    BOOL PrepareTextExportPath(const CString &strPath);
    BOOL PrepareLrcExportPath(const CString &strPath);
    BOOL FolderExists(const CString &strPath);
    BOOL CreateFolder(const CString &strPath);
    // Deletes the files directly in the folder whose names end in ".srt"; failures are traced.
    void DeleteSrtFiles(const CString &strFolder);

    // The talk-information popup (playlistpane_talkinfo.cpp): half a second after a press on a
    // talk, while theApp.m_strShowTalkInfo is on, the mini word window shows the talk's summary
    // and its speaker's summary from a page written to theApp.m_strTalkInfoHtmlPath.
    // Reads every catalogue row into the three caches, in catalogue order.
    void LoadTalkInfoCache();
    // Writes the page of the item's talk and shows it below or above the cursor. Shows nothing
    // for a talk the cache does not hold or when the page cannot be written.
    void ShowTalkInfo(const CString &strItemText);
    // Timer 100 and timer 300.
    void OnTalkInfoPressTimer();
    void OnTalkInfoHideTimer();
    enum { TALK_INFO_HEIGHT = 150 };
    // id + "+" + talk summary, and the speaker summary, as stored ("*" not yet "'"), one per row.
    CStringArray m_arrTalkSummaries;
    CStringArray m_arrSpeakerSummaries;
    // Media file name, talk id and word count of each row, three entries per row.
    CStringArray m_arrTalkFiles;
    // Screen positions: the cursor at the last look, the popup's top left; the pane's client
    // rectangle when the popup was shown.
    CPoint m_ptCursor;
    CPoint m_ptPopup;
    CRect m_rcTalkInfoClient;
    HTREEITEM m_hCaretItem = nullptr;
    CString m_strCaretText;

    // Download requests (playlistpane_download.cpp). Batch and copy act on the highlighted items
    // that are visible, top to bottom; watch on the caret item. The pane downloads nothing: the
    // frame's mailbox poll passes the commands to the downloader program.
    enum DownloadQuality { QualityNormal, QualityHigh, QualityLow };
    // "http://" + media server + "/talks/" + the media name made the quality's file.
    static CString BuildDownloadUrl(const CString &strMediaName, DownloadQuality quality);
    // "DorvSoftDlAndPlay:", address, theApp.m_strDownloadDir and media name, four blanks apart.
    static CString BuildDownloadCommand(const CString &strMediaName, DownloadQuality quality);
    // Commands 33226, 33227, 33236: one command per highlighted talk into
    // theApp.m_arrBatchDownload and the batch mailbox.
    void OnBatchDownload();
    void OnBatchDownloadHigh();
    void OnBatchDownloadLow();
    // Commands 33231, 33232, 33234: the caret talk's command, forwarded through the
    // download-and-play mailbox to be played while it arrives.
    void OnWatchDownload();
    void OnWatchDownloadHigh();
    void OnWatchDownloadLow();
    // Commands 33356, 33359, 33358: the highlighted talks' addresses on the clipboard, each
    // followed by "\n".
    void OnCopyDownloadUrls();
    void OnCopyDownloadUrlsHigh();
    void OnCopyDownloadUrlsLow();
    void BatchDownload(DownloadQuality quality);
    void WatchDownload(DownloadQuality quality);
    void CopyDownloadUrls(DownloadQuality quality);
    // The media names of the highlighted visible items, top to bottom; items whose text names
    // no ".mp4" or ".mp3" file are left out, and an item whose name is not plain gives "".
    CStringArray m_arrSelectedMedia;
    void CollectSelectedMedia();
    // The download command of a media name into m_strDownloadText; false for an empty name or
    // a command the downloader would misread (it is then not requested, and the request says so
    // with kUnusableDownloadText).
    bool BuildCheckedDownloadCommand(const CString &strMediaName, DownloadQuality quality);
    // "http://" + podcast server + "/talk/podcast/" + the name's part between its last "_" and
    // its first "." + "/None/" + the name; kept in m_strPodcastUrl. No caller.
    CString BuildPodcastUrl(const CString &strMediaName);
    CString m_strPodcastUrl;
    // Starts theApp.m_strDownloaderExePath hidden unless "DorvSoftDownloader.exe" runs; the
    // answer of the look goes to m_nDownloaderRunning (1 running, 0 not). No caller.
    void EnsureDownloaderRunning();
    int m_nDownloaderRunning = 0;
    // The command or clipboard text being built.
    CString m_strDownloadText;

    // Local media folders (playlistpane_folders.cpp). A top-level item whose text is a key of
    // theApp.m_strLocalFolderTable stands for that folder, with its sub-folders and media files
    // below; "当前播放列表" and "播放历史" are the play list's and the play history's items.
    // Command 33273: a folder chosen by the user becomes a stored folder and a filled item.
    void OnAddFolder();
    // Command 33274: the caret item's folder, a top-level item that is not a system one, is
    // forgotten after the user confirms.
    void OnDeleteFolder();
    // Command 33276: "LocalMediaPlaylistRefresh:" to the main window.
    void OnRefreshFolders();
    // Command 33275: the caret item's file or folder shown in the file manager.
    void OnOpenFolder();
    // Commands 33254 and 33265: transcripts or lyric files of the subtitle databases beside the
    // highlighted file items and the files below the highlighted folder items.
    void OnExportLocalText();
    void OnExportLocalLrc();
    // Command 33342: the highlighted videos without a subtitle database, into
    // theApp.m_arrNetSubtitleMedia and the network-subtitle mailbox.
    void OnGetNetSubtitles();
    // Command 33345: the highlighted items' rows of the play history are deleted.
    void OnDeleteHistoryItems();
    // The folder's whole tree below hParent, folders shown without their extension
    // (FillFolderTree in library/folderfill.h).
    void FillFolderNode(int nDepth, CString strFolder, HTREEITEM hParent);
    // The texts from the top-level item down to the item, joined by backslashes; an ancestor
    // without text ends the path above it.
    CString GetItemTreePath(HTREEITEM hItem);
    HTREEITEM GetTopLevelItem(HTREEITEM hItem);
    // The item's file or folder on the disk: the stored folder of the tree path's first text
    // followed by the rest of the path; empty when that text names no stored folder.
    CString GetItemFullPath(HTREEITEM hItem);
    // The subtitle database beside the item's file (its extension made ".script"), or empty.
    CString GetItemScriptPath(HTREEITEM hItem);
    // Appends the existing subtitle databases of the file items below the item, each level's
    // own files before those of its sub-folders, to m_arrExportScripts.
    void CollectFolderScripts(HTREEITEM hItem);
    // Whether m_arrExportScripts holds exactly the path. No caller.
    BOOL IsScriptCollected(const CString &strPath);
    // The subtitle databases of the last local export.
    CStringArray m_arrExportScripts;

    // The word-frequency index (wordfrequency.cpp). Scores every talk whose subtitle database
    // lies in the playlist folder: vocabulary-book words in its word list per thousand words
    // (the catalogue's word count), into the catalogue column wordfrq. Runs to its end on the
    // user-interface thread behind a progress bar; talks the catalogue cache (m_arrTalkFiles)
    // does not name as ".mp4" are left as they are.
    void RebuildWordFrequency();
    // The book's words, trimmed, into m_arrBookWords (empty when the book cannot be opened).
    void LoadVocabularyWords();
    // The number of pairs of equal words (letter case counts) of the book and the talk's word
    // list, whose trimmed words longer than one character go to m_arrScriptWords; 0 when the
    // database cannot be opened.
    int CountVocabularyHits(CString strScriptPath);
    // Stores the score text of the talk id; a failed update is skipped.
    void UpdateWordFrequency(CString strTalkId, CString strScore);
    // Stores the rebuild's (talk id, score text) pairs in one transaction: all or none.
    void StoreWordFrequencies(const std::vector<std::pair<CString, CString>> &scores);
    // hits x 1000 / word count, truncated; 0 for a word count (its leading decimal number) that
    // is not positive.
    static int WordFrequencyScore(int nHits, const CString &strWordCount);
    CStringArray m_arrBookWords;
    CStringArray m_arrScriptWords;

    // The interface colours (theApp.m_crText on theApp.m_crBack) on the talk tree.
    void SetTreeColors();
    // The tree's five 16 x 16 pictures: folder, loudspeaker, media disc, document, yellow disc.
    void SetTreeImages();
    // The regular interface font at (int)(20 x theApp.m_dScaleX) pixels on the tree.
    void SetTreeFont();
    // The tree covers the whole client area.
    void AdjustLayout();

    // The talks of a category ("" for all) sorted descending by a sort key ("" is "id"), through
    // the media filter (theApp.m_strMediaFilter "Both", "Script", "Vedio"), the famous filter and
    // the search text, which the listing consumes. Talks whose media and subtitle database both
    // exist are appended to theApp.m_arrLocalPlaylist under "Both". The count goes to
    // theApp.m_strPlaylistCountText and the pane's caption. A catalogue that cannot be opened
    // leaves the tree, the caption and the search text as they were.
    void LoadPlaylist(CString strCategory, CString strSortKey);
    // The famous talk ids of the catalogue, read once per run.
    void LoadFamousIds();
    // 1 when the item text begins with "[" + a famous id + "]".
    int IsFamousTalk(const CString &strItemText) const;

    // The full paths of the folder's subtitle databases (".script") or SubRip files (".srt"),
    // by the file name's ending, into m_arrFileList; sub-folders are not entered.
    void ListScriptFiles(CString strFolder);
    void ListSrtFiles(CString strFolder);
    // The folder's sub-folders (image 0) and media files (image 1) as tree items below the last
    // folder item of the level above; a folder seen before is not entered again.
    void ScanFolderTree(int nDepth, CString strFolder);

    // The talk catalogue (playlistpane_catalogue.cpp, library/talkcatalogue.h). m_pTalkDb is open
    // only within one routine (TalkDbConnection); GetTable runs one statement on it with the
    // values bound in order and answers the shared result (row 0 the column names), which the
    // next call replaces; null on an error.
    using QueryResult = SqlTable;
    CString FilePathToUtf8(CString strPath);
    QueryResult *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    const char *GetCell(const QueryResult *pResult, int nRow, int nColumn) const;
    const char *GetColumnName(const QueryResult *pResult, int nColumn) const;
    // The talks of a category ("" for all) sorted descending by a sort key; null, without running
    // anything, for a category or key that fails its check.
    QueryResult *SelectTalks(const CString &strCategory, const CString &strSortKey);
    sqlite3 *m_pTalkDb = nullptr;
    std::unique_ptr<QueryResult> m_pTableResult;

    // Talk items inserted by the last listing.
    int m_nShownCount = 0;
    // Set by a double-click, cleared by every button press.
    BOOL m_bDblClick = FALSE;
    // The picture of new talk items: 2, or 3 under the media filter "Script".
    int m_nItemImage = 2;
    CStringArray m_arrFileList;
    CStringArray m_arrFamousIds;
    // ScanFolderTree: the last folder item inserted at each level (1 to 10), the last file item.
    enum { MAX_FOLDER_LEVEL = 10 };
    HTREEITEM m_hFolderItems[MAX_FOLDER_LEVEL + 1] = {};
    HTREEITEM m_hFileItem = nullptr;
    // FillFolderNode: the last file item below the first level.
    HTREEITEM m_hDeepFileItem = nullptr;

    CLocalViewTree m_wndTalkTree;
    CImageList m_imgTree;

    BOOL PreTranslateMessage(MSG *pMsg) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnContextMenu(CWnd *pWnd, CPoint point);
    void OnSearch();

    DECLARE_MESSAGE_MAP()

    // A regular file of the path exists (a folder of the name is no media).
    static bool FileFound(const CString &strPath);

private:
    // The local exports; bLrc chooses lyric files over transcripts.
    void ExportLocalScripts(bool bLrc);
    // Lists the folder's files whose name ends in the extension (lower case, with its dot).
    void ListFilesByExtension(CString strFolder, const char *pszExtension);
    // One level of ScanFolderTree; visited holds the folders entered so far (device, inode).
    using FolderIds = std::set<std::pair<unsigned long long, unsigned long long>>;
    void ScanFolderLevel(int nDepth, const CString &strFolder, FolderIds &visited);
};
