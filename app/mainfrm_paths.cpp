// The main frame's start-up set-up of the program-wide state: every data path is the program
// directory followed by a fixed relative path, so nothing depends on the working directory.

#include <cstring>
#include <vector>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "resources/resource.h"

namespace {

// Read the program's file name into a buffer of this size first; a longer name gets a larger
// buffer instead of being cut, so a deep install folder still gives whole paths.
constexpr DWORD kModuleNameBuffer = 512;

} // namespace

// Returns the folder of the running program with its trailing backslash, for example "C:\Reader\"
// for "C:\Reader\Reader.exe", by cutting the module's full name after its last backslash; a name
// with no backslash gives an empty string.
CString CMainFrame::GetAppDirectory()
{
    std::vector<char> buffer(kModuleNameBuffer);
    DWORD nLength = GetModuleFileName(nullptr, buffer.data(), DWORD(buffer.size()));
    // GetModuleFileName returns the buffer's size when the name was cut, so a length equal to the
    // size means a retry with twice the room: 512, then 1024 and so on.
    while (nLength != 0 && nLength >= buffer.size()) {
        buffer.resize(buffer.size() * 2);
        nLength = GetModuleFileName(nullptr, buffer.data(), DWORD(buffer.size()));
    }
    // On failure the user sees an error and the empty result makes every path built from it
    // relative to the working directory.
    if (nLength == 0) {
        theApp.PostStatusMessage("  获取当前目录失败！", "error", 5000);
        return CString();
    }
    CString strModuleFileName(buffer.data(), int(nLength));
    return strModuleFileName.Left(strModuleFileName.ReverseFind('\\') + 1);
}

