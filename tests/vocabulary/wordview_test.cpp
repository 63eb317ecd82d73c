// The word view: the word-list page it writes, and the look-up of a double-clicked word.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/input.h"
#include "tests/vocabulary/webviewfixture.h"
#include "vocabulary/wordview.h"

namespace {

class WordPageView : public WebViewTest
{
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        view = MakeView<CWordView>(RUNTIME_CLASS(CWordView));
        ASSERT_NE(view, nullptr);
    }
    // Writes the page from the words (one a line) and answers it without the header line.
    std::string Page(const std::string &words)
    {
        dir.writeFile("AppData\\word\\header.html", "<table><tbody><tr>\r\n");
        dir.writeFile("AppData\\word\\wordlist.data", words);
        view->WriteWordListPage();
        std::ifstream in(dir.path() / "AppData/word/word.html", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string page = text.str();
        EXPECT_EQ(page.substr(0, 20), "<table><tbody><tr>\r\n");
        return page.size() < 20 ? page : page.substr(20);
    }
    static std::string Row(const char *pszClass)
    {
        return std::string("</tr>\r\n<tr class=\"") + pszClass + "\">\r\n";
    }
    static std::string Cell(const std::string &word, const char *pszColor)
    {
        return std::string("<td width=\"7%\"><font size=\"2\" face=\"HGPGyoshotai\" color=\"")
               + pszColor + "\"><strong>" + word + "</strong></font></td>\r\n";
    }
    static std::string Cells(int n, const char *pszColor)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += Cell("", pszColor);
        return text;
    }
    static constexpr const char *kEnd = "</tr>\r\n</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n";
    static constexpr const char *kBlue = "#0000EE";
    static constexpr const char *kPurple = "#8B2252";

    CWordView *view = nullptr;
};

TEST_F(WordPageView, PageHasTenCellsARowGroupedByFirstCharacter)
{
    // Two groups: the first group's filling cells already carry the second group's colour.
    EXPECT_EQ(Page("apple\r\naxe\r\nbee\r\n"),
              Row("altcss") + Cell("apple", kBlue) + Cell("axe", kBlue) + Cells(8, kPurple)
                  + Row("maincss") + Cell("bee", kPurple) + Cells(9, kPurple) + kEnd);

    // Ten words fill a row without filling cells; the eleventh starts a row of the same group.
    std::string words, expected = Row("altcss");
    for (int i = 0; i < 11; ++i) {
        const std::string word = "w" + std::to_string(i);
        words += word + "\n";
        if (i == 10)
            expected += Row("altcss");
        expected += Cell(word, kBlue);
    }
    EXPECT_EQ(Page(words + "x\n"), expected + Cells(9, kPurple) + Row("maincss")
                                       + Cell("x", kPurple) + Cells(9, kPurple) + kEnd);
    // Case counts, and the looks alternate back; blank lines are no words.
    EXPECT_EQ(Page("Ant\nant\n\nBee\n"), Row("altcss") + Cell("Ant", kBlue) + Cells(9, kPurple)
                                             + Row("maincss") + Cell("ant", kPurple)
                                             + Cells(9, kBlue) + Row("altcss") + Cell("Bee", kBlue)
                                             + Cells(9, kBlue) + kEnd);
    // A word that reads like a placeholder stays as it is.
    EXPECT_EQ(Page("tmpcolor\n"), Row("altcss") + Cell("tmpcolor", kBlue) + Cells(9, kBlue) + kEnd);
    // No words: the header's row is closed and the page ends.
    EXPECT_EQ(Page(""), kEnd);
}

TEST_F(WordPageView, MissingInputsLeaveThePageAsItWas)
{
    dir.writeFile("AppData\\word\\word.html", "old page");
    auto page = [this] {
        std::ifstream in(dir.path() / "AppData/word/word.html", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    dir.writeFile("AppData\\word\\wordlist.data", "apple\n");
    view->WriteWordListPage(); // no header.html
    EXPECT_EQ(page(), "old page");
    dir.writeFile("AppData\\word\\header.html", "<tr>\n");
    std::filesystem::remove(dir.path() / "AppData/word/wordlist.data");
    view->WriteWordListPage();
    EXPECT_EQ(page(), "old page");
}

TEST_F(WordPageView, DoubleClickCopiesTheWordAndHasTheMainWindowLookItUp)
{
    dir.writeFile("page.html", "<html><body>run fast</body></html>");
    view->Navigate2(dir.programPath() + "page.html");
    afxtest::ProcessEvents();
    const HWND hView = view->GetSafeHwnd();
    const POINT at{12, 10};
    afxtest::SimulateMouse(hView, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(hView, WM_LBUTTONUP, at);
    EXPECT_FALSE(afxtest::FireTimer(hView, CWordView::TIMER_COPY_LOOKUP));
    afxtest::SimulateMouse(hView, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(hView, WM_LBUTTONUP, at);
    afxtest::SetClipboardText("");

    EXPECT_EQ(afxtest::TimerPeriod(hView, CWordView::TIMER_COPY_LOOKUP), 200u);
    ASSERT_TRUE(afxtest::FireTimer(hView, CWordView::TIMER_COPY_LOOKUP));
    EXPECT_EQ(frame->m_lookups, std::vector<CString>{"run"});
    EXPECT_EQ(afxtest::TimerPeriod(hView, CWordView::TIMER_COPY_LOOKUP_AGAIN), 200u);
    ASSERT_TRUE(afxtest::FireTimer(hView, CWordView::TIMER_COPY_LOOKUP_AGAIN));
    EXPECT_EQ(frame->m_lookups, (std::vector<CString>{"run", "run"}));
    EXPECT_FALSE(afxtest::FireTimer(hView, CWordView::TIMER_COPY_LOOKUP));
}

} // namespace
