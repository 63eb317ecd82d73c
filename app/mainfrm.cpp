/*
 * Builds the main frame and takes it down again. OnCreate first sets the screen scale and the
 * look. It then makes the ribbon, the status bar from its pane tables and two sliders, the caption
 * bar and the three docking panes. Only after that does it read paths and interface settings,
 * start the one-second timers and create the hidden helper windows. The player pane supplies the
 * main player from creation until OnClose or the destructor withdraws it, and the message map
 * sends ribbon and status-bar commands, their update handlers and the frame's own messages to
 * members of the frame.
 */
#include "app/mainfrm.h"

#include "app/quillmerereader.h"
#include "playback/mainplayer.h"
#include "playback/purewmpdialog.h"
#include "playback/wordlookup.h"
#include "resources/messageids.h"
#include "resources/resource.h"
#include "vocabulary/minihtmldlg.h"

// Lets the frame be created from its runtime class, as the DECLARE_DYNCREATE of the header
// requires.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_PRINT 0xE304

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DROPFILES()
    ON_COMMAND(ID_FILE_PRINT, &CMainFrame::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CMainFrame::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CMainFrame::OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, &CMainFrame::OnUpdateFilePrintPreview)
    ON_WM_TIMER()
    ON_COMMAND_RANGE(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_WINDOWS_7,
                     &CMainFrame::OnApplicationLook)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_APPLOOK_WIN_2000, ID_VIEW_APPLOOK_WINDOWS_7,
                               &CMainFrame::OnUpdateApplicationLook)
    ON_COMMAND(ID_STATUSBAR_PROGRESS_PANE, &CMainFrame::OnShowPlayer)
    ON_COMMAND(ID_PLAY, &CMainFrame::OnPlay)
    ON_COMMAND(ID_PAUSE, &CMainFrame::OnPause)
    ON_COMMAND(ID_STOP, &CMainFrame::OnStop)
    ON_COMMAND(ID_RESET_PLAYER, &CMainFrame::OnResetPlayer)
    ON_COMMAND(ID_USE_WEBDICT, &CMainFrame::OnUseWebDict)
    ON_COMMAND(ID_USE_LOCALDICT, &CMainFrame::OnUseLocalDict)
    ON_COMMAND(ID_UPDATE_SOFT, &CMainFrame::OnUpdateSoft)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_SOFT, &CMainFrame::OnUpdateUpdateSoft)
    ON_UPDATE_COMMAND_UI(ID_PLAY, &CMainFrame::OnUpdatePlay)
    ON_UPDATE_COMMAND_UI(ID_PAUSE, &CMainFrame::OnUpdatePauseOrStop)
    ON_UPDATE_COMMAND_UI(ID_STOP, &CMainFrame::OnUpdatePauseOrStop)
    ON_UPDATE_COMMAND_UI(ID_RESET_PLAYER, &CMainFrame::OnUpdateResetPlayer)
    ON_UPDATE_COMMAND_UI(ID_USE_WEBDICT, &CMainFrame::OnUpdateUseWebDict)
    ON_UPDATE_COMMAND_UI(ID_USE_LOCALDICT, &CMainFrame::OnUpdateUseLocalDict)
    ON_UPDATE_COMMAND_UI(ID_SAVE_FILE, &CMainFrame::OnUpdateSaveFile)
    ON_UPDATE_COMMAND_UI(ID_VOLUME_SLIDER, &CMainFrame::OnUpdateVolume)
    ON_MESSAGE(WM_STRING_COMMAND, &CMainFrame::OnStringCommand)
    ON_MESSAGE(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, &CMainFrame::OnChangeRibbonCategory)
    ON_COMMAND(ID_PLAYLIST, &CMainFrame::OnPlaylist)
    ON_UPDATE_COMMAND_UI(ID_PLAYLIST, &CMainFrame::OnUpdatePlaylist)
    ON_COMMAND(ID_SHOW_HELP, &CMainFrame::OnShowHelp)
    ON_COMMAND(ID_OPENDICT, &CMainFrame::OnOpenDict)
    ON_COMMAND(ID_BILINGUAL_VIEW, &CMainFrame::OnBilingualView)
    ON_UPDATE_COMMAND_UI(ID_BILINGUAL_VIEW, &CMainFrame::OnUpdateBilingualView)
    ON_COMMAND_RANGE(ID_PLAYLIST_ALL, ID_PALYLIST_OTHER, &CMainFrame::OnPlaylistCategory)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYLIST_ALL, ID_PALYLIST_OTHER,
                               &CMainFrame::OnUpdatePlaylistCategory)
    ON_COMMAND_RANGE(ID_PLAYLIST_SORTID, ID_PLAYLIST_SORTDURATION, &CMainFrame::OnPlaylistSortKey)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYLIST_SORTID, ID_PLAYLIST_SORTDURATION,
                               &CMainFrame::OnUpdatePlaylistSortKey)
    ON_COMMAND_RANGE(ID_PLAYLIST_SORTWORDFRQ, ID_PLAYLIST_SORTWORDFRQ,
                     &CMainFrame::OnPlaylistSortKey)
    ON_UPDATE_COMMAND_UI(ID_PLAYLIST_SORTWORDFRQ, &CMainFrame::OnUpdatePlaylistSortKey)
    ON_COMMAND_RANGE(ID_PLAYLIST_SCRIPT, ID_PLAYLISTTH, &CMainFrame::OnPlaylistMediaFilter)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYLIST_SCRIPT, ID_PLAYLISTTH,
                               &CMainFrame::OnUpdatePlaylistMediaFilter)
    ON_COMMAND_RANGE(ID_PLAYLISTENG, ID_PLAYLISTCHN, &CMainFrame::OnPlaylistLanguage)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYLISTENG, ID_PLAYLISTCHN,
                               &CMainFrame::OnUpdatePlaylistLanguage)
    ON_COMMAND(ID_REBUILD_WORDFRQ, &CMainFrame::OnRebuildWordFrequency)
    ON_UPDATE_COMMAND_UI(ID_REBUILD_WORDFRQ, &CMainFrame::OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_FAMOUS_FILTER, &CMainFrame::OnFamousFilter)
    ON_UPDATE_COMMAND_UI(ID_FAMOUS_FILTER, &CMainFrame::OnUpdateFamousFilter)
    ON_COMMAND(ID_SHOWQORINFO, &CMainFrame::OnShowTalkInfo)
    ON_UPDATE_COMMAND_UI(ID_SHOWQORINFO, &CMainFrame::OnUpdateShowTalkInfo)
    ON_COMMAND(ID_PLAYLIST_SEARCH, &CMainFrame::OnPlaylistSearch)
    ON_COMMAND(ID_JUMP, &CMainFrame::OnSkipBlank)
    ON_UPDATE_COMMAND_UI(ID_JUMP, &CMainFrame::OnUpdateSkipBlank)
    ON_COMMAND(ID_FAST5, &CMainFrame::OnSubtitleEarlier)
    ON_UPDATE_COMMAND_UI(ID_FAST5, &CMainFrame::OnUpdateWhilePlaying)
    ON_COMMAND(ID_SLOW5, &CMainFrame::OnSubtitleLater)
    ON_UPDATE_COMMAND_UI(ID_SLOW5, &CMainFrame::OnUpdateWhilePlaying)
    ON_COMMAND(ID_SUBTITLE_OFFSET_RESET, &CMainFrame::OnSubtitleOffsetReset)
    ON_UPDATE_COMMAND_UI(ID_SUBTITLE_OFFSET_RESET, &CMainFrame::OnUpdateWhilePlaying)
    ON_COMMAND(ID_PROGRESS_SLIDER, &CMainFrame::OnProgressSlider)
    ON_UPDATE_COMMAND_UI(ID_PROGRESS_SLIDER, &CMainFrame::OnUpdateProgressSlider)
    ON_COMMAND(ID_VOLUME_PANE, &CMainFrame::ApplyVolume)
    ON_COMMAND(ID_VOLUME_SLIDER, &CMainFrame::OnVolumeSlider)
    ON_UPDATE_COMMAND_UI(ID_SENTENCE_PANE, &CMainFrame::OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_DOWNLOAD_PANE, &CMainFrame::ShowDownloaderWindow)
    ON_UPDATE_COMMAND_UI(ID_DOWNLOAD_PANE, &CMainFrame::OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_GOTO_LINE, &CMainFrame::OnGotoLine)
    ON_UPDATE_COMMAND_UI(ID_GOTO_LINE, &CMainFrame::OnUpdateGotoLine)
    ON_COMMAND(ID_REPLAY_FROM_CURRENT, &CMainFrame::OnReplayFromCurrent)
    ON_UPDATE_COMMAND_UI(ID_REPLAY_FROM_CURRENT, &CMainFrame::OnUpdateReplayFromCurrent)
    ON_COMMAND(ID_HIDE_ALL_PANES, &CMainFrame::OnHideAllPanes)
    ON_MESSAGE(WM_PLAYER_CURSOR, &CMainFrame::OnPlayerCursor)
    ON_MESSAGE(WM_OPEN_LOCAL_MEDIA, &CMainFrame::OnOpenLocalMediaRequest)
    ON_COMMAND(ID_OPEN_MEDIA_FOLDER, &CMainFrame::OnOpenMediaFolder)
    ON_COMMAND(ID_TOGGLE_TOOLBAR, &CMainFrame::OnToggleToolbar)
    ON_COMMAND(ID_OPEN_HOMEPAGE, &CMainFrame::OnOpenHomePage)
    ON_WM_SIZE()
    ON_COMMAND(ID_MAIN_LOCAL_WORD, &CMainFrame::OnMainLocalWord)
    ON_UPDATE_COMMAND_UI(ID_MAIN_LOCAL_WORD, &CMainFrame::OnUpdateMainLocalWord)
    ON_COMMAND(ID_MAIN_ONLINE_WORD, &CMainFrame::OnMainOnlineWord)
    ON_UPDATE_COMMAND_UI(ID_MAIN_ONLINE_WORD, &CMainFrame::OnUpdateMainOnlineWord)
    ON_COMMAND(ID_CLICKMODE_PAUSE, &CMainFrame::OnClickModePause)
    ON_UPDATE_COMMAND_UI(ID_CLICKMODE_PAUSE, &CMainFrame::OnUpdateClickModePause)
    ON_COMMAND(ID_CLICKMODE_CONTINUE, &CMainFrame::OnClickModeContinue)
    ON_UPDATE_COMMAND_UI(ID_CLICKMODE_CONTINUE, &CMainFrame::OnUpdateClickModeContinue)
    ON_COMMAND(ID_SAVE_SCRIPTCHANGE, &CMainFrame::OnSaveScriptChange)
    ON_UPDATE_COMMAND_UI(ID_SAVE_SCRIPTCHANGE, &CMainFrame::OnUpdateSaveScriptChange)
    ON_COMMAND(ID_LOOKUP_CLIPBOARD_TEXT, &CMainFrame::LookupClipboardText)
    ON_COMMAND(ID_REFRESH_TREE_COLORS, &CMainFrame::OnRefreshTreeColors)
