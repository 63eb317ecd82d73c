#pragma once
// The program started in a player folder on a 1280 × 800 screen: the application object through
// InitInstance, with its main frame. A fixture calls PrepareStart, writes what its tests need
// into the folder (WriteSmallProgramFolder, most often), then StartProgram.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "tests/playback/media.h"
#include "tools/fixtures.h"

class StartedProgram : public testing::Test
{
protected:
    static void PrepareStart()
    {
        afxtest::ClearRecords();
        afxtest::SetScreenSize(1280, 800);
        AfxSetCommandLine({});
    }
    // The sample kit's small program folder and the blank talk the frame opens at start.
    void WriteSmallProgramFolder() const
    {
        sampledata::WriteSmallProgramFolder(folder.file(""));
        sampledata::WriteTalkScript(folder.file("AppData/CommonData/Blank.script"), {},
                                    sampledata::SmallLexicon());
    }
    void StartProgram()
    {
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        hWnd = frame->GetSafeHwnd();
    }
    void TearDown() override
    {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        afxtest::ClearRecords();
    }

    CString ProgramPath(const char *name) const { return FromOsPath(folder.file(name).string()); }
    bool Running(UINT_PTR nID) const
    {
        const std::vector<UINT_PTR> timers = afxtest::RunningTimers(hWnd);
        return std::find(timers.begin(), timers.end(), nID) != timers.end();
    }

    PlayerFolder folder;
    CMainFrame *frame = nullptr;
    HWND hWnd = nullptr;
};
