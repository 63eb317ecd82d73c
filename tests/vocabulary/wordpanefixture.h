/*
 * Sets up a word-detail pane inside a fresh frame for each test. The application's dictionary and
 * word-page paths point into a temporary program folder, and the current, found, silent and click
 * word strings are emptied, so no earlier test's state carries over. The pane subclass records
 * each word given to ShowWord and then passes it to the real pane, so tests can check both what
 * was looked up and what the pane did. Helpers read back the combo box's items and a toolbar
 * button's style.
 */
#pragma once
// The word-detail pane in a frame on a temporary program folder, with its look-ups recorded.

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "tests/support/fixtures.h"
#include "vocabulary/detailwordpane.h"

// The pane with its look-ups recorded: the look-up itself belongs to the dictionary.
class CRecordingWordPane : public CDetailWordPane
{
public:
    int ShowWord(CString strWord) override
    {
        // Recorded before the base call, so the word is in the list whatever the look-up then
        // does.
        m_lookedUp.push_back(strWord);
        return CDetailWordPane::ShowWord(strWord);
    }
    std::vector<CString> m_lookedUp;
};

class WordPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_strBaseDictPath = dir.programPath() + "theBaseDict.script";
        theApp.m_strDictSource = "OnWordHome";
        theApp.m_strWordHtmlPath = dir.programPath() + "theDectWord.html";
        theApp.m_strCurWord.Empty();
        theApp.m_strWordFound.Empty();
        theApp.m_strSilentLookup.Empty();
        theApp.m_strClickGetWord.Empty();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 700),
                                    nullptr, 0));
        ASSERT_TRUE(pane.Create("词典窗口", frame, CRect(0, 0, 300, 600), TRUE, 603,
                                WS_CHILD | WS_VISIBLE));
        pane.MoveWindow(CRect(0, 0, 300, 600));
        frame->ShowWindow(SW_SHOW);
        afxtest::ProcessEvents();
        combo = pane.m_comboWord.GetSafeHwnd();
    }
    void TearDown() override { frame->DestroyWindow(); }

    std::filesystem::path dictFile() const { return ToOsPath(theApp.m_strBaseDictPath); }
    std::filesystem::path pageFile() const { return ToOsPath(theApp.m_strWordHtmlPath); }
    std::vector<CString> listItems() const
    {
        std::vector<CString> items;
        for (int i = 0; i < pane.m_comboWord.GetCount(); ++i)
            items.push_back(pane.m_comboWord.GetLBText(i));
        return items;
    }
    UINT buttonStyle(UINT id)
    {
        // CommandToIndex maps the command ID to the button's position on the toolbar, and the
        // style is read at that index.
        return pane.m_wndToolBar.GetButtonStyle(pane.m_wndToolBar.CommandToIndex(id));
    }

    TempProgramDir dir;
    CFrameWnd *frame = nullptr; // deleted with its window
    CRecordingWordPane pane;
    HWND combo = nullptr;
};
