// The playlist pane's exports on real subtitle databases written by the sample-data kit: the
// transcript's paragraphs and banners, lyric tags, SubRip files, the two commands over the
// highlighted talks of a real pane in a frame, the export folder and the .srt clean-up.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "platform/core/codepage.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"
#include "playback/subtitlefiles.h"
#include "playback/subtitletext.h"
#include "tests/support/fixtures.h"
#include "tests/support/killwrite.h"
#include "tests/support/status.h"
#include "tests/support/text.h"
#include "tools/sampledata.h"

namespace fs = std::filesystem;

namespace {

using sampledata::Sentence;

// The context menu's ids of the two commands.
constexpr UINT kExportText = 33221, kExportLrc = 33222;

// Counts matches, overlapping ones included, because each search resumes one byte after the last
// match start. For example, "aaa" holds "aa" twice.
int Count(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Uses a temporary program folder with a playlist folder and an export folder. Databases are
// written by the sample-data kit, outputs are read back as bytes, and a frame is built only by
// tests that need menus or clicks.
class Exports : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        // The domain appears in the transcript banners and in the lyric file's source line.
        setenv("QUILLMERE_HOST_DOMAINSERVER", "www.example.org", 1);
        // Program paths use backslashes and reach the pane; the fs paths built from dir.path()
        // name the same files for the test's own reads.
        theApp.m_strPlaylistDir = dir.programPath() + "Playlist\\";
        theApp.m_strTxtLrcDir = dir.programPath() + "TxtLrcFileFolder";
        theApp.m_strTxtLrcDir2 = theApp.m_strTxtLrcDir;
        fs::create_directories(dir.path() / "Playlist");
        fs::create_directories(dir.path() / "TxtLrcFileFolder");
        TakePendingStatus();
    }
    void TearDown() override
    {
        unsetenv("QUILLMERE_HOST_DOMAINSERVER");
        // The frame exists only if PaneWithItems ran.
        if (frame)
            frame->DestroyWindow();
        theApp.m_strPlaylistDir.Empty();
        theApp.m_strTxtLrcDir.Empty();
        theApp.m_strTxtLrcDir2.Empty();
        afxtest::ClearRecords();
    }

    // A talk database in the playlist folder; answers its program path.
    CString Talk(const char *name, const std::vector<Sentence> &sentences)
    {
        // Each sentence is start ms, end ms, English text, Chinese text. The trailing {} passes
        // nothing further to the kit.
        sampledata::WriteTalkScript(dir.path() / "Playlist" / name, sentences, {});
        return theApp.m_strPlaylistDir + name;
    }
    void Run(const char *name, const char *sql)
    {
        // An ASSERT failure here returns only from this helper; the calling test carries on with
        // the database unchanged.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "Playlist" / name).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Out gives the pane's program path in the export folder; OutFile gives the same file as an fs
    // path for reading back.
    CString Out(const char *name) const { return theApp.m_strTxtLrcDir + "\\" + name; }
    fs::path OutFile(const char *name) const { return dir.path() / "TxtLrcFileFolder" / name; }

    // The pane in a frame, with one tree item per text.
    std::vector<HTREEITEM> PaneWithItems(const std::vector<const char *> &texts)
    {
        // The frame is created but not shown; tests that click show it and size the pane
        // themselves.
        frame = new CFrameWndEx;
        EXPECT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600),
                                    nullptr, 0));
        EXPECT_TRUE(pane.Create("Playlist", frame, CRect(0, 0, 200, 400), TRUE, 602,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        std::vector<HTREEITEM> items;
        for (const char *text : texts)
            items.push_back(pane.m_wndTalkTree.InsertItem(text));
        return items;
    }
    void Command(UINT nID) { pane.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }

    TempProgramDir dir;
    CFrameWndEx *frame = nullptr;
    CPlayListPane pane;
};

