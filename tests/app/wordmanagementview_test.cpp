// The vocabulary view on the started program: its layout and formats, the ribbon category and
// its update rules, presses through the window system, every word list from real databases, the
// random group, and the vocabulary book's export, import and emptying.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/core/codepage.h"
#include "platform/core/wholefileleftovers.h"
#include "platform/testing/filedialog_hooks.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"
#include "platform/testing/ribbon_hooks.h"
#include "platform/web/navigation.h"
#include "resources/resource.h"
#include "tests/app/wordmanagementfixture.h"
#include "tests/support/diskfaults.h"
#include "tests/support/fixtures.h"
#include "tests/support/killwrite.h"
#include "tests/support/status.h"
#include "tests/support/text.h"
#include "tools/fixtures.h"
#include "tools/sampledata.h"
#include "vocabulary/wordmanagementview.h"

namespace fs = std::filesystem;

namespace {

// The rows of one text column, in the table's order.
std::vector<std::string> Column(const fs::path &file, const char *sql)
{
    std::vector<std::string> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// n words "<stem>00000", "<stem>00001", ...
std::vector<std::string> NumberedWords(const std::string &stem, int n)
{
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) {
        std::string number = std::to_string(i);
        words.push_back(stem + std::string(5 - number.size(), '0') + number);
    }
    return words;
}

// The names in a folder.
std::set<std::string> Names(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The peak resident memory of this process in KiB (VmHWM), after the peak was reset to the
// present when bReset.
long long PeakResidentKib(bool bReset = false)
{
    if (bReset)
        std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

// A talk database whose word and phrase lists hold exactly these entries.
void WriteTalkLists(const fs::path &file, const std::vector<std::string> &words,
                    const std::vector<std::string> &phrases)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "create table wordlist( stroriginalword varchar(100) primary key, "
                 "strlinelist text );"
                 "create table phaselist( stroriginalphase varchar(200) primary key, "
                 "strlinelist text );",
                 nullptr, nullptr, nullptr);
    for (const auto &[table, entries] : {std::pair{"wordlist", &words}, {"phaselist", &phrases}})
        for (const std::string &entry : *entries) {
            const std::string sql = std::string("insert into ") + table + " values( ?, '' );";
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, entry.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
        }
    sqlite3_close(db);
}

class WordManagementViewTest : public WordManagementFixture
{
protected:
    void SetUp() override
    {
        PrepareStart();
        WriteSmallProgramFolder();
        WriteTalkLists(folder.file("Playlist/lists.script"), {"ok", "3rd", "the", "study"},
                       {"stop running", "x"});
        sampledata::WriteVocabularyBook(book(), {"ab", "don't", "x", "study"});
        ASSERT_NO_FATAL_FAILURE(StartWithTalk("Playlist/lists.script", "Playlist/talk1.mp4"));
        ASSERT_NO_FATAL_FAILURE(EnterVocabularyView());
        TakePendingStatus();
    }

    fs::path book() const { return folder.file("AppData/UserData/UnKownWord.script"); }
    std::vector<std::string> BookWords() const
    {
        return Column(book(), "select stroriginalword from tablename order by stroriginalword;");
    }
    CMFCRibbonCategory *Category() const
    {
        return frame->m_wndRibbonBar.GetCategory(kVocabularyCategory);
    }
    CMFCRibbonBaseElement *Element(UINT nID) const { return Category()->FindByID(nID); }
    // A command of the book button's menu with the file the dialog answers.
    bool ChooseWithFile(UINT nID, const fs::path &file)
    {
        afxtest::QueueFileDialogAnswer({FromOsPath(file.string())});
        return afxtest::ChooseSubItem(Element(ID_UNKOWNWORD), nID);
    }
    // Exports the book at the path into the file.
    void Export(const fs::path &bookFile, const fs::path &file)
    {
        theApp.m_strVocabDbPath = FromOsPath(bookFile.string());
        ASSERT_TRUE(ChooseWithFile(ID_EXPORT_WORD, file));
    }
};

TEST_F(WordManagementViewTest, ControlsTakeTheirRectanglesAndTheListTakesANewLook)
{
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 600));
    EXPECT_EQ(view->m_cx, 1000);
    EXPECT_EQ(view->m_cy, 600);
    auto placed = [&](CWnd &wnd) {
        CRect rect;
        wnd.GetWindowRect(rect);
        view->ScreenToClient(rect);
        return rect;
    };
    EXPECT_EQ(placed(view->m_editWordList), CRect(0, 0, 180, 570));
    EXPECT_EQ(placed(view->m_editCount), CRect(0, 570, 180, 600));
    EXPECT_EQ(placed(view->m_editExamples), CRect(180, 0, 1000, 160));
    EXPECT_EQ(placed(view->m_editExample), CRect(180, 160, 1000, 240));
    EXPECT_EQ(placed(view->m_browserWord), CRect(180, 240, 1000, 600));

    // A new look: the next entry into the category formats the list in its colours.
    theApp.m_crText = 0x2040A0;
    theApp.m_crBack = 0xE0F0F0;
    ++theApp.m_nColorVersion;
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(0)));
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(kVocabularyCategory)));
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    view->m_editWordList.GetDefaultCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, COLORREF(0x2040A0));
    EXPECT_EQ(theApp.m_nWordViewColorVersion, theApp.m_nColorVersion);
    // The count line keeps its own colours and is read-only.
    view->m_editCount.GetDefaultCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, COLORREF(0xFF0000));
    EXPECT_TRUE(view->m_editCount.GetStyle() & ES_READONLY);
}

