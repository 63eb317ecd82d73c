// The exercise window: the question view after a generation, answers typed and stored through
// the keyboard path, question buttons and their colours, the hand-in's score and its history row
// on the real database, what a question shows after the hand-in, and the silent look-ups.

#include <string>
#include <vector>

#include "platform/testing/input.h"
#include "playback/wordlookup.h"
#include "tests/support/wait.h"
#include "tests/vocabulary/exercisefixture.h"

namespace {

// Records the look-ups that would go to the word-detail pane.
class CRecordingLookup final : public CWordLookup
{
public:
    // Each look-up is stored in m_words, converted to std::string, in call order, and reported to
    // the dialog as done with 1; the tests compare the whole list, so a repeated look-up would
    // also show up there.
    int ShowWord(const CString &strWord) override
    {
        m_words.push_back(strWord.GetString());
        return 1;
    }
    // The other overrides do nothing and return an empty URL, FALSE or null, so the dialog under
    // test sees a hidden dictionary pane and no mini window or browser.
    CString DictionaryPageUrl(const CString &) override { return ""; }
    BOOL IsDictPaneVisible() override { return FALSE; }
    void ShowDictPane() override {}
    void DockDictPane() override {}
    void SetDictPaneWidth(int) override {}
    void NavigateDictPane(const CString &) override {}
    void RefreshDictPane() override {}
    CWnd *MiniWindow() override { return nullptr; }
    CExplorer1 *MiniBrowser() override { return nullptr; }
    std::vector<std::string> m_words;
};

// Button colours the tests compare against. kRight is expected once an answer is stored for a
// question (as with "made" on button 0) and, after the hand-in, on a right answer. kWrong appears
// only after the hand-in. kOpen with kOpenText is an untouched question, and kCurrent the shown
// one. kWhite is the caption on every coloured face.
constexpr COLORREF kRight = RGB(0, 119, 0);
constexpr COLORREF kWrong = RGB(255, 0, 0);
constexpr COLORREF kOpen = RGB(238, 238, 238);
constexpr COLORREF kOpenText = RGB(153, 0, 0);
constexpr COLORREF kCurrent = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class ExerciseDialog : public ExerciseFixture
{
protected:
    // The recording look-up is installed after the base SetUp and before any test creates the
    // dialog, so every look-up the dialog makes is recorded.
    void SetUp() override
    {
        ExerciseFixture::SetUp();
        SetWordLookup(&lookup);
    }
    void TearDown() override
    {
        // Cleared before the base TearDown destroys the dialog, while the member look-up object
        // still exists.
        SetWordLookup(nullptr);
        ExerciseFixture::TearDown();
    }

    // The talk's four questions, in the order the book lists its words.
    void generate(const std::vector<std::string> &book = {"make", "run", "word"})
    {
        // With the default book the dialog gets four questions, whose keywords the hand-in test
        // finds as "made", "running", "words" and "make". Sentence 0's "Welcome" gives no
        // question, and sentence 4 gives "make" even though it also contains "makers".
        loadTalk(ExerciseTalk());
        sampledata::WriteVocabularyBook(bookFile(), book);
        create();
        dlg.GenerateExercise();
        afxtest::ProcessEvents();
    }
    HWND answerBox() const { return dlg.m_editAnswer.GetSafeHwnd(); }
    void click(CWnd &button)
    {
        // Both mouse messages go to the button's own window at (5, 5), inside its 30-pixel face,
        // and the event pump lets the click handler run before the caller asserts.
        afxtest::SimulateMouse(button.GetSafeHwnd(), WM_LBUTTONDOWN, POINT{5, 5});
        afxtest::SimulateMouse(button.GetSafeHwnd(), WM_LBUTTONUP, POINT{5, 5});
        afxtest::ProcessEvents();
    }
    void answer(const char *pszText)
    {
        afxtest::TypeText(answerBox(), pszText);
        afxtest::PressKey(answerBox(), VK_RETURN);
        afxtest::ProcessEvents();
    }
    CString questionText()
    {
        CString strText;
        dlg.m_editQuestion.GetWindowText(strText);
        return strText;
    }
    CString resultText()
    {
        CString strText;
        dlg.m_editResult.GetWindowText(strText);
        return strText;
    }
    // The background colour and boldness of one character of a rich edit.
    std::pair<COLORREF, bool> formatAt(CRichEditCtrl &edit, long nPos)
    {
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(cf);
        edit.SetSel(nPos, nPos + 1);
        edit.GetSelectionCharFormat(cf);
        edit.SetSel(-1, 0);
        return {cf.crBackColor, (cf.dwEffects & CFE_BOLD) != 0};
    }
    std::pair<COLORREF, COLORREF> colorsOf(int k) const
    {
        // Reads the colours the button holds, not what it painted; the pixel checks in the Enter
        // test cover the painting.
        return {dlg.m_btnQuestions[k].m_crFace, dlg.m_btnQuestions[k].m_crCaption};
    }
    CRect rectOf(CWnd &wnd) const
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        // Converts to the dialog's client coordinates, so the results can be compared with layout
        // numbers measured from the client's top-left.
        dlg.ScreenToClient(&rc);
        return rc;
    }
    int keywordIndex(const char *pszKeyword) const
    {
        for (int i = 0; i < dlg.m_arrKeywords.GetSize(); ++i)
            if (dlg.m_arrKeywords[i] == pszKeyword)
                return i;
        // The callers assert that the result is not negative before they use it to index a button.
        return -1;
    }