TEST_F(Exports, TranscriptJoinsSentencesIntoNumberedParagraphs)
{
    // Only "." and "?" close a paragraph, so "It's A," runs on into "B.". English texts are joined
    // with one blank, and the Chinese line under each paragraph is indented three blanks.
    const CString script = Talk("t.script", {{0, 1, "It's A,", "c1"},
                                             {1, 2, "B.", ""},
                                             {2, 3, "C?", "c3"},
                                             {3, 4, "d", "c4"},
                                             {4, 5, "e", ""}});
    // Trace: "It's A, B." closes paragraph 1 with "c1" plus the empty Chinese of B. "C?" closes
    // paragraph 2. "d" and "e" never close but still form paragraph 3.
    pane.ExportTextFile(script, Out("t.txt"));
    // Two unclosed sentences at the end still form the last paragraph.
    EXPECT_EQ(ReadBytes(OutFile("t.txt")), "1.It's A, B.\r\n   c1 \r\n"
                                           "2.C?\r\n   c3\r\n"
                                           "3.d e\r\n   c4 \r\n");

    // An empty English text is no end punctuation; its Chinese text stays with the paragraph.
    pane.ExportTextFile(Talk("e.script", {{0, 1, "", "c0"}, {1, 2, "x.", "c1"}}), Out("e.txt"));
    // The empty English text adds no blank before "x.", while both Chinese texts land in the one
    // paragraph.
    EXPECT_EQ(ReadBytes(OutFile("e.txt")), "1.x.\r\n   c0 c1\r\n");
}

TEST_F(Exports, ASentenceWithoutEndPunctuationClosesOncePastOneHundredThirtyBytes)
{
    // With 50 b's the buffer reaches 80 + 50 = 130 bytes, not past the limit, so the paragraph
    // runs on to "End.". With 51 it reaches 131 and closes, and "End." becomes paragraph 2.
    for (const int nSecond : {50, 51}) {
        SCOPED_TRACE(nSecond);
        // The buffer holds the first sentence after one blank: 80 bytes.
        const CString script = Talk("long.script", {{0, 1, std::string(79, 'a'), "c1"},
                                                    {1, 2, std::string(nSecond, 'b'), "c2"},
                                                    {2, 3, "End.", "c3"}});
        pane.ExportTextFile(script, Out("long.txt"));
        const std::string text = ReadBytes(OutFile("long.txt"));
        const std::string lines = std::string(79, 'a') + " " + std::string(nSecond, 'b');
        EXPECT_EQ(text, nSecond == 50 ? "1." + lines + " End.\r\n   c1 c2 c3\r\n"
                                      : "1." + lines + "\r\n   c1 c2\r\n2.End.\r\n   c3\r\n");
    }
}

TEST_F(Exports, BannersFollowParagraphsThirtyAndSixty)
{
    // All 61 sentences end in ".", so each is its own paragraph with an empty Chinese line.
    std::vector<Sentence> sentences;
    for (int i = 1; i <= 61; ++i)
        sentences.push_back({i, i + 1, "S" + std::to_string(i) + ".", ""});
    pane.ExportTextFile(Talk("b.script", sentences), Out("b.txt"));
    const std::string text = ReadBytes(OutFile("b.txt"));
    const std::string stars = std::string(64, '*') + "\r\n";
    const std::string banner =
        stars + U8(u8"本文来源于www.example.org  更多更全，请登录www.example.org \r\n") + stars;
    EXPECT_EQ(Count(text, banner), 2);
    // A banner follows paragraphs 30 and 60 only; 61 paragraphs are enough to show that 60 gets
    // one and 61 does not.
    EXPECT_NE(text.find("30.S30.\r\n   \r\n" + banner + "31.S31."), std::string::npos);
    EXPECT_NE(text.find("60.S60.\r\n   \r\n" + banner + "61.S61.\r\n   \r\n"), std::string::npos);
    const std::string last = "61.S61.\r\n   \r\n";
    // The file ends with paragraph 61 and no banner after it.
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(Exports, TimeTextsOfLyricAndSubRip)
{
    const struct
    {
        const char *ms, *lrc, *srt;
    } cases[] = {
        {"65030", "[01:05.030]", "00:01:05,030"},   {"5", "[00:00.005]", "00:00:00,005"},
        {"3599999", "[59:59.999]", "00:59:59,999"}, {"3665030", "[61:05.030]", "01:01:05,030"},
        {"3723004", "[62:03.004]", "01:02:03,004"}, {"-40", "[00:00.000]", "00:00:00,000"},
        {"12abc", "[00:00.012]", "00:00:00,012"},   {"", "[00:00.000]", "00:00:00,000"},
    };
    // LRC minutes run past 59 (3665030 ms is 3665 s, so [61:05.030]), while SRT carries hours
    // (01:01:05,030). A negative time, no digits, or trailing letters after digits ("12abc" reads
    // as 12) all still format.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(pane.FormatLrcTime(c.ms), c.lrc);
        EXPECT_EQ(pane.FormatSrtTime(c.ms), c.srt);
    }
}

