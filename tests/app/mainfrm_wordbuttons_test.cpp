// The word-button mailbox on a real frame: browsing the look-up history with wrap-around, what
// the mini word window shows for each word, and the vocabulary book's save and delete.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/web/navigation.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/playback/media.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"
#include "vocabulary/minihtmldlg.h"

namespace fs = std::filesystem;

namespace {

class WordButtons : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        theApp.m_strDictSource = "OnWordHome";
        theApp.m_strWordFound.Empty();
        theApp.m_strWordButtonCmd.Empty();
        theApp.m_arrWordHistory.RemoveAll();
        for (const char *word : {"run", "ice cream", "word"})
            theApp.m_arrWordHistory.Add(word);
        theApp.m_nWordHistoryIndex = 0;
        TakePendingStatus();
        afxtest::ClearNavigations();
    }
    void TearDown() override
    {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.m_strWordButtonCmd.Empty();
        afxtest::ClearRecords();
    }

    // One tick of the one-second poll.
    void tick() { ASSERT_TRUE(afxtest::FireTimer(frame->GetSafeHwnd(), 1300)); }
    // One request taken by the poll.
    void poll(const char *pszRequest)
    {
        theApp.m_strWordButtonCmd = pszRequest;
        tick();
        EXPECT_TRUE(theApp.m_strWordButtonCmd.IsEmpty());
    }
    // The poll hands the status message to the caption bar.
    CString caption() const { return frame->m_wndCaptionBar.GetText(); }
    // The addresses the mini word window's browser was sent to since the last call.
    std::vector<CString> miniNavigations()
    {
        std::vector<CString> urls;
        for (const auto &record : afxtest::Navigations())
            if (record.window == theApp.m_dlgMiniHtml.m_browser.GetSafeHwnd())
                urls.push_back(record.url);
        afxtest::ClearNavigations();
        return urls;
    }
    static CString online(const char *pszEncoded)
    {
        return "http://" + AfxGetServerHost(HOST_DICTIONARY_PAGE) + "/s?wd=" + pszEncoded;
    }
    std::vector<std::string> bookWords() const
    {
        std::vector<std::string> words;
        sqlite3 *db = nullptr;
        const fs::path book = folder.file("AppData/UserData/UnKownWord.script");
        if (sqlite3_open_v2(book.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(db, "select stroriginalword from tablename order by 1;", -1,
                                   &stmt, nullptr)
                == SQLITE_OK)
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    words.emplace_back(
                        reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return words;
    }
};

using Urls = std::vector<CString>;

TEST_F(WordButtons, PreviousAndNextWrapAroundAndShowTheWordPageOrTheOnlinePage)
{
    // From the first entry back to the third, which the dictionary holds.
    poll("OnBnClickedButtonPreword:");
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 2);
    EXPECT_EQ(theApp.m_strCurWord, "word");
    EXPECT_EQ(miniNavigations(), Urls{theApp.m_strWordHtmlPath});

    // Back to a word the dictionary lacks: the online page, the word encoded.
    poll("OnBnClickedButtonPreword:");
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 1);
    EXPECT_EQ(miniNavigations(), Urls{online("ice%20cream")});
    EXPECT_EQ(frame->m_strWebLookupUrl, online("ice%20cream"));

    // From the last entry on to the first.
    theApp.m_nWordHistoryIndex = 2;
    poll("OnBnClickedButtonNextword:");
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 0);
    EXPECT_EQ(theApp.m_strCurWord, "run");
    EXPECT_EQ(miniNavigations(), Urls{theApp.m_strWordHtmlPath});
    poll("OnBnClickedButtonNextword:");
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 1);
    EXPECT_EQ(theApp.m_arrWordHistory.GetSize(), 3); // browsing adds nothing

    // An index past the end (the history was replaced) steps back from the end.
    theApp.m_nWordHistoryIndex = 7;
    poll("OnBnClickedButtonPreword:");
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 2);
}

