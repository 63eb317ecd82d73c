/*
 * Runs the player window. m_player draws into the m_wndVideo child, and a strip of icon buttons
 * and a bitmap seek bar sit over it. Most playback actions are not done here: PostCommand posts
 * them to the main window as string commands. Seeks, subtitle files and fullscreen go to m_player
 * directly. Three one-second timers run for the window's whole life. One counts down to hiding the
 * strip in fullscreen, one watches the cursor to bring the strip back, and one copies the app's
 * texts onto the strip and exchanges the seek position with the app. Short one-shot timers tell a
 * single click from a double click, so a double click toggles fullscreen without also pausing.
 */
#include "playback/playerdlg.h"

#include "app/quillmerereader.h"

namespace {

// These two values of m_player.GetState() are the only ones a click or Space acts on. In any other
// state, neither pause nor play is posted.
constexpr int kPlaying = 3;
constexpr int kPaused = 4;

// Clicks this close to the bottom of the screen belong to the strip, not to the video.
constexpr int kClickMargin = 110;

// Buttons and their pictures: hover icon, away icon, tooltip (none for 1119).
struct ButtonSpec
{
    int nID;
    UINT nIconHover;
    UINT nIconAway;
    const char *lpszTip;
};

} // namespace

IMPLEMENT_DYNAMIC(CPlayerDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CPlayerDlg, CDialogEx)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_COMMAND(ID_SUBTITLE_BOTH, &CPlayerDlg::OnSubtitleBoth)
    ON_COMMAND(ID_SUBTITLE_ENG, &CPlayerDlg::OnSubtitleEng)
    ON_COMMAND(ID_SUBTITLE_CHN, &CPlayerDlg::OnSubtitleChn)
    ON_COMMAND(ID_CLOSE_SUBTITLE, &CPlayerDlg::OnCloseSubtitle)
    // The strip's buttons.
    ON_BN_CLICKED(IDC_PLAYER_OPEN, &CPlayerDlg::OnOpenLocalMedia)
    ON_BN_CLICKED(IDC_PLAYER_STOP, &CPlayerDlg::OnStop)
    ON_BN_CLICKED(IDC_PLAYER_PREV, &CPlayerDlg::OnPlayPre)
    ON_BN_CLICKED(IDC_PLAYER_PLAY, &CPlayerDlg::OnPlayPause)
    ON_BN_CLICKED(IDC_PLAYER_NEXT, &CPlayerDlg::OnPlayNext)
    ON_BN_CLICKED(IDC_PLAYER_RESET, &CPlayerDlg::OnReset)
    ON_BN_CLICKED(IDC_PLAYER_SOUND, &CPlayerDlg::OnSound)
    ON_BN_CLICKED(IDC_PLAYER_VOLUP, &CPlayerDlg::OnVolumeUp)
    ON_BN_CLICKED(IDC_PLAYER_VOLDOWN, &CPlayerDlg::OnVolumeDown)
    ON_BN_CLICKED(IDC_PLAYER_DOWNLOAD, &CPlayerDlg::OnOpenDownloader)
    // The context menu.
    ON_WM_INITMENUPOPUP()
    ON_COMMAND_RANGE(ID_SUBTITLE_TRACK_FIRST, ID_SUBTITLE_TRACK_LAST, &CPlayerDlg::OnSubtitleTrack)
    ON_COMMAND(ID_SUBTITLE_ORDER_CHNENG, &CPlayerDlg::OnSubtitleOrderChineseFirst)
    ON_COMMAND(ID_SUBTITLE_ORDER_ENGCHN, &CPlayerDlg::OnSubtitleOrderEnglishFirst)
    ON_COMMAND_RANGE(ID_SUBTITLE_COLOR_FIRST, ID_SUBTITLE_SIZE_LAST, &CPlayerDlg::OnSubtitleStyle)
    ON_COMMAND_RANGE(ID_AUDIO_TRACK_FIRST, ID_AUDIO_TRACK_LAST, &CPlayerDlg::OnAudioTrack)
    ON_COMMAND(ID_PLAYER_PLAY, &CPlayerDlg::OnPlayPause)
    ON_COMMAND(ID_PLAYER_PAUSE, &CPlayerDlg::OnPlayPause)
    ON_COMMAND(ID_PLAYER_STOP, &CPlayerDlg::OnStop)
    ON_COMMAND(ID_PLAYER_RESET, &CPlayerDlg::OnReset)
    ON_COMMAND(ID_PLAYER_PREV, &CPlayerDlg::OnPlayPre)
    ON_COMMAND(ID_PLAYER_NEXT, &CPlayerDlg::OnPlayNext)
    ON_COMMAND(ID_PLAYER_FORWARD, &CPlayerDlg::OnSeekForward)
    ON_COMMAND(ID_PLAYER_BACKWARD, &CPlayerDlg::OnSeekBackward)
    ON_COMMAND(ID_PLAYER_LOAD_SUBTITLE, &CPlayerDlg::OnLoadSubtitle)
    ON_COMMAND(ID_PLAYER_OPEN_LOCAL, &CPlayerDlg::OnOpenLocalMedia)
    ON_COMMAND(ID_PLAYER_OPEN_FILES, &CPlayerDlg::OnOpenLocalMedia)
    ON_COMMAND(ID_PLAYER_OPEN_NET, &CPlayerDlg::OnOpenNetMedia)
    ON_COMMAND_RANGE(ID_PLAYER_ORDER_SEQUENTIAL, ID_PLAYER_ORDER_REPEAT, &CPlayerDlg::OnPlayOrder)
    ON_COMMAND(ID_PLAYER_MINI_STYLE, &CPlayerDlg::OnMiniStyle)
    ON_COMMAND_RANGE(ID_PLAYER_MARK1_A, ID_PLAYER_MARK1_B, &CPlayerDlg::OnSetMark)
    ON_COMMAND_RANGE(ID_PLAYER_MARK2_A, ID_PLAYER_MARK2_B, &CPlayerDlg::OnSetMark)
    ON_COMMAND_RANGE(ID_PLAYER_CLEAR_MARKS1, ID_PLAYER_CLEAR_MARKS1, &CPlayerDlg::OnClearMarks)
    ON_COMMAND_RANGE(ID_PLAYER_CLEAR_MARKS2, ID_PLAYER_CLEAR_MARKS2, &CPlayerDlg::OnClearMarks)
    ON_COMMAND(ID_PLAYER_DOWNLOADER, &CPlayerDlg::OnOpenDownloader)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SUBTITLE_TRACK_FIRST, ID_SUBTITLE_TRACK_LAST,
                               &CPlayerDlg::OnUpdateSubtitleTrack)
    ON_UPDATE_COMMAND_UI(ID_SUBTITLE_BOTH, &CPlayerDlg::OnUpdateSubtitleBoth)
    ON_UPDATE_COMMAND_UI(ID_SUBTITLE_ENG, &CPlayerDlg::OnUpdateSubtitleEng)
    ON_UPDATE_COMMAND_UI(ID_SUBTITLE_CHN, &CPlayerDlg::OnUpdateSubtitleChn)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_SUBTITLE, &CPlayerDlg::OnUpdateCloseSubtitle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SUBTITLE_ORDER_CHNENG, ID_SUBTITLE_ORDER_ENGCHN,
                               &CPlayerDlg::OnUpdateSubtitleOrder)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SUBTITLE_COLOR_FIRST, ID_SUBTITLE_SIZE_LAST,
                               &CPlayerDlg::OnUpdateSubtitleStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_AUDIO_TRACK_FIRST, ID_AUDIO_TRACK_LAST,
                               &CPlayerDlg::OnUpdateAudioTrack)
    ON_UPDATE_COMMAND_UI(ID_PLAYER_PLAY, &CPlayerDlg::OnUpdatePlay)
    ON_UPDATE_COMMAND_UI(ID_PLAYER_PAUSE, &CPlayerDlg::OnUpdatePause)
    ON_UPDATE_COMMAND_UI(ID_PLAYER_STOP, &CPlayerDlg::OnUpdateStop)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYER_RESET, ID_PLAYER_NEXT, &CPlayerDlg::OnUpdateResetPrevNext)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYER_FORWARD, ID_PLAYER_BACKWARD, &CPlayerDlg::OnUpdateSeek)
    ON_UPDATE_COMMAND_UI(ID_PLAYER_LOAD_SUBTITLE, &CPlayerDlg::OnUpdateLoadSubtitle)
    ON_UPDATE_COMMAND_UI(ID_PLAYER_OPEN_NET, &CPlayerDlg::OnUpdateOpenNetMedia)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYER_ORDER_SEQUENTIAL, ID_PLAYER_ORDER_REPEAT,
                               &CPlayerDlg::OnUpdatePlayOrder)
    ON_UPDATE_COMMAND_UI(ID_PLAYER_MINI_STYLE, &CPlayerDlg::OnUpdateMiniStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYER_MARK1_A, ID_PLAYER_MARK1_B, &CPlayerDlg::OnUpdateSetMark)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLAYER_MARK2_A, ID_PLAYER_MARK2_B, &CPlayerDlg::OnUpdateSetMark)