TEST_F(WordManagementViewTest, CategoryShowsItsFivePanelsAndTheUpdateRulesFollowTheListKey)
{
    const char *panels[] = {"我的词汇", "当前单元", "播放例句", "词汇练习", "判断"};
    ASSERT_EQ(Category()->GetPanelCount(), int(std::size(panels)));
    for (int i = 0; i < int(std::size(panels)); ++i)
        EXPECT_EQ(Category()->GetPanel(i)->GetName(), panels[i]);
    CMFCRibbonPanel *mine = Category()->GetPanel(0);
    ASSERT_EQ(mine->GetCount(), 4);
    EXPECT_EQ(mine->GetElement(0)->GetText(), "生词库");
    EXPECT_TRUE(mine->GetElement(2)->IsKindOf(RUNTIME_CLASS(CMFCRibbonSeparator)));
    EXPECT_EQ(mine->GetElement(3)->GetText(), "常用词组");
    auto *bookButton = DYNAMIC_DOWNCAST(CMFCRibbonButton, mine->GetElement(0));
    ASSERT_NE(bookButton, nullptr);
    ASSERT_EQ(bookButton->GetSubItemCount(), 3);
    EXPECT_EQ(bookButton->GetSubItem(1)->GetText(), "导入生词");
    for (UINT nID : {32974u, 33169u, 33168u, 33176u, 33177u, 33278u, 33182u, 33188u, 33185u, 33187u,
                     33173u, 33172u})
        EXPECT_GT(afxtest::ShownImageSize(Element(nID)), 0) << nID;

    struct Case
    {
        const char *key;
        bool bookCommands, randomEnabled, bookChecked, randomChecked, idiomsChecked, wordsChecked,
            phrasesChecked, bookWordsChecked;
    };
    const Case cases[] = {
        {"UNKOWNWORD", true, true, true, false, false, false, false, false},
        {"RANDOMDIVIDE", false, true, false, true, false, false, false, false},
        {"REALEXAMIDIOMS", false, false, false, false, true, false, false, false},
        {"CURRENTUNITWORD", false, false, false, false, false, true, false, false},
        {"CURRENTUNITPHASE", false, false, false, false, false, false, true, false},
        {"UNITUNKOWNWORD", false, false, false, false, false, false, false, true},
        {"", false, false, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        theApp.m_strWordListKey = c.key;
        afxtest::RunIdle();
        // The drop-down's items take their state when the drop-down opens.
        for (int i = 0; i < bookButton->GetSubItemCount(); ++i) {
            bookButton->GetSubItem(i)->OnUpdateCmdUI(frame, TRUE);
            EXPECT_EQ(!bookButton->GetSubItem(i)->IsDisabled(), c.bookCommands) << i;
        }
        EXPECT_EQ(!Element(33169)->IsDisabled(), c.randomEnabled);
        EXPECT_EQ(bool(Element(32974)->IsChecked()), c.bookChecked);
        EXPECT_EQ(bool(Element(33169)->IsChecked()), c.randomChecked);
        EXPECT_EQ(bool(Element(33168)->IsChecked()), c.idiomsChecked);
        EXPECT_EQ(bool(Element(33176)->IsChecked()), c.wordsChecked);
        EXPECT_EQ(bool(Element(33177)->IsChecked()), c.phrasesChecked);
        EXPECT_EQ(bool(Element(33278)->IsChecked()), c.bookWordsChecked);
        for (UINT nID : {32974u, 33168u, 33278u, 33182u, 33188u, 33185u, 33187u, 33176u, 33177u})
            EXPECT_FALSE(Element(nID)->IsDisabled()) << nID;
    }

    // Without loaded subtitles the current talk's lists are disabled and unchecked.
    theApp.m_strWordListKey = "CURRENTUNITWORD";
    theApp.m_strScriptLoaded.Empty();
    afxtest::RunIdle();
    EXPECT_TRUE(Element(33176)->IsDisabled());
    EXPECT_FALSE(Element(33176)->IsChecked());
    EXPECT_TRUE(Element(33177)->IsDisabled());

    // The switches: automatic playback, the video window, the judgement of the selected word.
    theApp.m_strAutoPlayExample = "true";
    theApp.m_bPlayerWndShown = 1;
    view->m_strSelWord = "x";
    afxtest::RunIdle();
    EXPECT_TRUE(Element(33182)->IsChecked());
    EXPECT_TRUE(Element(33188)->IsChecked());
    EXPECT_TRUE(Element(33173)->IsDisabled());
    EXPECT_TRUE(Element(33172)->IsDisabled());
    view->m_strSelWord = "ab";
    theApp.m_strAutoPlayExample.Empty();
    theApp.m_bPlayerWndShown = 0;
    afxtest::RunIdle();
    EXPECT_FALSE(Element(33182)->IsChecked());
    EXPECT_FALSE(Element(33188)->IsChecked());
    EXPECT_FALSE(Element(33173)->IsDisabled());
    EXPECT_FALSE(Element(33172)->IsDisabled());

    // Elsewhere 33271 is the frame's own "保存" again, with the frame's rule and action.
    ASSERT_TRUE(frame->m_wndRibbonBar.SetActiveCategory(frame->m_wndRibbonBar.GetCategory(0)));
    EXPECT_NE(frame->GetActiveView(), view);
    CMFCRibbonBaseElement *save = frame->m_wndRibbonBar.GetCategory(0)->FindByID(33271);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetText(), "保存");
    theApp.m_strWordListKey = "UNKOWNWORD";
    theApp.m_nSubtitleOffset = 0;
    afxtest::RunIdle();
    EXPECT_TRUE(save->IsDisabled()) << "nothing to save";
    theApp.m_nSubtitleOffset = 200;
    afxtest::RunIdle();
    ASSERT_FALSE(save->IsDisabled());
    const size_t nDialogs = afxtest::FileDialogs().size();
    ASSERT_TRUE(afxtest::ClickElement(save));
    EXPECT_EQ(afxtest::FileDialogs().size(), nDialogs) << "no import dialog";
}

