// The main frame after start-up: status bar, ribbon, docking panes, caption bar, timers and the
// hidden windows; a failed creation step; closing.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "app/showmsgdlg.h"
#include "platform/testing/hooks.h"
#include "playback/mainplayer.h"
#include "playback/purewmpdialog.h"
#include "resources/resource.h"
#include "tests/platform/tracecapture.h"
#include "tests/support/fixtures.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"
#include "tools/speech.h"
#include "vocabulary/minihtmldlg.h"

namespace fs = std::filesystem;

namespace {

// Starts the real program through InitInstance on a 1280 x 800 screen with an empty command line.
// The main window is destroyed after each test, so every test builds its own frame.
class MainFrame : public testing::Test
{
protected:
    void SetUp() override
    {
        // Test records are cleared on both sides, so failure injections and message-box logs from
        // one test cannot reach the next.
        afxtest::ClearRecords();
        afxtest::SetScreenSize(1280, 800);
        AfxSetCommandLine({});
    }
    void TearDown() override
    {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }
    // Returns the new frame, or nullptr when InitInstance fails or the main window is not a
    // CMainFrame.
    CMainFrame *start()
    {
        if (!theApp.InitInstance())
            return nullptr;
        return dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
    }
    TempProgramDir dir;
};

// True when nID is among the window's running timers.
bool Running(HWND hWnd, UINT_PTR nID)
{
    const std::vector<UINT_PTR> ids = afxtest::RunningTimers(hWnd);
    return std::find(ids.begin(), ids.end(), nID) != ids.end();
}

TEST_F(MainFrame, StatusBarHoldsItsThirteenElementsInOrder)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    struct Expected
    {
        UINT id;
        const char *kind; // "static", "pane" or "slider"
        UINT icon;
        const char *label;
        const char *description;
        const char *text;
        bool separator;
    };
    // Rows follow the bar's order, and the kind decides which checks apply. The two sliders are
    // the bar's only dynamic elements, and only the first pane is static.
    const Expected expected[] = {
        {32816, "static", 0, "", "", "未载入文件", true},
        {32896, "pane", 316, "", "打开播放资源所在文件夹\n文件夹", "", true},
        {32831, "pane", 360, "", "显示或隐藏工具栏\n工具栏", "", true},
        {32804, "pane", 368, "Play", "", "", false},
        {32805, "pane", 367, "Pause", "", "", false},
        {32806, "pane", 369, "Stop", "停止播放\nStop", "", false},
        {4041, "pane", 421, "Reset Media Player", "重置播放.当播放器有异常时,请使用此功能.", "",
         false},
        {32814, "pane", 319, "Play Progress", "显示播放器\n播放器", "000:00/000:00", false},
        {32963, "slider", 0, "", "", "", true},
        {32964, "pane", 377, "Play Progress", "调节音量\n音量", "", false},
        {32965, "slider", 0, "", "", "", true},
        {32966, "pane", 359, "", "显示当前句子播放进度\n句子进度", "第0000句/共0000句", true},
        {40000, "pane", 448, "", "播放网络视频时的缓冲速度\n下载信息", "速度:0000 KB/s  进度:0000%",
         true},
    };
    CMFCRibbonStatusBar &bar = frame->m_wndStatusBar;
    ASSERT_EQ(bar.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    // The count is checked first so the loop can index the table by the bar's own position.
    ASSERT_EQ(bar.GetCount(), int(std::size(expected)));
    for (int i = 0; i < bar.GetCount(); ++i) {
        const Expected &e = expected[i];
        SCOPED_TRACE(testing::Message() << "element " << i << " id " << e.id);
        CMFCRibbonBaseElement *element = bar.GetElement(i);
        EXPECT_EQ(element->GetID(), e.id);
        EXPECT_EQ(bar.GetLabel(i), e.label);
        EXPECT_EQ(element->GetDescription(), e.description);
        EXPECT_EQ(element->GetText(), e.text);
        EXPECT_EQ(bool(bar.HasSeparatorAfter(i)), e.separator);
        EXPECT_EQ(bool(bar.IsDynamic(i)), std::string(e.kind) == "slider");
        if (std::string(e.kind) == "slider") {
            EXPECT_TRUE(element->IsKindOf(RUNTIME_CLASS(CMFCRibbonSlider)));
            continue;
        }
        auto *pane = DYNAMIC_DOWNCAST(CMFCRibbonStatusBarPane, element);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(bool(pane->IsStatic()), std::string(e.kind) == "static");
        EXPECT_EQ(AfxIconResourceId(pane->GetIcon()), e.icon);
        // A pane with an icon uses that same ID as its animation list, with animation width 16 and
        // 0xD4D4D4 as its transparent colour.
        if (e.icon) {
            EXPECT_EQ(pane->GetAnimationListID(), e.icon);
            EXPECT_EQ(pane->GetAnimationWidth(), 16);
            EXPECT_EQ(pane->GetTransparentColor(), 0xD4D4D4u);
        }
    }
    // The frame's slider pointers are the bar elements 32963 and 32965. Progress runs 0 to 10000,
    // starts at 0 and is 100 wide. Volume runs 0 to 100, starts at 75 and is 50 wide, with no zoom
    // buttons.
    ASSERT_EQ(frame->m_pProgressSlider, bar.FindElement(32963));
    EXPECT_EQ(frame->m_pProgressSlider->GetRangeMin(), 0);
    EXPECT_EQ(frame->m_pProgressSlider->GetRangeMax(), 10000);
    EXPECT_EQ(frame->m_pProgressSlider->GetPos(), 0);
    EXPECT_EQ(frame->m_pProgressSlider->GetWidth(), 100);
    ASSERT_EQ(frame->m_pVolumeSlider, bar.FindElement(32965));
    EXPECT_EQ(frame->m_pVolumeSlider->GetRangeMin(), 0);
    EXPECT_EQ(frame->m_pVolumeSlider->GetRangeMax(), 100);
    EXPECT_EQ(frame->m_pVolumeSlider->GetPos(), 75);
    EXPECT_EQ(frame->m_pVolumeSlider->GetWidth(), 50);
    EXPECT_FALSE(frame->m_pVolumeSlider->HasZoomButtons());
    // The download text kept in the app matches the last pane's text.
    EXPECT_EQ(theApp.m_strDownloadInfoText, "速度:0000 KB/s  进度:0000%");
}

TEST_F(MainFrame, PanesAreDockedAndHiddenAndTheReadingViewIsActive)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    struct Expected
    {
        CDockablePane *pane;
        UINT id;
        const char *caption;
        DWORD side;
        bool canAutoHide;
    };
    // Only the player pane may auto-hide. The playlist and player panes dock left, the word pane
    // right, and all three start hidden.
    const Expected expected[] = {
        {&frame->m_wndPlaylistPane, 602, "Playlist(播放列表)", CBRS_ALIGN_LEFT, false},
        {&frame->m_wndWordPane, 603, "词典窗口", CBRS_ALIGN_RIGHT, false},
        {&frame->m_wndPlayerPane, 604, "播放器窗口", CBRS_ALIGN_LEFT, true},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.id);
        ASSERT_EQ(frame->GetDlgItem(int(e.id)), e.pane);
        CString caption;
        e.pane->GetWindowText(caption);
        EXPECT_EQ(caption, e.caption);
        EXPECT_EQ(e.pane->GetDockedAlignment(), e.side);
        EXPECT_FALSE(e.pane->IsVisible());
        EXPECT_EQ(bool(e.pane->CanAutoHide()), e.canAutoHide);
        // The auto-hide bit is masked out, so the same float, resize and close style is checked
        // for the player pane too.
        EXPECT_EQ(e.pane->GetControlBarStyle() & ~DWORD(AFX_CBRS_AUTOHIDE),
                  DWORD(AFX_CBRS_FLOAT | AFX_CBRS_RESIZE | AFX_CBRS_CLOSE));
    }
    // The talk tree has its five pictures; the word pane's web view is silent.
    EXPECT_EQ(frame->m_wndPlaylistPane.m_imgTree.GetImageCount(), 5);
    EXPECT_EQ(frame->m_wndPlaylistPane.m_wndTalkTree.GetImageList(),
              &frame->m_wndPlaylistPane.m_imgTree);
    ASSERT_NE(frame->m_wndWordPane.m_pWordView, nullptr);
    EXPECT_TRUE(frame->m_wndWordPane.m_pWordView->GetSilent());
    EXPECT_EQ(frame->m_wndWordPane.m_pWordView->GetLocationURL(), theApp.m_strWordPagePath);
    EXPECT_TRUE(IsWindow(frame->m_wndWordPane.m_comboWord.GetSafeHwnd()));

    ASSERT_TRUE(IsWindow(frame->m_wndCaptionBar.GetSafeHwnd()));
    EXPECT_EQ(frame->m_wndCaptionBar.GetDlgCtrlID(), 2014);
    EXPECT_FALSE(frame->m_wndCaptionBar.IsVisible());
    EXPECT_TRUE(frame->m_wndCaptionBar.IsMessageBarMode());

    // The reading view is active under the first-pane ID, and its class name is also recorded in
    // the app.
    CView *view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetRuntimeClass()->m_lpszClassName, "CQuillmereReaderView");
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(theApp.m_strActiveViewClass, "CQuillmereReaderView");
}