END_MESSAGE_MAP()

CPlayerDlg::CPlayerDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

// The window is destroyed here, inside the destructor body, because the base destructor would only
// run after the deletes below.
CPlayerDlg::~CPlayerDlg()
{
    // The seek bar draws from the bitmap items: its window goes before they do.
    if (m_hWnd)
        DestroyWindow();
    // The three bitmap items are created in InitSeekBar and owned by the dialog.
    delete m_pPlayedItem;
    delete m_pRestItem;
    delete m_pThumbItem;
}

// Every strip button is bound to its CButtonST member here. InitButtons later casts GetDlgItem
// results to CButtonST, which relies on this binding.
void CPlayerDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLAYER_VIDEO, m_wndVideo);
    DDX_Control(pDX, IDC_PLAYER_SEEK, m_sliderSeek);
    DDX_Control(pDX, IDC_PLAYER_BARBACK, m_wndBarBack);
    DDX_Control(pDX, IDC_PLAYER_PLAY, m_btnPlay);
    DDX_Control(pDX, IDC_PLAYER_OPEN, m_btnOpen);
    DDX_Control(pDX, IDC_PLAYER_STOP, m_btnStop);
    DDX_Control(pDX, IDC_PLAYER_NONE, m_btnNone);
    DDX_Control(pDX, IDC_PLAYER_RESET, m_btnReset);
    DDX_Control(pDX, IDC_PLAYER_SOUND, m_btnSound);
    DDX_Control(pDX, IDC_PLAYER_VOLUP, m_btnVolumeUp);
    DDX_Control(pDX, IDC_PLAYER_VOLDOWN, m_btnVolumeDown);
    DDX_Control(pDX, IDC_PLAYER_STATE, m_btnState);
    DDX_Control(pDX, IDC_PLAYER_DOWNLOAD, m_btnDownload);
    DDX_Control(pDX, IDC_PLAYER_TIME, m_btnTime);
    DDX_Control(pDX, IDC_PLAYER_PREV, m_btnPrev);
    DDX_Control(pDX, IDC_PLAYER_NEXT, m_btnNext);
}

