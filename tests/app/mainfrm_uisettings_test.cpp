// The interface settings file UI.data: loading with its repairs, saving, and the round trip.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "tests/support/fixtures.h"
#include "tests/support/killwrite.h"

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
    bool operator==(const Settings &) const = default;
};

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

class UiSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_strUiDataPath = dir.programPath() + "AppData\\UserData\\UI.data";
        std::filesystem::create_directories(osPath().parent_path());
        kStart.ToApp();
    }

    std::filesystem::path osPath() const { return ToOsPath(theApp.m_strUiDataPath); }

    void writeLines(const std::vector<std::string> &lines, const char *ending = "\r\n") const
    {
        std::string content;
        for (const std::string &line : lines)
            content += line + ending;
        dir.writeFile("AppData\\UserData\\UI.data", content);
    }

    std::string fileBytes() const
    {
        std::ifstream in(osPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempProgramDir dir;
    CMainFrame frame; // its window is not needed for the file
};

TEST_F(UiSettings, LoadGivesTheValuesOfThePartAfterItsRepairs)
{
    struct Case
    {
        const char *name;
        std::function<void(std::vector<std::string> &)> damage;
        std::function<void(Settings &)> expect;
        const char *ending = "\r\n";
    };
    auto line = [](int n, const char *value) {
        return [n, value](std::vector<std::string> &lines) { lines[n - 1] = value; };
    };
    auto firstSaveLook = [](Settings &s) {
        s.font = "Arial";
        s.size = 16;
    };
    auto defaultColours = [](Settings &s) {
        s.size = 16;
        s.text = 15793151;
        s.back = 5460819;
    };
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
        {"colour holding text is black", line(3, "red"), [](Settings &s) { s.text = 0; }},
        {"volume 101", line(9, "101"), [](Settings &s) { s.volume = 75; }},
        {"volume -1", line(9, "-1"), [](Settings &s) { s.volume = 75; }},
        {"volume 150", line(9, "150"), [](Settings &s) { s.volume = 75; }},
        {"volume 100", line(9, "100"), [](Settings &s) { s.volume = 100; }},
        {"volume 0", line(9, "0"), [](Settings &s) { s.volume = 0; }},
        {"volume with blanks, sign and a tail", line(9, "  +7 dB"),
         [](Settings &s) { s.volume = 7; }},
        {"volume holding text", line(9, "loud"), [](Settings &s) { s.volume = 0; }},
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
        kStart.ToApp();
        frame.LoadUiSettings();
        Settings expected = kValid;
        c.expect(expected);
        EXPECT_EQ(Settings::FromApp(), expected);
    }
}

TEST_F(UiSettings, SaveWritesNineteenCrLfLinesAndLoadsBackEqual)
{
    Settings saved = kValid;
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
    Settings smallAfter = small;
    smallAfter.text = 15793151;
    smallAfter.back = 5460819;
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
        EXPECT_EQ(bytes.substr(0, c.head.size()), c.head);
        EXPECT_EQ(Settings::FromApp(), c.after);
    }
}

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
    EXPECT_EQ(Settings::FromApp(), before);
    frame.SaveUiSettings();
    EXPECT_EQ(Settings::FromApp(), before);
    EXPECT_TRUE(std::filesystem::is_directory(osPath()));

    // A missing folder: nothing is written.
    std::filesystem::remove_all(osPath().parent_path());
    frame.SaveUiSettings();
    EXPECT_EQ(Settings::FromApp(), before);
    EXPECT_FALSE(std::filesystem::exists(osPath()));
}

} // namespace

// A save killed at any moment leaves the settings saved before or the new ones, never an empty
// or cut-off file that the next start would read as a first run.
TEST_F(UiSettings, ASaveKilledAnywhereLeavesTheOldOrTheNewFile)
{
    kValid.ToApp();
    ExpectKilledWritesLeaveOldOrNew(
        [this](int nRound) {
            theApp.m_nVolume = nRound % 2 == 0 ? 40 : 60;
            frame.SaveUiSettings();
        },
        [this] { return fileBytes(); });
}