// Sets up the frame's and the application's start-up state: it takes the program folder first,
// because every path below is built from it, and it starts the timers last, after the state they
// read has been filled.
void CMainFrame::InitPathsAndDefaults()
{
    m_strClipText.Empty();
    m_strLastClipText.Empty();
    m_strWebLookupUrl.Empty();

    // From here on the C runtime classifies and converts multibyte characters by the Simplified
    // Chinese locale.
    _tsetlocale(LC_CTYPE, _T("chs"));

    m_strAppDir = GetAppDirectory();
    const CString &app = m_strAppDir;
    // The program folder already ends in a backslash, so each relative path is appended directly,
    // and folders that end in a backslash take file names the same way.
    m_strPlaylistDir = app + "Playlist\\";
    theApp.m_strPlaylistDir = m_strPlaylistDir;
    m_wndPlayerPane.m_dlgPlayer.ShowWindow(SW_SHOWNORMAL);

    theApp.m_nVolume = 75;
    theApp.m_strAppDir = app;

    // The word html path and the word page path below both name the same html file.
    theApp.m_strBaseDictPath = app + "AppData\\BasicDict\\theBaseDict.script";
    theApp.m_strWordHtmlPath = app + "AppData\\BasicDict\\theDectWord.html";
    theApp.m_strTalkInfoHtmlPath = app + "AppData\\BasicDict\\theQorInfo.html";
    theApp.m_strWordRootHtmlPath = app + "AppData\\BasicDict\\theWordRootHTMLPath.html";
    theApp.m_strHelpHtmlPath = app + "AppData\\Help\\Help.html";
    theApp.m_strExerciseDbPath = app + "AppData\\BasicDict\\ClissifiedWord.script";
    theApp.m_strWordRootDbPath = app + "AppData\\BasicDict\\WordRoot.script";
    theApp.m_strTalkDbPath = app + "AppData\\BasicDict\\QORINFO.script";
    theApp.m_strVocabDbPath = app + "AppData\\UserData\\UnKownWord.script";
    theApp.m_strUnitDbPath = app + "AppData\\UserData\\UNIT.script";
    theApp.m_strWordPagePath = app + "AppData\\BasicDict\\theDectWord.html";
    theApp.m_strUiDataPath = app + "AppData\\UserData\\UI.data";
    // On Windows' case-insensitive file systems, TEMP and Temp name the same folder.
    theApp.m_strRecordWavPath = app + "AppData\\TEMP\\record.wav";
    theApp.m_strReplayWavPath = app + "AppData\\TEMP\\replay.wav";
    theApp.m_strTmpRecordWavPath = app + "AppData\\TEMP\\tmprecord.wav";
    theApp.m_strCompleteWavPath = app + "AppData\\CommonData\\complete.wav";
    theApp.m_strDownloaderExePath = app + "Downloader\\DorvSoftDownloader.exe";
    m_strNewDownloaderExePath = app + "Downloader\\DorvSoftDownloaderNew.exe";
    // Both text-lyric folders point at one folder and, unlike the other folders, have no trailing
    // backslash.
    theApp.m_strTxtLrcDir = app + "TxtLrcFileFolder";
    theApp.m_strTxtLrcDir2 = app + "TxtLrcFileFolder";
    theApp.m_strPrdIdPath = app + "AppData\\CommonData\\PrdID.data";
    theApp.m_strAssBothBase = app + "AppData\\Temp\\Script\\Both.ass";
    theApp.m_strAssEngBase = app + "AppData\\Temp\\Script\\Eng.ass";
    theApp.m_strAssChnBase = app + "AppData\\Temp\\Script\\Chn.ass";
    // Each current ASS path starts out as its base file, while the base paths keep that starting
    // value.
    theApp.m_strAssBothPath = theApp.m_strAssBothBase;
    theApp.m_strAssEngPath = theApp.m_strAssEngBase;
    theApp.m_strAssChnPath = theApp.m_strAssChnBase;
    theApp.m_strBlankAssPath = app + "AppData\\CommonData\\Blank.ass";
    theApp.m_strBlankScriptPath = app + "AppData\\CommonData\\Blank.script";
    theApp.m_strFileInfoDir = app + "AppData\\Temp\\FileInfo\\";
    theApp.m_strSubtitlesDir = app + "SubTitles\\";
    theApp.m_strUserDataDbPath = app + "AppData\\UserData\\UserData.script";

    // These three are table names in the user database, not file paths.
    theApp.m_strPanAddressTable = "PanAdressTable";
    theApp.m_strLocalFolderTable = "LocalMediaPlaylistTable";
    theApp.m_strPlayHistoryTable = "LocalMediaPlayHistoryTable";
    // The target folder written into download commands, without a trailing backslash.
    theApp.m_strDownloadDir = app + "Playlist";
    theApp.m_strDictSource = "OnWordHome";

    // These are the two scratch files that the media file's digest key is computed with before a
    // subtitle package is looked up.
    theApp.m_strSha1TmpPath = app + "AppData\\Temp\\sha1hash.data";
    theApp.m_strSha1TmpPath2 = app + "AppData\\Temp\\sha1hash2.data";
    theApp.m_strSubtitleStorePath = app + "SubTitles\\DorvEngSub.data";
    theApp.m_strTmpJpgPath = app + "AppData\\Temp\\tmpjpg.jpg";
    theApp.m_strTmpScriptPath = app + "AppData\\Temp\\tmpscript.script";
    // Commands pass through files, one folder per direction between player and downloader, and
    // each folder holds a command file and a copy of it.
    theApp.m_strPlayer2DlCmdPath =
        app + "AppData\\CommandExchange\\Player2Downloader\\command.data";
    theApp.m_strPlayer2DlCopyPath =
        app + "AppData\\CommandExchange\\Player2Downloader\\commandcopy.data";
    theApp.m_strDl2PlayerCmdPath =
        app + "AppData\\CommandExchange\\Downloader2Player\\command.data";
    theApp.m_strDl2PlayerCopyPath =
        app + "AppData\\CommandExchange\\Downloader2Player\\commandcopy.data";
    theApp.m_strDownloaderDataDir = app + "AppData\\DataExchange\\DownloaderData\\";
    theApp.m_strUpdateDataPath = app + "AppData\\CommonData\\update.data";
    m_strFirstStartMarkerPath = app + "AppData\\Temp\\firstupstartup.data";

    // String defaults; flags are "true" or empty.
    theApp.m_strPlayerState.Empty();
    // The empty-media length is shown as minutes and seconds.
    theApp.m_strMediaLengthText = "00:00";
    theApp.m_strDocLoaded.Empty();
    theApp.m_strCurMediaPath.Empty();
    theApp.m_strCurMediaName.Empty();
    theApp.m_strCurScriptPath.Empty();
    theApp.m_strWordViewDictSource.Empty();
    theApp.m_strViewStarted.Empty();
    theApp.m_strCurWord.Empty();
    m_strToolbarShown = "true";
    theApp.m_strDoubleLang.Empty();
    theApp.m_strClickMode.Empty();
    theApp.m_strPlaybackStarted.Empty();
    theApp.m_strScriptLoaded.Empty();
    theApp.m_strCenterCaption.Empty();
    theApp.m_strRepeatOn.Empty();
    theApp.m_strNetMediaKey.Empty();
    theApp.m_strChnTipPos.Empty();
    theApp.m_strBilingualOn.Empty();
    // The reading view is the active view at start-up.
    theApp.m_strActiveViewClass = "CQuillmereReaderView";
    theApp.m_strChnTipCreated.Empty();
    theApp.m_strBilingualTextKind.Empty();
    theApp.m_strSkipBlank = "true";
    theApp.m_strPlayerShown.Empty();
    theApp.m_strWordListKey.Empty();
    theApp.m_strAutoChangeWord.Empty();
    theApp.m_strMarkWordList.Empty();
    theApp.m_strExerciseHandedIn.Empty();
    theApp.m_strPlaylistCategory.Empty();
    theApp.m_strPlaylistSortKey = "asc";
    theApp.m_strPureWmpSubtitle = "Both";
    theApp.m_strMediaFilter = "Both";
    theApp.m_strPlaylistCountText.Empty();
    theApp.m_strExercisePoolReady.Empty();
    theApp.m_strSpeechPrepared.Empty();
    theApp.m_strExerciseState.Empty();
    theApp.m_strSourceKind = "qor";
    theApp.m_strLibraryName.Empty();
    theApp.m_strSilentLookup.Empty();
    theApp.m_strWordFound.Empty();
    theApp.m_strProductId = "*********";
    theApp.m_strRecordState.Empty();
    theApp.m_strSpeechMode.Empty();
    theApp.m_strSpeechEnabled = "true";
    theApp.m_strDisplayMode = "script";
    theApp.m_strShowChn.Empty();
    theApp.m_strOffsetSaveChecked.Empty();
    theApp.m_strExerciseDlgCreated.Empty();
    theApp.m_strExerHistoryDlgCreated.Empty();
    theApp.m_strPlayerWndPlaced.Empty();
    theApp.m_strFamousOnly.Empty();
    theApp.m_strStartupDone.Empty();
    // Read only by the cloud-disk pane, which nothing opens.
    theApp.m_strPanHomeUrl = "https://www.example.com/";
    theApp.m_strPlaylistLang = "eng";
    theApp.m_strShowTalkInfo.Empty();
    theApp.m_strQuietSave.Empty();
    theApp.m_strNetMedia.Empty();
    theApp.m_strSubtitleOrder = "engchn";
    theApp.m_strSubtitleColor = "White";
    theApp.m_strSubtitleFontSize = "16";
    theApp.m_strPlayWhileDownloading = "true";
    theApp.m_strClickPauseMode = "Pause";

    // Numeric defaults (the volume was set above).
    theApp.m_nVisibleLines = 15;
    // With no lines loaded, OpenLocalMedia's guard (line count above one while playback has not
    // started) lets the first talk open.
    theApp.m_nLineCount = 0;
    theApp.m_nReadMode = 1;
    theApp.m_dPauseFactor = 0.0;
    theApp.m_nListenLevel = 1;
    theApp.m_nSkipBlankGap = 3000;
    theApp.m_nAutoChangeWordInterval = 6000;
    theApp.m_nAutoWordIndex = 0;
    theApp.m_bDownloaderRestartAllowed = 1;
    theApp.m_nSubtitleState = SUBTITLE_STATE_ASS_BOTH;
    theApp.m_nAudioTrack = 1;
    theApp.m_bResumeAtSavedTime = 0;
    theApp.m_nCaptionCountdown = 0;
    theApp.m_bControlsShown = 1;
    theApp.m_nRibbonCategory = 1;
    theApp.m_nSliderClickPos = 0;
    theApp.m_nPlayOrder = 1;
    theApp.m_nMark1A = 0;
    theApp.m_nMark1B = 0;
    theApp.m_nBilingualLastLine = 0;
    theApp.m_nMarginUnit = 100;
    theApp.m_nColorVersion = 0;
    // The views start one ahead of the counter, so each applies its look on its first check.
    theApp.m_nViewColorVersion = 1;
    theApp.m_nWordViewColorVersion = 1;
    theApp.m_nExerciseColorVersion = 1;
    theApp.m_nSpeechColorVersion = 1;
    // -1 means no sentence is current, so a seek to a sentence's start, which requires an index of
    // zero or more, does nothing.
    theApp.m_nCurSentence = -1;
    theApp.m_nSubtitleOffset = 0;
    theApp.m_nLastEndTime = 0;
    theApp.m_nMediaLength = 1;
    theApp.m_bMiniStyle = 0;
    theApp.m_arrLocalPlaylist.RemoveAll();

    SetTimer(5000, 1000, nullptr); // hands the pending status message to the caption bar
    SetTimer(2400, 1000, nullptr); // counts the caption bar's display time down

    // The update window lives hidden, without a parent, until the frame is destroyed.
    m_dlgUpdate.Create(IDD_UPDATE_FORM, nullptr);
    m_dlgUpdate.ShowWindow(SW_HIDE);

    // The address bar: edit on the left half of the screen's width, the two buttons after it.
    m_dlgNetAddress.Create(IDD_INPUT_NETADRESS, nullptr);
    m_dlgNetAddress.ShowWindow(SW_HIDE);
    // The buttons get their icons before PlaceControls lays them out after the edit box for this
    // screen width.
    m_dlgNetAddress.SetButtonIcons();
    m_dlgNetAddress.PlaceControls(theApp.m_nScreenCx);

    // Every sentence entry, start times included, is zero until a script fills the table; sizeof
    // covers the whole fixed array.
    std::memset(theApp.m_SentenceTable, 0, sizeof theApp.m_SentenceTable);

    // COLORREF values are 0x00BBGGRR, so 0x0000FF is pure red, 0x007700 a mid green, and 0x1299FF
    // an orange with red 0xFF, green 0x99 and blue 0x12.
    theApp.m_crRed = 0x0000FF;
    theApp.m_crWhite = 0xFFFFFF;
    theApp.m_crGreen = 0x007700;
    theApp.m_crOrange = 0x1299FF;

    // The downloader command queue starts empty, so commands queued by the reset handler are the
    // first ones sent.
    m_arrDownloaderQueue.RemoveAll();

    SetTimer(2500, 1000, nullptr); // fires once at start-up
}
