#pragma once
// The player window: a child dialog showing the main player's video on black. Docked it shows
// only the video; a double click makes it a maximised pop-up over the whole screen, where a strip
// of buttons, a seek bar and three labels appear when the pointer nears the bottom edge and the
// cursor hides itself after six idle seconds. Clicks, keys and buttons become string commands
// posted to the main window, which does the playing.
//
// String commands: WM_STRING_COMMAND goes to the main window with wParam and lParam pointing to
// two copies of the command text in the program's code page. The layer keeps the copies with the
// posted message (AfxPostTextMessage): each post carries its own text, valid until the
// receiver's handler returns; the receiver reads them and frees nothing.
//
// Hosting: create the window with Create(IDD, pParent) as a child of any window, show it and
// size it; the host moves m_wndVideo with the window (the window only sizes it itself when it
// goes full screen and back).

#include <vlc/vlc.h>

#include "controls/btnst.h"
#include "platform/platform.h"
#include "playback/bititem.h"
#include "playback/bitslider.h"
#include "playback/netadressinputdlg.h"
#include "playback/vlcplayer.h"
#include "resources/messageids.h"
#include "resources/resource.h"

class CPlayerDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CPlayerDlg)
public:
    enum { IDD = IDD_PLAYER_DIALOG };
    // Timers of the window.
    enum {
        TimerSingleClick = 100,  // one-shot 500 ms: a pending play/pause toggle
        TimerDblClickEnd = 200,  // one-shot 1000 ms: clears the double-click flag
        TimerAutoHide = 300,     // 1000 ms: the cursor's auto-hide count-down
        TimerCursorWatch = 400,  // 1000 ms: shows the cursor again when it moves
        TimerLabels = 500,       // 1000 ms: labels and seek bar
        TimerMinimizeMain = 600, // one-shot 500 ms after entering full screen
        TimerRestoreMain = 700,  // one-shot 500 ms after leaving full screen
        TimerCursorDown = 800    // moves the cursor 30 pixels down; nothing starts it
    };

    explicit CPlayerDlg(CWnd *pParent = nullptr);
    ~CPlayerDlg() override;

    // Opens a UTF-8 path in the main player without playing it.
    void OpenMediaFile(const char *pszUtf8Path);
    // The video fills the screen (full screen) or the client area; the strip hides.
    void HideControls();
    // The strip at the bottom of the screen; only while full screen.
    void ShowControls();
    void EnterFullscreen();
    void ExitFullscreen();
    // Leaves full screen without the restore timer and hides the strip; nothing calls it.
    void LeaveFullscreen();
    void OnPlayPre();
    void OnPlayNext();
    void OnSeekForward();
    void OnSeekBackward();
    // Posts the text to the main window as a string command.
    void PostCommand(const char *pszCommand);
    // Hand the current generated subtitle file (bilingual, English, Chinese) or the blank one
    // to the main player and record the choice in theApp.m_nSubtitleState; the main frame's
    // timers call them too.
    void OnSubtitleBoth();
    void OnSubtitleEng();
    void OnSubtitleChn();
    void OnCloseSubtitle();
    // Creates the second address bar hidden, without a parent, with its icons and its controls
    // laid out for the screen's width (playerdlg_netaddress.cpp). Nothing calls it.
    BOOL CreateNetAddressBar();

    // The context menu and its commands (playerdlg_menu.cpp). The menu is built afresh for each
    // right click: the embedded subtitle and audio entries of the moment, and the generated
    // subtitle commands only while a real subtitle database is current.
    void ShowContextMenu();
    void OnSubtitleTrack(UINT nID);
    void OnSubtitleOrderChineseFirst();
    void OnSubtitleOrderEnglishFirst();
    void OnSubtitleStyle(UINT nID);
    void OnAudioTrack(UINT nID);
    // Pauses while playing, plays while paused or stopped; the play button's icons follow.
    void OnPlayPause();
    void OnStop();
    void OnReset();
    // Mute on and off on the main player alone; theApp.m_nVolume is kept.
    void OnSound();
    // Steps theApp.m_nVolume by 10 within 0 to 200 and asks the main window to apply it.
    void OnVolumeUp();
    void OnVolumeDown();
    // A subtitle file for the main player, or another talk's subtitle database.
    void OnLoadSubtitle();
    // Media files chosen in a dialog become the local play list, played from its first entry.
    void OnOpenLocalMedia();
    void OnOpenNetMedia();
    void OnPlayOrder(UINT nID);
    void OnMiniStyle();
    void OnOpenDownloader();
    // 4030, 4031, 4033, 4034 keep the main player's time in theApp's mark 1A, 1B, 2A, 2B;
    // 4032 and 4035 clear the first and the second pair.
    void OnSetMark(UINT nID);
    void OnClearMarks(UINT nID);
    // Plays the local play list from its start; nothing when it is empty.
    void PlayLocalPlaylist();

    CNetAdressInputDlg m_dlgNetAddress;
    CPoint m_ptCursor;
    HICON m_hIcon = nullptr; // the window's icon: never loaded
    int m_nLastCursorX = 0, m_nLastCursorY = 0;
    int m_nClientCx = 0, m_nClientCy = 0;
    int m_nMediaKind = 0;
    CVlcPlayer m_player;
    BYTE m_bDblClick = 0;
    CStatic m_wndVideo; // 1105
    int m_nSlashPos = 0;
    int m_nHideCountdown = 5;
    CString m_strCommand;
    CWnd *m_pSavedParent = nullptr;
    HCURSOR m_hHandCursor = nullptr;
    CBitItem *m_pThumbItem = nullptr;
    CBitItem *m_pRestItem = nullptr;   // 489
    CBitItem *m_pPlayedItem = nullptr; // 488
    CFileFind m_findFile;
    CBitSlider m_sliderSeek;   // 1016
    CStatic m_wndBarBack;      // 1124
    CButtonST m_btnPlay;       // 1118
    CButtonST m_btnOpen;       // 1115
    CButtonST m_btnStop;       // 1116
    CButtonST m_btnNone;       // 1119
    CButtonST m_btnReset;      // 1120
    CButtonST m_btnSound;      // 1121
    CButtonST m_btnVolumeUp;   // 1122
    CButtonST m_btnVolumeDown; // 1123
    CToolTipCtrl m_tipCtrl;
    CButtonST m_btnState;    // 1112
    CButtonST m_btnDownload; // 1113
    CButtonST m_btnTime;     // 1114
    CButtonST m_btnPrev;     // 1117
    CButtonST m_btnNext;     // 1094

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    BOOL OnInitDialog() override;
    // Enter and Escape never close the window.
    void OnOK() override;
    void OnCancel() override;

    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC *pDC);
    void OnPaint();
    HCURSOR OnQueryDragIcon() { return HCURSOR(m_hIcon); }
    // Runs the update handlers below for the items of a popup about to open.
    void OnInitMenuPopup(CMenu *pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnUpdateSubtitleTrack(CCmdUI *pCmdUI);
    void OnUpdateSubtitleBoth(CCmdUI *pCmdUI);
    void OnUpdateSubtitleEng(CCmdUI *pCmdUI);
    void OnUpdateSubtitleChn(CCmdUI *pCmdUI);
    void OnUpdateCloseSubtitle(CCmdUI *pCmdUI);
    void OnUpdateSubtitleOrder(CCmdUI *pCmdUI);
    void OnUpdateSubtitleStyle(CCmdUI *pCmdUI);
    void OnUpdateAudioTrack(CCmdUI *pCmdUI);
    void OnUpdatePlay(CCmdUI *pCmdUI);
    void OnUpdatePause(CCmdUI *pCmdUI);
    void OnUpdateStop(CCmdUI *pCmdUI);
    void OnUpdateResetPrevNext(CCmdUI *pCmdUI);
    void OnUpdateSeek(CCmdUI *pCmdUI);
    void OnUpdateLoadSubtitle(CCmdUI *pCmdUI);
    void OnUpdateOpenNetMedia(CCmdUI *pCmdUI);
    void OnUpdatePlayOrder(CCmdUI *pCmdUI);
    void OnUpdateMiniStyle(CCmdUI *pCmdUI);
    void OnUpdateSetMark(CCmdUI *pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void LoadHandCursor();
    void InitSeekBar();
    void InitButtons();
    void OnAutoHideTick();
    void OnCursorWatchTick();
    void OnLabelsTick();
    // The twelve buttons that the strip shows, in the order the strip lays them out.
    CButtonST *StripButton(int nIndex);
    bool IsStripButton(HWND hWnd);
    void ReadCursor();
    void PostPlayerCursor();
    // The generated subtitle files written again in the chosen order, colour and size; the
    // one shown is handed to the main player again.
    void RegenerateSubtitles();
    // Another talk's subtitle database becomes the current one in the model and the reading view.
    void LoadScriptIntoReader(const CString &strScriptPath);
};
