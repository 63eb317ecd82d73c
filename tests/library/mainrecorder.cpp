#include "tests/library/mainrecorder.h"

#include <gtest/gtest.h>

#include "resources/messageids.h"

// A string command carries its text twice: the window is asked to run what both say.
LRESULT CMainRecorder::OnStringCommand(WPARAM wParam, LPARAM lParam)
{
    EXPECT_STREQ(reinterpret_cast<const char *>(wParam), reinterpret_cast<const char *>(lParam));
    commands.push_back(reinterpret_cast<const char *>(wParam));
    return 1;
}

BEGIN_MESSAGE_MAP(CMainRecorder, CWnd)
    ON_MESSAGE(WM_STRING_COMMAND, &CMainRecorder::OnStringCommand)
END_MESSAGE_MAP()
