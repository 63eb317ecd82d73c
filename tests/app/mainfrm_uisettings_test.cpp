// The interface settings file UI.data: loading with its repairs, saving, and the round trip.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "tests/app/startedprogram.h"
#include "tests/support/fixtures.h"
#include "tests/support/killwrite.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace {

// Every member the file holds.
struct Settings
{
    CString font;
    int size = 0;
    COLORREF text = 0, back = 0;
    CString dict, skip, showChn, mode;
    int volume = 0;
    CString autoPlay, order, color, subSize, click;

    // Reads the fourteen theApp members into one value, in field order, so a whole load is checked
    // by one EXPECT_EQ.
    static Settings FromApp()
    {
        return {theApp.m_strFontName,
                theApp.m_nFontSize,
                theApp.m_crText,
                theApp.m_crBack,
                theApp.m_strDictSource,
                theApp.m_strSkipBlank,
                theApp.m_strShowChn,
                theApp.m_strDisplayMode,
                theApp.m_nVolume,
                theApp.m_strAutoPlayExample,
                theApp.m_strSubtitleOrder,
                theApp.m_strSubtitleColor,
                theApp.m_strSubtitleFontSize,
                theApp.m_strClickPauseMode};
    }
    // Writes every field back to theApp; tests call it with kStart before each load, so any member
    // the load leaves alone holds a known value.
    void ToApp() const
    {
        theApp.m_strFontName = font;
        theApp.m_nFontSize = size;
        theApp.m_crText = text;
        theApp.m_crBack = back;
        theApp.m_strDictSource = dict;
        theApp.m_strSkipBlank = skip;
        theApp.m_strShowChn = showChn;
        theApp.m_strDisplayMode = mode;
        theApp.m_nVolume = volume;
        theApp.m_strAutoPlayExample = autoPlay;
        theApp.m_strSubtitleOrder = order;
        theApp.m_strSubtitleColor = color;
        theApp.m_strSubtitleFontSize = subSize;
        theApp.m_strClickPauseMode = click;
    }
    // Memberwise comparison over all fourteen fields, used by EXPECT_EQ.
    bool operator==(const Settings &) const = default;
};

// gtest prints a Settings through this when a comparison fails; the face and the colour name go
// through GbkToUtf8 because the cases put GBK text in them.
void PrintTo(const Settings &s, std::ostream *os)
{
    *os << "{" << GbkToUtf8(s.font.GetString()) << ", " << s.size << ", " << s.text << ", "
        << s.back << ", " << s.dict.GetString() << ", " << s.skip.GetString() << ", "
        << s.showChn.GetString() << ", " << s.mode.GetString() << ", " << s.volume << ", "
        << s.autoPlay.GetString() << ", " << s.order.GetString() << ", "
        << GbkToUtf8(s.color.GetString()) << ", " << s.subSize.GetString() << ", "
        << s.click.GetString() << "}";
}

// The members as start-up leaves them before the file is read.
const Settings kStart{"",       0,  0x00F0FBFF, 0x00535353, "OnWordHome", "true", "",
                      "script", 75, "",         "engchn",   "White",      "16",   "Pause"};

// A valid file whose every value differs from the start values.
const std::vector<std::string> kValidLines{
    "Courier New", "14",     "255", "65280",    "OnWordWeb", "true", "true", "para", "40", "true",
    "chneng",      "Yellow", "18",  "Continue", "999",       "999",  "999",  "999",  "999"};
const Settings kValid{"Courier New", 14, 255,    65280,    "OnWordWeb", "true", "true",
                      "para",        40, "true", "chneng", "Yellow",    "18",   "Continue"};

// Each test gets its own program folder and points m_strUiDataPath into it, so the load and save
// run on real files there.
class UiSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        // The path is held with backslashes as the program stores it; osPath converts it for
        // std::filesystem.
        theApp.m_strUiDataPath = dir.programPath() + "AppData\\UserData\\UI.data";
        // Only the folder is made, not the file, so a test that writes nothing sees a first run.
        std::filesystem::create_directories(osPath().parent_path());
        // Members start at the start-up values, as they are before the program reads the file.
        kStart.ToApp();
    }

    std::filesystem::path osPath() const { return ToOsPath(theApp.m_strUiDataPath); }

    // Puts the ending after every line, the last included; with the default CRLF, 19 lines give 19
    // CRLF pairs.
    void writeLines(const std::vector<std::string> &lines, const char *ending = "\r\n") const
    {
        std::string content;
        for (const std::string &line : lines)
            content += line + ending;
        // Written by the relative path inside the fixture's folder, which is the file
        // m_strUiDataPath names after SetUp.
        dir.writeFile("AppData\\UserData\\UI.data", content);
    }

    std::string fileBytes() const
    {
        // Binary mode keeps the CR bytes of CRLF endings for the byte comparisons.
        std::ifstream in(osPath(), std::ios::binary);
        // A missing file gives an empty string, because the failed stream's iterator is at its end
        // at once.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempProgramDir dir;
    CMainFrame frame; // its window is not needed for the file
};

