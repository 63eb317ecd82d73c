#pragma once
// The main frame window: ribbon, status bar, caption bar, the three docking panes (playlist,
// word detail, player), the hidden auxiliary windows and the central views.

#include <memory>

#include <sqlite3.h>

#include "app/mycaptionbar.h"
#include "app/searchdlg.h"
#include "data/sqltable.h"
#include "library/filesha1.h"
#include "library/inputnetadressdlg.h"
#include "library/playlistpane.h"
#include "library/updatedlg.h"
#include "platform/platform.h"
#include "playback/playerpane.h"
#include "vocabulary/detailwordpane.h"

class CQuillmereReaderView;
class CWordLookup;

class CMainFrame : public CFrameWndEx
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT &cs) override;

    // The folder of the program, with a trailing backslash; empty (and an error message pending)
    // when the program's file name cannot be read.
    static CString GetAppDirectory();

    // Data paths, table names and defaults of the program-wide state, the hidden update window
    // and address bar, and the frame's first timers. Runs once, while the frame is created.
    void InitPathsAndDefaults();
    // The interface settings file (AppData\UserData\UI.data): read once while the frame is
    // created, written once when it closes. SaveUiSettings answers whether the file was
    // written; CanSaveUiSettings whether it can be, asked at creation so that the learner is
    // told while the settings can still be kept.
    void LoadUiSettings();
    bool SaveUiSettings();
    bool CanSaveUiSettings() const;

    // Creation steps of OnCreate; FALSE when the window could not be made.
    BOOL CreateStatusBar();
    BOOL CreateCaptionBar();
    BOOL CreateDockingWindows();

    // Owned windows and objects, in construction order.
    CUpdateDlg m_dlgUpdate;
    CFileSha1 m_fileSha1;
    CInputNetAdressDlg m_dlgNetAddress;

    CString m_strAppDir;
    CString m_strPlaylistDir;
    CString m_strNewDownloaderExePath;
    CString m_strFirstStartMarkerPath;
    CString m_strToolbarShown;
    CString m_strScriptPath;
    CString m_strClipText;
    CString m_strLastClipText;
    CString m_strSearchText;
    CString m_strLastSearchText;
    CString m_strCategoryName;
    CString m_strWebLookupUrl;
    CString m_strSql;
    CString m_strTemp;
    int m_nSearchIdleTicks = 0;
    int m_nStatusRetries = 0;
    CStringArray m_arrFoundFiles;
    CStringArray m_arrDownloaderQueue;
    CStringArray m_arrStatusLines;
    CFileFind m_findFile;
    CFileFind m_findExchange;

    CMFCRibbonBar m_wndRibbonBar{TRUE};
    CMFCRibbonApplicationButton m_MainButton;
    CMFCRibbonStatusBar m_wndStatusBar;
    CPlayListPane m_wndPlaylistPane;
    CDetailWordPane m_wndWordPane;
    CPlayerPane m_wndPlayerPane;
    CMyCaptionBar m_wndCaptionBar;
    CSearchDlg m_dlgSearch;

    // Not owned.
    CView *m_pOldView = nullptr;
    CView *m_pNewView = nullptr;
    CMFCRibbonBaseElement *m_pStatusPane = nullptr;
    CMFCRibbonSlider *m_pProgressSlider = nullptr;
    CMFCRibbonSlider *m_pVolumeSlider = nullptr;
    CMFCRibbonBar *m_pRibbonBar = nullptr;
    CMFCRibbonCategory *m_pActiveCategory = nullptr;
    CView *m_pReaderView = nullptr;
    HICON m_hStatusIcon = nullptr;

    // The frame's own database access: one statement with bound values into the shared result
    // (replaced by the next call), or null on an error (m_nDbResult holds the code); the cell of
    // data row nRow, or null outside the result or for a NULL cell.
    sqlite3 *m_pDb = nullptr;
    int m_nDbResult = 0;
    std::unique_ptr<SqlTable> m_pTableResult;
    SqlTable *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    const char *GetCell(const SqlTable *pResult, int nRow, int nColumn) const;
    // Command 33271 (mainfrm_scriptoffset.cpp): the subtitle offset added for good to every
    // start and end time of the talk's subtitle database. The word-management view, when
    // active, takes the command first (its word import).
    void OnSaveScriptChange();
    void OnUpdateSaveScriptChange(CCmdUI *pCmdUI);
    bool SaveSubtitleOffset(CString strDbPath, int nOffsetMs);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnUpdateFilePrintPreview(CCmdUI *pCmdUI);

    // Caption-bar messages (mainfrm_caption.cpp): dropped while the player is full screen.
    void ShowCaptionMessage(int nKind, CString strText, int nSeconds);
    // The look of the window, ids 205..219 (mainfrm_look.cpp).
    void OnApplicationLook(UINT id);
    void OnUpdateApplicationLook(CCmdUI *pCmdUI);
    void ApplyLookColors(UINT id);
    // The frame's timers (mainfrm_timers.cpp). FormatPlayTime gives "mm:ss", minutes not
    // limited to two digits; SetStatusPaneText sets and redraws a status-bar pane.
    void OnTimer(UINT_PTR nIDEvent);
    static CString FormatPlayTime(LONGLONG nMilliseconds);
    void SetStatusPaneText(UINT nPaneId, const CString &strText);
    // The sentence counter while no talk's sentences are current.
    static constexpr const char *kNoSentenceCounter = "第0000句/共0000句";
    void ShowPlayProgress();
    // Writes the current talk's sentence counter (none while no talk's sentences are current).
    void ShowSentenceCounter();
    void PollSearchBox();
    void RunStartupChores();
    void OpenPendingMedia();
    // Ticks of timer 2300 spent waiting for a missing blank subtitle database.
    int m_nScriptWaitTicks = 0;
    // Chooses the subtitle database for a media file and (re)starts the one-second open-and-play
    // timer (mainfrm_script.cpp).
    static constexpr UINT_PTR TIMER_OPEN_SCRIPT_MEDIA = 2300;
    void FindScriptForMedia(CString strMediaPath);

    // Downloader exchange (mainfrm_downloader.cpp): the command queue and files, the reply
    // file, the status files and the download text of pane 40000. User-interface thread only.
    // FALSE, and nothing queued or started, for a command the downloader would not read as it
    // was meant (CQuillmereReaderApp::IsSafeDownloaderCommand).
    BOOL QueueDownloaderCommand(CString strCommand);
    // Starts the downloader hidden, dropping a command left for one that no longer runs.
    void StartDownloader();
    // Writes one queued command once the downloader has taken the last (timer 1300).
    void WriteDownloaderCommand();
    void ReadDownloaderCommand();
    CString FindDownloaderStatusFile();
    void ReadDownloaderStatus();
    // Appends every file below the folder (trailing backslash) to m_arrFoundFiles.
    void ListFilesRecursive(CString strFolder);
    void ShowDownloadInfo(const CString &strText);
    // The download text of no transfer: speed and progress at zero.
    void ShowIdleDownloadInfo();
    int m_nDlRunning = 0;
    int m_nNoStatusCount = 0;
    int m_nDlIdleCount = 0;
    LONGLONG m_nDlReadyBytes = 0;
    CString m_strDlTaskText;
    CString m_strStatusMediaPath;
    CString m_strDownloadInfo;
    // The status file found too short on the last polls, and on how many in a row.
    CString m_strShortStatusPath;
    int m_nShortStatusPolls = 0;

    // Playback commands (mainfrm_playback.cpp): play, pause, stop and reset of the main player,
    // the two ways a talk is opened into the reading view, the dictionary source, and the
    // update handlers that enable them.
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnResetPlayer();
    void PlayFromSavedTime();
    void PlayFromCurrentSentence();
    void OpenScriptInReader();
    void OpenLocalMedia(CString strMediaPath);
    // WM_OPEN_LOCAL_MEDIA: OpenLocalMedia for a lower library's view. Always 1.
    LRESULT OnOpenLocalMediaRequest(WPARAM wParam, LPARAM lParam);
    void OnUseWebDict();
    void OnUseLocalDict();
    void OnUpdatePlay(CCmdUI *pCmdUI);
    void OnUpdatePauseOrStop(CCmdUI *pCmdUI);
    void OnUpdateResetPlayer(CCmdUI *pCmdUI);
    void OnUpdateUseWebDict(CCmdUI *pCmdUI);
    void OnUpdateUseLocalDict(CCmdUI *pCmdUI);
    void OnUpdateSaveFile(CCmdUI *pCmdUI);
    void OnUpdateVolume(CCmdUI *pCmdUI);
    CVlcPlayer &MainPlayer();
    // Pane 32816 and theApp.m_strPlayStatusText.
    void SetPlayerStateText(const char *pszText);
    // Pane 32816 shows "正在下载......" over the player's state text since a download request.
    BOOL m_bDownloadTextShown = FALSE;
    // Puts pane 32816 back to the player's state text (the idle text before any) once the
    // download it announced has ended.
    void EndDownloadText();
    CQuillmereReaderView *ActiveReaderView() const;
    // The central view of the id becomes the active one, made on first use (mainfrm_views.cpp).
    void SwitchView(UINT nViewId);
    // Brings the player pane forward in place of the playlist pane (mainfrm_views.cpp).
    void OnShowPlayer();
    // The ribbon's category changed: the central view, the panes and the secondary video window
    // follow it (mainfrm_views.cpp). Always 1.
    LRESULT OnChangeRibbonCategory(WPARAM wParam, LPARAM lParam);
    // Brings the playlist pane forward, across the screen for the catalogue.
    void OnPlaylist();
    void OnUpdatePlaylist(CCmdUI *pCmdUI);
    // "查看" of "配置" while another view is active: the help view becomes the central view and
    // shows the help page (mainfrm_views.cpp).
    void OnShowHelp();

    // Pane widths and layouts (mainfrm_panes.cpp). A setter takes the width (the height for a
    // pane docked at the top or bottom); a floating pane keeps its size. With the player and the
    // dictionary both shown, their setters keep the central view a third of the frame's width.
    void SetDictPaneWidth(int nWidth);
    void SetPlaylistPaneWidth(int nWidth);
    void SetPlayerPaneWidth(int nWidth);
    void OnOpenDict();
    // Also gives a pane that gave way to a width setting its width back once the pane set is
    // hidden.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // The dictionary services the text views use, and command 32951: the bilingual view in
    // place of the reading view and back (mainfrm_wordlookup.cpp).
    static CWordLookup &WordLookup();
    void OnBilingualView();
    void Relayout();
    void OnSize(UINT nType, int cx, int cy);
    // The frame's window rectangle (screen coordinates) as of the last resize.
    CRect m_rectFrame;
    static BOOL IsDirectory(const CString &strPath);
    static BOOL MakeDirectory(const CString &strPath);
    static CString GetOsVersionName();
    static CString FormatAssTime(CString strMilliseconds);
    // The word-button mailbox (mainfrm_wordbuttons.cpp), a step of the one-second mailbox poll:
    // previous and next word through the look-up history, shown in the mini word window, and the
    // word pane's save and delete commands.
    void PollWordButtonMailbox();

    // String commands (mainfrm_strcmd.cpp): WM_STRING_COMMAND texts from other windows and the
    // frame's own dispatches, the play-list steps, the mini layout, seek and volume.
    LRESULT OnStringCommand(WPARAM wParam, LPARAM lParam);
    void DispatchStringCommand(CString strText, CString strCopy);
    void PlayPrevious();
    void PlayNext();
    void ApplyVolume();
    void SeekFromProgressSlider();
    void MaxPanPane(int nWidth);
    void MaxPanPaneUnused(int nWidth);
    // The actions of "DorvSoftPlayerPlayLocalFile:" and "DorvSoftDlAndPlay:": false ends the
    // dispatch.
    bool PlayCurrentMediaFile();
    bool DownloadAndPlay();
    void MarkPlayingItem(const CString &strMediaName);
    // The folder of a media file as the play list, its file marked (mainfrm_strcmd.cpp).
    void ShowFolderOfMedia(const CString &strPath);
    // The command mailboxes of theApp (mainfrm_mailboxes.cpp), looked into once a second by
    // timer 1300: each request is cleared, then acted on.
    void PollCommandMailboxes();
    // Subtitle packages from the subtitle server (mainfrm_netsubtitle.cpp), keyed by the media
    // file's digest key. The single fetch is for theApp.m_strPendingMediaPath and stores its
    // package with timer 2600; the batch takes theApp.m_arrNetSubtitleMedia one media per tick
    // of timer 3300, timer 3400 storing a downloaded package. The availability probes ask the
    // package's address on the user-interface thread (bounded by the network time-outs):
    // available unless the answer's Content-Length is 26808 or no answer came; the loud probe
    // also reports a missing package and falls back to the blank subtitle database.
    static constexpr UINT_PTR TIMER_NET_SUBTITLE_SINGLE_STORE = 2600;
    static constexpr UINT_PTR TIMER_NET_SUBTITLE_STEP = 3300;
    static constexpr UINT_PTR TIMER_NET_SUBTITLE_STORE = 3400;
    int CheckSubtitleAvailable();
    static int CheckSubtitleAvailableQuiet(CString strUrl);
    void GetNetSubtitle();
    void GetNetSubtitleForMedia(CString strMediaPath);
    void OnNetSubtitleTimer(UINT_PTR nIDEvent);
    // The package's address on the subtitle server for a key.
    static CString PackageUrlForKey(const CString &strTemplate, const CString &strKey);
    // Ribbon and status-bar commands (mainfrm_ribboncmds.cpp). The playlist's category, sort
    // key, media filter and language reload the pane; the offset steps restart timer 6000; the
    // go-to-line command keeps a sentence's start time for timer 2000.
    void OnPlaylistCategory(UINT nID);
    void OnUpdatePlaylistCategory(CCmdUI *pCmdUI);
    void OnPlaylistSortKey(UINT nID);
    void OnUpdatePlaylistSortKey(CCmdUI *pCmdUI);
    void OnPlaylistMediaFilter(UINT nID);
    void OnUpdatePlaylistMediaFilter(CCmdUI *pCmdUI);
    void OnPlaylistLanguage(UINT nID);
    void OnUpdatePlaylistLanguage(CCmdUI *pCmdUI);
    void ShowPlaylistCount();
    // Command 33196: the word-frequency index is rebuilt once the user confirms the long wait.
    void OnRebuildWordFrequency();
    void OnFamousFilter();
    void OnUpdateFamousFilter(CCmdUI *pCmdUI);
    void OnShowTalkInfo();
    void OnUpdateShowTalkInfo(CCmdUI *pCmdUI);
    void OnPlaylistSearch();
    void OnSkipBlank();
    void OnUpdateSkipBlank(CCmdUI *pCmdUI);
    void SetSubtitleOffset(int nOffsetMs);
    CMFCRibbonEdit *SubtitleOffsetEdit() const;
    void StepSubtitleOffset(int nStepMs);
    void OnSubtitleEarlier();
    void OnSubtitleLater();
    void OnSubtitleOffsetReset();
    void OnUpdateWhilePlaying(CCmdUI *pCmdUI);
    void OnProgressSlider();
    void OnUpdateProgressSlider(CCmdUI *pCmdUI);
    void OnVolumeSlider();
    void ShowDownloaderWindow();
    void OnUpdateAlwaysEnabled(CCmdUI *pCmdUI);
    void OnGotoLine();
    void OnUpdateGotoLine(CCmdUI *pCmdUI);
    void OnReplayFromCurrent();
    void OnUpdateReplayFromCurrent(CCmdUI *pCmdUI);
    void OnHideAllPanes();
    void OnUpdateBilingualView(CCmdUI *pCmdUI);
    int m_nGotoLineTime = 0;
    // Frame operations (mainfrm_frameops.cpp).
    LRESULT OnPlayerCursor(WPARAM wParam, LPARAM lParam);
    void OnOpenMediaFolder();
    void OnToggleToolbar();
    void OnOpenHomePage();
    // theApp.m_strMediaType: "Video" when the current media name names a video file after its
    // first character, else "Audio".
    void SetMediaTypeText();
    // The talk tree's local part made anew (mainfrm_localtree.cpp): the play list and play
    // history items, the history's files that still exist (newest first), the download folder
    // and every stored local folder with their media; the download folder is stored as a local
    // folder. Nothing calls it.
    void RebuildLocalTree();
    // Plays the media file of the tree item after the playing one, in the same folder; nothing
    // when that item names no media file. Nothing calls it.
    void PlayNextTreeItem();
    // The automatic and other-colours entries of the two colour buttons' palettes, at creation
    // (mainfrm_browsepanel.cpp).
    void SetUpColorButtons();
    // A ribbon panel "浏览控制" on the category with the web address box and three site buttons,
    // and the document colours of the two colour buttons (mainfrm_browsepanel.cpp). Nothing
    // calls them.
    void CreateBrowsePanel(CMFCRibbonCategory *pCategory);
    void CreateDocumentColors();
    CList<COLORREF, COLORREF> m_lstMainColors;
    CList<COLORREF, COLORREF> m_lstAdditionalColors;
    CList<COLORREF, COLORREF> m_lstStandardColors;
    // The next media of theApp.m_arrNetSubtitleMedia whose subtitles timer 3300 fetches, and the
    // key of the one in work.
    int m_nNetSubtitleIndex = 0;
    CString m_strNetSubtitleKey;
    void SetMiniLayout(BOOL bMini);
    // The tree item of the playlist pane marked as playing, and the image it had before.
    HTREEITEM m_hPlayingItem = nullptr;
    int m_nPlayingItemImage = 0;
    CString m_strPlayPath;
    BOOL m_bDlTaskStarted = FALSE;
    // The talk playing when a play-while-downloading request came: its media and subtitle
    // database, whose sentences are current again when the request fails before it is stopped.
    CString m_strMediaBeforeRequest;
    CString m_strScriptBeforeRequest;

    // Playing a file while it downloads (mainfrm_buffering.cpp): the start buffer (timer 1400),
    // the position watch of timer 300 and the stall watch of timer 1300, the resume buffer
    // (1500), the restart limiter (1600) and the second clean-up (1700). Every decision uses the
    // status fields of the last poll.
    void SetBufferingState();
    // Whether the downloaded part holds the play time (ms), with a margin beyond it.
    BOOL IsTimeDownloaded(LONGLONG nTimeMs);
    // 20 MiB for media of at most 10 s, else a sixtieth of the file.
    LONGLONG GetBufferMarginBytes() const;
    void ResumeAfterBuffering();
    // Runs the block of timer 1400, 1500, 1600 or 1700; other ids do nothing.
    void OnBufferingTimer(UINT_PTR nIDEvent);
    // Timer 300's and timer 1300's watches; each does nothing unless a file that is still being
    // downloaded plays.
    void WatchDownloadPosition();
    void WatchDownloadStall();
    void BeginBuffering();
    // The status just read reports its download failed for good: told once per task, and a
    // wait for it to buffer ends.
    void OnDownloadFailed();
    // The status just read reports its download complete: a file opened while it was arriving
    // that the player could not start (its index at the end) is opened again from the start.
    void OnDownloadDone();
    // The file opened while it was arriving has given the player neither a length nor a time
    // yet: the state text says "缓冲" meanwhile.
    BOOL m_bAwaitingNetStart = FALSE;
    // The file opened while it was arriving is not complete yet: the player's end or error may
    // only mean its index is still missing.
    BOOL m_bNetFileArriving = FALSE;
    BOOL PlayerHasStarted();
    CString m_strLastReadyTask;
    CString m_strLastFailedTask;
    CString m_strLastReopenedTask;
    LONGLONG m_nBufferNeedBytes = 0;
    int m_nBufferPercent = 0;
    LONGLONG m_nDlReadyAtStall = 0;
    LONGLONG m_nLastPlayTime = 0;
    int m_nStallCount = 0;

    // Dropped files, keys, dictionary source and click-to-read items, desktop shortcut
    // (mainfrm_input.cpp). PreTranslateMessage consumes no key.
    void OnDropFiles(HDROP hDropInfo);
    BOOL PreTranslateMessage(MSG *pMsg) override;
    void OnMainLocalWord();
    void OnUpdateMainLocalWord(CCmdUI *pCmdUI);
    void OnMainOnlineWord();
    void OnUpdateMainOnlineWord(CCmdUI *pCmdUI);
    void OnClickModePause();
    void OnUpdateClickModePause(CCmdUI *pCmdUI);
    void OnClickModeContinue();
    void OnUpdateClickModeContinue(CCmdUI *pCmdUI);
    void CreateDesktopShortcut();
    BOOL CreateShortcutFile(const char *target, const char *linkPath);
    void NotifyShellOfFile(LONG event, char *path);

    // Update check (mainfrm_update.cpp): the server's address from the host settings, the
    // manual check of command 33157 (timer 1800) and its hand-over to the downloader.
    CString ResolveServerAddress();
    int CheckForUpdate();
    BOOL WriteProductIdFile(const CString &strProductId);
    void RunUpdateCheckTimer();
    void OnUpdateSoft();
    void OnUpdateUpdateSoft(CCmdUI *pCmdUI);

    // The clipboard's text looked up in the word pane (mainfrm_clipboard.cpp): command
    // ID_LOOKUP_CLIPBOARD_TEXT, sent by the web views after they copied a selection. The same
    // text is never looked up twice in a row; a playing talk is paused.
    void LookupClipboardText();
    // Command ID_REFRESH_TREE_COLORS: the playlist tree in the program's colours.
    void OnRefreshTreeColors();
    int m_nPlayerStateRead = 0;

private:
    // The pane set beside the other one (the player and the dictionary, mainfrm_panes.cpp).
    void SetPaneWidthBeside(CDockablePane &pane, int nWidth, CDockablePane &other);
    // The pane that gave way to a width setting and its width before; empty while none did.
    struct PaneGaveWay
    {
        CDockablePane *pSetPane = nullptr;
        CDockablePane *pGaveWay = nullptr;
        int nWidthBefore = 0;
    } m_paneGaveWay;

    DECLARE_MESSAGE_MAP()
};