BOOL CPlayerDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Video goes into the child window, not the dialog. The base OnInitDialog has already run
    // DoDataExchange, so m_wndVideo is bound by this point.
    m_player.SetOutputWindow(m_wndVideo.GetSafeHwnd());
    m_bDblClick = 0;
    // The cursor has to be loaded before InitSeekBar hands it to the slider.
    LoadHandCursor();
    InitSeekBar();
    // The auto-hide, cursor-watch and label timers all tick every second. Nothing in this file
    // kills them.
    SetTimer(TimerAutoHide, 1000, nullptr);
    SetTimer(TimerCursorWatch, 1000, nullptr);
    // Five ticks, about five seconds, before the strip may hide in fullscreen.
    m_nHideCountdown = 5;
    theApp.m_bFullscreen = 0;
    SetTimer(TimerLabels, 1000, nullptr);
    // Starting at 0,0 makes the first cursor-watch tick skip its movement test.
    m_nLastCursorX = m_nLastCursorY = 0;
    InitButtons();

    // The seek bar, its backing and all twelve strip buttons start hidden.
    m_sliderSeek.ShowWindow(SW_HIDE);
    m_wndBarBack.ShowWindow(SW_HIDE);
    // StripButton returns null past the last index, which ends the loop.
    for (int i = 0; CButtonST *button = StripButton(i); ++i)
        button->ShowWindow(SW_HIDE);
    return TRUE;
}

void CPlayerDlg::LoadHandCursor()
{
    // This is the shared system hand cursor, so it is never destroyed here.
    m_hHandCursor = ::LoadCursor(nullptr, IDC_HAND);
}