TEST_F(Exports, LyricFileHasTheSourceLineAndOneTagPerSentence)
{
    // The first tag is a source line at time zero; then one tag per sentence at its start, so
    // 65030 ms gives [01:05.030].
    const CString script =
        Talk("l.script", {{65030, 70000, "Don't go", "c1"}, {70000, 71000, "Go", ""}});
    // A stored text without its line end still ends its line.
    Run("l.script", "update tablename set fgntxt = 'Go' where linecnt = 2;");
    pane.ExportLrcFile(script, Out("l.lrc"));
    EXPECT_EQ(
        ReadBytes(OutFile("l.lrc")),
        std::string(U8(u8"[00:00.000]字幕来源于www.example.org 更多更全，请登录www.example.org "
                       u8"\r\n"))
            + "[01:05.030]Don't go\r\n[01:10.000]Go\r\n");

    // No sentences, no file.
    pane.ExportLrcFile(Talk("empty.script", {}), Out("empty.lrc"));
    // A talk with no sentences writes no lyric file at all, not even the source line.
    EXPECT_FALSE(fs::exists(OutFile("empty.lrc")));
}

// The exports are UTF-8 without a byte-order mark, as a desktop editor reads them; the lyric
// file loads back through the program's own reader with the sentences it was made from.
TEST_F(Exports, ExportsAreUtf8AndTheLyricFileLoadsBack)
{
    // The stored English is GBK-encoded, while the exports must show UTF-8 "café". The exporter
    // therefore converts the stored text, and reading back yields the GBK form again.
    const std::string cafe = Utf8ToGbk(U8(u8"café")).GetString();
    const CString script =
        Talk("u.script", {{1500, 3000, "Hello there, my friend.", "你好，朋友。"},
                          {3500, 5250, "A cafe at noon.", "中午的咖啡馆"},
                          {6000, 8000, "See you soon.", ""}});
    // The kit writes English as ASCII; a stored English text may hold other letters.
    Run("u.script",
        ("update tablename set fgntxt = 'A " + cafe + " at noon.' where linecnt = 2;").c_str());
    pane.ExportTextFile(script, Out("u.txt"));
    EXPECT_EQ(ReadBytes(OutFile("u.txt")), U8(u8"1.Hello there, my friend.\r\n   你好，朋友。\r\n"
                                              u8"2.A café at noon.\r\n   中午的咖啡馆\r\n"
                                              u8"3.See you soon.\r\n   \r\n"));

    pane.ExportLrcFile(script, Out("u.lrc"));
    const std::string lrc = ReadBytes(OutFile("u.lrc"));
    // rfind at position 0 tests that the file starts with this text, so no byte-order mark comes
    // first.
    EXPECT_EQ(lrc.rfind(U8(u8"[00:00.000]字幕来源于"), 0), 0u) << "no mark before the first tag";
    EXPECT_NE(lrc.find(U8(u8"[00:03.500]A café at noon.\r\n")), std::string::npos);
    // The program's reader detects the file as Unicode, and the parsed entries keep the sentences'
    // start times and English texts.
    const SubtitleLines lines = SubtitleLinesOf(lrc, SubtitleFormat::Lrc);
    EXPECT_TRUE(lines.bUnicode);
    const SubtitleEntries loaded = ParseLrcLines(lines.arrLines, 3000);
    ASSERT_EQ(loaded.entries.size(), 3u);
    const struct
    {
        int nStart;
        std::string english;
    } expected[] = {{1500, "Hello there, my friend."},
                    {3500, "A " + cafe + " at noon."},
                    {6000, "See you soon."}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.entries[i].nStartMs, expected[i].nStart);
        EXPECT_EQ(loaded.entries[i].strEnglish, expected[i].english.c_str());
    }
}

