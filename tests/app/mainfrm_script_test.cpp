// The main frame's choice of a media file's subtitle database, on real files in a temporary
// program folder, and the open-and-play timer it restarts.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "tests/support/fixtures.h"

namespace {

class FindScript : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        AfxSetCommandLine({});
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // Foo.script is written in three folders; Bar.script is made a folder by writing a file
        // inside it.
        for (const char *file : {"talks\\Foo.script", "my-light\\Foo.script", "a.mp4x\\Foo.script",
                                 "talks\\Bar.script\\inside.txt"})
            dir.writeFile(file, "");
    }
    void TearDown() override
    {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }

    TempProgramDir dir;
    CMainFrame *frame = nullptr;
};

TEST_F(FindScript, TakesTheDatabaseOfTheFileNameWithoutQualitySuffixElseTheBlankOne)
{
    struct Case
    {
        const char *media;
        const char *script;
        // 1 when the media's own database is expected, else 0 and the blank path.
        int hasScript;
    };
    // Quality suffixes are dropped from the name, as in "Foo-light-480p.mp4" giving "Foo.script";
    // the uppercase "FOO-LIGHT" is kept whole, finds no file and falls back to the blank database.
    const Case cases[] = {
        {"talks\\Foo.mp4", "talks\\Foo.script", 1},
        {"talks\\Foo-480p.mp4", "talks\\Foo.script", 1},
        {"talks\\Foo-light.mp4", "talks\\Foo.script", 1},
        {"talks\\Foo-light-480p.mp4", "talks\\Foo.script", 1},
        {"talks\\Foo.MP4", "talks\\Foo.script", 1},
        {"talks\\Foo.avi", "talks\\Foo.script", 1},
        {"talks\\Foo", "talks\\Foo.script", 1},
        {"talks\\FOO-LIGHT.mp4", "talks\\FOO-LIGHT.script", 0},
        {"my-light\\Foo.mp4", "my-light\\Foo.script", 1},
        {"a.mp4x\\Foo.mp4", "a.mp4x\\Foo.script", 1},
        {"talks\\Bar-480p.mp4", "talks\\Bar.script", 1}, // a folder of that name counts
        {"talks\\Baz.mp4", "talks\\Baz.script", 0},
    };
    // Read once before the loop; every case without a database must get exactly this path.
    const CString blank = theApp.m_strBlankScriptPath;
    ASSERT_FALSE(blank.IsEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.media);
        const CString script = dir.programPath() + c.script;
        frame->FindScriptForMedia(dir.programPath() + c.media);
        EXPECT_EQ(theApp.m_strFoundScriptPath, script);
        // The found path is always the media's own database name; only the current path falls back
        // to the blank one.
        EXPECT_EQ(theApp.m_strCurScriptPath, c.hasScript ? script : blank);
        EXPECT_EQ(theApp.m_bHasScript, c.hasScript);
    }
}

TEST_F(FindScript, ASecondRequestRestartsTheOneOpenTimerForItsOwnFile)
{
    const HWND hWnd = frame->GetSafeHwnd();
    // A timer already running with a 5000 ms period comes before the first request.
    frame->SetTimer(CMainFrame::TIMER_OPEN_SCRIPT_MEDIA, 5000, nullptr);
    frame->FindScriptForMedia(dir.programPath() + "talks\\Foo.mp4");
    // After a request, the timer with id 2300 runs at 1000 ms.
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 2300), 1000u);
    frame->FindScriptForMedia(dir.programPath() + "talks\\Baz.mp4");

    const std::vector<UINT_PTR> timers = afxtest::RunningTimers(hWnd);
    // A second request leaves exactly one such timer at the same period, not a second copy.
    EXPECT_EQ(std::count(timers.begin(), timers.end(), UINT_PTR(2300)), 1);
    EXPECT_EQ(afxtest::TimerPeriod(hWnd, 2300), 1000u);
    // The state now follows the second file, which has no database, so the blank path is in use.
    EXPECT_EQ(theApp.m_strCurScriptPath, theApp.m_strBlankScriptPath);
    EXPECT_EQ(theApp.m_strFoundScriptPath, dir.programPath() + "talks\\Baz.script");
    EXPECT_EQ(theApp.m_bHasScript, 0);
}

} // namespace
