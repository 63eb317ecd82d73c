#pragma once
// The application object: start-up and the program-wide state that every class reads and writes
// directly. Members that start-up does not set read as 0 or empty: they are value-initialised
// here, and the working values come from the main frame's creation and the settings file.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "data/sentence.h"
#include "data/sqltable.h"
#include "platform/platform.h"

// theApp.m_nSubtitleState: 0 to 7 the embedded subtitle entry of that position (0 also after
// the subtitles were closed), 25 to 27 the generated bilingual, English or Chinese file.
constexpr int SUBTITLE_STATE_CLOSED = 0;
constexpr int SUBTITLE_STATE_ASS_BOTH = 25;
constexpr int SUBTITLE_STATE_ASS_ENG = 26;
constexpr int SUBTITLE_STATE_ASS_CHN = 27;

// What a download request whose address or file name cannot go into a downloader command
// reports (error, 5 s): nothing is queued for it.
inline constexpr const char *kUnusableDownloadText = "下载地址或文件名无效，不能下载！";

class CMiniHtmlDlg;
class CExplorer1;
class CShowMsgDlg;
class CPureWMPDialog;

// The interface font record.
struct UiFontRecord
{
    CString strFaceName;
    int nPointSize = 0;
    BYTE nCharset = 0;
};

class CQuillmereReaderApp : public CWinAppEx
{
public:
    CQuillmereReaderApp();
    ~CQuillmereReaderApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void PreLoadState() override;
    void LoadCustomState() override;
    void SaveCustomState() override;

    void OnAppAbout();

    // Utilities (quillmerereader_utils.cpp). Several keep their working values in the work
    // members below, so none of them is re-entrant.
    CString ConvertCodePage(CString strText, UINT nSourceCodePage, UINT nTargetCodePage);
    CString AnsiToUtf8(CString strText);
    CString Utf8ToAnsi(CString strText);
    // The system form of a program path, as SQLite and libvlc take it: backslashes become
    // '/', GBK becomes UTF-8.
    CString FilePathToUtf8(CString strPath);
    // 1 video (also a path without an extension), 2 audio, 3 other.
    int GetMediaKind(CString strPath);
    CString FindMediaForScript(CString strScriptPath);
    // 0 for a missing, unreadable or empty file.
    LONGLONG GetFileSize(CString strPath);
    // Append to m_arrScriptFiles / m_arrDataFiles; the folder path ends in a backslash.
    void FindScriptFiles(CString strFolder);
    void FindDataFiles(CString strFolder);
    CString BrowseForFolder(HWND hOwner, CString strTitle);
    // Find or end the processes of one executable, given by its full path (program form),
    // compared exactly, letter case included.
    int IsProcessRunning(CString strExePath);
    void KillProcessByName(CString strExePath);
    BOOL IsUtf8Text(const void *pData, int nSize);
    CString GetCloudUrlKey(CString strUrl);
    int IsPlayableUrl(CString strUrl);
    // Whether the downloader reads the command as it was meant: one of the fixed commands, or a
    // download request of exactly "DorvSoftDlAndPlay:", an address, m_strDownloadDir and a plain
    // file name, four blanks apart, no field blank-padded or holding a control character, four
    // blanks or the name of a downloader or string command.
    BOOL IsSafeDownloaderCommand(const CString &strCommand) const;
    CString FormatMinSec(ULONGLONG nMilliseconds);
    int RandomIndex(int n);
    CString ApplyReplacements(CString strText);
    void CreateVideoDialog();
    CString FindEpisodeTag(CString strName);
    CString FindQualityTag(CString strName);
    void SplitByDots(CString strName);
    int CountGbkBytes(const void *pData, int nSize);
    int CountUtf8Bytes(const void *pData, int nSize);

    // Generated subtitle files (quillmerereader_ass.cpp). WriteAssFiles writes the next
    // numbered set Both<n>.ass, Eng<n>.ass, Chn<n>.ass from the subtitle model (UTF-8, CR LF)
    // and points m_strAssBothPath, m_strAssEngPath and m_strAssChnPath at it; earlier sets
    // stay, since the player may still read one. The path names the database the model was
    // loaded from. A set that cannot be written is told once per run (the talk would play
    // without subtitles); the result says whether all three files were written.
    bool WriteAssFiles(CString strScriptPath);
    // The newest generated file of a subtitle state: English or Chinese for their states, the
    // bilingual file for every other.
    const CString &GeneratedAssPath(int nSubtitleState) const;
    // Decimal milliseconds as "h:mm:ss.hh", hundredths cut off; a negative time gives 0.
    CString FormatAssTime(CString strMilliseconds);