    CRecordingLookup lookup;
};

TEST_F(ExerciseDialog, AGenerationLaysOutTheQuestionsWithoutShowingOne)
{
    generate();
    ASSERT_EQ(dlg.m_nCount, 4);
    EXPECT_EQ(questionText(), "");
    CRect client;
    dlg.GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    // The question box spans the client width less 10 pixels on each side. Prev, answer, next and
    // hand-in share the row from 220 to 252: 32, 200, 32 and 96 pixels wide, with 5-pixel gaps and
    // a wider gap before hand-in.
    EXPECT_EQ(rectOf(dlg.m_editQuestion), CRect(10, 130, W - 10, 210));
    EXPECT_EQ(rectOf(dlg.m_btnPrev), CRect(10, 220, 42, 252));
    EXPECT_EQ(rectOf(dlg.m_editAnswer), CRect(47, 220, 247, 252));
    EXPECT_EQ(rectOf(dlg.m_btnNext), CRect(252, 220, 284, 252));
    EXPECT_EQ(rectOf(dlg.m_btnHandIn), CRect(300, 220, 396, 252));
    // Browser and video split the width below 270 by integer halving. For example, if W were 991,
    // (W - 20) / 2 = 485, so the browser covers 10..495 and the video 495..980, which leaves 11
    // pixels on the right.
    EXPECT_EQ(rectOf(dlg.m_browser), CRect(10, 270, 10 + (W - 20) / 2, H - 10));
    EXPECT_EQ(rectOf(dlg.m_wndVideo), CRect(10 + (W - 20) / 2, 270, 10 + (W - 20) / 2 * 2, H - 10));
    // Only as many buttons as questions are shown.
    for (int k = 0; k < CExerciseDlg::kMaxButtons; ++k)
        EXPECT_EQ(dlg.m_btnQuestions[k].IsWindowVisible(), k < 4) << k;
    // Buttons sit 40 pixels apart from x = 10, so the fourth one is at 10 + 3 * 40 = 130 and is 30
    // pixels square.
    EXPECT_EQ(rectOf(dlg.m_btnQuestions[3]), CRect(130, 10, 160, 40));
    EXPECT_TRUE(dlg.m_btnHandIn.IsWindowEnabled());
    EXPECT_FALSE(dlg.m_btnPrev.IsWindowEnabled());
    EXPECT_EQ(colorsOf(0), std::make_pair(kOpen, kOpenText));
    EXPECT_FALSE(dlg.m_editSearch.IsWindowVisible());

    // Enter and Escape never close the window; closing hides it and keeps it.
    afxtest::PressKey(dlg.m_editQuestion.GetSafeHwnd(), VK_ESCAPE);
    afxtest::PressKey(dlg.m_btnHandIn.GetSafeHwnd(), VK_RETURN);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // WM_CLOSE hides the dialog, but its window handle stays valid, so the same dialog can be
    // shown again.
    dlg.SendMessage(WM_CLOSE);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.GetSafeHwnd() != nullptr);
}