void CPlayerDlg::InitSeekBar()
{
    m_pPlayedItem = new CBitItem(IDB_SEEK_PLAYED);
    m_pRestItem = new CBitItem(IDB_SEEK_REST);
    m_pThumbItem = new CBitItem(IDB_SEEK_THUMB, 6, 12);
    m_sliderSeek.SetCursor(m_hHandCursor);
    m_sliderSeek.SetThumb(m_pThumbItem);
    m_sliderSeek.SetBitmapItems(m_pRestItem, m_pPlayedItem);
    m_sliderSeek.SetThumbOffset(0);
    // Positions run from 0 to 10000. OnLabelsTick copies them to and from theApp.m_nSeekPos, so
    // the app side works on the same scale.
    m_sliderSeek.SetRange(0, 10000, FALSE);
    m_sliderSeek.SetLineSize(0);
    m_sliderSeek.SetPos(0);
    m_sliderSeek.SetPageSize(0);
    m_sliderSeek.SetTipSide(TBTS_TOP);
}

void CPlayerDlg::InitButtons()
{
    // The low 16 bits of the look's background colour as a signed offset; most colours give a
    // value outside the accepted range, and the call then changes nothing.
    const auto offset = short(theApp.m_crBack & 0xFFFF);
    // Each entry gives a button its hover icon, its away icon and its tip. The state, download and
    // time buttons use one icon for both.
    const ButtonSpec specs[] = {
        {IDC_PLAYER_OPEN, IDI_PLAYER_OPEN, IDI_PLAYER_OPEN_AWAY, "打开播放文件"},
        {IDC_PLAYER_STOP, IDI_PLAYER_STOP, IDI_PLAYER_STOP_AWAY, "停止播放"},
        {IDC_PLAYER_PLAY, IDI_PLAYER_PLAY, IDI_PLAYER_PLAY_AWAY, "开始/暂停播放"},
        {IDC_PLAYER_RESET, IDI_PLAYER_RESET, IDI_PLAYER_RESET_AWAY, "重置播放,有播放异常时使用"},
        {IDC_PLAYER_SOUND, IDI_PLAYER_SOUND, IDI_PLAYER_SOUND_AWAY, "打开/关闭声音"},
        {IDC_PLAYER_VOLUP, IDI_PLAYER_VOLUP, IDI_PLAYER_VOLUP_AWAY, "增加音量"},
        {IDC_PLAYER_VOLDOWN, IDI_PLAYER_VOLDOWN, IDI_PLAYER_VOLDOWN_AWAY, "降低音量"},
        {IDC_PLAYER_PREV, IDI_PLAYER_PREV, IDI_PLAYER_PREV_AWAY, "播放前一个媒体"},
        {IDC_PLAYER_NEXT, IDI_PLAYER_NEXT, IDI_PLAYER_NEXT_AWAY, "播放后一个媒体"},
        {IDC_PLAYER_STATE, IDI_PLAYER_STATE, IDI_PLAYER_STATE, "显示当前播放状态"},
        {IDC_PLAYER_DOWNLOAD, IDI_PLAYER_DOWNLOAD, IDI_PLAYER_DOWNLOAD, "显示下载信息"},
        {IDC_PLAYER_TIME, IDI_PLAYER_TIME, IDI_PLAYER_TIME, "显示播放进度信息"},
    };
    m_btnNone.ShowWindow(SW_HIDE);
    // Sound starts unmuted each time the dialog is initialised.
    theApp.m_bMuted = 0;
    // The tip control must exist before AddTool; PreTranslateMessage relays mouse moves to it.
    m_tipCtrl.Create(this, TTS_ALWAYSTIP);
    for (const ButtonSpec &spec : specs) {
        // The cast is only right because DoDataExchange has bound each of these ids to a CButtonST
        // member.
        auto *button = static_cast<CButtonST *>(GetDlgItem(spec.nID));
        button->SetIcon(spec.nIconHover, spec.nIconAway);
        button->OffsetColor(CButtonST::SlotBackHover, offset, TRUE);
    }
    for (const ButtonSpec &spec : specs)
        m_tipCtrl.AddTool(GetDlgItem(spec.nID), spec.lpszTip);
}

