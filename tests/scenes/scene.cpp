/*
 * Runs each scene test against the whole program. SetUp writes the program folder and the first
 * talk, starts the application, and waits until its main window is maximised, active and done with
 * start-up; TearDown destroys that window. Every pointer move, click and key goes through the one
 * XInput given to SetInput. The waiting helpers keep the program's event loop turning, so the
 * program reacts between steps.
 */
#include "tests/scenes/scene.h"

#include <chrono>
#include <thread>
#include <vector>

#include "platform/testing/hooks.h"
#include "platform/testing/menu_hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/vlcplayer.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace scenes {
namespace {

// Input returns what this points to, so SetInput must run before any scene sends input.
XInput *g_input = nullptr;

using Clock = std::chrono::steady_clock;

} // namespace

void SetInput(XInput *input)
{
    g_input = input;
}

XInput &Input()
{
    return *g_input;
}

void Scene::SetUp()
{
    afxtest::ClearRecords();
    afxtest::ClearPopupMenus();
    AfxSetCommandLine({});
    sampledata::WriteSmallProgramFolder(folder.file(""));
    sampledata::WriteTalkScript(folder.file("AppData/CommonData/Blank.script"), {},
                                sampledata::SmallLexicon());
    // The first talk: a minute of video, the three sentences of the small talk in turn.
    const std::vector<sampledata::Sentence> three = sampledata::ThreeSentenceTalk();
    std::vector<sampledata::Sentence> sentences;
    // Sentence i takes the small talk's sentence i % 3 and sits one second inside each edge of its
    // own 5 s slot. For i = 4 that is the second sentence, from 21000 to 24000 ms. The last, i =
    // 6, ends at 34000 ms, inside the 60 s video.
    for (int i = 0; i < kSentences; ++i) {
        sampledata::Sentence s = three[size_t(i % 3)];
        s.nStartMs = i * kSentenceMs + 1000;
        s.nEndMs = i * kSentenceMs + kSentenceMs - 1000;
        sentences.push_back(s);
    }
    sampledata::WriteTalkScript(folder.file("Playlist/talk1.script"), sentences,
                                sampledata::SmallLexicon());
    sampledata::WriteRawVideo(folder.file("Playlist/talk1.mp4"), kTalkMs);

    ASSERT_TRUE(theApp.InitInstance());
    frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    hWnd = frame->GetSafeHwnd();
    // The window manager has maximised and activated the window, and the start-up chores ran.
    ASSERT_TRUE(WaitUntil([&] {
        CRect rc;
        frame->GetWindowRect(rc);
        return CWnd::GetActiveWindow() == frame && rc.Width() >= 1200 && rc.Height() >= 700
               && theApp.m_strStartupDone == "true";
    })) << "the main window never came up maximised and active";
    Settle();
}

void Scene::TearDown()
{
    // The application object outlives each test, so its recorded player state is emptied here;
    // otherwise the next test's wait for "OnPlay" could be met by this test's value.
    theApp.m_strPlaybackStarted.Empty();
    theApp.m_strPlayerState.Empty();
    if (theApp.m_pMainWnd)
        theApp.m_pMainWnd->DestroyWindow();
    afxtest::ProcessEvents();
    afxtest::ClearPopupMenus();
    afxtest::ClearRecords();
}

void Scene::ClickAt(POINT screen)
{
    Input().MoveTo(screen.x, screen.y);
    Input().Click();
}

void Scene::DoubleClickAt(POINT screen)
{
    Input().MoveTo(screen.x, screen.y);
    Input().Click();
    // A learner's second click follows the first by about a tenth of a second.
    const auto end = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < end) {
        afxtest::RunEventLoop(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Input().Click();
}

void Scene::Press(unsigned keysym, bool control)
{
    Input().Key(keysym, control);
}

void Scene::Type(const char *text)
{
    for (const char *p = text; *p; ++p)
        Input().Key(static_cast<unsigned char>(*p));
}

void Scene::Settle()
{
    const auto end = Clock::now() + std::chrono::milliseconds(300);
    while (Clock::now() < end) {
        afxtest::RunEventLoop(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Scene::WaitUntil(const std::function<bool()> &condition, int nLimitMs)
{
    // WaitFor gets one event-loop pass as its step between checks, so the program keeps working
    // while the condition is polled.
    return WaitFor(condition, std::chrono::milliseconds(nLimitMs),
                   [] { afxtest::RunEventLoop(1); });
}

POINT Scene::ScreenPoint(CWnd &wnd, POINT client)
{
    CPoint pt(client);
    wnd.ClientToScreen(&pt);
    return pt;
}

RECT Scene::ElementRect(UINT nID)
{
    RECT rc{};
    CMFCRibbonBaseElement *pElement = frame->m_wndRibbonBar.FindByID(nID);
    // Ribbon elements are looked up first, then status bar ones. The check is non-fatal, so when
    // neither is shown the test goes on with the empty rect.
    if (!pElement)
        pElement = frame->m_wndStatusBar.FindElement(nID);
    EXPECT_TRUE(afxtest::ElementScreenRect(pElement, &rc)) << "element " << nID << " not shown";
    return rc;
}

RECT Scene::TabRect(int nCategory)
{
    RECT rc{};
    EXPECT_TRUE(afxtest::CategoryTabScreenRect(&frame->m_wndRibbonBar, nCategory, &rc))
        << "tab " << nCategory << " not shown";
    return rc;
}

void Scene::OpenFirstTalk()
{
    CTreeCtrl &tree = frame->m_wndPlaylistPane.m_wndTalkTree;
    ASSERT_TRUE(WaitUntil([&] { return tree.GetRootItem() != nullptr; }))
        << "the playlist shows no talk";
    CRect rc;
    ASSERT_TRUE(tree.GetItemRect(tree.GetRootItem(), &rc, TRUE));
    // TRUE asks GetItemRect for the rect of the item's text only, so the double click lands 3 px
    // inside the label at its vertical middle.
    DoubleClickAt(ScreenPoint(tree, {rc.left + 3, rc.top + rc.Height() / 2}));
    ASSERT_TRUE(WaitUntil([&] {
        // A playing talk means the player reports state 3, its clock has moved past zero, and the
        // application has recorded the "OnPlay" notification.
        return State() == kPlaying && TimeMs() > 0 && theApp.m_strPlayerState == "OnPlay";
    })) << "the talk never played; state "
        << State();
}

} // namespace scenes
