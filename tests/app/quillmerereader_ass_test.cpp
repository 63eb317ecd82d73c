// The generated ASS subtitle files, written from a subtitle model filled as the loaders fill it
// (GBK texts, each line ending in "\n", stored apostrophes as "*") and compared byte for byte.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/core/paths.h"
#include "tests/support/fixtures.h"
#include "tests/support/killwrite.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace {

std::string Utf8(const char8_t *text)
{
    // The bytes of the u8 literal are kept unchanged, so expected Chinese text is compared as
    // UTF-8 in the written files, even though the model holds it in the program's code page.
    return reinterpret_cast<const char *>(text);
}

// The fourteen header lines as the files hold them.
std::string Header(const char *size, const char *primary, const char *secondary)
{
    // Only the font size and the primary and secondary colours vary between headers. Every line
    // ends in CRLF, and a blank line separates the sections. Header("16", "&H00FFFFFF",
    // "&HF0000000") is the header for size 16 in White.
    return "[Script Info]\r\nTitle:DorvSoft\r\nOriginal Script:DorvSoft\r\nSynch Point:1\r\n"
           "ScriptType:v4.00+\r\nCollisions:Normal\r\nTimer:100.0000\r\n\r\n[V4+ Styles]\r\n"
           "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
           "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
           "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
           + Utf8(u8"Style: Default,微软雅黑,") + size + "," + primary + "," + secondary
           + ",&H00000000,&H00FFFF,0,0,0,0,100,100,0,0.00,1,1,0,2,5,5,5,134\r\n\r\n[Events]\r\n"
             "Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, "
             "Text\r\n";
}

std::string Dialogue(const char *start, const char *end, const std::string &text)
{
    // Builds one event line with layer 0, style "*Default", actor NTP and zero margins. The text
    // goes in as given, so an empty text ends the line in ",," then CRLF.
    return std::string("Dialogue: 0,") + start + "," + end + ",*Default,NTP,0000,0000,0000,," + text
           + "\r\n";
}

class AssFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // A folder whose name holds ".ass": only the file names are numbered.
        scriptDir = dir.programPath() + "字幕.assets\\AppData\\Temp\\Script\\";
        // Each base name gets the set number before its extension, so Both.ass is written as
        // Both1.ass, then Both2.ass. The ".ass" inside the folder name stays untouched.
        theApp.m_strAssBothBase = scriptDir + "Both.ass";
        theApp.m_strAssEngBase = scriptDir + "Eng.ass";
        theApp.m_strAssChnBase = scriptDir + "Chn.ass";
        // With the counter at 0, the first WriteAssFiles of each test writes set 1.
        theApp.m_nAssCounter = 0;
        theApp.m_nSubtitleOffset = 0;
        theApp.m_strSubtitleOrder = "engchn";
        theApp.m_strSubtitleColor = "White";
        theApp.m_strSubtitleFontSize = "16";
        ClearModel();
    }
    void TearDown() override { ClearModel(); }

    static void ClearModel()
    {
        // Only the line arrays and the count are emptied. The rows of m_SentenceTable keep their
        // times, but with a line count of 0 no row is read.
        theApp.m_arrEngLines.RemoveAll();
        theApp.m_arrChnLines.RemoveAll();
        theApp.m_nLineCount = 0;
    }
    // The kit's three sentences (the second without Chinese) as a loaded database gives them.
    static void LoadThreeSentences()
    {
        int i = 0;
        for (const sampledata::Sentence &s : sampledata::ThreeSentenceTalk()) {
            // Row i gets sentence number i + 1 and the kit's start and end times, with the
            // remaining fields zero.
            theApp.m_SentenceTable[i] = {i + 1, s.nStartMs, s.nEndMs, 0, 0, 0, 0};
            CString eng = s.strEng.c_str();
            // Apostrophes are stored as "*", and the writer turns them back.
            eng.Replace("'", "*");
            theApp.m_arrEngLines.Add(eng + "\n");
            // The kit's texts are compiled in the program's code page, as the model holds them.
            theApp.m_arrChnLines.Add(s.strChn.empty() ? CString()
                                                      : CString(s.strChn.c_str()) + "\n");
            ++i;
        }
        theApp.m_nLineCount = i;
    }
    std::filesystem::path OsPath(const CString &path) const { return ToOsPath(path); }
    std::string Read(const char *name) const { return ReadBytes(OsPath(scriptDir + name)); }

    TempProgramDir dir;
    CString scriptDir;
};