// Each case starts from kValidLines, damages some lines and states only how the result differs
// from kValid.
TEST_F(UiSettings, LoadGivesTheValuesOfThePartAfterItsRepairs)
{
    struct Case
    {
        const char *name;
        std::function<void(std::vector<std::string> &)> damage;
        std::function<void(Settings &)> expect;
        // The LF case shows that a bare newline ends a line as CRLF does.
        const char *ending = "\r\n";
    };
    // Builds a damage that sets the 1-based line n; line(9, "101") writes lines[8], the volume
    // line.
    auto line = [](int n, const char *value) {
        return [n, value](std::vector<std::string> &lines) { lines[n - 1] = value; };
    };
    // A file too short to use leaves only these two as a first run has them, Arial and 16, while
    // every other field keeps kStart.
    auto firstSaveLook = [](Settings &s) {
        s.font = "Arial";
        s.size = 16;
    };
    // A font size outside 12 to 50, or one that is not a number, resets the size to 16 and both
    // colours to the start colours: 15793151 is 0x00F0FBFF and 5460819 is 0x00535353.
    auto defaultColours = [](Settings &s) {
        s.size = 16;
        s.text = 15793151;
        s.back = 5460819;
    };
    // The cases give these ranges. Volume must be 0 to 100, else 75. Subtitle size must be 12 to
    // 20, else "16". The dictionary source is matched without case and stored as OnWordHome.
    // Display mode, subtitle order and click mode are matched with case and reset to kStart when
    // unknown. Volume is read as a leading number, so "  +7 dB" gives 7.
    const Case cases[] = {
        {"19 lines", [](auto &) {}, [](Settings &) {}},
        {"16 lines: 15 and 16 are ignored",
         [](auto &l) {
             l.resize(16);
             l[14] = l[15] = "x";
         },
         [](Settings &) {}},
        {"15 lines: ignored whole", [](auto &l) { l.resize(15); },
         [&](Settings &s) {
             // Fifteen lines are too few, so no line is used and the members stay at kStart apart
             // from the first-run face and size.
             s = kStart;
             firstSaveLook(s);
         }},
        {"LF line ends", [](auto &) {}, [](Settings &) {}, "\n"},
        {"font name of one character", line(1, "X"), [](Settings &s) { s.font = "Arial"; }},
        {"empty font name", line(1, ""), [](Settings &s) { s.font = "Arial"; }},
        {"GBK font name", line(1, "微软雅黑"), [](Settings &s) { s.font = "微软雅黑"; }},
        {"font size 11: colours skipped, line 5 still the source", line(2, "11"), defaultColours},
        {"font size 51: colours read are reset", line(2, "51"), defaultColours},
        {"font size 12", line(2, "12"), [](Settings &s) { s.size = 12; }},
        {"font size 50", line(2, "50"), [](Settings &s) { s.size = 50; }},
        {"font size holding text", line(2, "big"), defaultColours},
        {"colour holding text", line(3, "red"), [](Settings &s) { s.text = 15793151; }},
        {"volume 101", line(9, "101"), [](Settings &s) { s.volume = 75; }},
        {"volume -1", line(9, "-1"), [](Settings &s) { s.volume = 75; }},
        {"volume 150", line(9, "150"), [](Settings &s) { s.volume = 75; }},
        {"volume 100", line(9, "100"), [](Settings &s) { s.volume = 100; }},
        {"volume 0", line(9, "0"), [](Settings &s) { s.volume = 0; }},
        {"volume with blanks, sign and a tail", line(9, "  +7 dB"),
         [](Settings &s) { s.volume = 7; }},
        {"volume holding text", line(9, "loud"), [](Settings &s) { s.volume = 75; }},
        {"subtitle size 21", line(13, "21"), [](Settings &s) { s.subSize = "16"; }},
        {"subtitle size 12", line(13, "12"), [](Settings &s) { s.subSize = "12"; }},
        {"subtitle size 20", line(13, "20"), [](Settings &s) { s.subSize = "20"; }},
        {"subtitle size holding text", line(13, "big"), [](Settings &s) { s.subSize = "16"; }},
        {"dictionary source in another case", line(5, "onwordhome"),
         [](Settings &s) { s.dict = "OnWordHome"; }},
        {"dictionary source OnWordHome", line(5, "OnWordHome"),
         [](Settings &s) { s.dict = "OnWordHome"; }},
        {"display mode engchn", line(8, "engchn"), [](Settings &s) { s.mode = "engchn"; }},
        {"unknown display mode", line(8, "Para"), [](Settings &s) { s.mode = "script"; }},
        {"subtitle order engchn", line(11, "engchn"), [](Settings &s) { s.order = "engchn"; }},
        {"unknown subtitle order", line(11, "ChnEng"), [](Settings &s) { s.order = "engchn"; }},
        {"unknown click mode", line(14, "continue"), [](Settings &s) { s.click = "Pause"; }},
        {"empty flags", [](auto &l) { l[5] = l[6] = l[9] = ""; },
         [](Settings &s) { s.skip = s.showChn = s.autoPlay = ""; }},
        {"colour name taken as it is", line(12, "粉红"), [](Settings &s) { s.color = "粉红"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = kValidLines;
        c.damage(lines);
        writeLines(lines, c.ending);
        // Reset before each load, so a case that leaves members alone is not judged by the
        // previous case's values.
        kStart.ToApp();
        frame.LoadUiSettings();
        // Starts from the valid result and applies only this case's changes.
        Settings expected = kValid;
        c.expect(expected);
        EXPECT_EQ(Settings::FromApp(), expected);
    }
}

// Damaged values take the values a first run has, the save writes those back, and the values the
// learner set validly stay: lines without a number or outside their range, a face name a font
// cannot take, a text colour equal to its background, and a whole file of noise.
TEST_F(UiSettings, DamagedValuesTakeTheirFirstRunValuesAndAreWrittenBackSo)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, std::string>> lines; // line number, damaged value
        std::function<void(Settings &)> expect;
    };
    // A face name is kept up to 31 bytes; 32 bytes, a control character, or bytes that are no text
    // of the code page give Arial.
    const Case cases[] = {
        {"volume of noise", {{9, "\x93\xFE\x01"}}, [](Settings &s) { s.volume = 75; }},
        {"text colour above 0xFFFFFF", {{3, "16777216"}}, [](Settings &s) { s.text = 15793151; }},
        {"negative background", {{4, "-5"}}, [](Settings &s) { s.back = 5460819; }},
        {"text colour equal to the background",
         {{3, "65280"}},
         [](Settings &s) {
             s.text = 15793151;
             s.back = 5460819;
         }},
        {"face of 32 bytes", {{1, std::string(32, 'A')}}, [](Settings &s) { s.font = "Arial"; }},
        {"face of 31 bytes",
         {{1, std::string(31, 'A')}},
         [](Settings &s) { s.font = std::string(31, 'A').c_str(); }},
        {"face with a control character",
         {{1, "Cour\x01ier"}},
         [](Settings &s) { s.font = "Arial"; }},
        {"face that is no text of the code page",
         {{1, "\x80\xFF\xFE"}},
         [](Settings &s) { s.font = "Arial"; }},
        {"subtitle size of noise", {{13, "\xA1\xA2"}}, [](Settings &s) { s.subSize = "16"; }},
        {"every checked line of noise",
         {{1, "\x8F\x01\xFE\xFF"},
          {2, "\xB3"},
          {3, "\x07"},
          {4, "\xFF\xFE"},
          {5, "\x81"},
          {8, "\xEE\x02"},
          {9, "\xC8"},
          {11, "\x9A"},
          {13, "\xF7"},
          {14, "\x11"}},
         [](Settings &s) {
             s.font = "Arial";
             s.size = 16;
             s.text = 15793151;
             s.back = 5460819;
             s.dict = "OnWordHome";
             s.mode = "script";
             s.volume = 75;
             s.order = "engchn";
             s.subSize = "16";
             s.click = "Pause";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = kValidLines;
        for (const auto &[n, value] : c.lines)
            lines[size_t(n - 1)] = value;
        writeLines(lines);
        kStart.ToApp();
        frame.LoadUiSettings();
        Settings expected = kValid;
        c.expect(expected);
        EXPECT_EQ(Settings::FromApp(), expected);

        // The save must succeed and write the repaired values; reloading after a reset to kStart
        // shows that the file alone holds them.
        ASSERT_TRUE(frame.SaveUiSettings());
        kStart.ToApp();
        frame.LoadUiSettings();
        EXPECT_EQ(Settings::FromApp(), expected);
    }
}

// A NUL ends a settings value and a carriage return is dropped, so a save writes back what the
// program used: load, save and load give the same values.
TEST_F(UiSettings, NulBytesAndLoneCarriageReturnsGiveAStableRoundTrip)
{
    using namespace std::string_literals;
    struct Case
    {
        const char *name;
        int line;
        std::string value;
        std::function<void(Settings &)> expect;
    };
    // A NUL cuts the value at that byte, and a CR anywhere in a line is removed: "1\r8" reads as
    // "18" and "OnWord\rWeb" as OnWordWeb, so those cases equal kValid. A NUL alone leaves an
    // empty face, which becomes Arial.
    const Case cases[] = {
        {"NUL inside the face name", 1, "Cour\0ier New"s, [](Settings &s) { s.font = "Cour"; }},
        {"NUL alone as the face name", 1, "\0"s, [](Settings &s) { s.font = "Arial"; }},
        {"NUL inside a number", 9,
         "4\0"
         "5"s,
         [](Settings &s) { s.volume = 4; }},
        {"NUL inside the colour name", 12, "Yel\0low"s, [](Settings &s) { s.color = "Yel"; }},
        {"carriage return inside the source", 5, "OnWord\rWeb", [](Settings &) {}},
        {"carriage return before the line end", 6, "true\r", [](Settings &) {}},
        {"carriage return inside the subtitle size", 13, "1\r8", [](Settings &) {}},
        {"carriage return alone as the colour name", 12, "\r", [](Settings &s) { s.color = ""; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = kValidLines;
        // The values keep their NULs because they are std::string literals, and writeLines copies
        // them byte for byte.
        lines[size_t(c.line - 1)] = c.value;
        writeLines(lines);
        kStart.ToApp();
        frame.LoadUiSettings();
        Settings expected = kValid;
        c.expect(expected);
        const Settings loaded = Settings::FromApp();
        EXPECT_EQ(loaded, expected);

        ASSERT_TRUE(frame.SaveUiSettings());
        const std::string bytes = fileBytes();
        // The saved file holds no NUL and exactly 19 CRs, one per CRLF ending, so no dropped CR
        // came back.
        EXPECT_EQ(bytes.find('\0'), std::string::npos);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 19);
        kStart.ToApp();
        frame.LoadUiSettings();
        // Load, save, load, save: after the first save, neither the values nor the bytes may
        // change.
        EXPECT_EQ(Settings::FromApp(), loaded);
        ASSERT_TRUE(frame.SaveUiSettings());
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(UiSettings, SaveWritesNineteenCrLfLinesAndLoadsBackEqual)
{
    Settings saved = kValid;
    // The face name is written as the same bytes it holds in memory and read back equal.
    saved.font = "微软雅黑";
    saved.skip = "";
    saved.subSize = "20";
    saved.ToApp();
    frame.SaveUiSettings();
    EXPECT_EQ(fileBytes(),
              "微软雅黑\r\n14\r\n255\r\n65280\r\nOnWordWeb\r\n\r\ntrue\r\npara\r\n40\r\n"
              "true\r\nchneng\r\nYellow\r\n20\r\nContinue\r\n"
              "999\r\n999\r\n999\r\n999\r\n999\r\n");
    kStart.ToApp();
    frame.LoadUiSettings();
    EXPECT_EQ(Settings::FromApp(), saved);
}

// The save writes Arial for an empty face and, for a size below 12, writes 16 and the start
// colours; it also sets the in-memory colours to the start colours but leaves the face and size
// members as they were.
TEST_F(UiSettings, SaveRepairsFontAndSmallSizeAsTheFileSays)
{
    struct Case
    {
        const char *name;
        CString font;
        int size;
        std::string head; // the first four lines written
        Settings after;   // the members after saving
    };
    Settings small = kValid;
    small.font = "";
    small.size = 10;
    // Only the colours of the members change after saving with size 10.
    Settings smallAfter = small;
    smallAfter.text = 15793151;
    smallAfter.back = 5460819;
    // A size above 50 is written unchanged and nothing in memory changes; only a load rejects it.
    Settings large = kValid;
    large.size = 60;
    const Case cases[] = {
        {"size 10: defaults written and kept for the colours", "", 10,
         "Arial\r\n16\r\n15793151\r\n5460819\r\n", smallAfter},
        {"size 60 written unchanged", "Courier New", 60, "Courier New\r\n60\r\n255\r\n65280\r\n",
         large},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings before = kValid;
        before.font = c.font;
        before.size = c.size;
        before.ToApp();
        frame.SaveUiSettings();
        std::string bytes = fileBytes();
        // Only the first four lines are compared; the rest follow kValid.
        EXPECT_EQ(bytes.substr(0, c.head.size()), c.head);
        EXPECT_EQ(Settings::FromApp(), c.after);
    }
}

// Without a file, a load sets only the face to Arial and the size to 16 and creates nothing; the
// first save then writes those with the other start values.
TEST_F(UiSettings, FirstRunWithoutAFileFormatsWithTheValuesTheFirstSaveWrites)
{
    frame.LoadUiSettings();
    Settings expected = kStart;
    expected.font = "Arial";
    expected.size = 16;
    EXPECT_EQ(Settings::FromApp(), expected);
    EXPECT_FALSE(std::filesystem::exists(osPath()));

    frame.SaveUiSettings();
    EXPECT_EQ(fileBytes(), "Arial\r\n16\r\n15793151\r\n5460819\r\nOnWordHome\r\ntrue\r\n\r\n"
                           "script\r\n75\r\n\r\nengchn\r\nWhite\r\n16\r\nPause\r\n"
                           "999\r\n999\r\n999\r\n999\r\n999\r\n");
}

TEST_F(UiSettings, UnreadableOrUnwritableFileLeavesTheMembersUntouched)
{
    // A folder where the file should be can be neither read nor replaced.
    std::filesystem::create_directories(osPath());
    Settings before = kValid;
    before.size = 10; // saving would otherwise reset the colours in memory
    before.ToApp();
    frame.LoadUiSettings();
    // A load from a folder at the file's path changes no member.
    EXPECT_EQ(Settings::FromApp(), before);
    // The save fails there too, before touching the members, and the folder is not replaced.
    frame.SaveUiSettings();
    EXPECT_EQ(Settings::FromApp(), before);
    EXPECT_TRUE(std::filesystem::is_directory(osPath()));

    // A missing folder: nothing is written.
    std::filesystem::remove_all(osPath().parent_path());
    // The save does not create the missing folder.
    frame.SaveUiSettings();
    EXPECT_EQ(Settings::FromApp(), before);
    EXPECT_FALSE(std::filesystem::exists(osPath()));
}

// Whether the close can write the file, asked while the frame is created.
TEST_F(UiSettings, TheFileCanBeSavedOnlyWhereItCanBeWritten)
{
    // Answers true while the folder exists, with or without the file, and asking writes nothing to
    // an existing file.
    EXPECT_TRUE(frame.CanSaveUiSettings()); // the folder without the file
    writeLines(kValidLines);
    const std::string before = fileBytes();
    EXPECT_TRUE(frame.CanSaveUiSettings());
    EXPECT_EQ(fileBytes(), before);

    std::filesystem::remove(osPath());
    std::filesystem::create_directories(osPath());
    EXPECT_FALSE(frame.CanSaveUiSettings()); // a folder where the file should be
    std::filesystem::remove_all(osPath().parent_path());
    EXPECT_FALSE(frame.CanSaveUiSettings()); // no folder
    // With a plain file where the folder should be, both the question and the save fail.
    dir.writeFile("AppData\\UserData", "a file where the folder should be");
    EXPECT_FALSE(frame.CanSaveUiSettings());
    EXPECT_FALSE(frame.SaveUiSettings());
}

// A started-program fixture, so the check made during start-up can be observed.
class UiSettingsAtStart : public StartedProgram
{};

// A program folder where the settings cannot be saved at the close is told when the program
// starts, while the learner can still do something about it.
TEST_F(UiSettingsAtStart, ASettingsFileThatCannotBeWrittenIsToldAtStart)
{
    // The program folder is written, then a folder is put at UI.data's path before the start.
    PrepareStart();
    sampledata::WriteSmallProgramFolder(folder.file(""));
    std::filesystem::create_directories(folder.file("AppData/UserData/UI.data"));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    int nKind = 0, nSeconds = 0;
    // The start reports that the file cannot be saved through the pending status, kind 1, shown
    // for 5 seconds.
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "界面设置无法保存！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);
}

} // namespace

// A save killed at any moment leaves the settings saved before or the new ones, never an empty
// or cut-off file that the next start would read as a first run.
TEST_F(UiSettings, ASaveKilledAnywhereLeavesTheOldOrTheNewFile)
{
    // Each round's save alternates volume 40 and 60, so every write differs from the file it
    // replaces and a cut-off or mixed file would show.
    kValid.ToApp();
    ExpectKilledWritesLeaveOldOrNew(
        [this](int nRound) {
            theApp.m_nVolume = nRound % 2 == 0 ? 40 : 60;
            frame.SaveUiSettings();
        },
        [this] { return fileBytes(); });
}
