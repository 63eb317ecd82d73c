// Loading ".srt", ".ass" and ".lrc" files into the model and the reading view: real files in a
// temporary program folder, written by the sample-data kit in both encodings.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "playback/quillmerereaderview.h"
#include "playback/subtitlefiles.h"
#include "playback/subtitletext.h"
#include "tests/support/fixtures.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace {

using sampledata::TextEncoding;

// Two sentences with Chinese and one without, as program text.
std::vector<sampledata::Sentence> Talk()
{
    return {{1500, 3000, "Hello there, my friend.", "你好，我的朋友。"},
            {3500, 5250, "It's a fine day.", ""},
            {6000, 8000, "See you soon.", "回头见。"}};
}

class SubtitleFileLoad : public ::testing::Test
{
protected:
    TempProgramDir dir;
    CWnd frame;
    CQuillmereReaderView *view = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(
            frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        view = new CQuillmereReaderView; // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                                 &frame, AFX_IDW_PANE_FIRST, nullptr));
        theApp.m_strFontName = "Arial";
        theApp.m_nFontSize = 16;
        theApp.m_strScriptLoaded.Empty();
        theApp.m_nLineCount = 0;
        theApp.m_arrEngLines.RemoveAll();
        theApp.m_arrChnLines.RemoveAll();
        TakePendingStatus(); // nothing left from other tests
    }
    void TearDown() override { frame.DestroyWindow(); }

    std::filesystem::path OsPath(const char *relative) const { return dir.path() / relative; }

    void Load(const char *relative)
    {
        theApp.m_strCurScriptPath = dir.programPath() + relative;
        view->LoadSubtitleForMedia();
    }

    CString ViewText() const
    {
        CString strText;
        view->GetRichEditCtrl().GetTextRange(0, view->GetRichEditCtrl().GetTextLength(), strText);
        return strText;
    }

    // The model as one comparable text: times and both lines of every sentence.
    static std::string Model()
    {
        std::string model;
        for (int i = 0; i < theApp.m_nLineCount; ++i) {
            const SentenceRecord &r = theApp.m_SentenceTable[i];
            model += std::to_string(r.linecnt) + " " + std::to_string(r.starttime) + "-"
                     + std::to_string(r.endtime) + " " + theApp.m_arrEngLines[i].GetString() + "|"
                     + theApp.m_arrChnLines[i].GetString();
        }
        return model;
    }

    void ExpectEmptyModel()
    {
        EXPECT_EQ(theApp.m_nLineCount, 0);
        EXPECT_EQ(theApp.m_arrEngLines.GetSize(), 0);
        EXPECT_EQ(theApp.m_arrChnLines.GetSize(), 0);
        EXPECT_EQ(theApp.m_SentenceTable[0].endtime, 0);
        EXPECT_EQ(ViewText(), "");
    }
};

// ASCII text as the encoding writes it, to turn CR LF line ends into CR alone.
std::string EncodedAscii(const std::string &text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Utf16Le && encoding != TextEncoding::Utf16Be)
        return text;
    std::string out;
    for (char ch : text)
        out += encoding == TextEncoding::Utf16Le ? std::string{ch, '\0'} : std::string{'\0', ch};
    return out;
}

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