TEST_F(ExerciseDialog, EnterStoresTheAnswerAndShowsTheNextQuestion)
{
    generate();
    // Enter right after the layout shows the second question; button "1" shows the first.
    answer("  made  ");
    EXPECT_EQ(dlg.m_nCurrent, 1);
    // A shown question is its English line, CRLF, its Chinese line, CRLF.
    EXPECT_EQ(questionText(), dlg.m_arrQuestions[1] + "\r\n" + dlg.m_arrQuestionChn[1] + "\r\n");
    EXPECT_EQ(dlg.m_arrAnswers[0], "made"); // trimmed
    EXPECT_EQ(colorsOf(0), std::make_pair(kRight, kWhite));
    EXPECT_EQ(colorsOf(1), std::make_pair(kCurrent, kWhite));
    // As the buttons show them.
    afxtest::ProcessEvents();
    EXPECT_EQ(afxtest::WindowPixel(dlg.m_btnQuestions[0].GetSafeHwnd(), POINT{4, 4}), kRight);
    EXPECT_EQ(afxtest::WindowPixel(dlg.m_btnQuestions[1].GetSafeHwnd(), POINT{4, 4}), kCurrent);
    EXPECT_EQ(afxtest::WindowPixel(dlg.m_btnQuestions[2].GetSafeHwnd(), POINT{4, 4}), kOpen);

    click(dlg.m_btnQuestions[0]);
    EXPECT_EQ(dlg.m_nCurrent, 0);
    const CString strShown = questionText();
    EXPECT_EQ(strShown, dlg.m_arrQuestions[0] + "\r\n" + dlg.m_arrQuestionChn[0] + "\r\n");
    // The blank is marked bold on sea green.
    const long nOpen = strShown.Find('(');
    ASSERT_GE(nOpen, 0);
    EXPECT_EQ(formatAt(dlg.m_editQuestion, nOpen), std::make_pair(RGB(46, 139, 87), true));
    EXPECT_EQ(formatAt(dlg.m_editQuestion, nOpen + 7), std::make_pair(RGB(46, 139, 87), true));
    EXPECT_NE(formatAt(dlg.m_editQuestion, nOpen + 8).first, RGB(46, 139, 87));

    // One character is never stored; a click on a button does not store the typed text.
    answer("x");
    EXPECT_EQ(dlg.m_arrAnswers[0], "made");
    afxtest::TypeText(answerBox(), "typed");
    // Clicking a question button discards the typed text instead of storing it.
    click(dlg.m_btnQuestions[3]);
    EXPECT_EQ(dlg.m_arrAnswers[1], "");
    EXPECT_EQ(dlg.m_nCurrent, 3);
    // On the last of four questions Prev is enabled and Next is disabled.
    EXPECT_TRUE(dlg.m_btnPrev.IsWindowEnabled());
    EXPECT_FALSE(dlg.m_btnNext.IsWindowEnabled());
    // Enter on the last question wraps to the first.
    answer("last");
    EXPECT_EQ(dlg.m_nCurrent, 0);
    EXPECT_EQ(dlg.m_arrAnswers[3], "last");

    click(dlg.m_btnNext);
    EXPECT_EQ(dlg.m_nCurrent, 1);
    click(dlg.m_btnPrev);
    EXPECT_EQ(dlg.m_nCurrent, 0);
    // Prev is disabled again once question 0 is shown.
    EXPECT_FALSE(dlg.m_btnPrev.IsWindowEnabled());
}