TEST_F(AssFiles, ThreeSentencesInBothOrders)
{
    LoadThreeSentences();
    const std::string header = Header("16", "&H00FFFFFF", "&HF0000000");
    const std::string eng = header + Dialogue("0:00:01.00", "0:00:02.60", "Don't stop running.")
                            + Dialogue("0:00:03.00", "0:00:04.50", "She studies words.")
                            + Dialogue("0:00:05.00", "0:00:07.25", "We made bread together.");
    const std::string chn = header + Dialogue("0:00:01.00", "0:00:02.60", Utf8(u8"别停下奔跑。"))
                            + Dialogue("0:00:03.00", "0:00:04.50", "")
                            + Dialogue("0:00:05.00", "0:00:07.25", Utf8(u8"我们一起做了面包。"));
    struct Case
    {
        const char *order;
        const char *set;
        std::string both;
    } cases[] = {
        {"engchn", "1",
         header
             + Dialogue("0:00:01.00", "0:00:02.60", Utf8(u8"Don't stop running.\\N 别停下奔跑。"))
             + Dialogue("0:00:03.00", "0:00:04.50", "She studies words.\\N ")
             + Dialogue("0:00:05.00", "0:00:07.25",
                        Utf8(u8"We made bread together.\\N 我们一起做了面包。"))},
        {"chneng", "2",
         header
             + Dialogue("0:00:01.00", "0:00:02.60", Utf8(u8"别停下奔跑。\\N Don't stop running."))
             + Dialogue("0:00:03.00", "0:00:04.50", "\\N She studies words.")
             + Dialogue("0:00:05.00", "0:00:07.25",
                        Utf8(u8"我们一起做了面包。\\N We made bread together."))},
    };
    // Each call advances m_nAssCounter, so the engchn case writes set 1 and the chneng case writes
    // set 2, which the set field names.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        theApp.m_strSubtitleOrder = c.order;
        theApp.WriteAssFiles(theApp.m_strCurScriptPath);
        const std::string n = c.set;
        // The returned paths are the base names with the set number inserted, for example
        // Both2.ass for the second call.
        EXPECT_EQ(theApp.m_strAssBothPath, scriptDir + ("Both" + n + ".ass").c_str());
        EXPECT_EQ(theApp.m_strAssEngPath, scriptDir + ("Eng" + n + ".ass").c_str());
        EXPECT_EQ(theApp.m_strAssChnPath, scriptDir + ("Chn" + n + ".ass").c_str());
        EXPECT_EQ(Read(("Both" + n + ".ass").c_str()), c.both);
        EXPECT_EQ(Read(("Eng" + n + ".ass").c_str()), eng);
        EXPECT_EQ(Read(("Chn" + n + ".ass").c_str()), chn);
    }
}

TEST_F(AssFiles, AnEmptyModelWritesTheHeaderOnly)
{
    // With no lines, all three set-1 files hold the fourteen header lines and no event.
    theApp.WriteAssFiles(theApp.m_strCurScriptPath);
    const std::string header = Header("16", "&H00FFFFFF", "&HF0000000");
    for (const char *name : {"Both1.ass", "Eng1.ass", "Chn1.ass"})
        EXPECT_EQ(Read(name), header) << name;
}

TEST_F(AssFiles, LineBreaksTagsAndLeftoversAreRemovedFromTheTexts)
{
    theApp.m_SentenceTable[0] = {1, 0, 1000, 0, 0, 0, 0};
    theApp.m_SentenceTable[1] = {2, 1000, 2000, 0, 0, 0, 0};
    // A line feed inside the text as well as at its end, a carriage return, italics, the
    // fields and line break of a loaded ASS line, and stored apostrophes.
    theApp.m_arrEngLines.Add("<i>It*s</i>\r\nfine\\Nnow.\n");
    // The leading "0000,0000,0000,," fields of a loaded ASS line are dropped, which leaves "很好".
    theApp.m_arrChnLines.Add("0000,0000,0000,,很好\n");
    // Words of the line template in a text are text.
    theApp.m_arrEngLines.Add("tmpChnTxt tmpEndTime\n");
    theApp.m_arrChnLines.Add("tmpEngTxt\n");
    theApp.WriteAssFiles(theApp.m_strCurScriptPath);
    // Only the header's length is needed, so the events that follow it can be compared alone.
    const size_t nHeader = Header("16", "&H00FFFFFF", "&HF0000000").size();
    EXPECT_EQ(Read("Eng1.ass").substr(nHeader),
              Dialogue("0:00:00.00", "0:00:01.00", "It'sfinenow.")
                  + Dialogue("0:00:01.00", "0:00:02.00", "tmpChnTxt tmpEndTime"));
    EXPECT_EQ(Read("Both1.ass").substr(nHeader),
              Dialogue("0:00:00.00", "0:00:01.00", Utf8(u8"It'sfinenow.\\N 很好"))
                  + Dialogue("0:00:01.00", "0:00:02.00", "tmpChnTxt tmpEndTime\\N tmpEngTxt"));
}