TEST_F(WordManagementViewTest, PressesPickALineLookItUpAndTheJudgementFillsTheBook)
{
    Command(ID_OUTLINEWORD); // bread, child, study, word
    ASSERT_EQ(ListText(), "bread\nchild\nstudy\nword\n");
    afxtest::RunIdle();
    EXPECT_TRUE(Element(ID_JUDGEUNKOWN)->IsDisabled()) << "no word selected yet";

    afxtest::ClearNavigations();
    PressListLine(2);
    EXPECT_EQ(CountText(), "第3个/共4个");
    EXPECT_EQ(view->m_strSelWord, "study");
    EXPECT_EQ(LastNavigation(view->m_browserWord), theApp.m_strWordHtmlPath);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    const long nStart = view->m_editWordList.LineIndex(2);
    view->m_editWordList.SetSel(nStart, nStart + 5);
    view->m_editWordList.GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, COLORREF(0xFFFFFF));
    EXPECT_EQ(cf.crBackColor, COLORREF(0x578B2E));
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);

    // "不认识" leaves the word in the frame's mailbox; the frame's next tick saves it.
    ASSERT_FALSE(Element(ID_JUDGEUNKOWN)->IsDisabled());
    ASSERT_TRUE(afxtest::ClickElement(Element(ID_JUDGEUNKOWN)));
    EXPECT_EQ(theApp.m_strWordButtonCmd, "OnBnClickedButtonSaveword:");
    ASSERT_TRUE(afxtest::FireTimer(frame->GetSafeHwnd(), 1300));
    EXPECT_EQ(BookWords(), (std::vector<std::string>{"ab", "don*t", "study", "x"}));
    ASSERT_TRUE(afxtest::ClickElement(Element(ID_JUDGEKOWN)));
    EXPECT_EQ(theApp.m_strWordButtonCmd, "OnBnClickedButtonDelword:");
    ASSERT_TRUE(afxtest::FireTimer(frame->GetSafeHwnd(), 1300));
    EXPECT_EQ(BookWords(), (std::vector<std::string>{"ab", "don*t", "x"}));

    // The next line: the old mark goes back to the list's own format.
    PressListLine(0);
    EXPECT_EQ(view->m_strSelWord, "bread");
    view->m_editWordList.SetSel(nStart, nStart + 5);
    view->m_editWordList.GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, theApp.m_crText);

    // Below the last entry: no word, nothing selected.
    view->m_strSelWord.Empty();
    CRichEditCtrl &list = view->m_editWordList;
    CRect rcList;
    list.GetClientRect(rcList);
    afxtest::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONDOWN, {20, rcList.bottom - 10});
    afxtest::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONUP, {20, rcList.bottom - 10});
    EXPECT_EQ(CountText(), "没有单词");
    EXPECT_TRUE(view->m_strSelWord.IsEmpty());

    // A right press on the examples opens the talk menu only for an example with its database.
    afxtest::ClearPopupMenus();
    afxtest::QueuePopupMenuAnswer([](const afxtest::PopupMenuRecord &) { return 0u; });
    const auto rightPress = [&] {
        const POINT inExamples{60, 10};
        afxtest::SimulateMouse(view->m_editExamples.GetSafeHwnd(), WM_RBUTTONDOWN, inExamples);
        afxtest::SimulateMouse(view->m_editExamples.GetSafeHwnd(), WM_RBUTTONUP, inExamples);
    };
    rightPress();
    EXPECT_TRUE(afxtest::PopupMenus().empty());
    view->m_nExampleCount = 1;
    view->m_nCurExample = 0;
    view->m_arrExampleScript.Add(theApp.m_strCurScriptPath);
    rightPress();
    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);
    EXPECT_EQ(afxtest::PopupMenus()[0].owner, view->GetSafeHwnd());
    theApp.m_strSourceKind = "local";
    rightPress();
    EXPECT_EQ(afxtest::PopupMenus().size(), 1u);

    // A double click anywhere in the view starts the example-box look-up.
    afxtest::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONDOWN, {20, 5});
    afxtest::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONUP, {20, 5});
    afxtest::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONDBLCLK, {20, 5});
    afxtest::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONUP, {20, 5});
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 300), 200u);
}