END_MESSAGE_MAP()

namespace {

// The frame's timers started at creation (the start-up poll, the one-second polls), 1000 ms.
constexpr UINT_PTR kCreationTimers[] = {66, 900, 1300};

// Status-bar panes after the player-state pane: command id, icon, label, tooltip, first text,
// separator after it. The sliders are placed after the play-time and volume panes.
struct StatusPaneDef
{
    // Command id of the pane; FindElement looks the pane up again by it.
    UINT nID;
    // Icon resource id, passed to the pane's constructor and also loaded with AfxLoadIcon for its
    // icon.
    UINT nIcon;
    const char *lpszLabel;
    const char *lpszDescription;
    // Text set once the pane is in the bar; an empty one is skipped.
    const char *lpszText;
    bool bSeparator;
};

// Added in table order right after the state pane's separator; the play-time pane comes last so
// that the progress slider follows it directly.
const StatusPaneDef kPanesBeforeProgress[] = {
    {ID_OPEN_MEDIA_FOLDER, IDI_STATUS_FOLDER, "", "打开播放资源所在文件夹\n文件夹", "", true},
    {ID_TOGGLE_TOOLBAR, IDI_STATUS_TOOLBAR, "", "显示或隐藏工具栏\n工具栏", "", true},
    {ID_PLAY, IDI_STATUS_PLAY, "Play", nullptr, "", false},
    {ID_PAUSE, IDI_STATUS_PAUSE, "Pause", nullptr, "", false},
    {ID_STOP, IDI_STATUS_STOP, "Stop", "停止播放\nStop", "", false},
    {ID_RESET_PLAYER, IDI_STATUS_RESET, "Reset Media Player",
     "重置播放.当播放器有异常时,请使用此功能.", "", false},
    {ID_STATUSBAR_PROGRESS_PANE, IDI_STATUS_PLAYER, "Play Progress", "显示播放器\n播放器",
     "000:00/000:00", false},
};
// Stands alone because it goes between the two sliders, so the volume slider sits right after its
// icon.
const StatusPaneDef kVolumePane = {
    ID_VOLUME_PANE, IDI_STATUS_VOLUME, "Play Progress", "调节音量\n音量", "", false};
// Each gets a separator after it; the download pane is looked up again by id afterwards to widen
// its text.
const StatusPaneDef kPanesAfterVolume[] = {
    {ID_SENTENCE_PANE, IDI_STATUS_SENTENCE, "", "显示当前句子播放进度\n句子进度",
     CMainFrame::kNoSentenceCounter, true},
    {ID_DOWNLOAD_PANE, IDI_STATUS_DOWNLOAD, "", "播放网络视频时的缓冲速度\n下载信息",
     "速度:0000 KB/s  进度:0000%", true},
};

// Creates a pane with new and hands it to the bar, then adds the optional separator and sets the
// first text, so the text is set on the pane already in the bar.
void AddStatusPane(CMFCRibbonStatusBar &bar, const StatusPaneDef &def)
{
    auto *pane = new CMFCRibbonStatusBarPane(def.nID, "", def.nIcon, 16, 0xD4D4D4,
                                             AfxLoadIcon(def.nIcon), FALSE);
    // Entries with a null description, such as Play and Pause, get none.
    if (def.lpszDescription)
        pane->SetDescription(def.lpszDescription);
    bar.AddElement(pane, def.lpszLabel);
    if (def.bSeparator)
        bar.AddSeparator();
    // lpszText must not be null; an empty text leaves the constructor's empty text in place.
    if (*def.lpszText)
        pane->SetText(def.lpszText);
}

} // namespace