TEST_F(AssFiles, TimesAreHoursMinutesSecondsAndTruncatedHundredths)
{
    const struct
    {
        const char *ms;
        const char *text;
    } cases[] = {
        {"3723456", "1:02:03.45"},     {"5", "0:00:00.00"},       {"1999", "0:00:01.99"},
        {"0", "0:00:00.00"},           {"-200", "0:00:00.00"},    {"59999", "0:00:59.99"},
        {"60000", "0:01:00.00"},       {"3599999", "0:59:59.99"}, {"3600000", "1:00:00.00"},
        {"360000000", "100:00:00.00"},
    };
    // FormatAssTime takes milliseconds as a string. For example, 3723456 splits into 1 h, 2 min, 3
    // s and 456 ms, and the hundredths are truncated to .45. Negative values give zero, and hours
    // do not wrap, so 360000000 gives 100:00:00.00.
    for (const auto &c : cases)
        EXPECT_EQ(theApp.FormatAssTime(c.ms), c.text) << c.ms;
}

TEST_F(AssFiles, EachCallWritesTheNextSetWithTheCurrentSettings)
{
    LoadThreeSentences();
    theApp.WriteAssFiles(theApp.m_strCurScriptPath);
    const std::string firstBoth = Read("Both1.ass");

    // Offset -200 (the first sentence starts at 1000, so none turns negative), another colour
    // and size.
    theApp.m_nSubtitleOffset = -200;
    // Because "green" does not match "Green", it gets the same pair as the empty name, &H0000BFFF
    // for both colours.
    theApp.m_strSubtitleColor = "green"; // names are compared exactly
    theApp.m_strSubtitleFontSize = "18";
    theApp.WriteAssFiles(theApp.m_strCurScriptPath);
    // Two calls leave the counter at 2, and the second set does not overwrite the first.
    EXPECT_EQ(theApp.m_nAssCounter, 2);
    EXPECT_EQ(Read("Both1.ass"), firstBoth) << "the first set stays";
    const std::string header = Header("18", "&H0000BFFF", "&H0000BFFF");
    // With the offset of -200, the first sentence's 1000 ms start becomes 800 ms, written
    // 0:00:00.80.
    EXPECT_EQ(Read("Eng2.ass"),
              header + Dialogue("0:00:00.80", "0:00:02.40", "Don't stop running.")
                  + Dialogue("0:00:02.80", "0:00:04.30", "She studies words.")
                  + Dialogue("0:00:04.80", "0:00:07.05", "We made bread together."));

    // Every named colour, and nothing else, changes the pair.
    const struct
    {
        const char *name, *primary, *secondary;
    } colours[] = {
        {"White", "&H00FFFFFF", "&HF0000000"},      {"WeakYellow", "&H004EEE94", "&H004EEE94"},
        {"WeakZhiSe", "&H00FF6A6A", "&H00FF6A6A"},  {"WeakGray", "&H00C6E2FF", "&H00C6E2FF"},
        {"Green", "&H007FFF00", "&H007FFF00"},      {"QingSe", "&H00EEE685", "&H00EEE685"},
        {"Yellow", "&H0063B8FF", "&H0063B8FF"},     {"HighGreen", "&H00458B00", "&H00458B00"},
        {"GoldYellow", "&H0000BFFF", "&H0000BFFF"}, {"Pink", "&H00CD69C9", "&H00CD69C9"},
        {"", "&H0000BFFF", "&H0000BFFF"},
    };
    theApp.m_strSubtitleFontSize = "12";
    for (const auto &c : colours) {
        SCOPED_TRACE(c.name);
        theApp.m_strSubtitleColor = c.name;
        theApp.WriteAssFiles(theApp.m_strCurScriptPath);
        // The file name comes from the counter as it stands after the call, which is the set just
        // written.
        const std::string name = "Both" + std::to_string(theApp.m_nAssCounter) + ".ass";
        const std::string header = Header("12", c.primary, c.secondary);
        EXPECT_EQ(Read(name.c_str()).substr(0, header.size()), header);
    }
}

