// quill-soakbench-program: the program under a learner's study session in a shorter scripted
// form, for bench/memory_soak.sh. Once the main window is up it starts the first video talk and
// then runs CYCLES cycles of one activity, as the user does them (ribbon categories, double-clicks
// in the playlist and the reading view, the dictionary button and the pane's close button):
//
//   session  two talk starts, two round trips "词汇管理" <-> "主页", 18 look-ups and two
//            word-pane opens: what the learner did in three minutes of a recorded session
//   views    one round trip "词汇管理" <-> "主页" with the video talk loaded
//   starts   one talk start, the two video talks in turn
//   lookups  18 look-ups in the reading view and two word-pane opens
//
// After every cycle it prints "sample CYCLE SECONDS RSS_KB FDS THREADS" (its own resident memory,
// open descriptors and threads), at the end "done", and then closes the main window as the user
// does. A step that waits gives up after a bound, prints "timeout: WHAT" and exits with 1.
//
// Usage: quill-soakbench-program ACTIVITY:CYCLES [program arguments]; run from the program folder.

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/soak/processsample.h"
#include "platform/testing/pane_hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "platform/video/videosurface.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "tools/playdemo/driverprogram.h"

namespace {

constexpr UINT_PTR kStepTimer = 1;
constexpr UINT kStepMs = 100;
constexpr int kTicksPerSecond = 1000 / int(kStepMs);
constexpr int kPlaying = 3;
constexpr int kHome = 0, kPlaylist = 1, kVocabulary = 2;
constexpr int kLookupsPerCycle = 18;
constexpr int kPaneOpensPerCycle = 2;
// The two video talks of the sample program folder, by a word of their titles.
const char *const kVideoTalks[] = {"Walking", "Bread"};

// One step of the script: called every tick until it answers true. A step that waits names what
// it waits for and how many seconds it may take.
struct Step
{
    std::function<bool()> run;
    const char *pszAwaits = nullptr;
    int nMaxSeconds = 0;
};

class CSoakBench : public CWnd
{
public:
    CSoakBench(std::string activity, int nCycles)
        : m_activity(std::move(activity)), m_nCycles(nCycles)
    {}

    BOOL Start()
    {
        if (m_activity != "session" && m_activity != "views" && m_activity != "starts"
            && m_activity != "lookups") {
            std::fprintf(stderr, "unknown activity %s\n", m_activity.c_str());
            return FALSE;
        }
        if (!CreateEx(0, nullptr, "quill-soakbench", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        m_start = std::chrono::steady_clock::now();
        Wait("the program's start", 60, [] { return theApp.m_strStartupDone == "true"; });
        StartTalk(0);
        Pause(2);
        Then([this] {
            Say("started");
            return true;
        });
        SetTimer(kStepTimer, kStepMs, nullptr);
        return TRUE;
    }

    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == kStepTimer)
            Tick();
    }

private:
    CMainFrame &Frame() const { return *dynamic_cast<CMainFrame *>(theApp.m_pMainWnd); }
    CVlcPlayer &Player() const { return Frame().MainPlayer(); }

    void Say(const char *line)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }

    void Then(std::function<bool()> run) { m_steps.push_back({std::move(run)}); }
    void Wait(const char *pszAwaits, int nMaxSeconds, std::function<bool()> until)
    {
        m_steps.push_back({std::move(until), pszAwaits, nMaxSeconds});
    }
    void Pause(int nSeconds)
    {
        Then([nTicks = 0, nSeconds]() mutable { return ++nTicks >= nSeconds * kTicksPerSecond; });
    }

    // The ribbon category the learner clicks on.
    void ChooseCategory(int nIndex)
    {
        Then([this, nIndex] {
            CMFCRibbonBar &ribbon = Frame().m_wndRibbonBar;
            ribbon.SetActiveCategory(ribbon.GetCategory(nIndex));
            return true;
        });
    }