TEST_F(Exports, AMissingOrDamagedDatabaseWritesNoTranscript)
{
    // Neither export finds the database; the one status message is checked, and no output file
    // appears.
    pane.ExportTextFile(theApp.m_strPlaylistDir + "none.script", Out("none.txt"));
    pane.ExportLrcFile(theApp.m_strPlaylistDir + "none.script", Out("none.lrc"));
    EXPECT_EQ(TakePendingStatus(), "打开数据文件失败!");
    EXPECT_FALSE(fs::exists(OutFile("none.txt")));
    EXPECT_FALSE(fs::exists(OutFile("none.lrc")));
    EXPECT_FALSE(fs::exists(dir.path() / "Playlist" / "none.script")) << "created by the open";

    // A file that is no database: its query fails and the transcript stays empty.
    dir.writeFile("Playlist\\junk.script", "not a database");
    // The junk file opens but its query fails, so the transcript exists and is empty.
    pane.ExportTextFile(theApp.m_strPlaylistDir + "junk.script", Out("junk.txt"));
    EXPECT_TRUE(fs::exists(OutFile("junk.txt")));
    EXPECT_EQ(ReadBytes(OutFile("junk.txt")), "");
}

TEST_F(Exports, SubRipWritersReadThePlainDatabaseBesideTheGivenName)
{
    // The database is X.script, while the writers are given X-480p.script. Entries come out in
    // stored order, with 3723004 ms before 0.
    Talk("X.script", {{3723004, 3724000, "It's", "c1"}, {0, 5, "B", ""}});
    const struct
    {
        void (CPlayListPane::*write)(const CString &);
        const char *first, *second;
    } cases[] = {
        {&CPlayListPane::ExportSrtBoth, "It's\r\nc1\r\n", "B\r\n"},
        {&CPlayListPane::ExportSrtEnglish, "It's\r\n", "B\r\n"},
        {&CPlayListPane::ExportSrtChinese, "c1\r\n", ""},
    };
    // Each writer rewrites the same X-480p.srt beside the given name. The Chinese-only writer
    // still numbers an entry whose text is empty.
    for (const auto &c : cases) {
        (pane.*c.write)(theApp.m_strPlaylistDir + "X-480p.script");
        EXPECT_EQ(ReadBytes(dir.path() / "Playlist" / "X-480p.srt"),
                  std::string("1\r\n01:02:03,004 --> 01:02:04,000\r\n") + c.first
                      + "\r\n2\r\n00:00:00,000 --> 00:00:00,005\r\n" + c.second + "\r\n");
    }
}

// An export killed at any moment leaves the previous export or the new one, whole.
TEST_F(Exports, AnExportKilledAnywhereLeavesTheOldOrTheNewFile)
{
    std::vector<Sentence> first, second;
    for (int i = 0; i < 600; ++i) {
        first.push_back({i * 1000, i * 1000 + 900, "The first talk's sentence.", "c"});
        second.push_back({i * 1000, i * 1000 + 900, "The second talk says it otherwise.", ""});
    }
    // The rounds alternate between the two talks, so each write replaces content that differs from
    // the last.
    const CString scripts[] = {Talk("A.script", first), Talk("B.script", second)};
    const struct
    {
        const char *name;
        void (CPlayListPane::*write)(const CString &, const CString &);
    } cases[] = {{"a.txt", &CPlayListPane::ExportTextFile},
                 {"a.lrc", &CPlayListPane::ExportLrcFile}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectKilledWritesLeaveOldOrNew(
            [&](int nRound) { (pane.*c.write)(scripts[nRound % 2], Out(c.name)); },
            [&] { return FileBytes(OutFile(c.name)); });
    }
    // The SubRip file lies beside the database it is made from: the old or new content of one
    // talk's file.
    ExpectKilledWritesLeaveOldOrNew(
        [&](int nRound) {
            // Alternating English and Chinese exports of one talk makes each round rewrite A.srt
            // with different content.
            if (nRound % 2 == 0)
                pane.ExportSrtEnglish(scripts[0]);
            else
                pane.ExportSrtChinese(scripts[0]);
        },
        [&] { return FileBytes(dir.path() / "Playlist" / "A.srt"); });
}