// Each format loads the same model from every encoding (the program's code page, UTF-8 with and
// without its mark, UTF-16 of either byte order) and with lines ending in CR LF or in CR alone;
// the file stays byte for byte on disk.
TEST_F(SubtitleFileLoad, EachFormatLoadsItsSentences)
{
    const std::string srt = "0 1500-3000 Hello there, my friend.\n|你好，我的朋友。\n"
                            "1 3500-5250 It's a fine day.\n|\n"
                            "2 6000-8000 See you soon.\n|回头见。\n";
    // The lyric loader takes the ends from the next tags.
    const std::string lrc = "0 1500-3500 Hello there, my friend.\n|你好，我的朋友。\n"
                            "1 3500-6000 It's a fine day.\n|\n"
                            "2 6000-10000000 See you soon.\n|回头见。\n";
    const struct
    {
        const char *name;
        void (*write)(const std::filesystem::path &, const std::vector<sampledata::Sentence> &,
                      TextEncoding);
        std::string expected;
    } formats[] = {
        {"talk.srt", sampledata::WriteSrt, srt},
        {"talk.ass", sampledata::WriteAss, srt},
        {"talk.lrc", sampledata::WriteLrc, lrc},
    };
    const struct
    {
        const char *name;
        TextEncoding encoding;
    } encodings[] = {{"gbk", TextEncoding::Gbk},
                     {"utf8", TextEncoding::Utf8},
                     {"utf8bom", TextEncoding::Utf8Bom},
                     {"utf16le", TextEncoding::Utf16Le},
                     {"utf16be", TextEncoding::Utf16Be}};
    for (const auto &f : formats) {
        for (const auto &e : encodings) {
            for (const bool bCrOnly : {false, true}) {
                const std::string folder = std::string(e.name) + (bCrOnly ? "cr" : "");
                const std::string relative = folder + "\\" + f.name;
                SCOPED_TRACE(relative);
                const std::filesystem::path file = dir.path() / folder / f.name;
                f.write(file, Talk(), e.encoding);
                if (bCrOnly)
                    sampledata::WriteFile(file, Replaced(ReadBytes(file),
                                                         EncodedAscii("\r\n", e.encoding),
                                                         EncodedAscii("\r", e.encoding)));
                const std::string bytes = ReadBytes(file);
                view->KillTimer(5000);
                theApp.m_strScriptLoaded.Empty();

                Load(relative.c_str());
                EXPECT_EQ(Model(), f.expected);
                EXPECT_EQ(theApp.m_nLastEndTime, theApp.m_SentenceTable[2].endtime);
                EXPECT_EQ(ViewText(), "Hello there, my friend.\rIt's a fine day.\rSee you soon.\r");
                EXPECT_EQ(theApp.m_strScriptLoaded, "true");
                const auto timers = afxtest::RunningTimers(view->GetSafeHwnd());
                EXPECT_NE(std::find(timers.begin(), timers.end(), UINT_PTR(5000)), timers.end());
                EXPECT_EQ(ReadBytes(file), bytes);
            }
        }
    }
}

// The loader is chosen by the file name's ending, never by a dotted folder.
TEST_F(SubtitleFileLoad, TheFileNameChoosesTheLoader)
{
    sampledata::WriteTalkScript(OsPath("x.srt.d/talk.script"), sampledata::ThreeSentenceTalk(),
                                sampledata::SmallLexicon());
    Load("x.srt.d\\talk.script");
    EXPECT_EQ(theApp.m_nLineCount, 3);
    EXPECT_EQ(theApp.m_SentenceTable[0].linecnt, 1); // as stored: the database loader ran

    sampledata::WriteSrt(OsPath("x.script.d/talk.srt"), Talk(), TextEncoding::Utf8);
    Load("x.script.d\\talk.srt");
    EXPECT_EQ(theApp.m_nLineCount, 3);
    EXPECT_EQ(theApp.m_SentenceTable[0].linecnt, 0);
    EXPECT_EQ(theApp.m_arrChnLines[0], "你好，我的朋友。\n"); // sampled and converted

    sampledata::WriteLrc(OsPath("TALK.LRC"), {{0, 0, "Upper case name.", ""}}, TextEncoding::Gbk);
    Load("TALK.LRC");
    EXPECT_EQ(theApp.m_nLineCount, 1);
}

// Dialogue lines with margins written "0,0,0" are sampled and read through their tenth field.
TEST_F(SubtitleFileLoad, AUtf8AssWithShortMarginsIsConverted)
{
    dir.writeFile("short.ass",
                  "[Events]\r\nDialogue: 0,0:00:01.50,0:00:03.00,Default,,0,0,0,,"
                      + std::string(reinterpret_cast<const char *>(u8"你好，我的朋友。"))
                      + "\\NHello there\r\n");
    Load("short.ass");
    ASSERT_EQ(theApp.m_nLineCount, 1);
    EXPECT_EQ(theApp.m_arrEngLines[0], "Hello there\n");
    EXPECT_EQ(theApp.m_arrChnLines[0], "你好，我的朋友。\n");
}

// Nothing to read leaves an empty model, whatever the previous talk held.
TEST_F(SubtitleFileLoad, AnUnreadableFileLoadsNothing)
{
    std::filesystem::create_directories(OsPath("folder.srt"));
    dir.writeFile("empty.ass", "");
    for (const char *name : {"folder.srt", "missing.lrc", "empty.ass"}) {
        SCOPED_TRACE(name);
        sampledata::WriteSrt(OsPath("before.srt"), Talk(), TextEncoding::Gbk);
        Load("before.srt");
        ASSERT_EQ(theApp.m_nLineCount, 3);
        Load(name);
        ExpectEmptyModel();
        EXPECT_EQ(theApp.m_strScriptLoaded, "true");
    }
}