// The look is read here; every other member starts empty.
CMainFrame::CMainFrame()
{
    // Read in the constructor so that OnCreate can apply it before any bar exists; 216 is used
    // when the settings hold no ApplicationLook.
    theApp.m_nAppLook = theApp.GetInt("ApplicationLook", 216);
}

CMainFrame::~CMainFrame()
{
    // Withdraws only this frame's player, and only while it is still the main one, so the views
    // are not left with the player of a pane being destroyed; another main player set meanwhile
    // stays.
    if (GetMainPlayer() == &m_wndPlayerPane.m_dlgPlayer.m_player)
        SetMainPlayer(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT &cs)
{
    // The base class fills cs first; its style is then replaced as a whole rather than combined.
    if (!CFrameWndEx::PreCreateWindow(cs))
        return FALSE;
    // The frame opens maximized and resizable, with caption, system menu and both size boxes;
    // FWS_ADDTOTITLE lets MFC add the document name to the title.
    cs.style = WS_OVERLAPPED | WS_CAPTION | FWS_ADDTOTITLE | WS_THICKFRAME | WS_MINIMIZEBOX
               | WS_MAXIMIZEBOX | WS_MAXIMIZE | WS_SYSMENU;
    // The frame title is the product's short name (cs.lpszName still points at the old text).
    if (m_strTitle != "QuillmereReader")
        m_strTitle = "QuillmereReader";
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base creation, the status bar, the caption bar and the docking panes can each end
    // creation with -1.
    if (CFrameWndEx::OnCreate(lpCreateStruct) == -1)
        return -1;

    // Scale factors against a 1280 by 800 screen: 1920 by 1080 gives 1.5 across and 1.35 down, and
    // a smaller screen gives values below 1.
    theApp.m_nScreenCx = GetSystemMetrics(SM_CXSCREEN);
    theApp.m_nScreenCy = GetSystemMetrics(SM_CYSCREEN);
    theApp.m_dScaleX = GetSystemMetrics(SM_CXSCREEN) / 1280.0;
    theApp.m_dScaleY = GetSystemMetrics(SM_CYSCREEN) / 800.0;

    // Applies the look read by the constructor before the ribbon and the bars are created.
    OnApplicationLook(UINT(theApp.m_nAppLook));

    // Loading the ribbon reports nothing to the creation.
    m_wndRibbonBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_RIBBON_BAR);
    m_wndRibbonBar.LoadFromResource(IDR_RIBBON);
    // The frame's own application button stands in for the one of the resource.
    if (CMFCRibbonApplicationButton *pLoaded = m_wndRibbonBar.GetApplicationButton()) {
        // The loaded button's tooltip and icon are copied before SetApplicationButton puts
        // m_MainButton in its place; without a loaded button, m_MainButton keeps its own.
        m_MainButton.SetToolTipText(pLoaded->GetToolTip());
        m_MainButton.SetIcon(pLoaded->GetIcon());
    }
    // The ribbon is given the member's address, so the button lives as long as the frame.
    m_wndRibbonBar.SetApplicationButton(&m_MainButton);
    SetUpColorButtons();

    if (!CreateStatusBar())
        return -1;
    if (!CreateCaptionBar())
        return -1;
    // The caption bar is made and at once hidden, without delay or activation.
    m_wndCaptionBar.ShowPane(FALSE, FALSE, FALSE);

    // Smart docking shows the docking markers while a pane is dragged; auto-hide is enabled on
    // every side before the panes are docked.
    CDockingManager::SetDockingMode(DT_SMART);
    EnableAutoHidePanes(CBRS_ALIGN_ANY);
    CMFCRibbonFontComboBox::m_bDrawUsingFont = TRUE;

    // Covers all three docking panes; the first that fails ends the frame's creation.
    if (!CreateDockingWindows()) {
        AfxTrace(TraceLevel::Warning, "Failed to create tasks pane\n");
        return -1;
    }

    // The playlist and word panes have no auto-hide pin; the player pane keeps its buttons.
    EnableDocking(CBRS_ALIGN_ANY);
    // Each pane is docked, then hidden at once; the playlist may dock only on the left.
    m_wndPlaylistPane.EnableDocking(CBRS_ALIGN_LEFT);
    DockPane(&m_wndPlaylistPane);
    m_wndPlaylistPane.SetControlBarStyle(m_wndPlaylistPane.GetControlBarStyle()
                                         & ~DWORD(AFX_CBRS_AUTOHIDE));
    m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);

    // The word pane may dock only on the right.
    m_wndWordPane.EnableDocking(CBRS_ALIGN_RIGHT);
    DockPane(&m_wndWordPane);
    m_wndWordPane.SetControlBarStyle(m_wndWordPane.GetControlBarStyle()
                                     & ~DWORD(AFX_CBRS_AUTOHIDE));
    m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
    // Silent mode keeps the word page's script errors from raising dialog boxes.
    m_wndWordPane.m_pWordView->SetSilent(TRUE);

    m_wndPlayerPane.EnableDocking(CBRS_ALIGN_LEFT);
    DockPane(&m_wndPlayerPane);
    m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
    // The views follow the player of this pane.
    SetMainPlayer(&m_wndPlayerPane.m_dlgPlayer.m_player);
    // The text views look words up in this frame's panes.
    SetWordLookup(&WordLookup());

    // Runs before the word page is opened, whose path is program-wide state read on the next line.
    InitPathsAndDefaults();
    m_wndWordPane.m_pWordView->Navigate2(theApp.m_strWordPagePath);

    m_strSearchText.Empty();
    m_strLastSearchText.Empty();
    m_nSearchIdleTicks = 0;
    m_nStatusRetries = 3;

    LoadUiSettings();
    if (!CanSaveUiSettings())
        theApp.PostStatusMessageKind(1, "界面设置无法保存！", 5);
    m_wndPlaylistPane.SetTreeColors();

    // Each timer fires every 1000 ms from here on; OnTimer tells them apart by id.
    for (UINT_PTR nTimer : kCreationTimers)
        SetTimer(nTimer, 1000, nullptr);

    // Timer messages are handled only after OnCreate returns, so the helper windows made from here
    // on exist before the first tick.
    theApp.m_dlgMiniHtml.Create(IDD_MINIHTML, nullptr);
    theApp.m_dlgMiniHtml.ShowWindow(SW_HIDE);
    theApp.CreateVideoDialog();

    // The ribbon of the top-level frame, or null when that window is not a CFrameWndEx.
    auto *pTopFrame = dynamic_cast<CFrameWndEx *>(GetTopLevelParent());
    m_pRibbonBar = pTopFrame ? pTopFrame->GetRibbonBar() : nullptr;
    // Without a catalogue nothing was counted and the pane keeps its name.
    m_wndPlaylistPane.LoadPlaylist("", "id");
    if (!theApp.m_strPlaylistCountText.IsEmpty())
        m_wndPlaylistPane.SetWindowText(theApp.m_strPlaylistCountText);
    m_wndPlaylistPane.LoadTalkInfoCache();

    // The search dialog is also made without a parent and kept hidden.
    m_dlgSearch.Create(IDD_SEARCH, nullptr);
    m_dlgSearch.ShowWindow(SW_HIDE);

    // The script file list is emptied before FindScriptFiles runs on the playlist folder.
    theApp.m_arrScriptFiles.RemoveAll();
    theApp.FindScriptFiles(theApp.m_strPlaylistDir);

    theApp.CreateMessageDialog();
    // 0 lets the window's creation go on.
    return 0;
}