TEST_F(AssFiles, ATimeTheOffsetMakesNegativeStartsAtZero)
{
    LoadThreeSentences();
    // The first start, 1000 - 1200 = -200, is written as 0:00:00.00. Its end, 2600 - 1200 = 1400,
    // stays 0:00:01.40.
    theApp.m_nSubtitleOffset = -1200;
    theApp.WriteAssFiles(theApp.m_strCurScriptPath);
    const std::string header = Header("16", "&H00FFFFFF", "&HF0000000");
    EXPECT_EQ(Read("Eng1.ass").substr(header.size()),
              Dialogue("0:00:00.00", "0:00:01.40", "Don't stop running.")
                  + Dialogue("0:00:01.80", "0:00:03.30", "She studies words.")
                  + Dialogue("0:00:03.80", "0:00:06.05", "We made bread together."));
}

TEST_F(AssFiles, AMissingScriptFolderIsCreated)
{
    LoadThreeSentences();
    theApp.WriteAssFiles(theApp.m_strCurScriptPath);
    // The whole Temp folder goes, as a clean-up would leave it.
    std::filesystem::remove_all(OsPath(dir.programPath() + "字幕.assets\\AppData\\Temp"));
    // The second write recreates the removed folders and still numbers its set 2, because the
    // counter is not reset by the removal.
    theApp.WriteAssFiles(theApp.m_strCurScriptPath);
    EXPECT_EQ(theApp.m_strAssBothPath, scriptDir + "Both2.ass");
    const std::string header = Header("16", "&H00FFFFFF", "&HF0000000");
    for (const char *name : {"Both2.ass", "Eng2.ass", "Chn2.ass"}) {
        const std::string text = Read(name);
        EXPECT_EQ(text.substr(0, header.size()), header) << name;
        // Of the three files, only the Chinese file lacks the English sentence.
        EXPECT_EQ(text.find("We made bread together.") != std::string::npos,
                  name != std::string("Chn2.ass"))
            << name;
    }
}

// A folder where the files cannot be written (a file stands where the folder should be): the
// learner is told once, not at every later set.
TEST_F(AssFiles, FilesThatCannotBeWrittenAreToldOnce)
{
    LoadThreeSentences();
    // A file stands where the Script folder should be, so opening the files below it fails.
    dir.writeFile("字幕.assets\\AppData\\Temp\\Script", "a file, not a folder");
    theApp.m_bAssWriteFailureTold = false;
    // Any earlier pending status is drained, so the next take sees only this write's message.
    TakePendingStatus();
    EXPECT_FALSE(theApp.WriteAssFiles(theApp.m_strCurScriptPath));
    int nKind = 0, nSeconds = 0;
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "生成字幕文件失败！");
    // The message comes as kind 1, shown for 5 seconds.
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);
    // The flag set by the first failure keeps the second failure silent.
    EXPECT_FALSE(theApp.WriteAssFiles(theApp.m_strCurScriptPath));
    EXPECT_EQ(TakePendingStatus(), "");
    // The flag is reset so later tests start from a failure not yet told.
    theApp.m_bAssWriteFailureTold = false;
}

} // namespace

TEST_F(AssFiles, AWriteKilledAnywhereLeavesTheOldOrTheNewFiles)
{
    // Enough sentences that a write takes a while.
    for (int i = 0; i < 2000; ++i) {
        // The 2000 rows and lines make each write long enough to be stopped partway through.
        theApp.m_SentenceTable[i] = {i + 1, i * 1000, i * 1000 + 900, 0, 0, 0, 0};
        theApp.m_arrEngLines.Add("An English sentence of ordinary length for the file.\n");
        theApp.m_arrChnLines.Add("中文的句子\n");
    }
    theApp.m_nLineCount = 2000;
    ExpectKilledWritesLeaveOldOrNew(
        [](int nRound) {
            // The counter is reset before each round, so every round writes set 1 again. The
            // alternating font size makes each round's files differ from the previous round's.
            theApp.m_nAssCounter = 0; // the same file names every time
            theApp.m_strSubtitleFontSize = nRound % 2 == 0 ? "16" : "18";
            theApp.WriteAssFiles(theApp.m_strCurScriptPath);
        },
        [this] { return Read("Both1.ass"); });
}