TEST_F(ExerciseDialog, HandInScoresStoresOneRowAndRevealsTheAnswers)
{
    // The apostrophe checks how the media name is stored; the test expects it as "*" in the row.
    theApp.m_strCurMediaName = "don't stop.mp4";
    theApp.m_strProductId = "nobody";
    generate();
    ASSERT_EQ(dlg.m_nCount, 4);
    const int nMade = keywordIndex("made"), nWords = keywordIndex("words"),
              nRunning = keywordIndex("running");
    ASSERT_GE(nMade, 0);
    click(dlg.m_btnQuestions[nMade]);
    answer("made");
    click(dlg.m_btnQuestions[nWords]);
    // "Words" and "run ning" count as wrong and "make" stays unanswered, so only "made" is right:
    // 1 of 4, which is 25%.
    answer("Words"); // letter case counts
    click(dlg.m_btnQuestions[nRunning]);
    answer("run ning"); // inner blanks count
    click(dlg.m_btnHandIn);

    EXPECT_EQ(resultText(), "当前共有4题,您答对了其中的1题,您的答题正确率是：25%  。");
    EXPECT_EQ(theApp.m_strExerciseHandedIn, "true");
    EXPECT_FALSE(dlg.m_btnHandIn.IsWindowEnabled());
    // After the hand-in, the hand-in button keeps the open face with the right colour as its
    // caption.
    EXPECT_EQ(std::make_pair(dlg.m_btnHandIn.m_crFace, dlg.m_btnHandIn.m_crCaption),
              std::make_pair(kOpen, kRight));
    EXPECT_FALSE(dlg.m_editAnswer.IsWindowEnabled());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(colorsOf(k), std::make_pair(k == nMade ? kRight : kWrong, kWhite)) << k;

    const std::vector<std::string> rows = QueryRows(
        exerciseFile(), "select linecnt, strvedioname, strvediopath, strlervel, strengtxt, "
                        "strchntxt, stranswer, strmyanswer, strscore, typeof(strscore), exernum, "
                        "typeof(exernum), tmpstr1, tmpstr2 from EXERCISEHISTORY;");
    ASSERT_EQ(rows.size(), 1u);
    // The table starts empty, so the key is 1. "1|don*t stop.mp4|" is 1 + 1 + 14 + 1 = 17
    // characters, which is why the first 17 are compared.
    EXPECT_EQ(rows[0].substr(0, 17), "1|don*t stop.mp4|");
    EXPECT_NE(rows[0].find(std::string("|") + dlg.m_arrKeywords[0].GetString() + "|"),
              std::string::npos);
    // The score is stored as the text "25", the question count as the integer 4, and tmpstr1 as an
    // empty cell.
    EXPECT_NE(rows[0].find("|25|text|4|integer||"), std::string::npos);
    const auto time = QueryRows(exerciseFile(), "select strtime from EXERCISEHISTORY;");
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CString strDay;
    // The time cell starts with year-month-day, without zero padding, followed by two spaces.
    strDay.Format("%d-%d-%d  ", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(time[0].rfind(strDay.GetString(), 0), 0u) << time[0];

    // A question shown now reveals its answer, marks the verdict and looks the word up.
    click(dlg.m_btnQuestions[nWords]);
    EXPECT_EQ(questionText(), " She studies (words).\r\n" + dlg.m_arrQuestionChn[nWords] + "\r\n");
    const CString strResult = resultText();
    EXPECT_EQ(strResult, "正确答案是：words，您提交的答案是：( Words )，答错了！");
    // chrg {0, -1} searches the whole result text for the first "(".
    FINDTEXTEX ft{{0, -1}, "(", {}};
    const long nGiven = dlg.m_editResult.FindText(FR_DOWN, &ft);
    ASSERT_GT(nGiven, 0);
    EXPECT_EQ(formatAt(dlg.m_editResult, nGiven), std::make_pair(kWrong, true));
    // "( Words )" is 9 characters, so nGiven + 8 is its closing parenthesis, which is still red
    // and bold.
    EXPECT_EQ(formatAt(dlg.m_editResult, nGiven + 8), std::make_pair(kWrong, true));
    // Showing a question after the hand-in makes exactly one silent look-up, of its keyword.
    EXPECT_EQ(lookup.m_words, std::vector<std::string>{"words"});
    EXPECT_EQ(theApp.m_strSilentLookup, "true");
    click(dlg.m_btnQuestions[nMade]);
    EXPECT_EQ(resultText(), "正确答案是：made，您提交的答案是：( made )，答对了！");
    const int nMake = keywordIndex("make");
    click(dlg.m_btnQuestions[nMake]);
    // An unanswered question shows a placeholder between the parentheses and is judged wrong.
    EXPECT_EQ(resultText(), "正确答案是：make，您提交的答案是：( 空白 )，答错了！");

    // Enter no longer moves on, a resize keeps the hand-in closed and the colours.
    afxtest::PressKey(answerBox(), VK_RETURN);
    EXPECT_EQ(dlg.m_nCurrent, nMake);
    dlg.MoveWindow(0, 0, 900, 650);
    afxtest::ProcessEvents();
    EXPECT_FALSE(dlg.m_btnHandIn.IsWindowEnabled());
    EXPECT_FALSE(dlg.m_editAnswer.IsWindowEnabled());
    EXPECT_EQ(colorsOf(nWords), std::make_pair(kWrong, kWhite));
    EXPECT_EQ(colorsOf(nMake), std::make_pair(kCurrent, kWhite));

    // The next exercise can be handed in again; its key follows the largest one.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(exerciseFile().c_str(), &db), SQLITE_OK);
    // The one row's key is set to 7 so the next key can be told apart. It becomes 7 + 1 = 8, where
    // a row count would have given 2.
    sqlite3_exec(db, "update EXERCISEHISTORY set linecnt = 7;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    dlg.GenerateExercise();
    EXPECT_TRUE(dlg.m_btnHandIn.IsWindowEnabled());
    click(dlg.m_btnHandIn);
    // The regenerated exercise has no stored answers, so it scores 0 of 4.
    EXPECT_EQ(resultText(), "当前共有4题,您答对了其中的0题,您的答题正确率是：0%  。");
    EXPECT_EQ(QueryRows(exerciseFile(), "select linecnt from EXERCISEHISTORY order by linecnt;"),
              (std::vector<std::string>{"7", "8"}));
}

// An answer typed into the box and handed in without Enter counts for the shown question.
TEST_F(ExerciseDialog, AnAnswerTypedAndHandedInWithoutEnterCounts)
{
    generate();
    const int nMade = keywordIndex("made");
    ASSERT_GE(nMade, 0);
    // The text is typed into the box without pressing Enter.
    click(dlg.m_btnQuestions[nMade]);
    afxtest::TypeText(answerBox(), "made");
    click(dlg.m_btnHandIn);
    EXPECT_EQ(resultText(), "当前共有4题,您答对了其中的1题,您的答题正确率是：25%  。");
    click(dlg.m_btnQuestions[nMade]);
    EXPECT_EQ(resultText(), "正确答案是：made，您提交的答案是：( made )，答对了！");
}

// After a generation without questions a resize shows none of the old exercise: no question
// buttons and no hand-in over nothing.
TEST_F(ExerciseDialog, AResizeAfterAnEmptyGenerationShowsNoOldQuestions)
{
    generate();
    ASSERT_EQ(dlg.m_nCount, 4);
    // No sentence of the talk yields a question for this word, so generation only leaves a status
    // message.
    sampledata::WriteVocabularyBook(bookFile(), {"absent"});
    dlg.GenerateExercise();
    EXPECT_EQ(TakePendingStatus(), "没有相关练习！");
    dlg.MoveWindow(0, 0, 900, 650);
    afxtest::ProcessEvents();
    // The count drops to 0, and a resize must not lay the previous four questions out again.
    EXPECT_EQ(dlg.m_nCount, 0);
    EXPECT_FALSE(dlg.m_btnHandIn.IsWindowVisible());
    EXPECT_FALSE(dlg.m_editAnswer.IsWindowVisible());
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(dlg.m_btnQuestions[k].IsWindowVisible()) << k;
}

TEST_F(ExerciseDialog, HandInWithoutTheDatabaseShowsTheScoreOnly)
{
    generate();
    const CString strSaved = theApp.m_strExerciseDbPath;
    // The path's folder does not exist. The score is still shown, and no folder is created for it.
    theApp.m_strExerciseDbPath = dir.programPath() + "missing\\ClissifiedWord.script";
    click(dlg.m_btnHandIn);
    EXPECT_EQ(resultText(), "当前共有4题,您答对了其中的0题,您的答题正确率是：0%  。");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

    // A file that can be made gets the history table with its known layout and the row.
    theApp.m_strExerciseDbPath = strSaved;
    dlg.GenerateExercise();
    ASSERT_TRUE(dlg.m_btnHandIn.IsWindowEnabled());
    // Removing the file makes the hand-in create it again, with the history table and a first row
    // keyed 1.
    std::filesystem::remove(exerciseFile());
    click(dlg.m_btnHandIn);
    EXPECT_EQ(QueryRows(exerciseFile(), "select linecnt, strscore, exernum from EXERCISEHISTORY;"),
              std::vector<std::string>{"1|0|4"});
}

TEST_F(ExerciseDialog, SixtyButtonsInRowsOfTwentyAndEnterWrapsAtTheSixtieth)
{
    // One intro line and then 75 sentences, each holding one book word. Because loadTalk writes no
    // .script here, the script path is set to a .lrc and the talk's words go in through
    // m_arrTalkWords.
    std::vector<sampledata::Sentence> talk{{0, 500, "Intro.", ""}};
    const std::vector<std::string> words = sampledata::BookWords(75);
    for (size_t i = 0; i < words.size(); ++i)
        talk.push_back({int(i + 1) * 1000, int(i + 1) * 1000 + 500, "We like " + words[i] + ".",
                        "我们喜欢。"});
    loadTalk(talk, false);
    theApp.m_strCurScriptPath = dir.programPath() + "talk.lrc";
    for (const std::string &w : words)
        theApp.m_arrTalkWords.Add(w.c_str());
    sampledata::WriteVocabularyBook(bookFile(), words);
    create();
    dlg.GenerateExercise();
    ASSERT_EQ(dlg.m_arrQuestions.GetSize(), 75);
    // 75 questions are made, but only 60 get buttons.
    EXPECT_EQ(dlg.m_nCount, 60);
    for (int k = 0; k < CExerciseDlg::kMaxButtons; ++k) {
        EXPECT_TRUE(dlg.m_btnQuestions[k].IsWindowVisible()) << k;
        // There are 20 buttons per row at a 40-pixel pitch. Button 59 is therefore at (10 + 19 *
        // 40, 10 + 2 * 40), which is (770, 90).
        EXPECT_EQ(rectOf(dlg.m_btnQuestions[k]).TopLeft(),
                  CPoint(10 + (k % 20) * 40, 10 + (k / 20) * 40))
            << k;
    }
    CString strCaption;
    dlg.m_btnQuestions[59].GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "60");
    click(dlg.m_btnQuestions[59]);
    // Enter on the 60th button wraps to question 0, even though questions 61 to 75 exist.
    answer("");
    EXPECT_EQ(dlg.m_nCurrent, 0);
    EXPECT_EQ(questionText().Left(dlg.m_arrQuestions[0].GetLength()), dlg.m_arrQuestions[0]);
}

TEST_F(ExerciseDialog, OneQuestionDisablesPreviousAndNext)
{
    generate({"word"});
    ASSERT_EQ(dlg.m_nCount, 1);
    click(dlg.m_btnQuestions[0]);
    EXPECT_FALSE(dlg.m_btnPrev.IsWindowEnabled());
    EXPECT_FALSE(dlg.m_btnNext.IsWindowEnabled());
    // With one question, Enter wraps back to the same question.
    answer("words");
    EXPECT_EQ(dlg.m_nCurrent, 0);
}

TEST_F(ExerciseDialog, ADoubleClickedWordIsLookedUpSilently)
{
    generate();
    click(dlg.m_btnQuestions[0]);
    const CString strText = questionText();
    const int nPos = strText.Find("We");
    ASSERT_GE(nPos, 0);
    // The point is inside the second character of "We" and 5 pixels down, so the double click
    // lands on that word.
    const CPoint pt = dlg.m_editQuestion.PosFromChar(UINT(nPos + 1));
    const POINT at{pt.x + 1, pt.y + 5};
    const HWND hQuestion = dlg.m_editQuestion.GetSafeHwnd();
    afxtest::SimulateMouse(hQuestion, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(hQuestion, WM_LBUTTONUP, at);
    afxtest::SimulateMouse(hQuestion, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(hQuestion, WM_LBUTTONUP, at);
    afxtest::ProcessEvents();
    // The double click starts timer 100 at 200 ms instead of looking the word up at once.
    EXPECT_EQ(afxtest::TimerPeriod(dlg.GetSafeHwnd(), 100), 200u);
    ASSERT_TRUE(afxtest::FireTimer(dlg.GetSafeHwnd(), 100));
    EXPECT_EQ(lookup.m_words, std::vector<std::string>{"We"});
    EXPECT_EQ(theApp.m_strSilentLookup, "true");
    // Once fired, the timer is gone, so each double click gives one look-up.
    EXPECT_EQ(afxtest::TimerPeriod(dlg.GetSafeHwnd(), 100), 0u);
}

TEST_F(ExerciseDialog, TheSentenceIsPlayedFromTheMediaAndPausedAtItsEnd)
{
    sampledata::WriteRawVideo(ToOsPath(theApp.m_strCurMediaPath), 6000);
    loadTalk({{0, 500, "Intro.", ""}, {1000, 1200, "She studies words.", "她学习单词。"}});
    sampledata::WriteVocabularyBook(bookFile(), {"word"});
    create();
    dlg.GenerateExercise();
    ASSERT_EQ(dlg.m_nCount, 1);
    click(dlg.m_btnQuestions[0]);
    // Playback ends 500 ms after the sentence's 1200 ms end, at 1700.
    EXPECT_EQ(dlg.m_nPlayEnd, 1200 + 500);
    EXPECT_EQ(afxtest::TimerPeriod(dlg.GetSafeHwnd(), 300), 100u);
    // Timer 300 polls the player every 100 ms and is killed when the end is reached, so a period
    // of 0 means playback has stopped.
    ASSERT_TRUE(WaitFor([&] {
        afxtest::FireTimer(dlg.GetSafeHwnd(), 300);
        return afxtest::TimerPeriod(dlg.GetSafeHwnd(), 300) == 0;
    })) << "the playback timer to end at the sentence's end";
    EXPECT_GE(dlg.m_player.GetTime(), 1700);
    EXPECT_TRUE(WaitFor([&] { return dlg.m_player.GetState() == 4; })) << "the player to pause";
}

} // namespace