    // The video plays: the player says so and new frames reach its window.
    void WaitForVideo(const char *pszAwaits)
    {
        Then([this] {
            m_nFramesBefore = Surface()->GetFrameCount();
            return true;
        });
        Wait(pszAwaits, 20, [this] {
            return theApp.m_strPlaybackStarted == "true" && Player().GetState() == kPlaying
                   && Surface()->GetFrameCount() > m_nFramesBefore + 10;
        });
    }

    std::shared_ptr<CVideoSurface> Surface()
    {
        if (!m_surface)
            m_surface = AfxGetVideoSurface(Frame().m_wndPlayerPane.m_dlgPlayer.m_wndVideo.m_hWnd);
        return m_surface;
    }

    // Shows the playlist, double-clicks the talk and goes back to the reading view once it plays.
    void StartTalk(int nTalk)
    {
        ChooseCategory(kPlaylist);
        Pause(1);
        Then([this, nTalk] {
            CTreeCtrl &tree = Frame().m_wndPlaylistPane.m_wndTalkTree;
            for (HTREEITEM hItem = tree.GetRootItem(); hItem;
                 hItem = tree.GetNextSiblingItem(hItem)) {
                CRect rc;
                if (tree.GetItemText(hItem).Find(kVideoTalks[nTalk]) < 0
                    || !tree.GetItemRect(hItem, &rc, TRUE))
                    continue;
                const POINT at{rc.left + 3, rc.top + rc.Height() / 2};
                for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
                    afxtest::SimulateMouse(tree.m_hWnd, message, at);
                return true;
            }
            std::printf("timeout: the talk \"%s\" in the playlist\n", kVideoTalks[nTalk]);
            std::exit(1);
        });
        // The program marks playback as not started while it opens the talk.
        Wait("the talk's opening", 20, [] { return theApp.m_strPlaybackStarted.IsEmpty(); });
        WaitForVideo("the new talk's video");
        ChooseCategory(kHome);
        Pause(2);
    }

    void RoundTrip()
    {
        ChooseCategory(kVocabulary);
        Wait("the word-management view", 10,
             [this] { return theApp.m_strActiveViewClass == "CWordManagementView"; });
        Pause(2);
        ChooseCategory(kHome);
        WaitForVideo("the video after the round trip");
        Pause(1);
    }

    // Double-clicks an English word of the reading view, as the learner looks one up.
    void LookUp(int nLookup)
    {
        Then([this, nLookup] {
            CQuillmereReaderView *pView = Frame().ActiveReaderView();
            if (!pView)
                return true;
            CRichEditCtrl &edit = pView->GetRichEditCtrl();
            CString strText;
            edit.GetTextRange(0, edit.GetTextLength(), strText);
            // The starts of words of three or more letters (one byte a character in English),
            // outside the sentence the view keeps selected while it plays: a press inside a
            // selection keeps it until the release, which then opens the selection menu.
            long nSelStart = 0, nSelEnd = 0;
            edit.GetSel(nSelStart, nSelEnd);
            std::vector<int> words; // in characters, as the control counts them
            auto isLetter = [&](int i) {
                return i < strText.GetLength() && std::isalpha((unsigned char)strText[i]);
            };
            for (int i = 0, nChar = 0; i < strText.GetLength(); ++nChar) {
                if (isLetter(i) && (i == 0 || strText[i - 1] == ' ') && isLetter(i + 1)
                    && isLetter(i + 2) && (nChar + 4 < nSelStart || nChar > nSelEnd))
                    words.push_back(nChar);
                // A Chinese character is two bytes and one character.
                i += (unsigned char)strText[i] >= 0x81 ? 2 : 1;
            }
            if (words.empty())
                return true;
            // Spread over the text, so each look-up meets another word; the first one shown from
            // there on.
            CRect rcClient;
            pView->GetClientRect(rcClient);
            for (size_t k = 0; k < words.size(); ++k) {
                const int nChar = words[(size_t(nLookup) * 7919 + k) % words.size()] + 1;
                const CPoint pos = edit.PosFromChar(UINT(nChar));
                const POINT at{pos.x + 2, pos.y + 4};
                if (!rcClient.PtInRect(at))
                    continue;
                for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
                    afxtest::SimulateMouse(pView->GetSafeHwnd(), message, at);
                break;
            }
            return true;
        });
        Pause(1);
    }