CButtonST *CPlayerDlg::StripButton(int nIndex)
{
    // The strip in display order, index 0 to 11. Any other index returns null, which the loops
    // over the strip use as their end.
    CButtonST *buttons[] = {&m_btnState,    &m_btnOpen,       &m_btnStop,  &m_btnPrev,
                            &m_btnPlay,     &m_btnNext,       &m_btnReset, &m_btnSound,
                            &m_btnVolumeUp, &m_btnVolumeDown, &m_btnTime,  &m_btnDownload};
    return nIndex >= 0 && nIndex < int(std::size(buttons)) ? buttons[nIndex] : nullptr;
}

bool CPlayerDlg::IsStripButton(HWND hWnd)
{
    // The hWnd test keeps a null handle from matching a button that has no window yet.
    for (int i = 0; CButtonST *button = StripButton(i); ++i)
        if (hWnd && button->GetSafeHwnd() == hWnd)
            return true;
    return false;
}

// OnOK and OnCancel are empty, so neither Enter nor Escape closes the player. Escape is handled in
// PreTranslateMessage instead.
void CPlayerDlg::OnOK()
{}

void CPlayerDlg::OnCancel()
{}

// Operations ---------------------------------------------------------------------------------

void CPlayerDlg::OpenMediaFile(const char *pszUtf8Path)
{
    // Opening media gives the strip a fresh five-second show time.
    m_nHideCountdown = 5;
    m_player.OpenMedia(pszUtf8Path);
    theApp.m_nAssCounter = 0;
}

void CPlayerDlg::PostCommand(const char *pszCommand)
{
    // The text is kept in m_strCommand, so the last command stays readable after the call. With no
    // main window it is stored but not posted.
    m_strCommand = pszCommand;
    if (CWnd *main = AfxGetMainWnd())
        AfxPostTextMessage(main->GetSafeHwnd(), WM_STRING_COMMAND, m_strCommand);
}

void CPlayerDlg::PostPlayerCursor()
{
    // Callers set theApp.m_bControlsShown first. The message itself carries no data.
    if (CWnd *main = AfxGetMainWnd())
        main->PostMessage(WM_PLAYER_CURSOR, 0, 0);
}

void CPlayerDlg::OnPlayPre()
{
    // Previous and next are only posted; the main window acts on them.
    PostCommand("DorvSoftPlayerPlayPre:");
}

void CPlayerDlg::OnPlayNext()
{
    PostCommand("DorvSoftPlayerPlayNext:");
}

void CPlayerDlg::OnSeekForward()
{
    // 10000 is milliseconds, so this seeks ten seconds on from the current time, taken as
    // libvlc_time_t before the add.
    m_player.SetTime(libvlc_time_t(m_player.GetTime()) + 10000);
}

void CPlayerDlg::OnSeekBackward()
{
    m_player.SetTime(libvlc_time_t(m_player.GetTime()) - 10000);
}

// libvlc adds the file as a new subtitle track and shows it; the blank file shows nothing.
void CPlayerDlg::OnSubtitleBoth()
{
    // The path goes to libvlc as UTF-8. The app's subtitle state is set afterwards, whatever the
    // load returned.
    m_player.SetSubtitleFile(theApp.FilePathToUtf8(theApp.m_strAssBothPath));
    theApp.m_nSubtitleState = SUBTITLE_STATE_ASS_BOTH;
}

void CPlayerDlg::OnSubtitleEng()
{
    m_player.SetSubtitleFile(theApp.FilePathToUtf8(theApp.m_strAssEngPath));
    theApp.m_nSubtitleState = SUBTITLE_STATE_ASS_ENG;
}

void CPlayerDlg::OnSubtitleChn()
{
    m_player.SetSubtitleFile(theApp.FilePathToUtf8(theApp.m_strAssChnPath));
    theApp.m_nSubtitleState = SUBTITLE_STATE_ASS_CHN;
}

void CPlayerDlg::OnCloseSubtitle()
{
    // Closing does not remove a track: it adds the blank file as another one.
    m_player.SetSubtitleFile(theApp.FilePathToUtf8(theApp.m_strBlankAssPath));
    theApp.m_nSubtitleState = SUBTITLE_STATE_CLOSED;
}

void CPlayerDlg::ReadCursor()
{
    ::GetCursorPos(&m_ptCursor);
}

// Timers -------------------------------------------------------------------------------------