TEST_F(MainFrame, RibbonHasItsFiveCategoriesAndTheLookMenu)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->m_pRibbonBar, &frame->m_wndRibbonBar);
    EXPECT_EQ(frame->m_wndRibbonBar.GetDlgCtrlID(), AFX_IDW_RIBBON_BAR);
    const char *names[] = {"主页", "播放列表", "词汇管理", "口语练习", "配置"};
    ASSERT_EQ(frame->m_pRibbonBar->GetCategoryCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame->m_pRibbonBar->GetCategory(i)->GetName(), names[i]);
    EXPECT_EQ(frame->m_pRibbonBar->GetActiveCategory(), frame->m_pRibbonBar->GetCategory(0));
    EXPECT_EQ(frame->m_pRibbonBar->GetApplicationButton(), &frame->m_MainButton);
    EXPECT_EQ(frame->m_MainButton.GetToolTip(), "QuillmereReader");
    ASSERT_EQ(frame->m_pRibbonBar->GetTabElementCount(), 1);
    CMFCRibbonBaseElement *looks = frame->m_pRibbonBar->GetTabElement(0);
    EXPECT_EQ(looks->GetText(), "换肤中心");
    // The look menu's ten sub-items in display order; 216 is found again below by ID.
    const UINT lookOrder[] = {210, 205, 207, 219, 206, 208, 215, 216, 217, 218};
    auto *menu = DYNAMIC_DOWNCAST(CMFCRibbonButton, looks);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetSubItemCount(), int(std::size(lookOrder)));
    for (int i = 0; i < menu->GetSubItemCount(); ++i)
        EXPECT_EQ(menu->GetSubItem(i)->GetID(), lookOrder[i]);
    // Elements of several categories and sub-items are found by id.
    const std::pair<UINT, const char *> elements[] = {{32814, "播放器"},
                                                      {32899, "播放列表"},
                                                      {33343, "使用本地词典"},
                                                      {33040, "其他"},
                                                      {32787, "字体颜色"},
                                                      {33157, "更新软件"},
                                                      {216, "Office 2007 (黑色样式)(&L)"}};
    // FindByID reaches elements in different categories and inside menus, and each has the
    // expected text.
    for (auto [id, text] : elements) {
        CMFCRibbonBaseElement *element = frame->m_pRibbonBar->FindByID(id);
        ASSERT_NE(element, nullptr) << id;
        EXPECT_EQ(element->GetText(), text);
    }
    // Element 33337 must be an edit box, not a button.
    EXPECT_TRUE(frame->m_pRibbonBar->FindByID(33337)->IsKindOf(RUNTIME_CLASS(CMFCRibbonEdit)));
    EXPECT_EQ(CDockingManager::GetDockingMode(), DT_SMART);
    EXPECT_EQ(frame->GetAutoHideAlignment(), DWORD(CBRS_ALIGN_ANY));
    EXPECT_TRUE(CMFCRibbonFontComboBox::m_bDrawUsingFont);
}