// A line longer than the bound refuses the whole file, as a file that cannot be read, and says
// so; a line of exactly the bound is read (here a comment, which the loader skips).
TEST_F(SubtitleFileLoad, AFileWithAnOverlongLineIsRefused)
{
    for (const int nExtra : {0, 1}) {
        SCOPED_TRACE(nExtra);
        sampledata::WriteAss(OsPath("long.ass"), Talk(), TextEncoding::Gbk);
        dir.writeFile("long.ass", ReadBytes(OsPath("long.ass")) + "; "
                                      + std::string(kMaxSubtitleLineBytes + nExtra - 2, 'x')
                                      + "\r\n");
        Load("long.ass");
        CString strText;
        int nKind = 0, nSeconds = 0;
        if (nExtra == 0) {
            EXPECT_EQ(theApp.m_nLineCount, 3);
            EXPECT_FALSE(theApp.TakeStatusMessage(strText, nKind, nSeconds)) << strText;
            continue;
        }
        ExpectEmptyModel();
        ASSERT_TRUE(theApp.TakeStatusMessage(strText, nKind, nSeconds));
        EXPECT_EQ(strText, "字幕文件有超长的行，不能载入！");
        EXPECT_EQ(nKind, 1);
        EXPECT_EQ(nSeconds, 5);
    }
}

TEST_F(SubtitleFileLoad, MoreThanTheSentenceLimitLoadsTheFirst3000)
{
    std::vector<sampledata::Sentence> sentences;
    for (int i = 0; i < 3100; ++i)
        sentences.push_back({i * 1000, i * 1000 + 900, "Sentence " + std::to_string(i), ""});
    sampledata::WriteSrt(OsPath("long.srt"), sentences, TextEncoding::Gbk);
    Load("long.srt");

    EXPECT_EQ(theApp.m_nLineCount, MAX_SENTENCE_COUNT);
    EXPECT_EQ(theApp.m_arrEngLines.GetSize(), MAX_SENTENCE_COUNT);
    EXPECT_EQ(theApp.m_arrChnLines.GetSize(), MAX_SENTENCE_COUNT);
    EXPECT_EQ(theApp.m_arrEngLines[2999], "Sentence 2999\n");
    EXPECT_EQ(theApp.m_nLastEndTime, 2999900);
    CString strText;
    int nKind = 0, nSeconds = 0;
    ASSERT_TRUE(theApp.TakeStatusMessage(strText, nKind, nSeconds));
    EXPECT_EQ(strText, "字幕超过3000句，只载入了前3000句！");
    EXPECT_EQ(nKind, 2);
    EXPECT_EQ(nSeconds, 5);
}

// The peak resident memory of this process in KiB (VmHWM), or its present resident memory
// (VmRSS); the peak is reset to the present first when bReset. -1 when it cannot be read.
long long ResidentKib(const char *pszField, bool bReset = false)
{
    if (bReset)
        std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    const std::string field = std::string(pszField) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(field.size()));
    return -1;
}

// A file of nothing but line ends is read only up to the line bound, with little memory, and the
// learner is told that the rest was not read. Each format,
// with LF, CR and UTF-16 CR LF line ends, 100 MB each.
TEST_F(SubtitleFileLoad, AFileOfLineEndsStopsAtTheLineBound)
{
    const struct
    {
        const char *name;
        std::string start, unit; // the file: start, then units up to 100 MB
    } files[] = {{"lf.srt", "", "\n"},
                 {"cr.ass", "", "\r"},
                 {"utf16.lrc", "\xFF\xFE", std::string("\r\0\n\0", 4)}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const std::filesystem::path file = OsPath(f.name);
        {
            std::string block;
            while (block.size() < (1 << 20))
                block += f.unit;
            std::ofstream out(file, std::ios::binary);
            out << f.start;
            for (int i = 0; i < 100; ++i)
                out << block;
            ASSERT_TRUE(out.good());
        }
        const long long nBeforeKib = ResidentKib("VmRSS");
        ResidentKib("VmHWM", true);
        Load(f.name);
        const long long nPeakKib = ResidentKib("VmHWM");
        std::filesystem::remove(file);

        ExpectEmptyModel();
        int nKind = 0, nSeconds = 0;
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds),
                  "字幕文件超过100000行，只读取了前100000行！");
        EXPECT_EQ(nKind, 2);
        EXPECT_EQ(nSeconds, 5);
        ASSERT_GT(nBeforeKib, 0);
        EXPECT_LT(nPeakKib - nBeforeKib, 64 * 1024) << "peak " << nPeakKib << " KiB";
    }
}