TEST_F(WordButtons, OnlyAFoundWordOfThisLookUpShowsTheWordPage)
{
    // The dictionary cannot be opened: the look-up leaves "false", which is no find.
    const fs::path dict = folder.file("AppData/BasicDict/theBaseDict.script");
    fs::remove(dict);
    fs::create_directory(dict);
    poll("OnBnClickedButtonPreword:");
    EXPECT_EQ(theApp.m_strWordFound, "false");
    EXPECT_EQ(miniNavigations(), Urls{online("word")});

    // The online source leaves the mark of an earlier find behind: the online page still.
    theApp.m_strDictSource = "OnWordWeb";
    theApp.m_strWordFound = "true";
    poll("OnBnClickedButtonPreword:");
    EXPECT_EQ(miniNavigations(), Urls{online("ice%20cream")});
}

TEST_F(WordButtons, AnEmptyHistoryOnlyEmptiesTheMailbox)
{
    theApp.m_arrWordHistory.RemoveAll();
    for (const char *request : {"OnBnClickedButtonPreword:", "OnBnClickedButtonNextword:"}) {
        SCOPED_TRACE(request);
        theApp.m_nWordHistoryIndex = 0;
        poll(request);
        EXPECT_TRUE(miniNavigations().empty());
    }
    // Other texts are no request and stay.
    theApp.m_strWordButtonCmd = "OnBnClickedButtonSaveword";
    tick();
    EXPECT_EQ(theApp.m_strWordButtonCmd, "OnBnClickedButtonSaveword");
}

TEST_F(WordButtons, TheLastClickOfAPollSavesOnceAndDeleteRemoves)
{
    const std::vector<std::string> shipped = bookWords();
    ASSERT_FALSE(shipped.empty());
    CMiniHtmlDlg &mini = theApp.m_dlgMiniHtml;
    mini.MoveWindow(0, 0, 500, 350);
    mini.ShowWindow(SW_SHOWNORMAL);
    afxtest::ProcessEvents();
    for (UINT nID : {IDC_BUTTON_PREWORD, IDC_BUTTON_SAVEWORD}) {
        const HWND hButton = mini.GetDlgItem(nID)->GetSafeHwnd();
        afxtest::SimulateMouse(hButton, WM_LBUTTONDOWN, POINT{5, 5});
        afxtest::SimulateMouse(hButton, WM_LBUTTONUP, POINT{5, 5});
    }
    EXPECT_EQ(theApp.m_strWordButtonCmd, "OnBnClickedButtonSaveword:");

    theApp.m_strCurWord = "serendipity";
    tick();
    EXPECT_EQ(caption(), "保存成功！");
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 0); // the earlier previous request never ran
    // Taken once: a second save would report the word as already there.
    tick();
    EXPECT_EQ(caption(), "保存成功！");
    std::vector<std::string> expected = shipped;
    expected.insert(std::upper_bound(expected.begin(), expected.end(), "serendipity"),
                    "serendipity");
    EXPECT_EQ(bookWords(), expected);

    poll("OnBnClickedButtonDelword:");
    EXPECT_EQ(caption(), "删除成功！");
    EXPECT_EQ(bookWords(), shipped);
}

TEST_F(WordButtons, AVanishedDownloadEndsThePollBeforeTheWordButtons)
{
    theApp.m_strNetPlayCmd = "DorvEnglishPlayNetFile:";
    theApp.m_strCurMediaPath = FromOsPath(folder.file("gone.mp4").string());
    theApp.m_strCurWord = "serendipity";
    theApp.m_strWordButtonCmd = "OnBnClickedButtonSaveword:";
    tick();
    EXPECT_EQ(caption(), "没有视频文件！");
    EXPECT_EQ(theApp.m_strWordButtonCmd, "OnBnClickedButtonSaveword:");
    tick();
    EXPECT_EQ(caption(), "保存成功！");
}

} // namespace