TEST_F(MainFrame, TimersRunAndTheHiddenWindowsExistHidden)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    // Six timers run after start-up, and three of them tick every 1000 ms.
    for (UINT_PTR id : {66, 900, 1300, 2400, 2500, 5000})
        EXPECT_TRUE(Running(frame->GetSafeHwnd(), id)) << id;
    for (UINT_PTR id : {66, 900, 1300})
        EXPECT_EQ(afxtest::TimerPeriod(frame->GetSafeHwnd(), id), 1000u) << id;

    ASSERT_NE(theApp.m_pPureWmpDlg, nullptr);
    ASSERT_NE(theApp.m_pShowMsgDlg, nullptr);
    // The numbers paired with the windows only label the trace. Each window must exist and stay
    // hidden.
    const std::pair<CWnd *, UINT> hidden[] = {
        {&theApp.m_dlgMiniHtml, 409}, {theApp.m_pPureWmpDlg, 419}, {&frame->m_dlgSearch, 395},
        {theApp.m_pShowMsgDlg, 441},  {&frame->m_dlgUpdate, 424},  {&frame->m_dlgNetAddress, 494},
    };
    for (auto [wnd, templateId] : hidden) {
        SCOPED_TRACE(templateId);
        EXPECT_TRUE(IsWindow(wnd->GetSafeHwnd()));
        EXPECT_FALSE(wnd->IsWindowVisible());
    }
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed());
    // Overlapped, caption, system menu, thick frame, both boxes, maximised, document title.
    EXPECT_EQ(frame->GetStyle() & ~DWORD(WS_VISIBLE), 0x01CF8000u);
    // The message dialog's creation is recorded in the app as "true".
    EXPECT_EQ(theApp.m_strMsgDlgCreated, "true");
}