TEST_F(Exports, CommandsWriteOneFilePerHighlightedTalkAfterOpeningTheFolder)
{
    Talk("X.script", {{0, 1, "Hello.", "c1"}});
    Talk("Z.script", {{0, 1, "Zed.", ""}});
    Talk("W.script", {{0, 1, "Not chosen.", ""}});
    std::vector<HTREEITEM> items =
        PaneWithItems({"[1][A][a][X-480p.mp4][01:00]\n", "[2][B][b][Y.mp4][01:00]\n",
                       "[3][C][c][Z.mp3][01:00]\n", "[4][D][d][W.mp4][01:00]\n"});
    // X, Y and Z are highlighted; W is not, so it is never written.
    ASSERT_TRUE(pane.m_wndTalkTree.SelectVisibleRange(items[0], items[2]));

    Command(kExportText);
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(afxtest::ShellOpens()[0].verb, "open");
    EXPECT_EQ(afxtest::ShellOpens()[0].file, theApp.m_strTxtLrcDir);
    EXPECT_EQ(afxtest::ShellOpens()[0].nShowCmd, SW_SHOWNORMAL);
    // The output takes the media name X-480p, while the database read is X.script; Z.mp3 likewise
    // reads Z.script.
    EXPECT_EQ(ReadBytes(OutFile("X-480p.txt")), "1.Hello.\r\n   c1\r\n");
    EXPECT_TRUE(fs::exists(OutFile("Z.txt")));
    EXPECT_FALSE(fs::exists(OutFile("Y.txt")));
    EXPECT_FALSE(fs::exists(OutFile("W.txt")));
    int nKind = 0, nSeconds = 0;
    // Y has no database, which posts a message of kind 1 for 5 seconds while X and Z are still
    // written.
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "字幕文件不存在！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);

    Command(kExportLrc);
    // Each command opens the export folder once more.
    EXPECT_EQ(afxtest::ShellOpens().size(), 2u);
    EXPECT_TRUE(fs::exists(OutFile("X-480p.lrc")));
    EXPECT_TRUE(fs::exists(OutFile("Z.lrc")));
    EXPECT_FALSE(fs::exists(OutFile("W.lrc")));
}

