// quill-playdemo: the program with a driver that plays its user on the main road, for a run
// under a virtual display. Once the window is up it double-clicks the first talk of the
// playlist pane, turns the Chinese caption strip on once the talk's sentences are loaded, and
// takes a screenshot of the screen at three moments: after start-up, while the talk's second
// sentence is highlighted, and while a later one is. The player is paused while a screenshot is
// taken, so the picture shows the highlight the moment names, and the shot waits for the
// sentence counter of the status bar to catch up.
//
// Usage: quill-playdemo SHOT_FOLDER [program arguments]
// Screenshots: SHOT_FOLDER/screenshot-startup.png, screenshot-sentence2.png and
// screenshot-later.png, each written by "import -window root". Progress goes to stdout, one line
// a step; "played" is the last line of a run that reached every step.

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/core/process.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/quillmerereaderview.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "tools/playdemo/driverprogram.h"

namespace {

constexpr int kPlaying = 3, kPaused = 4;
constexpr UINT_PTR kStepTimer = 1;
constexpr UINT kStepMs = 200;
// Ticks the start-up picture waits after the start-up chores, so the panes have painted.
constexpr int kSettleTicks = 10;
// Ticks a held player waits for the status bar's sentence counter (it follows every second).
constexpr int kCounterTicks = 8;
// Ticks the driver tries to turn the Chinese caption strip on.
constexpr int kShowChineseTicks = 25;

class CPlayDemo : public CWnd
{
public:
    explicit CPlayDemo(std::filesystem::path shotFolder) : m_shotFolder(std::move(shotFolder)) {}

    BOOL Start()
    {
        if (!CreateEx(0, nullptr, "quill-playdemo", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        SetTimer(kStepTimer, kStepMs, nullptr);
        return TRUE;
    }

    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == kStepTimer)
            Step();
    }

private:
    enum class Stage {
        StartUp,
        ShotStartUp,
        Click,
        ShowChinese,
        Sentence2,
        HoldSentence2,
        ShotSentence2,
        Later,
        HoldLater,
        ShotLater,
        Done
    };

    CMainFrame *Frame() const { return dynamic_cast<CMainFrame *>(theApp.m_pMainWnd); }

    void Say(const char *line)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }

    // Starts "import -window root" into a part file that is renamed when complete; the step
    // waits for the final name.
    void TakeShot(const char *name)
    {
        m_shot = m_shotFolder / name;
        std::error_code ignored;
        std::filesystem::remove(m_shot, ignored);
        const std::string part = m_shot.string() + ".part.png";
        AfxStartDetachedProcess("/bin/sh",
                                {"-c", "import -window root \"$1\" && mv -f \"$1\" \"$2\"", "sh",
                                 part, m_shot.string()},
                                "");
    }
    bool ShotTaken() const { return std::filesystem::exists(m_shot); }

    // Holds the player where it is for a screenshot; the reading view keeps its highlight.
    void Hold(CVlcPlayer &player)
    {
        if (player.GetState() == kPlaying)
            player.Pause();
        m_nTicks = 0;
    }
    // The held sentence shows in the status bar's counter, or the wait is over.
    bool CounterCaughtUp(CMainFrame &frame)
    {
        CString strCounter;
        strCounter.Format("第%d句/", theApp.m_nCurSentence + 1);
        CMFCRibbonBaseElement *pPane = frame.m_wndStatusBar.FindElement(ID_SENTENCE_PANE);
        return ++m_nTicks >= kCounterTicks || (pPane && pPane->GetText().Find(strCounter) == 0);
    }
    void Resume(CVlcPlayer &player)
    {
        if (player.GetState() == kPaused)
            player.Pause();
    }

    void Step()
    {
        CMainFrame *pFrame = Frame();
        if (!pFrame)
            return;
        CVlcPlayer &player = pFrame->MainPlayer();
        switch (m_stage) {
        case Stage::StartUp:
            if (theApp.m_strStartupDone == "true" && ++m_nTicks >= kSettleTicks) {
                Say("started");
                TakeShot("screenshot-startup.png");
                m_stage = Stage::ShotStartUp;
            }
            break;
        case Stage::ShotStartUp:
            if (ShotTaken())
                m_stage = Stage::Click;
            break;
        case Stage::Click: {
            CString strTalk;
            if (!driver::DoubleClickFirstTalk(*pFrame, &strTalk)) {
                Say("no talk in the playlist");
                m_stage = Stage::Done;
                break;
            }
            std::printf("double-clicked %s\n", strTalk.GetString());
            std::fflush(stdout);
            m_nTicks = 0;
            m_stage = Stage::ShowChinese;
            break;
        }
        case Stage::ShowChinese:
            // The learner presses "显示中文" once the talk's sentences are in the reading view.
            if (!theApp.m_strShowChn.IsEmpty()) {
                Say("Chinese caption on");
                m_stage = Stage::Sentence2;
            } else if (++m_nTicks >= kShowChineseTicks) {
                Say("the Chinese caption stayed off");
                m_stage = Stage::Sentence2;
            } else if (!theApp.m_strScriptLoaded.IsEmpty() && theApp.m_bHasScript != 0) {
                afxtest::ClickElement(pFrame->m_wndRibbonBar.FindByID(ID_SHOWCHN));
            }
            break;
        case Stage::Sentence2:
            if (theApp.m_strPlayerState == "OnPlay" && theApp.m_nLineCount > 1
                && theApp.m_nCurSentence == 1) {
                Hold(player);
                Say("sentence 2");
                m_stage = Stage::HoldSentence2;
            }
            break;
        case Stage::HoldSentence2:
            if (CounterCaughtUp(*pFrame)) {
                TakeShot("screenshot-sentence2.png");
                m_stage = Stage::ShotSentence2;
            }
            break;
        case Stage::ShotSentence2:
            if (ShotTaken()) {
                Resume(player);
                m_stage = Stage::Later;
            }
            break;
        case Stage::Later:
            if (theApp.m_strPlayerState == "OnPlay" && theApp.m_nCurSentence >= 2) {
                Hold(player);
                std::printf("sentence %d\n", theApp.m_nCurSentence + 1);
                std::fflush(stdout);
                m_stage = Stage::HoldLater;
            }
            break;
        case Stage::HoldLater:
            if (CounterCaughtUp(*pFrame)) {
                TakeShot("screenshot-later.png");
                m_stage = Stage::ShotLater;
            }
            break;
        case Stage::ShotLater:
            if (ShotTaken()) {
                Resume(player);
                Say("played");
                m_stage = Stage::Done;
            }
            break;
        case Stage::Done:
            KillTimer(kStepTimer);
            break;
        }
    }

    std::filesystem::path m_shotFolder;
    std::filesystem::path m_shot;
    Stage m_stage = Stage::StartUp;
    int m_nTicks = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlayDemo, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

} // namespace

int main(int argc, char **argv)
{
    return driver::RunProgram(
        argc, argv, "quill-playdemo SHOT_FOLDER [program arguments]",
        [](const std::string &strShotFolder) {
            return (new CPlayDemo(std::filesystem::absolute(strShotFolder)))->Start();
        });
}
