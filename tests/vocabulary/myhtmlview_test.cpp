// The web translation view: the address box's history file, the translation sites, the browser
// commands and the copy-and-look-up of its timers.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/input.h"
#include "tests/vocabulary/webviewfixture.h"
#include "vocabulary/myhtmlview.h"

namespace {

// Records the key messages that reach the view on their way to the browser.
class KeyRecordingHtmlView : public CMyHtmlView
{
    // The dynamic-creation macros let SetUp pass RUNTIME_CLASS(KeyRecordingHtmlView) to MakeView,
    // so the frame builds its view as this recording subclass.
    DECLARE_DYNCREATE(KeyRecordingHtmlView)
public:
    // Records only key-down and key-up messages, with their virtual-key code, and then always
    // hands the message on, so the browser still gets every key it would have had.
    BOOL PreTranslateMessage(MSG *pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP)
            m_keys.push_back({pMsg->message, UINT(pMsg->wParam)});
        return CMyHtmlView::PreTranslateMessage(pMsg);
    }
    // Pairs of (message, virtual-key code) in arrival order; the Find test clears it right before
    // the command, so only the command's own keys are compared.
    std::vector<std::pair<UINT, UINT>> m_keys;
};
IMPLEMENT_DYNCREATE(KeyRecordingHtmlView, CMyHtmlView)