TEST_F(WordManagementViewTest, EachListShowsItsEntriesAndLooksUpTheFirstSilently)
{
    struct Case
    {
        UINT command;
        const char *key;
        const char *text;
    };
    const Case cases[] = {
        {ID_UNKOWNWORD, "UNKOWNWORD", "ab\ndon't\nstudy\n"},
        {ID_OUTLINEWORD, "OUTLINE", "bread\nchild\nstudy\nword\n"},
        {ID_REALEXAMWORD, "REALEXAMWORD", "together\n"},
        {ID_REALEXAMIDIOMS, "REALEXAMIDIOMS", "stop running\n"},
        {ID_CURRENTUNITWORD, "CURRENTUNITWORD", "study\nthe\n"},
        {ID_CURRENTUNITPHASE, "CURRENTUNITPHASE", "stop running\n"},
        {ID_CURRENTUNITUNKOWNW, "UNITUNKOWNWORD", "study\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        afxtest::ClearNavigations();
        theApp.m_strSilentLookup.Empty();
        Command(c.command);
        EXPECT_EQ(theApp.m_strWordListKey, c.key);
        EXPECT_EQ(ListText(), c.text);
        const int n = CString(c.text).Replace("\n", "\n");
        CString strCount;
        strCount.Format("  共%d个", n);
        EXPECT_EQ(CountText(), strCount);
        EXPECT_EQ(view->m_nListCount, n);
        EXPECT_EQ(theApp.m_strSilentLookup, "true");
        EXPECT_EQ(LastNavigation(view->m_browserWord), theApp.m_strWordHtmlPath);
    }
    // The book's words are cached as stored; the talk's words are the frame's too.
    ASSERT_EQ(view->m_arrVocabWords.GetSize(), 3);
    EXPECT_EQ(view->m_arrVocabWords[1], "don*t");
    ASSERT_EQ(theApp.m_arrTalkWords.GetSize(), 2);
    EXPECT_EQ(theApp.m_arrTalkWords[0], "study");

    // Without MASTER.script an exam list changes nothing but the key.
    fs::remove(folder.file("AppData/BasicDict/MASTER.script"));
    Command(ID_OUTLINEWORD);
    EXPECT_EQ(theApp.m_strWordListKey, "OUTLINE");
    EXPECT_EQ(ListText(), "study\n");
    EXPECT_FALSE(fs::exists(folder.file("AppData/BasicDict/MASTER.script")));
}

// The dictionary pane shows the page of the word in its box: the word the view looked up
// silently once the pane is opened, a word the dictionary lacks (its online page) at once while
// the pane is shown, and the word a mini-window button looked up.
TEST_F(WordManagementViewTest, TheDictionaryPaneShowsThePageOfTheWordInItsBox)
{
    CDetailWordPane &pane = frame->m_wndWordPane;
    CWnd &browser = *pane.m_pWordView;
    auto pageOf = [](const CString &strWord) {
        return theApp.m_strWordFound == "true" ? theApp.m_strWordHtmlPath
                                               : CDetailWordPane::OnlineDictionaryUrl(strWord);
    };
    Command(ID_OUTLINEWORD); // "bread" first, looked up silently
    ASSERT_EQ(Text(pane.m_comboWord), "bread");
    ASSERT_EQ(theApp.m_strWordFound, "true");
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(0)));
    afxtest::ClearNavigations();
    afxtest::RunIdle();
    ASSERT_TRUE(afxtest::ClickElement(ribbon.FindByID(ID_OPENDICT)));
    ASSERT_TRUE(pane.IsVisible());
    EXPECT_EQ(LastNavigation(browser), theApp.m_strWordHtmlPath);

    theApp.m_strSilentLookup = "true";
    afxtest::ClearNavigations();
    EXPECT_EQ(pane.ShowWord("zzqx"), 0);
    EXPECT_EQ(Text(pane.m_comboWord), "zzqx");
    EXPECT_EQ(LastNavigation(browser), CDetailWordPane::OnlineDictionaryUrl("zzqx"));

    // The mini window's "previous word" looks the history's word up while the pane is hidden.
    pane.ShowPane(FALSE, FALSE, FALSE);
    theApp.m_nWordHistoryIndex = int(theApp.m_arrWordHistory.GetSize()) - 1;
    const CString strPrevious = theApp.m_arrWordHistory[theApp.m_nWordHistoryIndex - 1];
    theApp.m_strWordButtonCmd = "OnBnClickedButtonPreword:";
    frame->PollWordButtonMailbox();
    ASSERT_EQ(Text(pane.m_comboWord), strPrevious);
    afxtest::ClearNavigations();
    frame->OnOpenDict();
    EXPECT_EQ(LastNavigation(browser), pageOf(strPrevious));
}