    // The dictionary button shows the word pane; its close button hides it.
    void TogglePane()
    {
        Then([this] {
            afxtest::ClickElement(Frame().m_wndRibbonBar.FindByID(ID_OPENDICT));
            return true;
        });
        Wait("the word pane", 5, [this] { return Frame().m_wndWordPane.IsVisible() != FALSE; });
        Pause(1);
        Then([this] {
            CDockablePane &pane = Frame().m_wndWordPane;
            RECT rc{};
            if (afxtest::PaneCloseButtonScreenRect(&pane, &rc)) {
                CPoint at((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
                pane.ScreenToClient(&at);
                afxtest::SimulateMouse(pane.GetSafeHwnd(), WM_LBUTTONDOWN, at);
                afxtest::SimulateMouse(pane.GetSafeHwnd(), WM_LBUTTONUP, at);
            }
            return true;
        });
        Pause(1);
    }

    void QueueCycle()
    {
        if (m_activity == "views") {
            RoundTrip();
        } else if (m_activity == "starts") {
            StartTalk(m_nCycle % 2);
        } else {
            const bool bSession = m_activity == "session";
            for (int i = 0; i < kLookupsPerCycle; ++i) {
                if (bSession && i % 9 == 0)
                    StartTalk(i == 0 ? 1 : 0);
                if (bSession && i % 9 == 4)
                    RoundTrip();
                if (i % (kLookupsPerCycle / kPaneOpensPerCycle) == 6)
                    TogglePane();
                LookUp(m_nCycle * kLookupsPerCycle + i);
            }
        }
        Pause(1);
        Then([this] {
            PrintProcessSample(
                m_nCycle,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count());
            return true;
        });
    }

    void Tick()
    {
        if (m_steps.empty()) {
            if (m_nCycle >= m_nCycles) {
                KillTimer(kStepTimer);
                Say("done");
                Frame().PostMessage(WM_CLOSE);
                return;
            }
            ++m_nCycle;
            QueueCycle();
            m_nStepTicks = 0;
        }
        Step &step = m_steps.front();
        if (step.run()) {
            m_steps.erase(m_steps.begin());
            m_nStepTicks = 0;
        } else if (step.pszAwaits && ++m_nStepTicks > step.nMaxSeconds * kTicksPerSecond) {
            std::printf("timeout: %s (media %s, player state %d, started \"%s\", frames %llu)\n",
                        step.pszAwaits, theApp.m_strCurMediaPath.GetString(), Player().GetState(),
                        theApp.m_strPlaybackStarted.GetString(),
                        static_cast<unsigned long long>(Surface()->GetFrameCount()));
            std::fflush(stdout);
            std::_Exit(1);
        }
    }

    std::string m_activity;
    int m_nCycles;
    int m_nCycle = 0;
    std::vector<Step> m_steps;
    int m_nStepTicks = 0;
    std::uint64_t m_nFramesBefore = 0;
    std::shared_ptr<CVideoSurface> m_surface;
    std::chrono::steady_clock::time_point m_start;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSoakBench, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

} // namespace

int main(int argc, char **argv)
{
    return driver::RunProgram(argc, argv,
                              "quill-soakbench-program ACTIVITY:CYCLES [program arguments]",
                              [](const std::string &plan) {
                                  const size_t colon = plan.find(':');
                                  const int nCycles = colon == std::string::npos
                                                          ? 0
                                                          : std::atoi(plan.c_str() + colon + 1);
                                  return (new CSoakBench(plan.substr(0, colon), nCycles))->Start();
                              });
}
