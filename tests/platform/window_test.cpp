// Windows, message maps, posted messages, timers and dialogs of the layer.

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "tests/support/wait.h"

namespace {

// A private message id at WM_USER + 7; CProbeWnd routes it through ON_MESSAGE to OnProbe, and the
// posted-message tests send it from several places.
constexpr UINT WM_PROBE = WM_USER + 7;

// Base window whose map serves commands 100 and 101 and the range 200 to 210; every handler
// appends to log, so each test checks which handler ran and in what order by comparing the log.
class CProbeBase : public CWnd
{
public:
    std::vector<CString> log;
    void OnBaseCommand() { log.push_back("base"); }
    // Receives the id that matched the range, so sending command 205 logs "range 205".
    void OnRange(UINT id)
    {
        CString s;
        s.Format("range %u", id);
        log.push_back(s);
    }
    DECLARE_MESSAGE_MAP()
};

// Both 100 and 101 go to OnBaseCommand here, but CProbeWnd's own entry for 101 is found first, so
// through a CProbeWnd only 100 reaches this handler.
BEGIN_MESSAGE_MAP(CProbeBase, CWnd)
    ON_COMMAND(100, &CProbeBase::OnBaseCommand)
    ON_COMMAND(101, &CProbeBase::OnBaseCommand)
    ON_COMMAND_RANGE(200, 210, &CProbeBase::OnRange)
END_MESSAGE_MAP()

class CProbeWnd : public CProbeBase
{
public:
    void OnDerivedCommand() { log.push_back("derived"); }
    // Disables command 101, so an update for 101 ends disabled even though 101 also has a command
    // handler.
    void OnUpdate(CCmdUI *pCmdUI) { pCmdUI->Enable(FALSE); }
    // Returns w + l so the test can check the value SendMessage hands back: (3, 4) gives 7.
    LRESULT OnProbe(WPARAM w, LPARAM l)
    {
        CString s;
        s.Format("probe %d %d", int(w), int(l));
        log.push_back(s);
        return LRESULT(w + l);
    }
    // Logs each tick by id; the chain below leaves only timer 2 running after timer 1 fires, which
    // the Timers tests check through the hooks.
    void OnTimer(UINT_PTR id)
    {
        CString s;
        s.Format("timer %d", int(id));
        log.push_back(s);
        if (id == 1) { // a one-shot timer kills itself and starts the next in the chain
            KillTimer(1);
            SetTimer(2, 500, nullptr);
        }
    }
    // The "destroy" entry lets the tests see that destruction ran and that no posted message was
    // handled after it.
    void OnDestroy() { log.push_back("destroy"); }
    DECLARE_MESSAGE_MAP()
};

// This map is searched before CProbeBase's, so 101 reaches OnDerivedCommand while 100 and the
// range still fall through to the base entries.
BEGIN_MESSAGE_MAP(CProbeWnd, CProbeBase)
    ON_COMMAND(101, &CProbeWnd::OnDerivedCommand)
    ON_UPDATE_COMMAND_UI(101, &CProbeWnd::OnUpdate)
    ON_MESSAGE(WM_PROBE, &CProbeWnd::OnProbe)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(MessageMap, DerivedEntriesWinAndBaseEntriesStillServe)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    wnd.SendMessage(WM_COMMAND, 100);
    wnd.SendMessage(WM_COMMAND, 101);
    wnd.SendMessage(WM_COMMAND, 205);
    // The range ends at 210, so 211 matches no entry and leaves the log unchanged.
    wnd.SendMessage(WM_COMMAND, 211); // outside the range: nobody handles it
    EXPECT_EQ(wnd.SendMessage(WM_PROBE, 3, 4), 7);
    std::vector<CString> want = {"base", "derived", "range 205", "probe 3 4"};
    EXPECT_EQ(wnd.log, want);

    // With the flag TRUE, an id with neither an update nor a command handler is disabled; id 101
    // has an update handler, and that handler disables it.
    CCmdUI ui;
    ui.m_nID = 101;
    ui.DoUpdate(&wnd, TRUE);
    EXPECT_FALSE(ui.m_bEnabled);
    CCmdUI unhandled;
    unhandled.m_nID = 999;
    unhandled.DoUpdate(&wnd, TRUE);
    EXPECT_FALSE(unhandled.m_bEnabled) << "a command without a handler is disabled";
    CCmdUI handled;
    handled.m_nID = 100;
    handled.m_bEnabled = FALSE; // disabled by an earlier update under another route
    handled.DoUpdate(&wnd, TRUE);
    EXPECT_TRUE(handled.m_bEnabled) << "a command with a handler is enabled again";
    wnd.DestroyWindow();
}

