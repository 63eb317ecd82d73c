// The parser of the downloader's status files: the fields taken from the ten fixed lines and
// the ready bytes from the positions after them, on well-formed and hostile lines.

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/downloaderstatus.h"
#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "tests/support/fixtures.h"

namespace {

// Copies the std::string lines, in order, into the CStringArray that ParseDownloaderStatus takes.
CStringArray Lines(const std::vector<std::string> &lines)
{
    CStringArray arr;
    for (const std::string &line : lines)
        arr.Add(line.c_str());
    return arr;
}

// Ten fixed lines with the given percentage, speed and activity flag, then the positions.
CStringArray Status(const char *percent, const char *speed, const char *running,
                    const std::vector<std::string> &positions)
{
    // The ten fixed lines are, in order: media path, total size text, two lines not checked here,
    // percentage, speed, two more unchecked lines, running flag and task text. The positions
    // follow from index 10.
    std::vector<std::string> lines{"\\home\\u\\Playlist\\talk.mp4",
                                   "123456789012",
                                   "7",
                                   "8",
                                   percent,
                                   speed,
                                   "1",
                                   "0",
                                   running,
                                   "task-1"};
    lines.insert(lines.end(), positions.begin(), positions.end());
    return Lines(lines);
}

TEST(DownloaderStatusParse, FieldsPercentagesAndReadyBytes)
{
    // percent is the integer expected from the percentage line, percentText the stored text, and
    // ready the expected nReadyBytes.
    struct Case
    {
        const char *name;
        CStringArray lines;
        int percent;
        const char *percentText;
        int speed;
        int running;
        LONGLONG ready;
    };
    // ready is the first position of the first pair of neighbours that rises. For example, {9, 9,
    // 3, 4}: 9→9 is flat and 9→3 falls, so the answer is 3. With no rising pair, or a single
    // position, it is 0. Text that is not a number reads as 0, and so does a negative, so {"-1",
    // "5"} gives 0. Numbers too large for their type saturate to INT_MAX or LLONG_MAX.
    const Case cases[] = {
        {"first position below the next", Status("45.6", "2048", "1", {"5000", "60000", "65000"}),
         45, "45.6", 2048, 1, 5000},
        {"falling positions", Status("5.25", "0", "0", {"60000", "5000"}), 5, "5.25", 0, 0, 0},
        {"a later pair rises", Status("0", "1", "1", {"9", "9", "3", "4"}), 0, "0", 1, 1, 3},
        {"a hundred is a hundred", Status("100", "10", "0", {"1", "2"}), 100, "100", 10, 0, 1},
        {"long percentage is cut to five", Status("12.34567", "5", "1", {}), 12, "12.34", 5, 1, 0},
        {"one position only", Status("1", "5", "1", {"77"}), 1, "1", 5, 1, 0},
        {"not numbers read as 0", Status("abc", "-20", "x1", {"-1", "5"}), 0, "abc", 0, 0, 0},
        {"leading digits count", Status("33%", "512 B/s", "2 tasks", {"10k", "11k"}), 33, "33%",
         512, 2, 10},
        {"values beyond the types saturate",
         Status("99999999999999999999", "99999999999999999999", "4294967296",
                {"18446744073709551614", "99999999999999999999999"}),
         INT_MAX, "99999", INT_MAX, INT_MAX, LLONG_MAX},
        {"positions above 63 bits compare unsigned",
         Status("1", "1", "1", {"9223372036854775808", "9223372036854775809"}), 1, "1", 1, 1,
         LLONG_MAX},
    };
    // SCOPED_TRACE tags each failure with the case name. The fields fixed by Status() are checked
    // in every case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DownloaderStatusFields fields;
        ASSERT_TRUE(ParseDownloaderStatus(c.lines, fields));
        EXPECT_EQ(fields.strMediaPath, "\\home\\u\\Playlist\\talk.mp4");
        EXPECT_EQ(fields.strTotalSizeText, "123456789012");
        // The size text 123456789012 is above 32 bits, so nFileSize must hold a LONGLONG to match.
        EXPECT_EQ(fields.nFileSize, 123456789012LL);
        EXPECT_EQ(fields.nPercent, c.percent);
        EXPECT_EQ(fields.strPercent, c.percentText);
        EXPECT_EQ(fields.nSpeed, c.speed);
        EXPECT_EQ(fields.nRunning, c.running);
        EXPECT_EQ(fields.strTaskText, "task-1");
        EXPECT_EQ(fields.nReadyBytes, c.ready);
    }
}

// Fewer than ten lines returns false. The edge counts are 0, 1 and 9.
TEST(DownloaderStatusParse, FewerThanTenLinesChangeNothing)
{
    DownloaderStatusFields fields;
    fields.strTaskText = "before";
    fields.nReadyBytes = 42;
    for (size_t n : {0u, 1u, 9u}) {
        const std::vector<std::string> lines(n, "5");
        EXPECT_FALSE(ParseDownloaderStatus(Lines(lines), fields)) << n;
    }
    // The fields set beforehand survive every refused call, so nothing was written on the false
    // path.
    EXPECT_EQ(fields.strTaskText, "before");
    EXPECT_EQ(fields.nReadyBytes, 42);
    // Ten empty lines are a status of zeros.
    EXPECT_TRUE(ParseDownloaderStatus(Lines(std::vector<std::string>(10)), fields));
    EXPECT_EQ(fields.nReadyBytes, 0);
    EXPECT_EQ(fields.strTaskText, "");
}

// Noise bytes as a status file: read (it has ten lines and more) and deleted, whatever the
// bytes. Needs no window, so it runs in the sanitizer build as well.
TEST(DownloaderStatusFile, NoiseIsReadAndDeleted)
{
    TempProgramDir dir;
    // theApp is shared by all tests, so the downloader data folder is saved here and restored at
    // the end. Only EXPECTs come in between, so the restore always runs.
    const CString savedDir = theApp.m_strDownloaderDataDir;
    theApp.m_strDownloaderDataDir = dir.programPath() + "Status\\";
    std::filesystem::create_directories(dir.path() / "Status");
    // The fixed seed 25 makes the noise the same on every run. About one draw in seven yields
    // '\n', so the 64 KiB split into many lines, well over ten.
    std::mt19937 random(25);
    std::string noise;
    for (int i = 0; i < 64 * 1024; ++i)
        noise += char(random() % 7 == 0 ? '\n' : random() % 256);
    std::ofstream(dir.path() / "Status" / "1.data", std::ios::binary) << noise;
    // An empty 2.data sits beside the noise file.
    std::ofstream(dir.path() / "Status" / "2.data", std::ios::binary) << "";

    CMainFrame frame;
    frame.m_nStatusRetries = -1;
    frame.ReadDownloaderStatus();
    // After the read, 1.data has been deleted, the frame holds at least ten status lines, and
    // m_nNoStatusCount stays 0.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Status" / "1.data"));
    EXPECT_GE(frame.m_arrStatusLines.GetSize(), 10);
    EXPECT_EQ(frame.m_nNoStatusCount, 0);
    theApp.m_strDownloaderDataDir = savedDir;
}

} // namespace