TEST_F(WordManagementViewTest, RandomGroupDrawsFiftyDistinctWordsTheSameAfterAReset)
{
    std::vector<std::string> words = sampledata::BookWords(120);
    words.push_back("q"); // one letter: never drawn
    fs::remove(book());
    sampledata::WriteVocabularyBook(book(), words);
    Command(ID_UNKOWNWORD);
    ASSERT_EQ(view->m_nListCount, 120);

    auto drawGroup = [&] {
        afxtest::ResetRandomSequence();
        Command(ID_RANDOMDIVIDE);
        return std::string(ListText());
    };
    const std::string first = drawGroup();
    EXPECT_EQ(theApp.m_strWordListKey, "RANDOMDIVIDE");
    EXPECT_EQ(CountText(), "  共50个");
    const std::vector<std::string> stored = Column(folder.file("AppData/UserData/UNIT.script"),
                                                   "select stroriginalword from tablename;");
    EXPECT_EQ(stored.size(), 50u);
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()).size(), 50u);
    std::string joined;
    for (const std::string &w : stored)
        joined += w + "\n";
    EXPECT_EQ(first, joined) << "the list shows the group in draw order";
    EXPECT_EQ(view->m_nListCount, 120) << "the group leaves the book's count";
    EXPECT_EQ(drawGroup(), first);

    // Fewer distinct words than a group holds: the draw ends with all of them.
    view->m_arrVocabWords.RemoveAll();
    for (int i = 0; i < 100; ++i)
        view->m_arrVocabWords.Add(i % 2 ? "alpha" : "beta");
    Command(ID_RANDOMDIVIDE);
    EXPECT_EQ(CountText(), "  共2个");

    // A stale count over an empty cache draws nothing.
    view->m_arrVocabWords.RemoveAll();
    view->m_nListCount = 150;
    Command(ID_RANDOMDIVIDE);
    EXPECT_EQ(TakePendingStatus(), "少于100个单词，没有必要分组！");
    EXPECT_EQ(CountText(), "  共0个");

    // 99 words: the message, an empty group.
    fs::remove(book());
    sampledata::WriteVocabularyBook(book(), sampledata::BookWords(99));
    Command(ID_UNKOWNWORD);
    TakePendingStatus();
    Command(ID_RANDOMDIVIDE);
    EXPECT_EQ(TakePendingStatus(), "少于100个单词，没有必要分组！");
    EXPECT_EQ(ListText(), "");
    EXPECT_EQ(CountText(), "  共0个");
    EXPECT_EQ(LastNavigation(view->m_browserWord), "about:blank") << "no word beside no group";
    EXPECT_TRUE(Column(folder.file("AppData/UserData/UNIT.script"),
                       "select stroriginalword from tablename;")
                    .empty());
}

TEST_F(WordManagementViewTest, ExportImportAndEmptyingKeepTheBookWhole)
{
    fs::remove(book());
    sampledata::WriteVocabularyBook(book(), {"ab", "don't", "x"});
    Command(ID_UNKOWNWORD);
    CMFCRibbonBaseElement *bookButton = Element(ID_UNKOWNWORD);

    const fs::path exported = folder.file("exported.txt");
    afxtest::QueueFileDialogAnswer({FromOsPath(exported.string())});
    ASSERT_TRUE(afxtest::ChooseSubItem(bookButton, ID_EXPORT_WORD));
    EXPECT_EQ(ReadBytes(exported), "ab\r\ndon*t\r\n");
    ASSERT_FALSE(afxtest::ShellOpens().empty());
    EXPECT_EQ(afxtest::ShellOpens().back().verb, "open");
    EXPECT_EQ(afxtest::ShellOpens().back().file, FromOsPath(exported.string()));
    EXPECT_EQ(afxtest::FileDialogs().back().fileName, "生词库.txt");
    EXPECT_EQ(ListText(), "ab\ndon't\n") << "the export leaves the list";

    // Emptying: Cancel keeps the book, OK empties it; both reload the list.
    afxtest::QueueMessageBoxAnswer(IDCANCEL);
    ASSERT_TRUE(afxtest::ChooseSubItem(bookButton, ID_DELETE_ALLWORD));
    EXPECT_EQ(afxtest::MessageBoxes().back().text, "您确定要清空生词库吗？");
    EXPECT_EQ(BookWords().size(), 3u);
    afxtest::QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(afxtest::ChooseSubItem(bookButton, ID_DELETE_ALLWORD));
    EXPECT_TRUE(BookWords().empty());
    EXPECT_EQ(TakePendingStatus(), "成功删除全部生词！");
    EXPECT_EQ(ListText(), "");

    // The exported file comes back whole.
    afxtest::QueueFileDialogAnswer({FromOsPath(exported.string())});
    ASSERT_TRUE(afxtest::ChooseSubItem(bookButton, ID_IMPORT_WORD));
    EXPECT_EQ(BookWords(), (std::vector<std::string>{"ab", "don*t"}));
    EXPECT_EQ(TakePendingStatus(), "共导入了2个单词!");
    EXPECT_EQ(ListText(), "ab\ndon't\n");

    // Repeats and blank lines are not stored; a quote is stored as the book stores it and a
    // line is one word, never a statement.
    const fs::path lines = folder.file("lines.txt");
    std::ofstream(lines, std::ios::binary)
        << "abc\r\nabc\r\n\r\nit's\r\nx'); delete from tablename; --\r\n";
    afxtest::QueueFileDialogAnswer({FromOsPath(lines.string())});
    ASSERT_TRUE(afxtest::ChooseSubItem(bookButton, ID_IMPORT_WORD));
    EXPECT_EQ(TakePendingStatus(), "共导入了3个单词!");
    EXPECT_EQ(BookWords(), (std::vector<std::string>{"ab", "abc", "don*t", "it*s",
                                                     "x*); delete from tablename; --"}));

    // A cancelled import reports none and reloads; unreadable or uncreatable files leave the
    // book alone with an error.
    afxtest::QueueFileDialogAnswer({});
    ASSERT_TRUE(afxtest::ChooseSubItem(bookButton, ID_IMPORT_WORD));
    EXPECT_EQ(TakePendingStatus(), "共导入了0个单词!");
    afxtest::QueueFileDialogAnswer({FromOsPath(folder.file("missing.txt").string())});
    ASSERT_TRUE(afxtest::ChooseSubItem(bookButton, ID_IMPORT_WORD));
    int nKind = 0;
    EXPECT_EQ(TakePendingStatus(&nKind), "打开文件失败！");
    EXPECT_EQ(nKind, 1);
    afxtest::QueueFileDialogAnswer({FromOsPath(folder.file("no/such/folder/w.txt").string())});
    ASSERT_TRUE(afxtest::ChooseSubItem(bookButton, ID_EXPORT_WORD));
    EXPECT_EQ(TakePendingStatus(&nKind), "创建文件失败！");
    EXPECT_EQ(BookWords().size(), 5u);
}