void CPlayerDlg::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    // This fires 500 ms after a press in the video area. A double click in the meantime has set
    // m_bDblClick, so only a lone click pauses or resumes.
    case TimerSingleClick:
        // One-shot: the timer is killed at once, so it fires only once per press.
        KillTimer(TimerSingleClick);
        if (!m_bDblClick) {
            const int state = m_player.GetState();
            if (state == kPlaying)
                PostCommand("DorvSoftPlayerPause:");
            else if (state == kPaused)
                PostCommand("DorvSoftPlayerPlay:");
        }
        break;
    case TimerDblClickEnd:
        // A second after a double click, single clicks count again.
        KillTimer(TimerDblClickEnd);
        m_bDblClick = 0;
        break;
    case TimerAutoHide:
        OnAutoHideTick();
        break;
    case TimerCursorWatch:
        OnCursorWatchTick();
        break;
    case TimerLabels:
        OnLabelsTick();
        break;
    // These one-shot timers are set elsewhere. Each one kills itself, then asks the main window by
    // command.
    case TimerMinimizeMain:
        KillTimer(TimerMinimizeMain);
        PostCommand("MainFrameMiniMize:");
        break;
    case TimerRestoreMain:
        KillTimer(TimerRestoreMain);
        // Restoring re-arms the five-second count and shows the video child before the main frame
        // is told.
        m_nHideCountdown = 5;
        ShowWindow(SW_SHOWNORMAL);
        m_wndVideo.ShowWindow(SW_SHOW);
        PostCommand("MainFrameMormalMize:");
        break;
    // Nothing here kills this timer: while it runs, each tick moves the cursor down by 30 pixels.
    case TimerCursorDown: {
        CPoint pt;
        GetCursorPos(&pt);
        SetCursorPos(pt.x, pt.y + 30);
        break;
    }
    default:
        break;
    }
}

void CPlayerDlg::OnAutoHideTick()
{
    // Example: from 5 the count reaches -1 on the sixth tick. The strip hides only if it is shown
    // and the player is fullscreen, and the count then starts again at 5 either way.
    --m_nHideCountdown;
    if (m_nHideCountdown < 0 && theApp.m_bControlsShown == 1 && m_player.IsFullscreen()) {
        theApp.m_bControlsShown = 0;
        PostPlayerCursor();
    }
    if (m_nHideCountdown < 0)
        m_nHideCountdown = 5;
}

void CPlayerDlg::OnCursorWatchTick()
{
    ReadCursor();
    const int dx = m_ptCursor.x - m_nLastCursorX;
    const int dy = m_ptCursor.y - m_nLastCursorY;
    // A move of 10 pixels or more on either axis since the last tick counts. A drift of 9 pixels a
    // second never does.
    const bool moved = dx >= 10 || dx <= -10 || dy >= 10 || dy <= -10;
    // The previous x must be above 0. This skips the first tick, when the previous position is
    // still the 0,0 set in OnInitDialog, and any tick whose previous x was at or left of 0.
    if (moved && m_nLastCursorX > 0 && (theApp.m_bControlsShown == 0 || m_nHideCountdown < 0)) {
        theApp.m_bControlsShown = 1;
        PostPlayerCursor();
        m_nHideCountdown = 5;
    }
    m_nLastCursorX = m_ptCursor.x;
    m_nLastCursorY = m_ptCursor.y;
    // Within 100 pixels of the bottom in fullscreen, the count is held at 5, so the strip stays
    // while the cursor rests over it.
    if (theApp.m_nScreenCy - m_ptCursor.y < 100 && m_player.IsFullscreen())
        m_nHideCountdown = 5;
}

void CPlayerDlg::OnLabelsTick()
{
    m_btnTime.SetWindowText(theApp.m_strPlayTimeText);
    m_btnDownload.SetWindowText(theApp.m_strDownloadInfoText);
    // When theApp.m_nSliderClickPos is above 0, the slider's position goes to the app, a seek is
    // posted and the flag is cleared. Otherwise the app's position is pushed onto the slider.
    if (theApp.m_nSliderClickPos > 0) {
        theApp.m_nSeekPos = m_sliderSeek.GetPos();
        PostCommand("DorvSoftPlayerPlayProgress:");
        theApp.m_nSliderClickPos = 0;
    } else {
        m_sliderSeek.SetPos(theApp.m_nSeekPos);
    }
    m_btnState.SetWindowText(theApp.m_strPlayStatusText);
    // The seek bar and the nine icon buttons have their text cleared on every tick. Only the
    // state, time and download buttons keep text.
    m_sliderSeek.SetWindowText("");
    for (CButtonST *button : {&m_btnOpen, &m_btnStop, &m_btnPrev, &m_btnPlay, &m_btnNext,
                              &m_btnReset, &m_btnSound, &m_btnVolumeUp, &m_btnVolumeDown})
        button->SetWindowText("");
}

