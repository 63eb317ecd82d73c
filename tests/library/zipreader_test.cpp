/*
 * Tests the zip reader against archives from zipfixture::Build, from the zip writer in memory, and
 * against two encrypted archives held as hex text. They cover handle kinds and result codes, how
 * stored names are reported, how attributes and times follow from host bytes, external bits and
 * extended-timestamp blocks, and unpacking to memory in parts, to files under a base folder and to
 * handles. Further tests cover refused targets that would leave the base folder or pass through
 * symbolic links, passwords, damaged archives, and opening from a file handle or a file name. Time
 * checks run inside ZoneEast8, so DOS times, which carry no zone, turn into known UTC values.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "library/zipreader.h"
#include "library/zipwriter.h"
#include "platform/core/file.h"
#include "platform/core/filehandle.h"
#include "platform/core/paths.h"
#include "tests/library/zipfixture.h"
#include "tests/support/fixtures.h"

namespace fs = std::filesystem;
using zipfixture::Item;

namespace {

// Times in these tests are read in a fixed zone eight hours east of UTC.
class ZoneEast8
{
public:
    // Saves any existing TZ so the destructor can put it back, then sets the POSIX zone "CST-8",
    // where the minus sign means eight hours ahead of UTC; tzset makes the C library's local-time
    // conversions pick it up.
    ZoneEast8()
    {
        const char *tz = std::getenv("TZ");
        m_hadZone = tz != nullptr;
        if (m_hadZone)
            m_zone = tz;
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    // Restores the saved TZ, or removes it if there was none, and calls tzset again so later tests
    // convert local times in their own zone.
    ~ZoneEast8()
    {
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_zone;
};

// Turns each pair of hex digits into one byte; an odd trailing digit is dropped.
std::string FromHex(const char *hex)
{
    std::string out;
    for (size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2)
        out += char(std::stoi(std::string(hex + i, 2), nullptr, 16));
    return out;
}

ZipHandle *OpenMemory(const std::string &archive, const char *password = nullptr)
{
    return OpenZipFromMemory(archive.data(), unsigned(archive.size()), password);
}

// The whole item through UnzipItemToMemory in parts of nPart bytes; the last result in result.
std::string UnzipAll(ZipHandle *h, int index, ZipResult &result, unsigned nPart = 7)
{
    std::string out;
    std::vector<char> part(nPart);
    // The guard caps the loop at 100000 calls so a reader that keeps answering kZipMoreData cannot
    // hang the test.
    for (int guard = 0; guard < 100000; ++guard) {
        result = UnzipItemToMemory(h, index, part.data(), nPart);
        // Any other result ends the loop with the bytes gathered so far; callers read the failing
        // code from result.
        if (result != kZipOk && result != kZipMoreData)
            return out;
        // Each part fills the buffer but the last.
        size_t n = nPart;
        if (result == kZipOk) {
            // The last part's length is what is left of the item.
            ZipEntry e;
            GetZipEntryInfo(h, index, &e);
            // For a 12-byte item read in 7-byte parts, the first call gives 7 bytes with
            // kZipMoreData, then kZipOk leaves 12 - 7 = 5 bytes to take.
            n = size_t(e.unc_size) - out.size();
        }
        out.append(part.data(), n);
        if (result == kZipOk)
            return out;
    }
    return out;
}

constexpr ULONGLONG kTicksPerSecond = 10000000ULL;

ULONGLONG UnixTicks(ULONGLONG unixSeconds)
{
    // FILETIME counts 100-nanosecond ticks from a point before the Unix epoch; FILETIME_UNIX_EPOCH
    // is the tick count at the Unix epoch, so seconds are scaled by 10^7 and shifted by it.
    return unixSeconds * kTicksPerSecond + FILETIME_UNIX_EPOCH;
}

// 2020-06-15 12:30:10 local, which is 04:30:10 UTC in the test zone.
constexpr ULONGLONG kFixtureDosUnix = 1592195410;

// Made by the zip tool with password "pw": fox.txt deflated, and stored.
const char *const kToolDeflated = "504b0304140009000800c4286452115249383f0000004200000007000000666f"
                                  "782e7478749759cfeabae693d33523ad"
                                  "1d2fae140f5b414bed609808a7dba7cf54883a331b04a6be7def218ee0b2826b"
                                  "30354bc5cd67e40865c6b6a785760817"
                                  "47cd0297504b0708115249383f00000042000000504b01021e03140009000800"
                                  "c4286452115249383f00000042000000"
                                  "070000000000000001000000a48100000000666f782e747874504b0506000000"
                                  "000100010035000000740000000000";
const char *const kToolStored = "504b03040a0009000000c4286452115249384e0000004200000007000000666f78"
                                "2e747874ddc4fa29006869774675ba"
                                "8f33b59bea77a28cdca92b4e14225b03beb470b3ed99178ee800802963dc674a7a"
                                "319b2471c36e20e825c63aee6ab7a2"
                                "f965eeddc7e3ebb728b5719780298e86e10550504b0708115249384e0000004200"
                                "0000504b01021e030a0009000000c4"
                                "286452115249384e00000042000000070000000000000000000000a48100000000"
                                "666f782e747874504b050600000000"
                                "0100010035000000830000000000";
// The text both tool archives hold once decrypted, compared with the unpacked bytes when the right
// password is given.
const char *const kFox = "The quick brown fox jumps over the lazy dog. The quick brown fox.\n";

} // namespace

TEST(ZipReader, ResultsOfCountsIndexesAndHandles)
{
    std::string archive = zipfixture::Build({{"a.txt", "A"}, {"b.txt", "BB"}, {"c.txt", "CCC"}});
    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(IsZipReaderHandle(h));
    EXPECT_FALSE(IsZipWriterHandle(h));

    ZipEntry e;
    // Index -1 asks for the archive as a whole: e.index holds the item count, 3 here, and the name
    // is empty.
    EXPECT_EQ(GetZipEntryInfo(h, -1, &e), kZipOk);
    EXPECT_EQ(e.index, 3);
    EXPECT_STREQ(e.name, "");
    // Item indexes run from 0 to count - 1, so 3 and -2 are refused.
    EXPECT_EQ(GetZipEntryInfo(h, 3, &e), kZipArguments);
    EXPECT_EQ(GetZipEntryInfo(h, -2, &e), kZipArguments);
    // Backwards after forwards: the reader starts again from the first item.
    ASSERT_EQ(GetZipEntryInfo(h, 2, &e), kZipOk);
    EXPECT_STREQ(e.name, "c.txt");
    EXPECT_EQ(e.unc_size, 3);
    ASSERT_EQ(GetZipEntryInfo(h, 0, &e), kZipOk);
    EXPECT_STREQ(e.name, "a.txt");
    EXPECT_EQ(e.index, 0);

    // Set to a non-zero value first so that the reset to 0 on a null handle is visible.
    e.index = 7;
    EXPECT_EQ(GetZipEntryInfo(nullptr, 0, &e), kZipArguments);
    EXPECT_EQ(e.index, 0);

    ZipHandle *w = CreateZipWriterMemory(nullptr, 4096, nullptr);
    ASSERT_NE(w, nullptr);
    // A writer handle passed to reader calls gives kZipWrongKind and is left open, which is why
    // CloseZipWriter still succeeds.
    EXPECT_EQ(GetZipEntryInfo(w, 0, &e), kZipWrongKind);
    EXPECT_EQ(UnzipItemToMemory(w, 0, &e, 1), kZipWrongKind);
    EXPECT_EQ(CloseZipReader(w), kZipWrongKind);
    EXPECT_EQ(CloseZipWriter(w), kZipOk);
    EXPECT_EQ(CloseZipReader(nullptr), kZipArguments);
    EXPECT_EQ(CloseZipReader(h), kZipOk);
}

TEST(ZipReader, ResultTexts)
{
    char buffer[8];
    // The return is 35 both here and with a null buffer, so it does not depend on the buffer; only
    // the first seven characters and a terminator fit into the 8-byte buffer.
    EXPECT_EQ(FormatZipResultText(kZipCorrupt, buffer, sizeof buffer), 35u);
    EXPECT_STREQ(buffer, "Zipfile");
    EXPECT_EQ(FormatZipResultText(kZipCorrupt, nullptr, 0), 35u);
    char text[80];
    FormatZipResultText(0x123, text, sizeof text);
    EXPECT_STREQ(text, "unknown zip result code");
    FormatZipResultText(kZipPassword, text, sizeof text);
    EXPECT_STREQ(text, "Correct password required");

    // kZipMostRecent reports the result of the last failing call: first the null-handle call, then
    // the failed open.
    GetZipEntryInfo(nullptr, 0, nullptr);
    FormatZipResultText(kZipMostRecent, text, sizeof text);
    EXPECT_STREQ(text, "Caller: faulty arguments");
    EXPECT_EQ(OpenZipFile("\\nonexistent\\folder\\x.zip", nullptr), nullptr);
    FormatZipResultText(kZipMostRecent, text, sizeof text);
    EXPECT_STREQ(text, "Couldn't create/open file");
}

// In these cases drive prefixes and leading separators are dropped, ".." cancels the component
// before it, only the part after the last colon is kept, separators keep their own kind, and a
// leading ".." with nothing before it is left in place.
TEST(ZipReader, NameRule)
{
    struct Case
    {
        const char *stored;
        const char *reported;
    } cases[] = {
        {"C:\\a\\..\\b\\c.txt", "b\\c.txt"},
        {"/abs.txt", "abs.txt"},
        {"//\\x/y.txt", "x/y.txt"},
        {"a/../b/../c.txt", "c.txt"},
        {"d:/e:f.txt", "f.txt"},
        {"../evil.txt", "../evil.txt"},
        {"docs/readme.txt", "docs/readme.txt"},
    };
    std::vector<Item> items;
    for (const Case &c : cases)
        items.push_back({c.stored, "x"});
    std::string archive = zipfixture::Build(items);
    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].stored);
        ZipEntry e;
        ASSERT_EQ(GetZipEntryInfo(h, i, &e), kZipOk);
        EXPECT_STREQ(e.name, cases[i].reported);
    }
    CloseZipReader(h);
}

// The high byte of versionMadeBy names the host. For 0x00 and 0x0B the external value's low bits
// pass through: 0x21 is read-only plus archive, and 0x16 is hidden, system and directory. For 0x03
// the Unix mode comes from the top 16 bits: read-only is added when the owner write bit is clear,
// directory for a 040000 mode, and archive in each Unix case.
TEST(ZipReader, AttributesFromHostAndExternalBits)
{
    struct Case
    {
        const char *name;
        uint16_t versionMadeBy;
        uint32_t external;
        DWORD attributes;
    } cases[] = {
        {"dos read-only archive", 0x0014, 0x21, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
        {"ntfs hidden system dir", 0x0B17, 0x16, 0x16},
        {"unix 0444 file", 0x031E, 0100444u << 16,
         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
        {"unix 0644 file", 0x031E, 0100644u << 16, FILE_ATTRIBUTE_ARCHIVE},
        {"unix 0755 dir", 0x031E, 0040755u << 16,
         FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE},
    };
    std::vector<Item> items;
    for (const Case &c : cases) {
        Item item{c.name, "x"};
        item.versionMadeBy = c.versionMadeBy;
        item.external = c.external;
        items.push_back(item);
    }
    std::string archive = zipfixture::Build(items);
    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        ZipEntry e;
        ASSERT_EQ(GetZipEntryInfo(h, i, &e), kZipOk);
        EXPECT_EQ(e.attributes, cases[i].attributes);
    }
    CloseZipReader(h);
}

// Without a UT block every time is the item's DOS time; a UT block's flag bits 1, 2 and 4 select
// modification, access and creation time, read in that order from the times that follow.
TEST(ZipReader, TimesFromDosTimeAndExtendedTimestamp)
{
    ZoneEast8 zone;
    const ULONGLONG dos = UnixTicks(kFixtureDosUnix);
    const ULONGLONG t1 = UnixTicks(1600000000), t2 = UnixTicks(1500000000),
                    t3 = UnixTicks(1400000000);
    // A block shorter than its flags announce yields only the times it holds; a foreign block is
    // skipped by its size field, and that six-byte string is built with an explicit length because
    // its size holds a zero byte; and only the first UT block counts.
    struct Case
    {
        const char *name;
        std::string extra;
        ULONGLONG mtime, atime, ctime;
    } cases[] = {
        {"no extra field", "", dos, dos, dos},
        {"UT flag 1", zipfixture::TimestampBlock(1, {1600000000}), t1, dos, dos},
        {"UT flag 7", zipfixture::TimestampBlock(7, {1600000000, 1500000000, 1400000000}), t1, t2,
         t3},
        {"UT flag 7 holding one time", zipfixture::TimestampBlock(7, {1600000000}), t1, dos, dos},
        {"UT after another block",
         std::string("XY\x02\x00"
                     "ab",
                     6)
             + zipfixture::TimestampBlock(2, {1500000000}),
         dos, t2, dos},
        {"second UT block ignored",
         zipfixture::TimestampBlock(1, {1600000000}) + zipfixture::TimestampBlock(1, {1400000000}),
         t1, dos, dos},
    };
    std::vector<Item> items;
    for (const Case &c : cases) {
        Item item{c.name, "x"};
        // Only the local header gets the block, so the times checked below come from there.
        item.localExtra = c.extra;
        items.push_back(item);
    }
    std::string archive = zipfixture::Build(items);
    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        ZipEntry e;
        ASSERT_EQ(GetZipEntryInfo(h, i, &e), kZipOk);
        EXPECT_EQ(FileTimeToULL(e.mtime), cases[i].mtime);
        EXPECT_EQ(FileTimeToULL(e.atime), cases[i].atime);
        EXPECT_EQ(FileTimeToULL(e.ctime), cases[i].ctime);
    }
    CloseZipReader(h);
}

// FindZipEntry's third argument true matches without regard to case; a miss returns kZipNotFound
// and sets both the index and e.index to -1.
TEST(ZipReader, FindByNameWithAndWithoutCase)
{
    std::string archive = zipfixture::Build({{"One.txt", "1"}, {"Two.txt", "22"}});
    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    int index = 9;
    ZipEntry e;
    EXPECT_EQ(FindZipEntry(h, "two.txt", false, &index, &e), kZipNotFound);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(e.index, -1);
    EXPECT_EQ(FindZipEntry(h, "two.txt", true, &index, &e), kZipOk);
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(e.name, "Two.txt");
    // The entry pointer may be null when only the index is wanted.
    EXPECT_EQ(FindZipEntry(h, "One.txt", false, &index, nullptr), kZipOk);
    EXPECT_EQ(index, 0);
    ZipResult result;
    EXPECT_EQ(UnzipAll(h, 1, result), "22");
    EXPECT_EQ(result, kZipOk);
    CloseZipReader(h);
}

TEST(ZipReader, UnzipToMemoryInParts)
{
    std::string text;
    // 2000 numbered lines make the item far longer than one 1000-byte part, so the first call
    // stops with kZipMoreData.
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + "\n";
    ZipHandle *w = CreateZipWriterMemory(nullptr, 1 << 16, nullptr);
    ASSERT_EQ(AddZipItemMemory(w, "t.txt", text.data(), unsigned(text.size())), kZipOk);
    void *block;
    unsigned length;
    ASSERT_EQ(GetZipWriterMemory(w, &block, &length), kZipOk);
    std::string archive(static_cast<char *>(block), length);
    CloseZipWriter(w);

    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    char part[1000];
    EXPECT_EQ(UnzipItemToMemory(h, 0, part, sizeof part), kZipMoreData);
    EXPECT_EQ(std::string(part, sizeof part), text.substr(0, sizeof part));
    // Getting an entry closes the item: the next call starts again.
    ZipEntry e;
    GetZipEntryInfo(h, 0, &e);
    EXPECT_EQ(UnzipItemToMemory(h, 0, part, sizeof part), kZipMoreData);
    EXPECT_EQ(std::string(part, sizeof part), text.substr(0, sizeof part));
    CloseZipReader(h);

    h = OpenMemory(archive);
    ZipResult result;
    // 4096-byte parts; UnzipAll works out the last part's length from the entry's size.
    EXPECT_EQ(UnzipAll(h, 0, result, 4096), text);
    EXPECT_EQ(result, kZipOk);
    // Index 1 is past the only item, and a null buffer is refused; both give kZipArguments.
    EXPECT_EQ(UnzipItemToMemory(h, 1, part, sizeof part), kZipArguments);
    EXPECT_EQ(UnzipItemToMemory(h, 0, nullptr, 10), kZipArguments);
    CloseZipReader(h);
}

TEST(ZipReader, UnzipToFilesUnderTheBaseFolder)
{
    ZoneEast8 zone;
    TempProgramDir dir;
    Item file{"sub/data.txt", "fresh content"};
    // Flags 3 carry modification and access time, 1600000000 and 1500000000, which the unpacked
    // file must take.
    file.localExtra = zipfixture::TimestampBlock(3, {1600000000, 1500000000});
    Item folder{"docs/", ""};
    folder.external = 0x10;
    Item readOnly{"ro.txt", "locked"};
    readOnly.external = 0x21;
    std::string archive = zipfixture::Build({file, folder, readOnly});
    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    fs::create_directories(dir.path() / "base");
    ASSERT_EQ(SetZipBaseFolder(h, dir.programPath() + "base"), kZipOk);

    // An existing file is replaced and takes the entry's times.
    dir.writeFile("base\\sub\\data.txt", "an older and longer content");
    // The old content is longer than the new, so leftover bytes would show if the file were not
    // cut to the new length.
    ASSERT_EQ(UnzipItemToFile(h, 0, "sub\\data.txt"), kZipOk);
    fs::path target = dir.path() / "base/sub/data.txt";
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1600000000);
    EXPECT_EQ(st.st_atime, 1500000000);
    EXPECT_EQ(ReadBytes(target), "fresh content");

    // A folder item makes its folder under the base, and a file its missing folders.
    EXPECT_EQ(UnzipItemToFile(h, 1, "docs/"), kZipOk);
    EXPECT_TRUE(fs::is_directory(dir.path() / "base/docs"));
    // The target need not match the stored name: item 0 goes to a new path, and the folders x and
    // y are created on the way.
    EXPECT_EQ(UnzipItemToFile(h, 0, "x\\y\\z.txt"), kZipOk);
    EXPECT_EQ(ReadBytes(dir.path() / "base/x/y/z.txt"), "fresh content");

    // An absolute target is taken as it is.
    CString absolute = dir.programPath() + "abs\\ro.txt";
    EXPECT_EQ(UnzipItemToFile(h, 2, absolute), kZipOk);
    EXPECT_EQ(ReadBytes(dir.path() / "abs/ro.txt"), "locked");
    // The 0x21 external value of ro.txt reaches the file as its read-only attribute.
    EXPECT_EQ(GetFileAttributes(absolute) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);

    // Through a handle.
    HANDLE out = CreateFile(dir.programPath() + "viahandle.txt", GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    EXPECT_EQ(UnzipItemToHandle(h, 0, out), kZipOk);
    // The folder item writes nothing to the handle, so the file holds only item 0's content.
    EXPECT_EQ(UnzipItemToHandle(h, 1, out), kZipOk);
    CloseHandle(out);
    EXPECT_EQ(ReadBytes(dir.path() / "viahandle.txt"), "fresh content");
    CloseZipReader(h);
}

TEST(ZipReader, NamesThatWouldLeaveTheBaseFolderAreRefused)
{
    TempProgramDir dir;
    std::string archive = zipfixture::Build({{"../evil.txt", "evil"}, {"ok.txt", "ok"}});
    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    fs::create_directories(dir.path() / "base/inner");
    // The base is one level below base, so one ".." would land in base and two in the temporary
    // folder; both places are checked below.
    ASSERT_EQ(SetZipBaseFolder(h, dir.programPath() + "base\\inner\\"), kZipOk);
    ZipEntry e;
    ASSERT_EQ(GetZipEntryInfo(h, 0, &e), kZipOk);
    // Each target climbs out of the base folder or names a drive; the first is the reported name
    // of "../evil.txt", which keeps its "..".
    for (const char *target : {(const char *)e.name, "..\\evil.txt", "a\\..\\..\\evil.txt",
                               "C:evil.txt", "C:\\evil.txt", "a/../../evil.txt"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(UnzipItemToFile(h, 0, target), kZipArguments);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "base/evil.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "evil.txt"));
    // The inner folder is still empty: no refused call created a file or folder there.
    EXPECT_EQ(fs::directory_iterator(dir.path() / "base/inner"), fs::directory_iterator());
    // ".." counts only as a whole component, so "..ok.txt" is an ordinary name.
    EXPECT_EQ(UnzipItemToFile(h, 1, "..ok.txt"), kZipOk);
    EXPECT_TRUE(fs::exists(dir.path() / "base/inner/..ok.txt"));
    CloseZipReader(h);

    EXPECT_FALSE(IsZipEntryNameSafe("/abs.txt"));
    EXPECT_FALSE(IsZipEntryNameSafe("\\abs.txt"));
    EXPECT_FALSE(IsZipEntryNameSafe(".."));
    EXPECT_FALSE(IsZipEntryNameSafe("a/.."));
    // Components like "..b", "c..d" and "..." are not "..", so this name is accepted.
    EXPECT_TRUE(IsZipEntryNameSafe("a/..b/c..d/..."));
}

TEST(ZipReader, TargetsThroughSymbolicLinksAreRefused)
{
    TempProgramDir dir;
    fs::create_directories(dir.path() / "base");
    fs::create_directories(dir.path() / "outside");
    // Inside base, sub is a link to the outside folder, old.txt a link to an existing outside
    // file, and new.txt a link to a file that does not exist yet.
    fs::create_directory_symlink(dir.path() / "outside", dir.path() / "base/sub");
    fs::create_symlink(dir.path() / "outside/old.txt", dir.path() / "base/old.txt");
    dir.writeFile("outside\\old.txt", "kept");
    fs::create_symlink(dir.path() / "outside/new.txt", dir.path() / "base/new.txt"); // dangling
    std::string archive = zipfixture::Build({{"sub/x", "evil"}, {"sub/deeper/", ""}});
    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(SetZipBaseFolder(h, dir.programPath() + "base"), kZipOk);

    const CString absolute = dir.programPath() + "base\\sub\\y.txt";
    // Each target reaches through one of those links, whether written with either separator, in
    // another letter case, with a trailing separator or as an absolute path inside base; all are
    // refused.
    for (const char *target : {"sub\\x", "sub/x", "SUB\\x", "old.txt", "new.txt", "sub\\deeper\\",
                               absolute.GetString()}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(UnzipItemToFile(h, 0, target), kZipArguments);
    }
    EXPECT_EQ(UnzipItemToFile(h, 1, "sub/deeper/"), kZipArguments);
    EXPECT_EQ(ReadBytes(dir.path() / "outside/old.txt"), "kept");
    // outside still holds only old.txt with its content unchanged, so no refused call wrote
    // through a link.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "outside"), {}), 1);

    // Links above the base folder are not the archive's doing.
    fs::create_directory_symlink(dir.path() / "base", dir.path() / "baselink");
    // Here the base path itself goes through baselink, and item 0 still lands in the real base
    // folder.
    ASSERT_EQ(SetZipBaseFolder(h, dir.programPath() + "baselink"), kZipOk);
    EXPECT_EQ(UnzipItemToFile(h, 0, "inside\\x"), kZipOk);
    EXPECT_EQ(ReadBytes(dir.path() / "base/inside/x"), "evil");
    CloseZipReader(h);
}

TEST(ZipReader, EncryptedItemsFromTheZipTool)
{
    for (const char *hex : {kToolDeflated, kToolStored}) {
        std::string archive = FromHex(hex);
        ZipResult result;
        // Without a password and with a wrong one, the reader gives kZipPassword for both the
        // deflated and the stored item; only "pw" yields the text.
        struct Case
        {
            const char *password;
            ZipResult expected;
        } cases[] = {{nullptr, kZipPassword}, {"wrong", kZipPassword}, {"pw", kZipOk}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.password != nullptr ? c.password : "no password");
            ZipHandle *h = OpenMemory(archive, c.password);
            ASSERT_NE(h, nullptr);
            // 16-byte parts, so the decrypted stream is read across several calls.
            std::string text = UnzipAll(h, 0, result, 16);
            EXPECT_EQ(result, c.expected);
            if (c.expected == kZipOk) {
                EXPECT_EQ(text, kFox);
            }
            CloseZipReader(h);
        }
    }
}

TEST(ZipReader, DamagedArchives)
{
    TempProgramDir dir;
    std::string good = zipfixture::Build({{"a.txt", "hello there"}});
    char text[80];

    // Each buffer fails to open, and the most recent result then reads as the open failure; "no
    // end record" cuts exactly the last 22 bytes, the whole end record, since Build writes no
    // archive comment.
    struct OpenCase
    {
        const char *name;
        std::string archive;
    } openCases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"no end record", good.substr(0, good.size() - 22)},
        {"not a zip", std::string(200, 'x')},
        {"empty", std::string()},
    };
    for (const OpenCase &c : openCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenZipFromMemory(c.archive.empty() ? "" : c.archive.data(),
                                    unsigned(c.archive.size()), nullptr),
                  nullptr);
        FormatZipResultText(kZipMostRecent, text, sizeof text);
        EXPECT_STREQ(text, "Couldn't create/open file");
    }

    // The data is intact but the stored CRC is wrong, which shows only once the data is read:
    // kZipCorrupt both to memory and to a file.
    Item badCrc{"a.txt", "hello there"};
    badCrc.badCrc = true;
    // Six 0xFF bytes do not form a valid deflate stream, so reading the item gives kZipFlateError.
    Item badDeflate{"b.txt", std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6)};
    badDeflate.method = 8;
    badDeflate.plain = "whatever";
    Item cutDeflate{"c.txt", std::string("\x4b\x4c\x4a", 3)}; // "abc" without its end
    cutDeflate.method = 8;
    cutDeflate.plain = "abc";
    std::string archive = zipfixture::Build({badCrc, badDeflate, cutDeflate, {"d.txt", "fine"}});
    // A broken local header signature of the last item.
    std::string brokenLocal = archive;
    // The last local header belongs to d.txt; changing its third byte breaks the signature while
    // the central directory stays intact.
    size_t local = brokenLocal.rfind("PK\x03\x04");
    brokenLocal[local + 2] = 'X';

    ZipHandle *h = OpenMemory(archive);
    ASSERT_NE(h, nullptr);
    ZipResult result;
    ZipEntry e;
    // Each broken item fails on its own; d.txt after them still reads as "fine".
    UnzipAll(h, 0, result);
    EXPECT_EQ(result, kZipCorrupt);
    EXPECT_EQ(UnzipItemToFile(h, 0, dir.programPath() + "a.txt"), kZipCorrupt);
    UnzipAll(h, 1, result);
    EXPECT_EQ(result, kZipFlateError);
    UnzipAll(h, 2, result);
    EXPECT_EQ(result, kZipFlateError);
    EXPECT_EQ(UnzipItemToFile(h, 2, dir.programPath() + "c.txt"), kZipFlateError);
    EXPECT_EQ(UnzipAll(h, 3, result), "fine");
    EXPECT_EQ(result, kZipOk);
    CloseZipReader(h);

    // A broken second central record: the items before it stay readable.
    std::string brokenCentral = zipfixture::Build({{"a.txt", "first"}, {"b.txt", "second"}});
    // Byte 3 of the second central record's signature is changed, so that record no longer reads
    // as a central record.
    brokenCentral[brokenCentral.rfind("PK\x01\x02") + 3] = 9;
    h = OpenMemory(brokenCentral);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetZipEntryInfo(h, 1, &e), kZipCorrupt);
    EXPECT_EQ(UnzipAll(h, 0, result), "first");
    EXPECT_EQ(result, kZipOk);
    CloseZipReader(h);

    // The archive still opens because its central directory is whole; the broken local header
    // shows up once item 3's entry or data is asked for.
    h = OpenMemory(brokenLocal);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetZipEntryInfo(h, 3, &e), kZipCorrupt);
    EXPECT_EQ(UnzipItemToFile(h, 3, dir.programPath() + "d.txt"), kZipCorrupt);
    CloseZipReader(h);
}

TEST(ZipReader, OpensFromFileHandleAndFileName)
{
    TempProgramDir dir;
    std::string archive = zipfixture::Build({{"a.txt", "from a file"}});
    // The archive begins 100 bytes into the file; the handle stands there.
    dir.writeFile("packed.bin", std::string(100, '#') + archive);
    CFile file;
    ASSERT_TRUE(file.Open(dir.programPath() + "packed.bin", CFile::modeRead));
    file.Seek(100, CFile::begin);
    // The archive's offsets are read relative to where the handle stands when it is opened, so the
    // 100-byte prefix is skipped.
    ZipHandle *h = OpenZipFromHandle(file.m_hFile, nullptr);
    ASSERT_NE(h, nullptr);
    ZipResult result;
    EXPECT_EQ(UnzipAll(h, 0, result), "from a file");
    EXPECT_EQ(result, kZipOk);
    CloseZipReader(h);
    // The caller's handle stays open.
    EXPECT_EQ(file.Seek(0, CFile::begin), 0u);
    file.Close();

    dir.writeFile("a.zip", archive);
    h = OpenZipFile(dir.programPath() + "a.zip", nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(UnzipAll(h, 0, result), "from a file");
    CloseZipReader(h);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A pipe cannot seek, so opening from its read end gives a null handle and the seek error
    // below.
    EXPECT_EQ(OpenZipFromHandle(reinterpret_cast<HANDLE>(intptr_t(fds[0])), nullptr), nullptr);
    char text[80];
    FormatZipResultText(kZipMostRecent, text, sizeof text);
    EXPECT_STREQ(text, "Zip-bug: trying to seek the unseekable");
    close(fds[0]);
    close(fds[1]);
}