// The menu's commands act on the talk the right-click pointed at: an item outside the highlighted
// set becomes the only one; within the set, the set stays and the caret moves.
TEST_F(Exports, ARightClickPointsTheMenuAtTheTalkUnderTheMouse)
{
    Talk("X.script", {{0, 1, "Hello.", "c1"}});
    Talk("Z.script", {{0, 1, "Bye.", "c3"}});
    Talk("W.script", {{0, 1, "Hi.", "c4"}});
    const std::vector<HTREEITEM> items = PaneWithItems(
        {"[2][A][a][X.mp4][01:00]\n", "[3][C][c][Z.mp3][01:00]\n", "[4][D][d][W.mp4][01:00]\n"});
    frame->ShowWindow(SW_SHOW);
    pane.MoveWindow(CRect(0, 0, 300, 400));
    afxtest::ProcessEvents();
    CLocalViewTree &tree = pane.m_wndTalkTree;
    // A zero answer closes the menu without a command, so only the change of caret and highlight
    // is tested.
    const auto rightClick = [&](HTREEITEM hItem, UINT nCommand) {
        CRect rc;
        ASSERT_TRUE(tree.GetItemRect(hItem, &rc, TRUE));
        const POINT at{rc.left + 3, rc.top + 5};
        afxtest::QueuePopupMenuAnswer([=](const afxtest::PopupMenuRecord &) { return nCommand; });
        afxtest::SimulateMouse(tree.m_hWnd, WM_RBUTTONDOWN, at);
        afxtest::SimulateMouse(tree.m_hWnd, WM_RBUTTONUP, at);
        // The chosen command is posted to the pane, as a menu's command is.
        afxtest::ProcessEvents();
    };
    // Walks the highlighted visible items top to bottom.
    const auto highlighted = [&] {
        std::vector<HTREEITEM> out;
        for (HTREEITEM h = tree.FirstSelectedVisible(); h; h = tree.NextSelectedVisible(h))
            out.push_back(h);
        return out;
    };

    // The caret is on items[1] but the right-click hits items[0], which is outside the set.
    // items[0] becomes the only highlight and caret, so only X.txt is written.
    tree.SelectItem(items[1]);
    rightClick(items[0], kExportText);
    EXPECT_EQ(tree.GetSelectedItem(), items[0]);
    EXPECT_EQ(highlighted(), std::vector<HTREEITEM>{items[0]});
    EXPECT_EQ(ReadBytes(OutFile("X.txt")), "1.Hello.\r\n   c1\r\n");
    EXPECT_FALSE(fs::exists(OutFile("Z.txt")));

    // Right-clicking inside the set moves the caret to items[1] and keeps both highlights. The
    // next right-click exports both Z and W.
    ASSERT_TRUE(tree.SelectVisibleRange(items[1], items[2]));
    rightClick(items[1], 0);
    EXPECT_EQ(tree.GetSelectedItem(), items[1]);
    EXPECT_EQ(highlighted(), (std::vector<HTREEITEM>{items[1], items[2]}));
    rightClick(items[2], kExportLrc);
    EXPECT_EQ(tree.GetSelectedItem(), items[2]);
    EXPECT_EQ(highlighted(), (std::vector<HTREEITEM>{items[1], items[2]}));
    EXPECT_TRUE(fs::exists(OutFile("Z.lrc")));
    EXPECT_TRUE(fs::exists(OutFile("W.lrc")));
    EXPECT_FALSE(fs::exists(OutFile("X.lrc")));

    // The caret with its highlight toggled off by a Ctrl-click counts as outside the set.
    CRect rc;
    ASSERT_TRUE(tree.GetItemRect(items[2], &rc, TRUE));
    afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONDOWN, POINT{rc.left + 3, rc.top + 5}, MK_CONTROL);
    afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, POINT{rc.left + 3, rc.top + 5}, MK_CONTROL);
    ASSERT_EQ(highlighted(), std::vector<HTREEITEM>{items[1]});
    // items[2] holds the caret but is no longer highlighted, so the right-click treats it as
    // outside: it becomes the only highlight.
    rightClick(items[2], 0);
    EXPECT_EQ(tree.GetSelectedItem(), items[2]);
    EXPECT_EQ(highlighted(), std::vector<HTREEITEM>{items[2]});
}

TEST_F(Exports, WithNothingHighlightedTheFolderIsStillCreatedAndOpened)
{
    Talk("X.script", {{0, 1, "Hello.", "c1"}});
    PaneWithItems({"[1][A][a][X.mp4][01:00]\n"});
    // The command recreates the removed folder and opens it even with no talk highlighted, writing
    // nothing and posting no message.
    fs::remove(dir.path() / "TxtLrcFileFolder");
    Command(kExportText);
    EXPECT_TRUE(fs::is_directory(dir.path() / "TxtLrcFileFolder"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "TxtLrcFileFolder"));
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(TakePendingStatus(), "");

    // A folder that cannot be made: the message, and the shell opens nothing.
    dir.writeFile("blocker", "a file");
    // A file named "blocker" stands where the folder's parent would be, so creation fails. The
    // message names the path, and no second shell open is recorded.
    theApp.m_strTxtLrcDir = dir.programPath() + "blocker\\TxtLrcFileFolder";
    Command(kExportText);
    EXPECT_EQ(TakePendingStatus(),
              "创建目录[" + theApp.m_strTxtLrcDir + "]失败！\n请手动创建目录。");
    EXPECT_EQ(afxtest::ShellOpens().size(), 1u);
}