TEST_F(WordManagementViewTest, TheWordChangeWalksTheListAndStopsOutsideTheView)
{
    Command(ID_OUTLINEWORD);
    theApp.m_nAutoWordIndex = 0;
    Command(ID_CHANGEWORD);
    EXPECT_EQ(theApp.m_strAutoChangeWord, "true");
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 200), 6000u);
    afxtest::RunIdle();
    EXPECT_TRUE(frame->m_wndRibbonBar.FindByID(ID_CHANGEWORD) == nullptr)
        << "no element offers the word change";

    afxtest::ClearNavigations();
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 200));
    EXPECT_EQ(view->m_strSelWord, "bread");
    EXPECT_EQ(CountText(), "  第1个/共4个");
    EXPECT_EQ(LastNavigation(view->m_browserWord), theApp.m_strWordHtmlPath);
    EXPECT_EQ(theApp.m_nAutoWordIndex, 1);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 200));
    EXPECT_EQ(theApp.m_nAutoWordIndex, 0) << "back to the top after the empty last line";

    // Automatic playback turns the word change off.
    Command(ID_PLAYEXAMPLESENTENCE);
    EXPECT_EQ(theApp.m_strAutoPlayExample, "true");
    EXPECT_TRUE(theApp.m_strAutoChangeWord.IsEmpty());
    EXPECT_EQ(afxtest::TimerPeriod(view->GetSafeHwnd(), 400), 100u);
    Command(ID_PLAYEXAMPLESENTENCE);
    EXPECT_TRUE(theApp.m_strAutoPlayExample.IsEmpty());

    // Outside the view the next tick ends the change.
    Command(ID_CHANGEWORD);
    theApp.m_strActiveViewClass = "CQuillmereReaderView";
    ASSERT_TRUE(afxtest::FireTimer(view->GetSafeHwnd(), 200));
    EXPECT_TRUE(theApp.m_strAutoChangeWord.IsEmpty());
    const std::vector<UINT_PTR> timers = afxtest::RunningTimers(view->GetSafeHwnd());
    EXPECT_EQ(std::count(timers.begin(), timers.end(), UINT_PTR(200)), 0);
}

TEST_F(WordManagementViewTest, AnotherTalkShowsItsOwnWordsOnTheNextEntry)
{
    Command(ID_OUTLINEWORD);
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(0)));
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(kVocabularyCategory)));
    EXPECT_EQ(theApp.m_strWordListKey, "OUTLINE");
    EXPECT_EQ(ListText(), "bread\nchild\nstudy\nword\n");

    WriteTalkLists(folder.file("Playlist/other.script"), {"river", "stone"}, {});
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(0)));
    theApp.m_strCurScriptPath = ProgramPath("Playlist/other.script");
    ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(kVocabularyCategory)));
    EXPECT_EQ(theApp.m_strWordListKey, "CURRENTUNITWORD");
    EXPECT_EQ(ListText(), "river\nstone\n");
}

} // namespace