TEST_F(MainFrame, ScaleFactorsFollowTheScreen)
{
    const struct
    {
        int cx, cy;
        double sx, sy;
    } cases[] = {{1280, 800, 1.0, 1.0}, {1920, 1080, 1.5, 1.35}, {1024, 768, 0.8, 0.96}};
    for (const auto &c : cases) {
        afxtest::SetScreenSize(c.cx, c.cy);
        ASSERT_NE(start(), nullptr);
        EXPECT_EQ(theApp.m_nScreenCx, c.cx);
        EXPECT_EQ(theApp.m_nScreenCy, c.cy);
        EXPECT_DOUBLE_EQ(theApp.m_dScaleX, c.sx);
        EXPECT_DOUBLE_EQ(theApp.m_dScaleY, c.sy);
        // The frame is destroyed before the next case so each start builds a new frame at the new
        // size.
        theApp.m_pMainWnd->DestroyWindow();
    }
}

TEST_F(MainFrame, FailedCreationStepEndsStartUpCleanly)
{
    const struct
    {
        UINT id;
        const char *trace;
    } cases[] = {
        {AFX_IDW_STATUS_BAR, "Failed to create status bar"},
        {ID_VIEW_CAPTION_BAR, nullptr},
        {ID_PANE_WORD, "Failed to create tasks pane"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        TraceCapture traces;
        // Only the named window's creation fails. Start-up must then return false with no main
        // window and without showing a message box.
        afxtest::FailWindowCreation(c.id);
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_TRUE(afxtest::MessageBoxes().empty());
        // Each known trace text must appear only in the case that names it, so the caption-bar
        // case traces neither.
        for (const char *step : {"Failed to create status bar", "Failed to create tasks pane"}) {
            const bool traced = traces.Text().find(step) != std::string::npos;
            EXPECT_EQ(traced, c.trace && std::string(c.trace) == step) << traces.Text();
        }
    }
    // The next start is whole again.
    EXPECT_NE(start(), nullptr);
}

TEST_F(MainFrame, CloseWritesTheInterfaceSettingsAndEndsTheWindow)
{
    // The user data folder exists before start, so the settings file can be written there on
    // close.
    dir.writeFile("AppData\\UserData\\placeholder", "");
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    frame->m_wndWordPane.ShowPane(TRUE, FALSE, FALSE);
    // Volume 33 and display mode "para" are the values the written file must carry.
    theApp.m_nVolume = 33;
    theApp.m_strDisplayMode = "para";
    const CString uiData = theApp.m_strUiDataPath;
    // An mp3 talk is playing in the main player when the window closes; the video host's player
    // plays too.
    sampledata::WriteToneWav(dir.path() / "talk.wav", 5000);
    // The tone is encoded as a real mp3, so the main player plays an mp3 talk while the host plays
    // the WAV.
    sampledata::EncodeAudio(dir.path() / "talk.wav", dir.path() / "talk.mp3");
    CVlcPlayer &player = frame->m_wndPlayerPane.m_dlgPlayer.m_player;
    CVlcPlayer &hostPlayer = theApp.m_pPureWmpDlg->m_player;
    // The main player registered for the app is the player pane's player.
    EXPECT_EQ(GetMainPlayer(), &player);
    player.OpenMedia((dir.path() / "talk.mp3").c_str());
    player.Play();
    hostPlayer.OpenMedia((dir.path() / "talk.wav").c_str());
    hostPlayer.Play();
    // Both players must reach state 3 before closing, so the check made at hide time compares
    // against playing players.
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == 3; })) << "the talk to play";
    ASSERT_TRUE(WaitFor([&] { return hostPlayer.GetState() == 3; })) << "the video host to play";
    // The window is hidden before anything that may wait: both players still play then, and no
    // settings are written yet.
    bool bHidden = false;
    // The callback runs when close hides the frame. At that moment both players still play and the
    // settings file does not exist yet.
    afxtest::WhenHidden(frame->m_hWnd, [&] {
        bHidden = true;
        EXPECT_EQ(player.GetState(), 3);
        EXPECT_EQ(hostPlayer.GetState(), 3);
        EXPECT_FALSE(fs::exists(ToOsPath(uiData)));
    });
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(bHidden);
    // After close the main window and the main-player registration are cleared, and the host
    // player reads state 5.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(GetMainPlayer(), nullptr);
    EXPECT_EQ(hostPlayer.GetState(), 5);
    std::ifstream file(ToOsPath(uiData), std::ios::binary);
    ASSERT_TRUE(file.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[7], "para\r");
    EXPECT_EQ(lines[8], "33\r");
}

} // namespace