TEST_F(Exports, PreparingAnOutputPathMakesTheFoldersItNamesInsideTheExportFolder)
{
    // Preparing an output path makes its parent folders but not the file itself.
    EXPECT_TRUE(pane.PrepareTextExportPath(Out("a\\b\\c.txt")));
    EXPECT_TRUE(fs::is_directory(OutFile("a") / "b"));
    EXPECT_FALSE(fs::exists(OutFile("a") / "b" / "c.txt"));
    // The "." segment is skipped, so the folder made is a\d.
    EXPECT_TRUE(pane.PrepareLrcExportPath(Out("a\\.\\d\\e.lrc")));
    EXPECT_TRUE(fs::is_directory(OutFile("a") / "d"));
    // A path that climbs out makes nothing outside.
    EXPECT_FALSE(pane.PrepareTextExportPath(Out("..\\outside\\f.txt")));
    // A ".." that leaves the export folder makes preparation fail and creates nothing outside it.
    EXPECT_FALSE(fs::exists(dir.path() / "outside"));

    EXPECT_TRUE(pane.FolderExists(theApp.m_strTxtLrcDir));
    EXPECT_FALSE(pane.FolderExists(Out("a\\missing")));
    dir.writeFile("TxtLrcFileFolder\\file", "x");
    EXPECT_FALSE(pane.FolderExists(Out("file")));
    // A plain file of that name is not a folder, and creating a folder there fails.
    EXPECT_FALSE(pane.CreateFolder(Out("file")));
}

TEST_F(Exports, TheSrtCleanUpDeletesOnlyFilesNamedSrtDirectlyInTheFolder)
{
    // The folder's own name holds ".srt".
    for (const char *name : {"x.srt.d\\a.srt", "x.srt.d\\b.SRT", "x.srt.d\\X.mp4",
                             "x.srt.d\\X.script", "x.srt.d\\notes.srt.txt", "x.srt.d\\sub\\c.srt"})
        dir.writeFile(name, "x");
    // A folder named d.srt must survive the clean-up.
    fs::create_directories(dir.path() / "x.srt.d" / "d.srt");
    pane.DeleteSrtFiles(dir.programPath() + "x.srt.d");
    const fs::path folder = dir.path() / "x.srt.d";
    EXPECT_FALSE(fs::exists(folder / "a.srt"));
    EXPECT_FALSE(fs::exists(folder / "b.SRT"));
    // Kept: other extensions, notes.srt.txt (".srt" is not its end), a .srt one level down (no
    // recursion), and the d.srt folder. b.SRT shows the match ignores case.
    for (const char *kept : {"X.mp4", "X.script", "notes.srt.txt", "sub/c.srt", "d.srt"})
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    pane.DeleteSrtFiles(dir.programPath() + "missing\\"); // returns
}

// A file whose name holds a backslash is legal here; read as a program path it would name a
// file elsewhere. The clean-up and the subtitle listing keep to the folder's own files.
TEST_F(Exports, TheSrtCleanUpNeverReachesOutsideItsFolder)
{
    dir.writeFile("victim.srt", "kept");
    dir.writeFile("victim.script", "kept");
    dir.writeFile("Playlist\\a.srt", "x");
    // These files sit inside Playlist, their names beginning with "..\"; read as a program path,
    // such a name would point at a file in the parent folder.
    std::ofstream(dir.path() / "Playlist" / "..\\victim.srt") << "x";
    std::ofstream(dir.path() / "Playlist" / "..\\victim.script") << "x";
    // a.srt goes while the parent's victim.srt stays, so names are never resolved as paths.
    pane.DeleteSrtFiles(dir.programPath() + "Playlist\\");
    EXPECT_TRUE(fs::exists(dir.path() / "victim.srt"));
    EXPECT_FALSE(fs::exists(dir.path() / "Playlist" / "a.srt"));
    // The only .script-named file is the one whose name holds "..\", and the listing leaves it
    // out.
    pane.ListScriptFiles(dir.programPath() + "Playlist\\");
    EXPECT_EQ(pane.m_arrFileList.GetSize(), 0);
}

} // namespace