// Builds the bar from left to right in on-screen order: state pane, table panes, progress slider,
// volume pane, volume slider, then the remaining panes, with separators between them. A new pane
// goes into the table at the place where it should appear.
BOOL CMainFrame::CreateStatusBar()
{
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) {
        AfxTrace(TraceLevel::Warning, "Failed to create status bar\n");
        return FALSE;
    }
    // Wide enough for the longest state text, "正在下载......".
    auto *pStatePane =
        new CMFCRibbonStatusBarPane(ID_STATUSBAR_PLAYSTATE, "", TRUE, nullptr, "正在下载......");
    // Added with an empty label and followed by a separator; its shown text is set only after
    // AddElement.
    m_wndStatusBar.AddElement(pStatePane, "");
    m_wndStatusBar.AddSeparator();
    pStatePane->SetText("未载入文件");

    for (const StatusPaneDef &def : kPanesBeforeProgress)
        AddStatusPane(m_wndStatusBar, def);

    // Positions run 0 to 10000, so 2500 is a quarter of the range; 100 and 50 are the two sliders'
    // widths.
    m_pProgressSlider = new CMFCRibbonSlider(ID_PROGRESS_SLIDER, 100);
    m_pProgressSlider->SetRange(0, 10000);
    m_pProgressSlider->SetPos(0);
    m_pProgressSlider->SetVisible(TRUE);
    // Added after the play-time pane, then separated from the volume pane.
    m_wndStatusBar.AddDynamicElement(m_pProgressSlider);
    m_wndStatusBar.AddSeparator();

    AddStatusPane(m_wndStatusBar, kVolumePane);

    m_pVolumeSlider = new CMFCRibbonSlider(ID_VOLUME_SLIDER, 50);
    m_pVolumeSlider->SetZoomButtons(FALSE);
    m_pVolumeSlider->SetRange(0, 100);
    m_pVolumeSlider->SetPos(75);
    m_wndStatusBar.AddDynamicElement(m_pVolumeSlider);
    m_wndStatusBar.AddSeparator();

    for (const StatusPaneDef &def : kPanesAfterVolume)
        AddStatusPane(m_wndStatusBar, def);
    // Five digits of speed and a five-character percentage fit.
    if (auto *pDownload =
            DYNAMIC_DOWNCAST(CMFCRibbonStatusBarPane, m_wndStatusBar.FindElement(ID_DOWNLOAD_PANE)))
        pDownload->SetAlmostLargeText("速度:00000 KB/s  进度:00.00%");

    // theApp keeps the same text as the download pane's first text, so both start alike.
    theApp.m_strDownloadInfoText = "速度:0000 KB/s  进度:0000%";
    return TRUE;
}