    // Status messages. One pending message: a newer post replaces one not yet shown. Posting
    // can be done from any thread; the three members are guarded by m_statusMutex.
    void PostStatusMessage(CString strText, CString strKindWord, int nMilliseconds);
    void PostStatusMessageKind(int nKind, CString strText, int nSeconds);
    // Takes the pending message as a whole when its text holds two or more bytes and empties
    // the text (kind and seconds stay); FALSE leaves a shorter text pending. Any thread.
    BOOL TakeStatusMessage(CString &strText, int &nKind, int &nSeconds);
    std::mutex m_statusMutex;
    // The hidden message window.
    void CreateMessageDialog();
    void ShowMessageWindow(CString strText, CString strKindWord);

    // Key/value tables of the user-data database. Every operation opens the database and
    // closes it again within the call; user-interface thread only.
    using QueryResult = SqlTable;
    int KeyValueExists(CString strDbPath, CString strTable, CString strKey);
    int KeyValuePut(CString strTable, CString strKey, CString strValue1, CString strValue2,
                    CString strValue3, CString strValue4, CString strValue5);
    int KeyValueDelete(CString strTable, CString strKey);
    int KeyValueLoad(CString strTable, CString strKey);
    CString GetLocalFolderPath(CString strKey);
    // Runs one statement on m_pUserDataDb with the values bound to its parameters in order;
    // answers the shared result record, or null on an error.
    QueryResult *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    const char *GetCell(const QueryResult *pResult, int nRow, int nColumn) const;
    const char *GetColumnName(const QueryResult *pResult, int nColumn) const;
    std::unique_ptr<QueryResult> m_pUserDataDbTable;

    // Look, screen and fonts.
    COLORREF m_crBack{};
    COLORREF m_crText{};
    COLORREF m_crRed{};
    COLORREF m_crWhite{};
    COLORREF m_crGreen{};
    COLORREF m_crOrange{};
    CString m_strFontName;
    int m_nFontSize{};
    BYTE m_nFontCharset{};
    int m_nColorVersion{};
    int m_nViewColorVersion{};
    int m_nWordViewColorVersion{};
    int m_nExerciseColorVersion{};
    int m_nSpeechColorVersion{};
    int m_nBilingualColorVersion{};
    int m_nScreenCx{}, m_nScreenCy{};
    double m_dScaleX{}, m_dScaleY{};
    int m_nAppLook{};
    UiFontRecord m_fontRecord;

    // Current media and playback.
    CString m_strCurMediaPath;
    CString m_strCurMediaName;
    CString m_strCurScriptPath;
    int m_bHasScript{};
    CString m_strPendingMediaPath;
    CString m_strDocLoaded;
    CString m_strPlaybackStarted;
    CString m_strPlayerState;
    CString m_strPlayStatusText;
    CString m_strPlayTimeText;
    CString m_strMediaLengthText;
    LONGLONG m_nMediaLength{};
    int m_nSavedPlayTime{};
    int m_bResumeAtSavedTime{};
    int m_nSeekPos{};
    int m_nSliderClickPos{};
    int m_nVolume{};
    int m_bMuted{};
    int m_nAudioTrack{};
    CStringArray m_arrAudioTracks;
    CStringArray m_arrSubtitleTracks;
    int m_nSubtitleState{};
    int m_nPlayOrder{};
    CStringArray m_arrLocalPlaylist;
    int m_nLocalPlaylistIndex{};
    CString m_strNetMedia;
    int m_bNetFileReady{};
    CString m_strPlayWhileDownloading;
    int m_bFullscreen{};
    int m_bMiniStyle{};
    int m_bTopMost{};
    int m_bControlsShown{};
    CString m_strRestoreMode;
    CString m_strPlayerShown;
    CString m_strStartupDone;
    CString m_strActiveViewClass;
    int m_nRibbonCategory{};
    int m_nCaptionCountdown{};
    CRect m_rcSavedCursorArea;
    LONGLONG m_nMark1A{}, m_nMark1B{}, m_nMark2A{}, m_nMark2B{};
    int m_nSubtitleOffset{};
    CString m_strSubtitleOffsetText;
    CString m_strMediaType;
    CString m_strViewStarted;
    CString m_strOffsetSaveChecked;