// The export is written whole: killed at any moment it leaves the previous export or the new one,
// and a disk that fills up keeps the previous export, tells the failure and opens nothing.
TEST_F(WordManagementViewTest, TheExportIsTheOldFileOrTheNewOneAndAFullDiskIsTold)
{
    Command(ID_UNKOWNWORD);
    const CString strBook = theApp.m_strVocabDbPath;
    const fs::path first = folder.file("first.script"), second = folder.file("second.script");
    sampledata::WriteVocabularyBook(first, NumberedWords("firstword", 20000));
    sampledata::WriteVocabularyBook(second, NumberedWords("second", 16000));
    const fs::path exported = folder.file("exports/words.txt");
    fs::create_directories(exported.parent_path());
    ExpectKilledWritesLeaveOldOrNew(
        [&](int nRound) { Export(nRound % 2 == 0 ? first : second, exported); },
        [&] { return FileBytes(exported.string()); });
    // A kill leaves its hidden temporary file until the next write into the folder: only the
    // last kill's can be left, which the next start removes.
    EXPECT_LE(AfxRemoveWholeFileLeftovers(FromOsPath(exported.parent_path().string()), FALSE), 1);
    EXPECT_EQ(Names(exported.parent_path()), std::set<std::string>{"words.txt"});

    SmallDisk disk(folder.file("small"), 64 * 1024);
    if (!disk.Failure().empty()) {
        theApp.m_strVocabDbPath = strBook;
        GTEST_SKIP() << disk.Failure();
    }
    const fs::path onDisk = folder.file("small/words.txt");
    std::ofstream(onDisk, std::ios::binary) << "old\r\n";
    TakePendingStatus();
    const size_t nOpens = afxtest::ShellOpens().size();
    Export(first, onDisk);
    int nKind = 0;
    EXPECT_EQ(TakePendingStatus(&nKind), "创建文件失败！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(ReadBytes(onDisk), "old\r\n");
    EXPECT_EQ(Names(onDisk.parent_path()), std::set<std::string>{"words.txt"});
    EXPECT_EQ(afxtest::ShellOpens().size(), nOpens) << "a cut file is never opened";
    // A small book fits and is opened.
    Export(book(), onDisk);
    EXPECT_EQ(ReadBytes(onDisk), "ab\r\ndon*t\r\nstudy\r\n");
    EXPECT_EQ(afxtest::ShellOpens().size(), nOpens + 1);
    theApp.m_strVocabDbPath = strBook;
}

// The import reads the file a bounded line at a time: CR, LF and CR LF end lines, a line too
// long or holding a control character is skipped and counted, the memory stays flat for any
// size, and files that cannot be read or stored are told with the book unchanged.
TEST_F(WordManagementViewTest, TheImportStreamsBoundedLinesAndSkipsHostileOnes)
{
    fs::remove(book());
    sampledata::WriteVocabularyBook(book(), {"ab"});
    Command(ID_UNKOWNWORD);
    std::set<std::string> expected{"ab"};
    const auto bookSet = [&] {
        const std::vector<std::string> words = BookWords();
        return std::set<std::string>(words.begin(), words.end());
    };
    const fs::path file = folder.file("import.txt");
    const struct
    {
        const char *name;
        std::string content;
        const char *status;
        std::vector<std::string> added;
    } cases[] = {
        {"NUL inside a line",
         std::string("nul\0byte\r\nclean\r\n", 17),
         "共导入了1个单词，跳过了1个过长或含控制字符的行!",
         {"clean"}},
        {"lone CR", "alpha\rbeta\r\rgamma", "共导入了3个单词!", {"alpha", "beta", "gamma"}},
        {"CR LF, LF and a last line without end",
         "delta\r\nepsilon\n\r\nzeta",
         "共导入了3个单词!",
         {"delta", "epsilon", "zeta"}},
        {"control characters inside, blanks around",
         "tab\tinside\r\nbell\x07\r\n  spaced\t \r\n",
         "共导入了1个单词，跳过了2个过长或含控制字符的行!",
         {"spaced"}},
        {"100 bytes kept, 101 skipped",
         std::string(101, 'a') + "\n" + std::string(100, 'b'),
         "共导入了1个单词，跳过了1个过长或含控制字符的行!",
         {std::string(100, 'b')}},
        {"repeats and a word of the book", "ab\nrepeat\nrepeat\n", "共导入了1个单词!", {"repeat"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        ASSERT_TRUE(ChooseWithFile(ID_IMPORT_WORD, file));
        EXPECT_EQ(TakePendingStatus(), c.status);
        expected.insert(c.added.begin(), c.added.end());
        EXPECT_EQ(bookSet(), expected);
    }

    // A 64 MiB line skipped, a 1 GiB file of NULs (sparse) refused as no text, in flat memory.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 64; ++i)
            out << block;
        out << "\nlongtail\n";
    }
    const fs::path sparse = folder.file("sparse.txt");
    std::ofstream(sparse, std::ios::binary).close();
    fs::resize_file(sparse, 1ull << 30);
    const struct
    {
        const fs::path &file;
        const char *status;
    } large[] = {{file, "共导入了1个单词，跳过了1个过长或含控制字符的行!"},
                 {sparse, "所选文件不是文本文件，没有导入单词！"}};
    for (const auto &c : large) {
        SCOPED_TRACE(c.file.string());
        const long long nBeforeKib = PeakResidentKib(true);
        ASSERT_TRUE(ChooseWithFile(ID_IMPORT_WORD, c.file));
        EXPECT_LT(PeakResidentKib() - nBeforeKib, 16 * 1024) << "the peak grew";
        EXPECT_EQ(TakePendingStatus(), c.status);
    }
    expected.insert("longtail");
    EXPECT_EQ(bookSet(), expected);

    // Nothing readable: a folder, a file without permission; a book that cannot be written
    // stores nothing of the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "fresh\nwords\n";
    fs::permissions(file, fs::perms::none);
    fs::create_directory(folder.file("folder.txt"));
    WithoutFileOverride noOverride;
    for (const fs::path &unreadable : {folder.file("folder.txt"), file}) {
        SCOPED_TRACE(unreadable.string());
        ASSERT_TRUE(ChooseWithFile(ID_IMPORT_WORD, unreadable));
        int nKind = 0;
        EXPECT_EQ(TakePendingStatus(&nKind), "打开文件失败！");
        EXPECT_EQ(nKind, 1);
    }
    fs::permissions(file, fs::perms::owner_read);
    fs::permissions(book(), fs::perms::owner_read);
    ASSERT_TRUE(ChooseWithFile(ID_IMPORT_WORD, file));
    int nKind = 0;
    EXPECT_EQ(TakePendingStatus(&nKind), "保存生词失败，没有导入单词！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(bookSet(), expected);
}

// The exported word list is UTF-8 without a mark, as a desktop editor reads it, and comes back
// whole through the import; a list in the program's code page or in UTF-8 with its mark gives
// the same words.
TEST_F(WordManagementViewTest, TheWordListIsUtf8AndComesBackWhole)
{
    const std::string cafe = Utf8ToGbk(U8(u8"café")).GetString();
    const std::string oneMan = Utf8ToGbk(U8(u8"一个人")).GetString();
    fs::remove(book());
    sampledata::WriteVocabularyBook(book(), {"ab", cafe, oneMan});
    Command(ID_UNKOWNWORD);
    const fs::path exported = folder.file("exported.txt");
    ASSERT_TRUE(ChooseWithFile(ID_EXPORT_WORD, exported));
    EXPECT_EQ(ReadBytes(exported), U8(u8"ab\r\ncafé\r\n一个人\r\n"));

    const std::vector<std::string> words{"ab", cafe, oneMan};
    const struct
    {
        const char *name;
        std::string content;
    } lists[] = {{"the export", ReadBytes(exported)},
                 {"UTF-8 with its mark", U8(u8"\uFEFFab\ncafé\n一个人\n")},
                 {"the program's code page", "ab\n" + cafe + "\n" + oneMan + "\n"}};
    const fs::path file = folder.file("list.txt");
    for (const auto &list : lists) {
        SCOPED_TRACE(list.name);
        fs::remove(book());
        sampledata::WriteVocabularyBook(book(), {});
        std::ofstream(file, std::ios::binary | std::ios::trunc) << list.content;
        ASSERT_TRUE(ChooseWithFile(ID_IMPORT_WORD, file));
        EXPECT_EQ(TakePendingStatus(), "共导入了3个单词!");
        std::vector<std::string> stored = BookWords();
        std::sort(stored.begin(), stored.end());
        std::vector<std::string> sorted = words;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(stored, sorted);
    }
}

// A file that is no text (random bytes, with or without NULs, a file of NULs, UTF-16) is
// refused whole with an error and nothing stored; a text file with a few bad lines keeps the
// rule of skipping them.
TEST_F(WordManagementViewTest, AFileThatIsNoTextIsRefusedWhole)
{
    std::mt19937 random(85);
    std::string noise, noiseWithoutNul;
    while (noise.size() < 300 * 1024)
        noise += char(random() & 0xFF);
    for (const char ch : noise)
        if (ch != '\0')
            noiseWithoutNul += ch;
    std::string fewBadLines;
    for (int i = 0; i < 40; ++i)
        fewBadLines += "word" + std::to_string(i) + "\r\n";
    fewBadLines += std::string("bad\0line\r\nbell\x07\r\n\xFF\xFF\r\n", 21);
    Command(ID_UNKOWNWORD);
    const struct
    {
        const char *name;
        std::string content;
        const char *status;
    } cases[] = {
        {"300 KB of random bytes", noise, "所选文件不是文本文件，没有导入单词！"},
        {"random bytes without a NUL", noiseWithoutNul, "所选文件不是文本文件，没有导入单词！"},
        {"UTF-16 with its mark", std::string("\xFF\xFEw\0o\0r\0d\0\r\0\n\0", 14),
         "所选文件不是文本文件，没有导入单词！"},
        {"one control byte", "\x01", "所选文件不是文本文件，没有导入单词！"},
        {"a text file with a few bad lines", fewBadLines,
         "共导入了41个单词，跳过了2个过长或含控制字符的行!"},
    };
    const fs::path file = folder.file("import.txt");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(book());
        sampledata::WriteVocabularyBook(book(), {"ab"});
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        ASSERT_TRUE(ChooseWithFile(ID_IMPORT_WORD, file));
        int nKind = 0;
        EXPECT_EQ(TakePendingStatus(&nKind), c.status);
        const bool bRefused = std::string(c.status).find("共导入") == std::string::npos;
        EXPECT_EQ(nKind, bRefused ? 1 : 3);
        EXPECT_EQ(BookWords().size(), bRefused ? 1u : 42u);
    }
}