// All three panes start 200 by 400 pixels with the same window and docking styles; the first that
// cannot be created makes the method return FALSE, and the later ones are not created.
BOOL CMainFrame::CreateDockingWindows()
{
    const CRect rcPane(0, 0, 200, 400);
    const DWORD dwPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!m_wndPlaylistPane.Create("Playlist(播放列表)", this, rcPane, TRUE, ID_PANE_PLAYLIST,
                                  dwPaneStyle | CBRS_LEFT, AFX_CBRS_REGULAR_TABS,
                                  AFX_DEFAULT_DOCKING_PANE_STYLE, nullptr))
        return FALSE;
    if (!m_wndWordPane.Create("词典窗口", this, rcPane, TRUE, ID_PANE_WORD,
                              dwPaneStyle | CBRS_RIGHT, AFX_CBRS_REGULAR_TABS,
                              AFX_DEFAULT_DOCKING_PANE_STYLE, nullptr))
        return FALSE;
    return m_wndPlayerPane.Create("播放器窗口", this, rcPane, TRUE, ID_PANE_PLAYER,
                                  dwPaneStyle | CBRS_LEFT, AFX_CBRS_REGULAR_TABS,
                                  AFX_DEFAULT_DOCKING_PANE_STYLE, nullptr);
}

// Hides the window, stops the players, docks the panes back, saves the interface settings and
// closes.
void CMainFrame::OnClose()
{
    // Stopping a playing player waits for its input to end, seconds for some media: the window
    // goes first.
    ShowWindow(SW_HIDE);
    // The pane's player is stopped first, then the player of theApp.m_pPureWmpDlg when it is not
    // null.
    m_wndPlayerPane.m_dlgPlayer.m_player.Stop();
    if (theApp.m_pPureWmpDlg)
        theApp.m_pPureWmpDlg->m_player.Stop();
    // Views stop following the pane's player before the window and its panes are destroyed.
    SetMainPlayer(nullptr);
    // Floating panes are docked back before SaveUiSettings runs, so the settings are written with
    // all three docked.
    DockPane(&m_wndPlaylistPane);
    DockPane(&m_wndWordPane);
    DockPane(&m_wndPlayerPane);
    SaveUiSettings();
    CFrameWndEx::OnClose();
}

// Both print commands act only in print preview, where they are posted as the preview's print
// command; elsewhere nothing happens.
void CMainFrame::OnFilePrint()
{
    if (IsPrintPreview())
        PostMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
}

// Only closes a preview that is showing; the command never opens one.
void CMainFrame::OnFilePrintPreview()
{
    if (IsPrintPreview())
        PostMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

void CMainFrame::OnUpdateFilePrintPreview(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(IsPrintPreview());
}