// Mouse and keys -----------------------------------------------------------------------------

BOOL CPlayerDlg::PreTranslateMessage(MSG *pMsg)
{
    // Example: on a 1080-high screen, a click at y 1000 is 80 from the bottom. That is inside the
    // 110 margin, so it is left to the strip and does not act on the video.
    const int screenCy = theApp.m_nScreenCy;
    switch (pMsg->message) {
    case WM_RBUTTONUP:
        // Both track lists are read from the player before the menu is shown.
        m_player.ListSubtitleTracks();
        m_player.ListAudioTracks();
        ReadCursor();
        ShowContextMenu();
        break;
    case WM_LBUTTONDBLCLK:
        if (theApp.m_nCaptionCountdown > 0)
            theApp.m_nCaptionCountdown = 0;
        // This is set for every double click, before the margin test, so the pending single-click
        // tick finds it set and does nothing.
        m_bDblClick = 1;
        ReadCursor();
        // The media path must be at least two characters long. With no media, clicks do not act on
        // playback.
        if (screenCy - m_ptCursor.y > kClickMargin && theApp.m_strCurMediaPath.GetLength() > 1) {
            SetTimer(TimerDblClickEnd, 1000, nullptr);
            if (m_player.IsFullscreen())
                ExitFullscreen();
            else
                EnterFullscreen();
            // The controls hide after either change of fullscreen.
            HideControls();
        }
        break;
    case WM_LBUTTONDOWN:
        ReadCursor();
        if (screenCy - m_ptCursor.y > kClickMargin && theApp.m_strCurMediaPath.GetLength() > 1)
            SetTimer(TimerSingleClick, 500, nullptr);
        break;
    case WM_MOUSEMOVE:
        if (IsStripButton(pMsg->hwnd))
            m_tipCtrl.RelayEvent(pMsg);
        else
            m_tipCtrl.Pop();
        ReadCursor();
        // A move near the bottom in fullscreen shows the strip at once, without waiting for the
        // cursor-watch tick.
        if (screenCy - m_ptCursor.y < 100 && m_player.IsFullscreen())
            ShowControls();
        break;
    case WM_KEYDOWN:
        // Space works like a lone click: pause when playing, play when paused, and nothing in any
        // other state.
        if (pMsg->wParam == VK_SPACE) {
            const int state = m_player.GetState();
            if (state == kPlaying)
                PostCommand("DorvSoftPlayerPause:");
            else if (state == kPaused)
                PostCommand("DorvSoftPlayerPlay:");
        } else if (pMsg->wParam == VK_RIGHT) {
            // The arrow keys seek only while playing, not while paused.
            if (m_player.GetState() == kPlaying)
                OnSeekForward();
        } else if (pMsg->wParam == VK_LEFT) {
            if (m_player.GetState() == kPlaying)
                OnSeekBackward();
        } else if (pMsg->wParam == VK_ESCAPE) {
            if (m_player.IsFullscreen()) {
                ExitFullscreen();
                HideControls();
            }
            // Escape is always swallowed, fullscreen or not, so the dialog never sees it.
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

// Size and painting --------------------------------------------------------------------------

void CPlayerDlg::OnSize(UINT nType, int cx, int cy)
{
    // These hold the latest client size from every WM_SIZE, including a minimise, when both may be
    // 0.
    m_nClientCx = cx;
    m_nClientCy = cy;
    CDialogEx::OnSize(nType, cx, cy);
}

BOOL CPlayerDlg::OnEraseBkgnd(CDC *pDC)
{
    CRect rect;
    GetClientRect(rect);
    // Black fill under the video. Returning TRUE marks the background as erased.
    pDC->FillSolidRect(rect, RGB(0, 0, 0));
    return TRUE;
}

void CPlayerDlg::OnPaint()
{
    // Nothing is painted while the window is minimised.
    if (IsIconic())
        return;
    CDialogEx::OnPaint();
    // The video child is invalidated after each paint of the dialog, so it repaints its own area
    // too.
    m_wndVideo.Invalidate(TRUE);
}