// The bytes this process has read so far (rchar of /proc/self/io), -1 when it cannot be read.
long long BytesRead()
{
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

// A file past the byte bound, of long lines under the line bound, is read up to the bound and no
// further, with memory bounded by the bytes read, and the learner is told that the rest was not
// read: an ".lrc" of 1 MiB lines of tags and an ".srt" of lines just under 1 MiB, 80 MiB each.
TEST_F(SubtitleFileLoad, AFilePastTheByteBoundIsReadToIt)
{
    constexpr size_t kFileBytes = 80 << 20;
    std::string tags;
    while (tags.size() < size_t(kMaxSubtitleLineBytes) - 10)
        tags += "[ar:tags.]";
    const struct
    {
        const char *name;
        std::string line;
    } files[] = {{"tags.lrc", tags + "\n"},
                 {"long.srt", std::string(size_t(kMaxSubtitleLineBytes) - 1, 'x') + "\r\n"}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const std::filesystem::path file = OsPath(f.name);
        {
            std::ofstream out(file, std::ios::binary);
            for (size_t n = 0; n < kFileBytes; n += f.line.size())
                out << f.line;
            ASSERT_TRUE(out.good());
        }
        const long long nBeforeKib = ResidentKib("VmRSS");
        ResidentKib("VmHWM", true);
        const long long nReadBefore = BytesRead();
        Load(f.name);
        const long long nRead = BytesRead() - nReadBefore;
        const long long nPeakKib = ResidentKib("VmHWM");
        std::filesystem::remove(file);

        EXPECT_EQ(theApp.m_nLineCount, 0);
        int nKind = 0, nSeconds = 0;
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "字幕文件超过64MB，只读取了前64MB！");
        EXPECT_EQ(nKind, 2);
        EXPECT_EQ(nSeconds, 5);
        ASSERT_GE(nReadBefore, 0);
        EXPECT_LE(nRead, (long long)(kMaxSubtitleBytes + kSubtitlePieceBytes));
        ASSERT_GT(nBeforeKib, 0);
        // The lines read and the loader's copies of them (which AddressSanitizer keeps a while
        // after they are freed): a fixed multiple of the bound, whatever the file's size.
        EXPECT_LT(nPeakKib - nBeforeKib, (long long)(5 * kMaxSubtitleBytes / 1024))
            << "peak " << nPeakKib << " KiB";
    }
}

// A file cut at the line bound with a full model says that it held more sentences.
TEST_F(SubtitleFileLoad, ACutFileWithAFullModelSaysSentences)
{
    std::string lrc;
    for (int i = 0; i < MAX_SENTENCE_COUNT; ++i)
        lrc += "[00:01.00]Sentence " + std::to_string(i) + "\n";
    dir.writeFile("cut.lrc", lrc + std::string(size_t(kMaxSubtitleLines), '\n'));
    Load("cut.lrc");
    EXPECT_EQ(theApp.m_nLineCount, MAX_SENTENCE_COUNT);
    EXPECT_EQ(TakePendingStatus(), "字幕超过3000句，只载入了前3000句！");
}

// Truncated files and noise of each format load without a fault (the sanitizer run watches)
// and leave a consistent model.
TEST_F(SubtitleFileLoad, DamagedFilesLoadCleanly)
{
    const struct
    {
        const char *name;
        void (*write)(const std::filesystem::path &, const std::vector<sampledata::Sentence> &,
                      TextEncoding);
    } formats[] = {{"talk.srt", sampledata::WriteSrt},
                   {"talk.ass", sampledata::WriteAss},
                   {"talk.lrc", sampledata::WriteLrc}};
    for (const auto &f : formats) {
        SCOPED_TRACE(f.name);
        const std::filesystem::path file = OsPath(f.name);
        f.write(file, Talk(), TextEncoding::Utf8);
        const std::string whole = ReadBytes(file);

        std::string noise;
        for (size_t i = 0; i < 600; ++i)
            noise += char((i * 7919 + i / 3) % 256);
        for (const std::string &content :
             {whole.substr(0, whole.size() - 9), whole.substr(0, whole.size() / 2), noise,
              whole.substr(0, 40) + noise}) {
            sampledata::WriteFile(file, content);
            Load(f.name);
            EXPECT_EQ(theApp.m_arrEngLines.GetSize(), theApp.m_nLineCount);
            EXPECT_EQ(theApp.m_arrChnLines.GetSize(), theApp.m_nLineCount);
            EXPECT_EQ(ReadBytes(file), content);
        }
    }
}

} // namespace