TEST(MessageMap, PostedMessagesKeepOrderAndDeadHandlesDropThem)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The handle is kept so the test can still use it after the window is destroyed.
    HWND h = wnd.m_hWnd;
    for (int i = 0; i < 3; ++i)
        wnd.PostMessage(WM_PROBE, WPARAM(i), 0);
    EXPECT_TRUE(wnd.log.empty()) << "posted messages wait for the event loop";
    afxtest::ProcessEvents();
    std::vector<CString> want = {"probe 0 0", "probe 1 0", "probe 2 0"};
    EXPECT_EQ(wnd.log, want);

    ::PostMessage(h, WM_PROBE, 9, 9);
    wnd.DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    afxtest::ProcessEvents(); // must not crash or reach the object
    // The last entry is still "destroy": the (9, 9) message posted before destruction was dropped
    // rather than delivered.
    EXPECT_EQ(wnd.log.back(), "destroy");
    // A send to the dead handle returns 0 without a handler running, and no CWnd is found for it
    // any more.
    EXPECT_EQ(::SendMessage(h, WM_PROBE, 1, 1), 0);
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

// Workers post while the user-interface thread makes and destroys windows; each worker's
// messages arrive in order, and those to a window destroyed meanwhile are dropped.
TEST(MessageMapThreads, PostsFromWorkerThreadsArriveInOrderOnTheWindowThread)
{
    CProbeWnd wnd, gone;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(gone.CreateEx(0, nullptr, "gone", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The workers capture only these handles by value and never touch the CWnd objects from their
    // threads.
    const HWND h = wnd.m_hWnd, hGone = gone.m_hWnd;
    std::vector<std::thread> workers;
    for (int t = 0; t < 2; ++t) {
        workers.emplace_back([h, hGone, t] {
            for (int i = 0; i < 50; ++i) {
                EXPECT_TRUE(::PostMessage(h, WM_PROBE, WPARAM(t), LPARAM(i)));
                ::PostMessage(hGone, WM_PROBE, 0, 0);
            }
        });
    }
    // Destroyed while the workers may still be posting to it; a post after this can fail, so those
    // posts' results are not checked.
    gone.DestroyWindow();
    for (int i = 0; i < 5; ++i) { // windows come and go on this thread meanwhile
        CProbeWnd other;
        other.CreateEx(0, nullptr, "other", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        other.DestroyWindow();
    }
    for (std::thread &worker : workers)
        worker.join();
    // Several passes of the event loop so every post queued before the join is handled before the
    // log is read.
    for (int i = 0; i < 4; ++i)
        afxtest::ProcessEvents();
    // next[t] is the next i expected from worker t; entries from the two workers may interleave,
    // but each one's sequence must run 0, 1, 2 … and end at 50.
    std::vector<int> next(2, 0);
    for (const CString &entry : wnd.log) {
        int t = -1, i = -1;
        ASSERT_EQ(sscanf(entry, "probe %d %d", &t, &i), 2) << entry.GetString();
        ASSERT_TRUE(t == 0 || t == 1);
        EXPECT_EQ(i, next[t]++);
    }
    EXPECT_EQ(next, std::vector<int>({50, 50}));
    // Only "destroy": none of the posts to the destroyed window reached OnProbe.
    EXPECT_EQ(gone.log, std::vector<CString>({"destroy"}));
    wnd.DestroyWindow();
}

TEST(Timers, FiredThroughTheHookAndReplacedById)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.SetTimer(1, 1000, nullptr);
    wnd.SetTimer(1, 250, nullptr); // same id: replaces
    // The hooks read the window's timer table: one entry for id 1, with the later period of 250.
    EXPECT_EQ(afxtest::RunningTimers(wnd), std::vector<UINT_PTR>{1});
    EXPECT_EQ(afxtest::TimerPeriod(wnd, 1), 250u);
    // Firing runs OnTimer(1), which kills timer 1 and starts timer 2, so the table then holds only
    // id 2.
    EXPECT_TRUE(afxtest::FireTimer(wnd, 1));
    EXPECT_EQ(afxtest::RunningTimers(wnd), std::vector<UINT_PTR>{2});
    EXPECT_FALSE(afxtest::FireTimer(wnd, 1)) << "a killed timer cannot fire";
    EXPECT_TRUE(afxtest::FireTimer(wnd, 2));
    std::vector<CString> want = {"timer 1", "timer 2"};
    EXPECT_EQ(wnd.log, want);
    wnd.DestroyWindow();
    // Destruction removes the window's timers; the lookup by handle still works after the object
    // lets go of the window.
    EXPECT_TRUE(afxtest::RunningTimers(wnd.m_hWnd).empty());
}

// A test session's timers wait to be fired, unless the session lets them tick: then a chain of
// timers runs by itself.
TEST(Timers, TickOnTheirOwnOnlyWhileTheSessionLetsThem)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // By default a session timer waits to be fired: 50 ms past a 10 ms period plus a pass of the
    // event loop must leave the log empty.
    wnd.SetTimer(1, 10, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    afxtest::ProcessEvents();
    EXPECT_TRUE(wnd.log.empty()) << "a test session's timer ticked by itself";

    afxtest::SetTimersTick(true);
    // Setting id 1 again replaces the waiting timer; with ticking on, it fires by itself and
    // starts the chain.
    wnd.SetTimer(1, 10, nullptr);
    EXPECT_TRUE(WaitFor([&] { return wnd.log.size() >= 2; })) << "two ticks";
    // Ticking is switched off again, back to the session's default of waiting timers.
    afxtest::SetTimersTick(false);
    std::vector<CString> want = {"timer 1", "timer 2"};
    EXPECT_EQ(wnd.log, want) << "timer 1 ticked and started timer 2, which ticked in 500 ms";
    wnd.DestroyWindow();
}

class CNameDlg : public CDialogEx
{
public:
    CNameDlg() : CDialogEx(UINT(395)) {}
    CEdit m_edit;
    CString m_strName;
    int changes = 0;
    // DDX_Control binds control 1023 to m_edit before DDX_Text moves text between that control and
    // m_strName: into the control when the dialog opens and back out when it ends with IDOK.
    void DoDataExchange(CDataExchange *pDX) override
    {
        DDX_Control(pDX, 1023, m_edit);
        DDX_Text(pDX, 1023, m_strName);
    }
    // Counts change notifications from control 1023; the test expects text set by the program to
    // leave it at 0.
    void OnChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNameDlg, CDialogEx)
    ON_EN_CHANGE(1023, &CNameDlg::OnChange)
END_MESSAGE_MAP()

TEST(Dialogs, TemplateControlsBindAndModalAnswersEndThem)
{
    CNameDlg dlg;
    dlg.m_strName = "起始";
    // The queued answer runs while DoModal is active, after the controls exist and the data
    // exchange has filled them.
    afxtest::QueueDialogAnswer([](CDialog &d) {
        auto &nd = static_cast<CNameDlg &>(d);
        EXPECT_EQ(nd.GetDlgItem(1023), &nd.m_edit);
        CString text;
        nd.m_edit.GetWindowText(text);
        EXPECT_EQ(text, "起始");
        char name[8] = {};
        ASSERT_GT(GetClassName(nd.m_edit.m_hWnd, name, sizeof name), 0);
        EXPECT_EQ(CString(name).CompareNoCase("Edit"), 0) << name;
        nd.m_edit.SetWindowText("新的名字");
        EXPECT_EQ(nd.changes, 0) << "text set by the program is not a user edit";
        // IDOK ends the modal loop, and the exchange copies the new text back into m_strName.
        nd.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "新的名字");
    // After DoModal returns, both the dialog and its bound edit no longer hold a window.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);

    CNameDlg unanswered;
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL) << "a modal dialog never waits in tests";
}

// The class a window was created by, cut to the buffer; nothing for a dead handle or a window
// that a class of the layer made itself.
TEST(Windows, ClassNameIsTheOneTheWindowWasCreatedBy)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 100, 100), &parent, 5));
    char name[16] = {};
    // The count excludes the terminator: "ComboBox" has 8 characters.
    EXPECT_EQ(GetClassName(combo.m_hWnd, name, sizeof name), 8);
    EXPECT_STREQ(name, "ComboBox");
    // A buffer of 6 holds 5 characters and the terminator, so the name is cut to "Combo" and 5 is
    // returned.
    EXPECT_EQ(GetClassName(combo.m_hWnd, name, 6), 5);
    EXPECT_STREQ(name, "Combo");
    // The parent was created with no class name, so its result is 0 with an empty buffer.
    EXPECT_EQ(GetClassName(parent.m_hWnd, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    const HWND hDead = combo.m_hWnd;
    combo.DestroyWindow();
    EXPECT_EQ(GetClassName(hDead, name, sizeof name), 0);
    parent.DestroyWindow();
}

TEST(MessageBoxes, AnswersAreQueuedAndRecorded)
{
    // Clears the recorded message boxes so the indices below start at this test's first box.
    afxtest::ClearRecords();
    // The first box uses up the queued IDNO; the second finds nothing queued and gets IDOK.
    afxtest::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox("清空生词库？", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("无效的地址"), IDOK);
    ASSERT_EQ(afxtest::MessageBoxes().size(), 2u);
    EXPECT_EQ(afxtest::MessageBoxes()[0].text, "清空生词库？");
    EXPECT_EQ(afxtest::MessageBoxes()[1].answer, IDOK);
}

TEST(Geometry, MovingATopLevelWindowSetsTheRectangleItsFrameAnswers)
{
    CWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    wnd.ShowWindow(SW_SHOWNORMAL);
    afxtest::ProcessEvents();
    // Arguments are left, top, width and height, so (320, 200, 320, 200) gives the rectangle (320,
    // 200, 640, 400).
    wnd.MoveWindow(320, 200, 320, 200);
    afxtest::ProcessEvents();
    CRect rect;
    wnd.GetWindowRect(rect);
    EXPECT_EQ(rect, CRect(320, 200, 640, 400));
    wnd.DestroyWindow();
}

// Every change of a shown window's z-order flags keeps its native window: the window system
// neither loses nor re-creates it (a new id would drop its place and state on the desktop).
TEST(Geometry, TopmostComesAndGoesWithoutMovingHidingOrRemakingTheWindow)
{
    CWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    wnd.ShowWindow(SW_SHOWNORMAL);
    wnd.MoveWindow(40, 30, 300, 200);
    afxtest::ProcessEvents();
    // Taken once after the first show and move; every change below must leave the same id.
    const unsigned long long nNativeId = afxtest::NativeWindowId(wnd.m_hWnd);
    ASSERT_NE(nNativeId, 0u);
    struct Change
    {
        const char *name;
        bool bTopmost;
        std::function<void()> apply;
    };
    auto setPos = [&](HWND after) {
        // The special handles come as the insert-after pointer, as callers pass them.
        ASSERT_TRUE(wnd.SetWindowPos(reinterpret_cast<const CWnd *>(after), 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE));
    };
    // The changes are applied in order, so topmost goes on and off in turn; bTopmost is the state
    // expected after each change, and the two show changes start from the state left by the
    // ModifyStyleEx entry before them.
    const Change changes[] = {
        {"SetWindowPos topmost", true, [&] { setPos(HWND_TOPMOST); }},
        {"SetWindowPos not topmost", false, [&] { setPos(HWND_NOTOPMOST); }},
        {"SetWindowPos topmost again", true, [&] { setPos(HWND_TOPMOST); }},
        {"SetWindowPos not topmost again", false, [&] { setPos(HWND_NOTOPMOST); }},
        {"ModifyStyleEx topmost", true, [&] { wnd.ModifyStyleEx(0, WS_EX_TOPMOST); }},
        {"ModifyStyleEx not topmost", false, [&] { wnd.ModifyStyleEx(WS_EX_TOPMOST, 0); }},
        {"hidden and shown", false,
         [&] {
             wnd.ShowWindow(SW_HIDE);
             wnd.ShowWindow(SW_SHOW);
         }},
        {"hidden and shown without activation", false,
         [&] {
             wnd.ShowWindow(SW_HIDE);
             wnd.ShowWindow(SW_SHOWNOACTIVATE);
         }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        afxtest::ProcessEvents();
        EXPECT_EQ((wnd.GetExStyle() & WS_EX_TOPMOST) != 0, change.bTopmost);
        EXPECT_TRUE(wnd.IsWindowVisible());
        EXPECT_EQ(afxtest::NativeWindowId(wnd.m_hWnd), nNativeId);
        CRect rect;
        wnd.GetWindowRect(rect);
        // MoveWindow(40, 30, 300, 200) fixed this rectangle; no change may move or resize the
        // window.
        EXPECT_EQ(rect, CRect(40, 30, 340, 230));
    }
    wnd.DestroyWindow();
}

} // namespace

TEST(Fonts, AWindowWritesWithTheFontItWasGivenUntilItIsTakenBack)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    // A new window has no font of its own.
    EXPECT_EQ(wnd.GetFont(), nullptr);
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = 31;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    wnd.SetFont(&font);
    ASSERT_NE(wnd.GetFont(), nullptr);
    // The returned object wraps the same HFONT as the font that was set.
    EXPECT_EQ(static_cast<HFONT>(*wnd.GetFont()), static_cast<HFONT>(font));
    LOGFONT back{};
    wnd.GetFont()->GetLogFont(&back);
    EXPECT_EQ(back.lfHeight, 31);
    // A null font takes the font back; FALSE asks for no redraw.
    wnd.SetFont(nullptr, FALSE);
    EXPECT_EQ(wnd.GetFont(), nullptr);
    wnd.DestroyWindow();
}