class TranslationView : public WebViewTest
{
protected:
    void SetUp() override
    {
        WebViewTest::SetUp();
        // SetUp stops at the first failed ASSERT, so no test body runs with a null view or box.
        view = MakeView<KeyRecordingHtmlView>(RUNTIME_CLASS(KeyRecordingHtmlView));
        ASSERT_NE(view, nullptr);
        // The ribbon lookup passes TRUE for its second argument; DYNAMIC_DOWNCAST gives nullptr
        // when the element with that ID is not a combo box, which the next ASSERT catches.
        box = DYNAMIC_DOWNCAST(CMFCRibbonComboBox,
                               frame->m_wndRibbonBar.FindByID(ID_ADDRESS_GO, TRUE));
        ASSERT_NE(box, nullptr);
    }
    // The address typed into the ribbon's box, then its command through the frame.
    void Go(const CString &strAddress)
    {
        // The command goes to the frame, not the view, so the check covers its routing from the
        // ribbon to the view as well.
        box->SetEditText(strAddress);
        frame->SendMessage(WM_COMMAND, ID_ADDRESS_GO, 0);
    }
    std::string HistoryFile() const
    {
        // Read in binary so the "\r\n" line ends reach the comparison unchanged; a missing file
        // reads as an empty string.
        std::ifstream in(dir.path() / "AppData/IEAdressData/IEAdress.data", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every line gets "\r\n", the last one included: {"a", "b"} gives "a\r\nb\r\n".
    static std::string Lines(const std::vector<std::string> &lines)
    {
        std::string text;
        for (const std::string &line : lines)
            text += line + "\r\n";
        return text;
    }
    std::vector<CString> BoxItems() const
    {
        std::vector<CString> items;
        for (int i = 0; i < box->GetCount(); ++i)
            items.push_back(box->GetItem(i));
        return items;
    }
    CString LastUrl() const
    {
        // An empty CString when nothing was navigated, so the test fails on the comparison instead
        // of calling back() on an empty list.
        return afxtest::Navigations().empty() ? CString() : afxtest::Navigations().back().url;
    }

    KeyRecordingHtmlView *view = nullptr;
    CMFCRibbonComboBox *box = nullptr;
};

TEST_F(TranslationView, AddressGoNavigatesAndKeepsFiftyOlderAddresses)
{
    // No history yet: its folder and file are made.
    std::filesystem::create_directories(dir.path() / "AppData");
    // AppData exists but IEAdressData does not, so this single Go must make the folder and the
    // file.
    Go("http://a.invalid/1");
    EXPECT_EQ(LastUrl(), "http://a.invalid/1");
    EXPECT_EQ(afxtest::Navigations().back().window, view->GetSafeHwnd());
    // The navigation runs with the browser's silent flag set.
    EXPECT_TRUE(view->GetSilent());
    EXPECT_EQ(HistoryFile(), "http://a.invalid/1\r\n");
    EXPECT_EQ(BoxItems(), std::vector<CString>{"http://a.invalid/1"});

    // A new address goes first; of 52 older ones the first 50 stay.
    std::vector<std::string> older;
    // Two more than the 50 kept, so the cut shows: old/50 and old/51 must fall off.
    for (int i = 0; i < 52; ++i)
        older.push_back("http://old.invalid/" + std::to_string(i));
    dir.writeFile("AppData\\IEAdressData\\IEAdress.data", Lines(older));
    Go("http://new.invalid/");
    std::vector<std::string> expected{"http://new.invalid/"};
    // 1 new line plus old/0 to old/49 gives 51 expected lines.
    expected.insert(expected.end(), older.begin(), older.begin() + 50);
    EXPECT_EQ(HistoryFile(), Lines(expected));
    // The box's list only grows: the written addresses follow those already there.
    ASSERT_EQ(box->GetCount(), 1 + 51);
    EXPECT_EQ(CString(box->GetItem(1)), "http://new.invalid/");
    EXPECT_EQ(CString(box->GetItem(51)), "http://old.invalid/49");

    // A listed address keeps its place (compared exactly): the first 50 lines are written again.
    Go("http://old.invalid/3");
    EXPECT_EQ(LastUrl(), "http://old.invalid/3");
    // The history file now holds only the first 50 of the 51 lines it had, so old/49 goes and
    // old/3 keeps its place; the box gains those 50 lines again.
    expected.pop_back();
    EXPECT_EQ(HistoryFile(), Lines(expected));
    EXPECT_EQ(box->GetCount(), 1 + 51 + 50);
    // The address differs from the listed one only in case, so it is not matched and goes first:
    // 20 characters plus "\r\n" make the 22 compared.
    Go("HTTP://OLD.invalid/3");
    EXPECT_EQ(HistoryFile().substr(0, 22), "HTTP://OLD.invalid/3\r\n");
}

TEST_F(TranslationView, AddressGoWithoutItsBoxOrAddressDoesNothing)
{
    // An empty address must neither navigate nor write history.
    Go("");
    box->SetVisible(FALSE); // only shown elements count
    Go("http://a.invalid/");
    EXPECT_TRUE(afxtest::Navigations().empty());
    EXPECT_FALSE(std::ifstream(dir.path() / "AppData/IEAdressData/IEAdress.data").good());
    EXPECT_EQ(box->GetCount(), 0);
    // Shows the box again so the fixture gets it back in the state SetUp found it.
    box->SetVisible(TRUE);
}

TEST_F(TranslationView, HistoryThatCannotBeWrittenLeavesOnlyTheNavigation)
{
    // A plain file at the folder's path keeps the history folder from being made, so the history
    // cannot be written.
    dir.writeFile("AppData\\IEAdressData", "a file where the folder belongs");
    Go("http://a.invalid/");
    EXPECT_EQ(LastUrl(), "http://a.invalid/");
    EXPECT_EQ(box->GetCount(), 0);
    // The blocking file is left as it was, not replaced by a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "AppData/IEAdressData"));
}

TEST_F(TranslationView, SiteCommandsOpenTheTranslationSitesSilently)
{
    ::setenv("QUILLMERE_HOST_TRANSLATORSITE", "127.0.0.1:8123", 1);
    // The environment variable sets the host of the second site, so its expected address is
    // written out; the others are built from AfxGetServerHost.
    struct Case
    {
        UINT nCommand;
        CString strUrl;
    } cases[] = {
        {ID_SITE_FIRST, "http://" + AfxGetServerHost(HOST_TRANSLATION_SITE) + "/?hl=zh-CN&tab=wT"},
        {ID_SITE_SECOND, "http://127.0.0.1:8123/translator/"},
        {ID_SITE_THIRD, "http://" + AfxGetServerHost(HOST_TRANSLATION_PAGE) + "/"},
        {ID_SITE_FOURTH, "http://" + AfxGetServerHost(HOST_TRANSLATION_SITE4) + "/"},
        {ID_SITE_FIFTH, "http://" + AfxGetServerHost(HOST_TRANSLATION_SITE5) + "/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.strUrl.GetString());
        // Cleared before each command so the GetSilent check proves that command set the flag
        // itself.
        view->SetSilent(FALSE);
        frame->SendMessage(WM_COMMAND, c.nCommand, 0);
        EXPECT_EQ(LastUrl(), c.strUrl);
        EXPECT_TRUE(view->GetSilent());
    }
    ::unsetenv("QUILLMERE_HOST_TRANSLATORSITE");
    // Sites four and five must have different hosts, or their two cases could not tell the
    // commands apart.
    EXPECT_NE(AfxGetServerHost(HOST_TRANSLATION_SITE4), AfxGetServerHost(HOST_TRANSLATION_SITE5));
}

TEST_F(TranslationView, BrowserCommandsStepThroughThePages)
{
    dir.writeFile("a.html", "<html><body>page a</body></html>");
    dir.writeFile("b.html", "<html><body>page b</body></html>");
    view->Navigate2(dir.programPath() + "a.html");
    view->Navigate2(dir.programPath() + "b.html");
    // The page text is trimmed so whitespace the browser adds around the body does not matter.
    auto shown = [this] { return afxtest::WebViewText(view->GetSafeHwnd()).Trim(); };
    auto command = [this](UINT nID) { frame->SendMessage(WM_COMMAND, nID, 0); };

    command(ID_PAN_BACK);
    EXPECT_EQ(shown(), "page a");
    command(ID_PAN_FORWARD);
    EXPECT_EQ(shown(), "page b");
    // The file is rewritten on disk so only a real reload can show the new text.
    dir.writeFile("b.html", "<html><body>page b again</body></html>");
    command(ID_PAN_REFRESH);
    EXPECT_EQ(shown(), "page b again");
    command(ID_PAN_STOP);
    EXPECT_EQ(shown(), "page b again");
    command(ID_PAN_HOMEPAGE);
    // The home command opens about:blank, whose trimmed text is empty.
    EXPECT_EQ(view->GetLocationURL(), "about:blank");
    EXPECT_EQ(shown(), "");
    command(ID_PAN_BACK);
    // Going back from the blank page returns to b, so the home page was added to the history
    // instead of replacing it.
    EXPECT_EQ(shown(), "page b again");
}

TEST_F(TranslationView, FindOpensTheBrowsersFindBox)
{
    dir.writeFile("a.html", "<html><body>run fast now</body></html>");
    view->Navigate2(dir.programPath() + "a.html");
    const HWND hView = view->GetSafeHwnd();
    // A click inside the page comes before the command, so the keystrokes have the page to go to.
    afxtest::SimulateMouse(hView, WM_LBUTTONDOWN, CPoint(5, 5));
    afxtest::SimulateMouse(hView, WM_LBUTTONUP, CPoint(5, 5));
    // Drops anything recorded before the command, so only its key sequence is compared.
    view->m_keys.clear();
    frame->SendMessage(WM_COMMAND, ID_PAN_SEARCH, 0);
    EXPECT_EQ(
        view->m_keys,
        (std::vector<std::pair<UINT, UINT>>{
            {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'F'}, {WM_KEYUP, 'F'}, {WM_KEYUP, VK_CONTROL}}));

    // The find box takes the typing and selects the match; Escape gives the page the focus, and
    // the copy-and-look-up takes the match.
    afxtest::TypeText(hView, "fast");
    // Escape leaves the find box, while the match it selected stays selected.
    afxtest::PressKey(hView, VK_ESCAPE);
    // An empty clipboard means the look-up can only get "fast" by copying the selection.
    afxtest::SetClipboardText("");
    view->SetTimer(CMyHtmlView::TIMER_COPY_LOOKUP, 100, nullptr);
    // FireTimer reports whether the timer was pending when it was fired.
    ASSERT_TRUE(afxtest::FireTimer(hView, CMyHtmlView::TIMER_COPY_LOOKUP));
    EXPECT_EQ(frame->m_lookups, std::vector<CString>{"fast"});
}

TEST_F(TranslationView, TimersCopyTheSelectionAndHaveTheMainWindowLookItUp)
{
    dir.writeFile("page.html", "<html><body>run fast</body></html>");
    view->Navigate2(dir.programPath() + "page.html");
    // Lets the page finish loading before the clicks, so they land on its text.
    afxtest::ProcessEvents();
    const HWND hView = view->GetSafeHwnd();
    const POINT at{12, 10};
    afxtest::SimulateMouse(hView, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(hView, WM_LBUTTONUP, at);
    // The double click selects the word under (12, 10), which is "run".
    afxtest::SimulateMouse(hView, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(hView, WM_LBUTTONUP, at);
    afxtest::SetClipboardText("");

    // Nothing in the program starts timer 100: the test does.
    view->SetTimer(CMyHtmlView::TIMER_COPY_LOOKUP, 100, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(hView, CMyHtmlView::TIMER_COPY_LOOKUP));
    EXPECT_EQ(frame->m_lookups, std::vector<CString>{"run"});
    // The first timer fires once: handling it stops it and starts the second one with a 200 ms
    // period.
    EXPECT_FALSE(afxtest::FireTimer(hView, CMyHtmlView::TIMER_COPY_LOOKUP));
    EXPECT_EQ(afxtest::TimerPeriod(hView, CMyHtmlView::TIMER_COPY_LOOKUP_AGAIN), 200u);
    ASSERT_TRUE(afxtest::FireTimer(hView, CMyHtmlView::TIMER_COPY_LOOKUP_AGAIN));
    EXPECT_EQ(frame->m_lookups, (std::vector<CString>{"run", "run"}));
    // The second timer also fires only once, repeating the same look-up.
    EXPECT_FALSE(afxtest::FireTimer(hView, CMyHtmlView::TIMER_COPY_LOOKUP_AGAIN));
}

TEST_F(TranslationView, DestroyingTheActiveViewLeavesTheFrameWithoutOne)
{
    ASSERT_EQ(frame->GetActiveView(), view);
    // Destroying the view's window must clear the frame's pointer to it.
    view->DestroyWindow();
    EXPECT_EQ(frame->GetActiveView(), nullptr);
}

} // namespace