namespace {

TEST_F(MainFrame, ConstructionTakesTheStoredLookWithTheDefault216)
{
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(theApp.m_nAppLook, 216);
    theApp.m_pMainWnd->DestroyWindow();
    ASSERT_TRUE(theApp.WriteInt("ApplicationLook", 208));
    const bool started = start() != nullptr;
    const int look = theApp.m_nAppLook;
    // The stored look is put back to 216 before any assertion, so a failure here cannot leave 208
    // for later starts.
    theApp.WriteInt("ApplicationLook", 216);
    ASSERT_TRUE(started);
    EXPECT_EQ(look, 208);
}

} // namespace

namespace {

// Returns only the window's size, placed at the origin, so sizes compare regardless of where the
// window lies.
CRect WindowSize(CWnd &wnd)
{
    CRect rc;
    wnd.GetWindowRect(rc);
    return CRect(0, 0, rc.Width(), rc.Height());
}

// The player window keeps 500 x 500 until start-up is done, then follows its pane.
TEST_F(MainFrame, PlayerPaneResizesItsWindowOnlyAfterStartUp)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    CPlayerDlg &player = frame->m_wndPlayerPane.m_dlgPlayer;
    ASSERT_TRUE(IsWindow(player.m_hWnd));
    EXPECT_EQ(player.GetParent(), &frame->m_wndPlayerPane);
    EXPECT_EQ(WindowSize(player), CRect(0, 0, 500, 500));

    // With m_strStartupDone empty, the WM_SIZE is ignored and the player keeps 500 x 500.
    theApp.m_strStartupDone.Empty();
    frame->m_wndPlayerPane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 240));
    EXPECT_EQ(WindowSize(player), CRect(0, 0, 500, 500));

    theApp.m_strStartupDone = "true";
    // Once the flag reads "true", the same WM_SIZE sizes both the player dialog and its video
    // window to 320 x 240.
    frame->m_wndPlayerPane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 240));
    EXPECT_EQ(WindowSize(player), CRect(0, 0, 320, 240));
    EXPECT_EQ(WindowSize(player.m_wndVideo), CRect(0, 0, 320, 240));
    // The flag is cleared again so later tests begin with start-up not marked done.
    theApp.m_strStartupDone.Empty();
}

} // namespace
