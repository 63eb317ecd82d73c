// The dictionary look-up: the inflection fallback, the word page it writes, the online page, the
// history, and what happens when the dictionary or the page file cannot be used.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/web/navigation.h"
#include "tests/support/fixtures.h"
#include "tests/support/killwrite.h"
#include "tests/support/text.h"
#include "tests/vocabulary/wordpanefixture.h"
#include "tools/fixtures.h"
#include "tools/sampledata.h"

namespace {

const std::string kPageHead =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"
    "</head><style type=\"text/css\">\tbody{padding: 2px;margin: 2px;}</style>";

class ShowWord : public WordPane
{
protected:
    static CString onlineUrl(const char *pszEncoded)
    {
        return "http://" + AfxGetServerHost(HOST_DICTIONARY_PAGE) + "/s?wd=" + pszEncoded;
    }
    // The one navigation since the last clear, which must be in the pane's view.
    CString onlyNavigation() const
    {
        const auto &navigations = afxtest::Navigations();
        if (navigations.size() != 1) {
            ADD_FAILURE() << navigations.size() << " navigations, expected one";
            return "";
        }
        EXPECT_EQ(navigations[0].window, pane.m_pWordView->GetSafeHwnd());
        return navigations[0].url;
    }
};

TEST_F(ShowWord, TriesTheInflectedFormsInOrder)
{
    sampledata::WriteDictionary(dictFile(), sampledata::SmallDictionary());
    struct Case
    {
        const char *word;
        int result;
        const char *curWord;
        const char *found;
        const char *pageHolds; // nullptr: the online page for the word as typed
    };
    const Case cases[] = {
        {"Running", 1, "running", "true", "<b>running</b>"},
        {"studies", 1, "study", "true", "<b>study</b>"}, // after "studie" and "studi"
        {"makes", 1, "make", "true", "<b>make</b>"},     // "mak" is never tried
        {"making", 1, "make", "true", "<b>make</b>"},    // after "mak"
        {"Don't", 1, "don't", "true", "<b>don't</b>"},   // the lowered form, stored as "don*t"
        {"bread", 1, "bread", "true", "<b>bread</b>"},
        {"qwertyed", 0, "qwertyed", "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        std::filesystem::remove(pageFile());
        pane.ShowPane(FALSE, FALSE, FALSE);
        afxtest::ClearNavigations();
        EXPECT_EQ(pane.ShowWord(c.word), c.result);
        EXPECT_EQ(theApp.m_strCurWord, c.curWord);
        EXPECT_EQ(theApp.m_strWordFound, c.found);
        EXPECT_TRUE(pane.IsVisible());
        if (c.pageHolds) {
            EXPECT_EQ(onlyNavigation(), theApp.m_strWordHtmlPath);
            EXPECT_NE(ReadBytes(pageFile()).find(c.pageHolds), std::string::npos);
        } else {
            EXPECT_EQ(onlyNavigation(), onlineUrl(c.word));
            EXPECT_FALSE(std::filesystem::exists(pageFile()));
        }
    }
}

TEST_F(ShowWord, WritesTheEntryAsTheWordPage)
{
    sampledata::WriteDictionary(dictFile(), {{"run", U8(u8"<br><b>run</b>\\nv. 跑")},
                                             {"lead", "\\nfirst's"},
                                             {"step", U8(u8"跑\\n步<br>")}});
    struct Case
    {
        const char *word;
        std::string body;
    };
    const Case cases[] = {
        {"run", U8(u8"<b>run</b><br>v. 跑")},
        {"lead", "<br>first's"}, // a leading line break stays
        // The entry is UTF-8: a byte of 跑 must not hide the backslash that follows it.
        {"step", U8(u8"跑<br>步<br>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(pane.ShowWord(c.word), 1);
        EXPECT_EQ(ReadBytes(pageFile()),
                  kPageHead + "<body style=\"font-size:16px\">" + c.body + "</body></html>");
    }

    // Silent: smaller text, the pane neither shown nor navigated, no online page on a miss.
    theApp.m_strSilentLookup = "true";
    pane.ShowPane(FALSE, FALSE, FALSE);
    afxtest::ClearNavigations();
    EXPECT_EQ(pane.ShowWord("run"), 1);
    EXPECT_EQ(ReadBytes(pageFile()), kPageHead + "<body style=\"font-size:14px\">"
                                         + U8(u8"<b>run</b><br>v. 跑") + "</body></html>");
    EXPECT_EQ(pane.ShowWord("qwerty"), 0);
    EXPECT_TRUE(afxtest::Navigations().empty());
    EXPECT_FALSE(pane.IsVisible());
}

TEST_F(ShowWord, OnlineSourceEncodesTheWordAndLeavesTheDictionaryAlone)
{
    theApp.m_strDictSource = "OnWordWeb";
    theApp.m_strWordFound = "kept";
    const struct
    {
        const char *word;
        const char *encoded;
    } cases[] = {{" don't ", "don%2At"}, {"跑步", "%E8%B7%91%E6%AD%A5"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.encoded);
        afxtest::ClearNavigations();
        EXPECT_EQ(pane.ShowWord(c.word), 1);
        EXPECT_EQ(onlyNavigation(), onlineUrl(c.encoded));
    }
    EXPECT_FALSE(std::filesystem::exists(dictFile()));
    EXPECT_EQ(theApp.m_strWordFound, "kept");

    // With click look-up mode on, the look-up shows nothing; the pane's page follows the word in
    // its box once the pane is shown.
    theApp.m_strClickGetWord = "true";
    pane.ShowPane(FALSE, FALSE, FALSE);
    afxtest::ClearNavigations();
    EXPECT_EQ(pane.ShowWord("run"), 1);
    EXPECT_TRUE(afxtest::Navigations().empty());
    EXPECT_FALSE(pane.IsVisible());
    pane.ShowPane(TRUE, FALSE, FALSE);
    EXPECT_EQ(onlyNavigation(), onlineUrl("run"));
}

TEST_F(ShowWord, HistoryHoldsEachWordOnce)
{
    sampledata::WriteDictionary(dictFile(), sampledata::SmallDictionary());
    pane.ShowWord("run");
    pane.ShowWord("run");
    EXPECT_EQ(theApp.m_arrWordHistory.GetSize(), 1);
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 0);
    pane.ShowWord("  walk ");
    pane.ShowWord("run");
    ASSERT_EQ(theApp.m_arrWordHistory.GetSize(), 2);
    EXPECT_EQ(theApp.m_arrWordHistory[1], "  walk ");
    EXPECT_EQ(theApp.m_nWordHistoryIndex, 1);
    CString text;
    pane.m_comboWord.GetWindowText(text);
    EXPECT_EQ(text, "run");

    theApp.m_strMiniDlgTalkInfo = "true";
    pane.ShowWord("walk");
    EXPECT_TRUE(theApp.m_strMiniDlgTalkInfo.IsEmpty());
}

TEST_F(ShowWord, UnusableDictionaryOrPageShowsNoStalePage)
{
    // A missing dictionary: nothing found, the online page, and no file appears.
    afxtest::ClearNavigations();
    EXPECT_EQ(pane.ShowWord("run"), 0);
    EXPECT_EQ(onlyNavigation(), onlineUrl("run"));
    EXPECT_EQ(theApp.m_strWordFound, "");
    EXPECT_FALSE(std::filesystem::exists(dictFile()));

    // A page that cannot be written: not found and nothing navigated, neither for the word nor
    // for a form of it.
    sampledata::WriteDictionary(dictFile(), sampledata::SmallDictionary());
    std::filesystem::create_directory(pageFile());
    for (const char *word : {"running", "Running"}) {
        SCOPED_TRACE(word);
        afxtest::ClearNavigations();
        EXPECT_EQ(pane.ShowWord(word), 0);
        EXPECT_TRUE(afxtest::Navigations().empty());
        EXPECT_EQ(theApp.m_strWordFound, "");
        EXPECT_EQ(theApp.m_strCurWord, word);
    }

    // A dictionary that exists but cannot be opened: the open-failure result.
    std::filesystem::remove(dictFile());
    std::filesystem::create_directory(dictFile());
    afxtest::ClearNavigations();
    EXPECT_EQ(pane.ShowWord("run"), 0);
    EXPECT_EQ(theApp.m_strWordFound, "false");
    EXPECT_TRUE(afxtest::Navigations().empty());
}

TEST_F(ShowWord, HasDictEntryChecksTheWordAndItsStemsWithoutAPage)
{
    sampledata::WriteDictionary(dictFile(), sampledata::SmallDictionary());
    afxtest::ClearNavigations();
    const struct
    {
        const char *word;
        int result;
    } cases[] = {{" Walk ", 1}, {"walked", 1},  {"makes", 1},
                 {"words", 1},  {"studies", 0}, {"qwerty", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(pane.HasDictEntry(c.word), c.result) << c.word;
    EXPECT_FALSE(std::filesystem::exists(pageFile()));
    EXPECT_TRUE(afxtest::Navigations().empty());

    const size_t nBoxes = afxtest::MessageBoxes().size();
    std::filesystem::remove(dictFile());
    EXPECT_EQ(pane.HasDictEntry("run"), 0);
    EXPECT_FALSE(std::filesystem::exists(dictFile()));
    EXPECT_EQ(afxtest::MessageBoxes().size(), nBoxes);

    std::filesystem::create_directory(dictFile());
    EXPECT_EQ(pane.HasDictEntry("run"), 0);
    ASSERT_EQ(afxtest::MessageBoxes().size(), nBoxes + 1);
    EXPECT_EQ(afxtest::MessageBoxes().back().text, "Create OR 打开数据文件失败!");
}

} // namespace

// A look-up killed while it writes the page leaves the page before or the new one, never half.
TEST_F(ShowWord, APageWriteKilledAnywhereLeavesTheOldOrTheNewPage)
{
    sampledata::WriteDictionary(dictFile(), {{"run", "<b>run</b>" + std::string(40000, 'r')},
                                             {"lead", "<b>lead</b>" + std::string(60000, 'l')}});
    theApp.m_strSilentLookup = "true";
    // A hidden pane only writes the page: the forked child that is killed draws nothing.
    pane.ShowPane(FALSE, FALSE, FALSE);
    ExpectKilledWritesLeaveOldOrNew(
        [this](int nRound) { pane.ShowWord(nRound % 2 == 0 ? "run" : "lead"); },
        [this] { return FileBytes(pageFile()); });
}