    // Subtitle model; tables indexed by sentence hold MAX_SENTENCE_COUNT entries.
    SentenceRecord m_SentenceTable[MAX_SENTENCE_COUNT]{};
    int m_nLineCount{};
    int m_nCurSentence{};
    CStringArray m_arrEngLines;
    CStringArray m_arrChnLines;
    int m_arrSentenceOffset[MAX_SENTENCE_COUNT]{};
    int m_nLastEndTime{};
    CString m_strScriptLoaded;
    int m_nAssCounter{};
    bool m_bAssWriteFailureTold{};
    CString m_strAssBothPath, m_strAssEngPath, m_strAssChnPath;
    CString m_strAssBothBase, m_strAssEngBase, m_strAssChnBase;
    CStringArray m_arrTalkWords;

    // Reading view and subtitle display settings.
    CString m_strDisplayMode;
    CString m_strShowChn;
    CString m_strSkipBlank;
    int m_nSkipBlankGap{};
    CString m_strClickMode;
    CString m_strClickPauseMode;
    CString m_strClickGetWord;
    CString m_strRepeatOn;
    int m_nRepeatCount{}, m_nRepeatStart{}, m_nRepeatEnd{};
    int m_nReadMode{};
    double m_dPauseFactor{};
    int m_nListenLevel{};
    int m_nMarginUnit{};
    int m_nVisibleLines{};
    int m_nLineHeight{};
    CString m_strChnTipPos;
    CString m_strChnTipCreated;
    CString m_strMarkWordList;
    CString m_strCenterCaption;
    CString m_strDoubleLang;
    CString m_strSubtitleOrder;
    CString m_strSubtitleColor;
    CString m_strSubtitleFontSize;
    CString m_strPureWmpSubtitle;
    CString m_strBilingualOn;
    CString m_strBilingualTextKind;
    int m_nBilingualLastLine{};
    int m_nProgressTotal{};

    // Command mailboxes and their payloads.
    CString m_strNetPlayCmd;
    CString m_strNetSubtitleCmd;
    CString m_strWordButtonCmd;
    CString m_strBatchDownloadCmd;
    CString m_strDlAndPlayCmd;
    CString m_strPlayLocalCmd;
    CString m_strForwardCommand;
    CStringArray m_arrBatchDownload;
    CStringArray m_arrNetSubtitleMedia;

    // Downloader exchange.
    CString m_strDlStatusFilePath;
    CString m_strDlTotalSizeText, m_strDlPercent, m_strDlSpeed;
    int m_nDlMediaKind{};
    int m_nDlPercent{};
    int m_nDlSpeed{};
    LONGLONG m_nDlFileSize{};
    CString m_strDownloadInfoText;
    int m_bDownloaderRestartAllowed{};
    CString m_strServerIp;
    CString m_strLocalUpdateSize;
    CString m_strDomainIp;

    // Pending status message.
    CString m_strStatusText;
    int m_nStatusKind{};
    int m_nStatusSeconds{};

    // User-data database.
    CString m_strUserDataDbPath;
    CString m_strLocalFolderTable;
    CString m_strPlayHistoryTable;
    CString m_strPanAddressTable;
    CStringArray m_arrPlayHistory;
    CStringArray m_arrLocalFolderRows;
    CStringArray m_arrPanAddress;
    int m_nUserDataDbResult{};
    sqlite3 *m_pUserDataDb{};
    char *m_pszUserDataDbError{};

    // Data paths (set by the main frame's creation).
    CString m_strAppDir;
    CString m_strBaseDictPath;
    CString m_strTalkDbPath;
    CString m_strVocabDbPath;
    CString m_strUnitDbPath;
    CString m_strExerciseDbPath;
    CString m_strWordRootDbPath;
    CString m_strBlankScriptPath;
    CString m_strBlankAssPath;
    CString m_strUiDataPath;
    CString m_strUpdateDataPath;
    CString m_strPrdIdPath;
    CString m_strHelpHtmlPath;
    CString m_strWordHtmlPath;
    CString m_strWordPagePath;
    CString m_strWordRootHtmlPath;
    CString m_strTalkInfoHtmlPath;
    CString m_strPlaylistDir;
    CString m_strSubtitlesDir;
    CString m_strTxtLrcDir;
    CString m_strTxtLrcDir2;
    CString m_strDownloadDir;
    CString m_strDownloaderDataDir;
    CString m_strDownloaderExePath;
    CString m_strDlMediaPath;
    CString m_strFileInfoDir;
    CString m_strPlayer2DlCmdPath, m_strPlayer2DlCopyPath;
    CString m_strDl2PlayerCmdPath, m_strDl2PlayerCopyPath;
    CString m_strRecordWavPath;
    CString m_strReplayWavPath;
    CString m_strTmpRecordWavPath;
    CString m_strCompleteWavPath;
    CString m_strSubtitleStorePath;
    CString m_strSha1TmpPath, m_strSha1TmpPath2;
    CString m_strTmpJpgPath;
    CString m_strTmpScriptPath;
    CString m_strHelpMark;
    CString m_strHelpOpened;

    // Windows owned by the application.
    std::unique_ptr<CMiniHtmlDlg> m_pMiniHtmlDlg; // owns m_dlgMiniHtml
    CMiniHtmlDlg &m_dlgMiniHtml;
    // The mini word window as a plain window and its browser (null until created), for the
    // libraries beside the vocabulary one.
    CWnd &MiniHtmlWindow();
    CExplorer1 *MiniHtmlBrowser();
    CShowMsgDlg *m_pShowMsgDlg{};
    CPureWMPDialog *m_pPureWmpDlg{};
    CString m_strMsgDlgCreated;
    CString m_strPlayerWndPlaced;
    int m_bPlayerWndShown{};

    // Work members of the utility methods.
    CFileFind m_fileFind;
    BOOL m_bFileFound{};
    CStringArray m_arrScriptFiles;
    CStringArray m_arrDataFiles;
    CStringArray m_arrReplacePairs;
    CStringArray m_arrNameParts;
    int m_nWorkPos1{}, m_nWorkPos2{};
    CString m_strWork[9];

    // Library, vocabulary, practice and update features.
    CString m_strDictSource;
    CString m_strCurWord;
    CStringArray m_arrWordHistory;
    int m_nWordHistoryIndex{};
    CString m_strWordFound;
    CString m_strSilentLookup;
    CString m_strQuietSave;
    CString m_strMiniDlgTalkInfo;
    CString m_strWordListKey;
    CString m_strAutoChangeWord;
    int m_nAutoChangeWordInterval{};
    int m_nAutoWordIndex{};
    CString m_strAutoPlayExample;
    CStringArray m_arrWordViewItems;
    CString m_strExerciseHandedIn;
    CString m_strExercisePoolReady;
    CString m_strExerciseState;
    CString m_strExerciseDlgCreated, m_strExerHistoryDlgCreated;
    CString m_strSpeechMode;
    CString m_strSpeechEnabled;
    CString m_strSpeechPrepared;
    CString m_strRecordState;
    CString m_strLibraryName;
    CString m_strWordViewDictSource;
    CString m_strPlaylistCategory;
    CString m_strPlaylistSortKey;
    CString m_strPlaylistSearch;
    CString m_strPlaylistCountText;
    CString m_strPlaylistLang;
    CString m_strMediaFilter;
    CString m_strFamousOnly;
    CString m_strShowTalkInfo;
    CString m_strSourceKind;
    CString m_strNetMediaKey;
    CString m_strProductId;
    CString m_strUpdateMode;
    CString m_strHelpViewMode;
    CString m_strFoundScriptPath;
    // A subtitle package in work: its key and address, and its job's end: "true" once the
    // update window has unpacked it, "failed" when it will not come; empty while it downloads.
    CString m_strPackageKey, m_strPackageUrl, m_strPackageReady;
    CString m_strJob11Url, m_strJob11Path;
    CString m_strJob13Url, m_strJob13Path;
    CString m_strJob15Url, m_strJob15Path;
    LONGLONG m_nJob11ServerSize{}, m_nJob12ServerSize{}, m_nJob13ServerSize{}, m_nJob15ServerSize{};
    CString m_strPanHomeUrl;

    DECLARE_MESSAGE_MAP()
};

extern CQuillmereReaderApp theApp;
