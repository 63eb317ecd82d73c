/*
 * Tests the zip writer by building archives with each kind of output and reading them back through
 * the zip reader, with and without a password. The outputs are a file, an open handle that already
 * holds leading bytes, a caller's memory block, a block the writer allocates itself, and a pipe.
 * Small helpers wrap POSIX pipes as HANDLEs so that unseekable sinks and sources can be used. The
 * pipe sink drains on its own thread and must be finished only after CloseZipWriter.
 * zipfixture::Parse then checks the raw records for methods, flags, data descriptors, extra fields
 * and external attributes, and further tests cover DOS times, name handling, stored extensions, a
 * full memory block, argument errors and unseekable sources.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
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

namespace {

// Sets both times in whole seconds, because the round trip expects exactly these seconds back in
// the entry's times and in the unpacked file. It uses ASSERT_EQ, so it must return void.
void SetTimes(const fs::path &path, time_t accessed, time_t modified)
{
    struct timespec times[2] = {{accessed, 0}, {modified, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Packs a POSIX descriptor into the HANDLE type so that the library's handle-taking calls can be
// given pipe ends; the integer passes through intptr_t.
HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(intptr_t(fd));
}

// Collects what is written into a pipe until its write end is closed.
class PipeSink
{
public:
    // The reader thread starts at once and drains the pipe while the writer runs, so a write
    // larger than the pipe's buffer cannot block for ever. If pipe fails, both ends are -1, the
    // first read fails and the thread ends with no data.
    PipeSink()
    {
        if (pipe(m_fds) != 0)
            m_fds[0] = m_fds[1] = -1;
        m_reader = std::thread([this] {
            char buffer[4096];
            ssize_t n;
            while ((n = read(m_fds[0], buffer, sizeof buffer)) > 0)
                m_data.append(buffer, size_t(n));
        });
    }
    ~PipeSink() { Finish(); }
    HANDLE WriteEnd() const { return HandleOf(m_fds[1]); }
    // Closing the write end first makes the thread's read return 0 so that join can finish;
    // joining first would hang. Setting the descriptors to -1 makes a second call, such as the one
    // from the destructor, only return the data.
    const std::string &Finish()
    {
        if (m_fds[1] >= 0)
            close(m_fds[1]);
        m_fds[1] = -1;
        if (m_reader.joinable())
            m_reader.join();
        if (m_fds[0] >= 0)
            close(m_fds[0]);
        m_fds[0] = -1;
        return m_data;
    }

private:
    int m_fds[2];
    std::thread m_reader;
    std::string m_data;
};

// A pipe holding the given bytes, its write end closed: a source that cannot seek.
class PipeSource
{
public:
    // Writes the whole string and then closes the write end, so a reader gets the bytes followed
    // by end of file. The short strings used here fit in the pipe's buffer, so the write returns
    // even though nothing is reading yet.
    explicit PipeSource(const std::string &data)
    {
        if (pipe(m_fds) == 0) {
            ssize_t n = write(m_fds[1], data.data(), data.size());
            (void)n;
            close(m_fds[1]);
        }
    }
    ~PipeSource() { close(m_fds[0]); }
    HANDLE ReadEnd() const { return HandleOf(m_fds[0]); }

private:
    int m_fds[2];
};

// Reads the entry's size first, then unpacks into a buffer one byte larger and trims it back.
// result carries the status of the last call made. An empty entry still gets a one-byte buffer and
// yields an empty string, so a password failure on it would still be reported.
std::string UnzipWhole(ZipHandle *h, int index, ZipResult &result)
{
    ZipEntry e;
    result = GetZipEntryInfo(h, index, &e);
    if (result != kZipOk)
        return std::string();
    std::string out(size_t(e.unc_size) + 1, '\0');
    if (e.unc_size == 0) {
        result = UnzipItemToMemory(h, index, out.data(), 1);
        return std::string();
    }
    result = UnzipItemToMemory(h, index, out.data(), unsigned(out.size()));
    out.resize(size_t(e.unc_size));
    return out;
}

// Returns the writer's finished archive as bytes, or an empty string if GetZipWriterMemory fails.
// The round trip shows that this call ends the archive: later adds return kZipEnded.
std::string MemoryArchive(ZipHandle *h)
{
    void *block = nullptr;
    unsigned length = 0;
    if (GetZipWriterMemory(h, &block, &length) != kZipOk)
        return std::string();
    return std::string(static_cast<char *>(block), length);
}

// The fixed seed 7 makes the bytes the same on every run, so sizes and outcomes repeat.
std::string Incompressible(size_t n)
{
    std::mt19937 generator(7);
    std::string data(n, '\0');
    for (char &c : data)
        c = char(generator());
    return data;
}

// Turns a result code into the writer's message, cut to fit 79 characters plus the terminator.
std::string WriterText(ZipResult code)
{
    char text[80];
    FormatZipWriterMessage(code, text, sizeof text);
    return text;
}

} // namespace

// Mapping passes nullptr so that the writer allocates its own block; CallerMemory writes into the
// test's vector; Pipe is a sink that cannot seek.
enum class OutputKind { File, Handle, CallerMemory, Mapping, Pipe };

struct RoundTripCase
{
    const char *name;
    OutputKind output;
    // nullptr means an unencrypted archive.
    const char *password;
};

class ZipRoundTrip : public testing::TestWithParam<RoundTripCase>
{};

TEST_P(ZipRoundTrip, ReadsBackWhatWasWritten)
{
    const RoundTripCase &c = GetParam();
    TempProgramDir dir;
    std::string fox = "The quick brown fox jumps over the lazy dog.\n";
    dir.writeFile("src\\fox.txt", fox);
    SetTimes(dir.path() / "src/fox.txt", 1500000000, 1600000000);
    std::string binary = Incompressible(40000);
    dir.writeFile("src\\data.bin", binary);
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "sentence number " + std::to_string(i) + " of the talk\n";

    // 256 KiB for CallerMemory; the Mapping case asks the writer for the same size.
    std::vector<char> callerBlock(1 << 18);
    CFile handleFile;
    PipeSink sink;
    ZipHandle *h = nullptr;
    switch (c.output) {
    case OutputKind::File:
        h = CreateZipWriterFile(dir.programPath() + "out.zip", c.password);
        break;
    case OutputKind::Handle:
        ASSERT_TRUE(handleFile.Open(dir.programPath() + "out.bin",
                                    CFile::modeCreate | CFile::modeReadWrite));
        // Fifty filler bytes come before the handle's position. The archive must then start at
        // offset 50, as records[0].offset confirms, and must still read back whole from memory.
        handleFile.Write(std::string(50, '#').data(), 50);
        h = CreateZipWriterHandle(handleFile.m_hFile, c.password);
        break;
    case OutputKind::CallerMemory:
        h = CreateZipWriterMemory(callerBlock.data(), unsigned(callerBlock.size()), c.password);
        break;
    case OutputKind::Mapping:
        h = CreateZipWriterMemory(nullptr, 1 << 18, c.password);
        break;
    case OutputKind::Pipe:
        h = CreateZipWriterHandle(sink.WriteEnd(), c.password);
        break;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(IsZipWriterHandle(h));
    EXPECT_FALSE(IsZipReaderHandle(h));

    CFile source;
    ASSERT_TRUE(source.Open(dir.programPath() + "src\\data.bin", CFile::modeRead));
    source.Seek(1000, CFile::begin); // rewound by the writer
    EXPECT_EQ(AddZipItemFile(h, "docs\\fox.txt", dir.programPath() + "src\\fox.txt"), kZipOk);
    EXPECT_EQ(AddZipItemMemory(h, "big.txt", text.data(), unsigned(text.size())), kZipOk);
    // a.ZIP is stored rather than deflated because of its extension (method 0 below).
    EXPECT_EQ(AddZipItemMemory(h, "a.ZIP", "already packed", 14), kZipOk);
    EXPECT_EQ(AddZipItemFolder(h, "docs"), kZipOk);
    // data.bin later unpacks to the whole binary, which shows that the handle is read from its
    // start, not from offset 1000.
    EXPECT_EQ(AddZipItemHandle(h, "data.bin", source.m_hFile), kZipOk);
    EXPECT_EQ(AddZipItemMemory(h, "empty.txt", "", 0), kZipOk);
    source.Close();

    std::string archive;
    switch (c.output) {
    case OutputKind::File:
        // A file writer has no memory image to hand out.
        EXPECT_EQ(GetZipWriterMemory(h, nullptr, nullptr), kZipNotMemory);
        EXPECT_EQ(CloseZipWriter(h), kZipOk);
        archive = ReadBytes(dir.path() / "out.zip");
        break;
    case OutputKind::Handle:
        EXPECT_EQ(CloseZipWriter(h), kZipOk);
        handleFile.Close();
        archive = ReadBytes(dir.path() / "out.bin");
        break;
    case OutputKind::CallerMemory:
    case OutputKind::Mapping:
        // Fetching the memory image ends the archive, so a later add returns kZipEnded, yet
        // CloseZipWriter still succeeds.
        archive = MemoryArchive(h);
        EXPECT_EQ(AddZipItemMemory(h, "late.txt", "x", 1), kZipEnded);
        EXPECT_EQ(CloseZipWriter(h), kZipOk);
        break;
    case OutputKind::Pipe:
        EXPECT_EQ(CloseZipWriter(h), kZipOk);
        // The pipe's write end is closed here, only after CloseZipWriter, which ends the reader
        // thread; archive then holds every byte written.
        archive = sink.Finish();
        break;
    }
    ASSERT_FALSE(archive.empty());

    ZipHandle *r = OpenZipFromMemory(archive.data(), unsigned(archive.size()), c.password);
    ASSERT_NE(r, nullptr);
    ZipEntry e;
    // Index -1 asks about the archive as a whole; its index field then holds the entry count,
    // which is 6.
    ASSERT_EQ(GetZipEntryInfo(r, -1, &e), kZipOk);
    ASSERT_EQ(e.index, 6);
    // Names come back with forward slashes, and the folder with one trailing slash, in the order
    // the items were added.
    struct Expected
    {
        const char *name;
        std::string data;
    } expected[] = {{"docs/fox.txt", fox}, {"big.txt", text},    {"a.ZIP", "already packed"},
                    {"docs/", ""},         {"data.bin", binary}, {"empty.txt", ""}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        ASSERT_EQ(GetZipEntryInfo(r, i, &e), kZipOk);
        EXPECT_STREQ(e.name, expected[i].name);
        // Entry 3 is the folder, which has no data to unpack.
        if (i == 3)
            continue;
        ZipResult result;
        EXPECT_EQ(UnzipWhole(r, i, result), expected[i].data);
        EXPECT_EQ(result, kZipOk);
    }
    ASSERT_EQ(GetZipEntryInfo(r, 0, &e), kZipOk);
    // FILETIME counts 100 ns ticks, so 1600000000 s gives 1600000000 × 10,000,000 plus the epoch
    // offset, and whole seconds survive exactly.
    EXPECT_EQ(FileTimeToULL(e.mtime), 1600000000ULL * 10000000ULL + FILETIME_UNIX_EPOCH);
    EXPECT_EQ(FileTimeToULL(e.atime), 1500000000ULL * 10000000ULL + FILETIME_UNIX_EPOCH);
    ASSERT_EQ(GetZipEntryInfo(r, 3, &e), kZipOk);
    EXPECT_EQ(e.attributes, FILE_ATTRIBUTE_DIRECTORY);

    // Unzipped to a file, the item gets back its time.
    ASSERT_EQ(UnzipItemToFile(r, 0, dir.programPath() + "back\\fox.txt"), kZipOk);
    struct stat st;
    ASSERT_EQ(stat((dir.path() / "back/fox.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1600000000);
    EXPECT_EQ(ReadBytes(dir.path() / "back/fox.txt"), fox);
    CloseZipReader(r);

    // Both no password and one that differs only in case must fail on every entry that has data.
    // The folder (3) and the empty entry (5) are skipped.
    if (c.password != nullptr) {
        for (const char *wrong : {(const char *)nullptr, "Secret"}) {
            r = OpenZipFromMemory(archive.data(), unsigned(archive.size()), wrong);
            ASSERT_NE(r, nullptr);
            for (int i : {0, 1, 2, 4}) {
                ZipResult result;
                UnzipWhole(r, i, result);
                EXPECT_EQ(result, kZipPassword) << i;
            }
            CloseZipReader(r);
        }
    }

    // The layout: methods, flags, attributes, and where the sizes are.
    bool seekable = c.output != OutputKind::Pipe;
    bool encrypted = c.password != nullptr;
    auto records = zipfixture::Parse(archive);
    ASSERT_EQ(records.size(), 6u);
    // The Handle archive begins after the 50 filler bytes.
    const uint32_t start = c.output == OutputKind::Handle ? 50 : 0;
    EXPECT_EQ(records[0].offset, start);
    // a.ZIP and the folder are stored; all the others are deflated, even the empty entry and the
    // random data.bin.
    uint32_t methods[] = {8, 8, 0, 0, 8, 8};
    for (size_t i = 0; i < records.size(); ++i) {
        const auto &rec = records[i];
        SCOPED_TRACE(rec.name);
        EXPECT_EQ(rec.versionMadeBy, 0x0B17u);
        EXPECT_EQ(rec.method, methods[i]);
        bool isFolder = i == 3;
        // Traced: a pipe without a password gives 8 for all entries; a pipe with one gives 9 for
        // items with data and 8 for the folder. A seekable encrypted archive gives 9 for items and
        // 0 for the folder; seekable unencrypted gives 2 for deflated entries and 0 for stored
        // ones.
        uint32_t flags = !seekable || (encrypted && !isFolder) ? (encrypted && !isFolder ? 9 : 8)
                         : rec.method == 8                     ? 2
                                                               : 0;
        EXPECT_EQ(rec.flags, flags);
        EXPECT_EQ(rec.localFlags, flags);
        // Without the 8 flag, the CRC and sizes are already known in the local header, so both
        // copies must match.
        if ((flags & 8) == 0) {
            EXPECT_EQ(rec.localCrc, rec.crc);
            EXPECT_EQ(rec.localCompressed, rec.compressed);
            EXPECT_EQ(rec.localUncompressed, rec.uncompressed);
        } else {
            // The data descriptor follows the data.
            size_t descriptor = start + rec.offset - start + 30 + rec.name.size()
                                + rec.localExtra.size() + rec.compressed;
            // The descriptor's signature comes first, then a CRC that must equal the central
            // record's.
            EXPECT_EQ(zipfixture::Get32(archive, descriptor), 0x08074B50u);
            EXPECT_EQ(zipfixture::Get32(archive, descriptor + 4), rec.crc);
        }
        // Local and central extra fields have fixed lengths, and the local one begins with these
        // five bytes.
        EXPECT_EQ(rec.localExtra.size(), 17u);
        EXPECT_EQ(rec.localExtra.substr(0, 5), std::string("UT\x0D\x00\x07", 5));
        EXPECT_EQ(rec.centralExtra.size(), 9u);
    }
    // These are the expected values for an item added from a file (0), from memory (1) and as a
    // folder (3).
    EXPECT_EQ(records[0].external, 0x81800000u);
    EXPECT_EQ(records[1].external, 0x80000000u);
    EXPECT_EQ(records[3].external, 0x41C00010u);
    EXPECT_EQ(records[3].name, "docs/");
    EXPECT_EQ(records[4].external, 0x81800000u); // from a seekable handle
}

// Each case's name becomes the test's suffix. Every sink is tried unencrypted and encrypted,
// except CallerMemory, which is only unencrypted, and Mapping, which is only encrypted.
INSTANTIATE_TEST_SUITE_P(
    Outputs, ZipRoundTrip,
    testing::Values(RoundTripCase{"File", OutputKind::File, nullptr},
                    RoundTripCase{"FileEncrypted", OutputKind::File, "secret"},
                    RoundTripCase{"Handle", OutputKind::Handle, nullptr},
                    RoundTripCase{"HandleEncrypted", OutputKind::Handle, "secret"},
                    RoundTripCase{"CallerMemory", OutputKind::CallerMemory, nullptr},
                    RoundTripCase{"MappingEncrypted", OutputKind::Mapping, "secret"},
                    RoundTripCase{"Pipe", OutputKind::Pipe, nullptr},
                    RoundTripCase{"PipeEncrypted", OutputKind::Pipe, "secret"}),
    [](const testing::TestParamInfo<RoundTripCase> &info) { return info.param.name; });

TEST(ZipWriter, FileAttributesAndDosTime)
{
    TempProgramDir dir;
    dir.writeFile("ro.txt", "read only");
    dir.writeFile("tool", std::string("\x7F"
                                      "ELF\x02\x01",
                                      6));
    // 2021-05-06 10:15:37 UTC.
    SetTimes(dir.path() / "ro.txt", 1620296137, 1620296137);
    fs::permissions(dir.path() / "ro.txt", fs::perms::owner_read | fs::perms::group_read);

    ZipHandle *h = CreateZipWriterMemory(nullptr, 4096, nullptr);
    ASSERT_EQ(AddZipItemFile(h, "ro.txt", dir.programPath() + "ro.txt"), kZipOk);
    ASSERT_EQ(AddZipItemFile(h, "tool", dir.programPath() + "tool"), kZipOk);
    std::string archive = MemoryArchive(h);
    CloseZipWriter(h);

    auto records = zipfixture::Parse(archive);
    ASSERT_EQ(records.size(), 2u);
    // DOS time has two-second steps: 10:15:37 packs hour 10, minute 15 and 37/2 = 18.
    EXPECT_EQ(records[0].dosTime, (10u << 11) | (15u << 5) | 18u);
    // The date packs years since 1980 (41), month 5 and day 6.
    EXPECT_EQ(records[0].dosDate, ((2021u - 1980u) << 9) | (5u << 5) | 6u);
    // With owner and group read only, the reader maps the attributes back to
    // FILE_ATTRIBUTE_READONLY.
    EXPECT_EQ(records[0].external, 0x81000001u);
    EXPECT_EQ(records[1].external, 0x81C00000u);

    ZipHandle *r = OpenZipFromMemory(archive.data(), unsigned(archive.size()), nullptr);
    ZipEntry e;
    ASSERT_EQ(GetZipEntryInfo(r, 0, &e), kZipOk);
    EXPECT_EQ(e.attributes, FILE_ATTRIBUTE_READONLY);
    CloseZipReader(r);
}

TEST(ZipWriter, NamesGetForwardSlashesButGbkCharactersStayWhole)
{
    ZipHandle *h = CreateZipWriterMemory(nullptr, 4096, nullptr);
    // 0x95 0x5C is one GBK character whose second byte is a backslash.
    EXPECT_EQ(AddZipItemMemory(h, "sub\\dir\\\x95\x5C.txt", "x", 1), kZipOk);
    // The trailing backslash becomes the folder's single trailing slash.
    EXPECT_EQ(AddZipItemFolder(h, "sub\\dir\\"), kZipOk);
    std::string archive = MemoryArchive(h);
    CloseZipWriter(h);
    auto records = zipfixture::Parse(archive);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "sub/dir/\x95\x5C.txt");
    EXPECT_EQ(records[1].name, "sub/dir/");
}

TEST(ZipWriter, AlreadyCompressedDataIsStored)
{
    // Only the last extension counts, compared without case. a.ZIP, i.LZH, d.Z and e.z are stored,
    // while f.gz.txt and g.zip\inner are deflated because the packed extension is not last. l.gzip
    // and noext are deflated too.
    struct Case
    {
        const char *name;
        uint32_t method;
    } cases[] = {{"a.ZIP", 0},    {"b.tgz", 0},        {"c.txt", 8}, {"d.Z", 0},   {"e.z", 0},
                 {"f.gz.txt", 8}, {"g.zip\\inner", 8}, {"noext", 8}, {"h.arj", 0}, {"i.LZH", 0},
                 {"j.zoo", 0},    {"k.arc", 0},        {"l.gzip", 8}};
    ZipHandle *h = CreateZipWriterMemory(nullptr, 8192, nullptr);
    for (const Case &c : cases)
        EXPECT_EQ(AddZipItemMemory(h, c.name, "some data", 9), kZipOk) << c.name;
    std::string archive = MemoryArchive(h);
    CloseZipWriter(h);
    auto records = zipfixture::Parse(archive);
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].method, cases[i].method) << cases[i].name;
}

TEST(ZipWriter, MemoryBlockThatFillsUp)
{
    // 300 bytes hold the small item but not 1000 random bytes.
    std::vector<char> block(300);
    ZipHandle *h = CreateZipWriterMemory(block.data(), unsigned(block.size()), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(AddZipItemMemory(h, "small.txt", "tiny", 4), kZipOk);
    std::string noise = Incompressible(1000);
    EXPECT_EQ(AddZipItemMemory(h, "noise.bin", noise.data(), unsigned(noise.size())),
              kZipMemoryFull);
    // After a failure, every later call reports kZipEarlierError, and kZipMostRecent formats the
    // last result.
    EXPECT_EQ(AddZipItemMemory(h, "more.txt", "x", 1), kZipEarlierError);
    EXPECT_EQ(WriterText(kZipMostRecent), "Caller: there was a previous error");
    EXPECT_EQ(GetZipWriterMemory(h, nullptr, nullptr), kZipEarlierError);
    EXPECT_EQ(CloseZipWriter(h), kZipEarlierError);

    // A zero-sized caller block is refused when the writer is created.
    EXPECT_EQ(CreateZipWriterMemory(block.data(), 0, nullptr), nullptr);
    EXPECT_EQ(WriterText(kZipMostRecent), "Caller: not enough space allocated for memory zipfile");
}

TEST(ZipWriter, ArgumentsAndHandleKinds)
{
    TempProgramDir dir;
    EXPECT_EQ(CloseZipWriter(nullptr), kZipArguments);
    EXPECT_EQ(AddZipItemFolder(nullptr, "x"), kZipArguments);
    // Missing parent folders are not created, so the call returns nullptr.
    EXPECT_EQ(CreateZipWriterFile(dir.programPath() + "missing\\folder\\out.zip", nullptr),
              nullptr);
    EXPECT_EQ(WriterText(kZipMostRecent), "Couldn't create/open file");

    // A reader handle is refused and stays usable.
    std::string archive = zipfixture::Build({{"a.txt", "A"}});
    ZipHandle *r = OpenZipFromMemory(archive.data(), unsigned(archive.size()), nullptr);
    ASSERT_NE(r, nullptr);
    // Reader handles are refused with kZipWrongKind and are not closed, as the later reads show.
    EXPECT_EQ(CloseZipWriter(r), kZipWrongKind);
    EXPECT_EQ(AddZipItemMemory(r, "b.txt", "B", 1), kZipWrongKind);
    ZipEntry e;
    EXPECT_EQ(GetZipEntryInfo(r, 0, &e), kZipOk);
    EXPECT_STREQ(e.name, "a.txt");
    EXPECT_EQ(CloseZipReader(r), kZipOk);

    ZipHandle *h = CreateZipWriterMemory(nullptr, 4096, nullptr);
    ASSERT_NE(h, nullptr);
    // An empty name is refused.
    EXPECT_EQ(AddZipItemMemory(h, "", "x", 1), kZipArguments);
    EXPECT_EQ(AddZipItemFile(h, "x.txt", dir.programPath() + "missing.txt"), kZipCannotOpen);
    // Names that would unpack outside a base folder are refused before anything is written.
    for (const char *name : {"../evil.txt", "a\\..\\..\\evil.txt", "/abs.txt", "\\abs.txt",
                             "C:\\evil.txt", "c:evil.txt", ".."}) {
        SCOPED_TRACE(name);
        // Each name is refused both as an item and as a folder: parent steps, roots with either
        // slash, drive letters with or without a slash, and a bare "..".
        EXPECT_EQ(AddZipItemMemory(h, name, "x", 1), kZipArguments);
        EXPECT_EQ(AddZipItemFolder(h, name), kZipArguments);
    }
    std::string written = MemoryArchive(h);
    EXPECT_EQ(written.size(), 22u); // the end record alone
    EXPECT_EQ(CloseZipWriter(h), kZipOk);

    // The writer's formatter has no text for kZipPassword.
    EXPECT_EQ(WriterText(kZipPassword), "unknown zip result code");
    EXPECT_EQ(WriterText(kZipCorrupt), "Zipfile is corrupt or not a zipfile");
    char small[5];
    // Returns the full message length (7) but copies only what fits: 4 characters plus the
    // terminator in 5 bytes.
    EXPECT_EQ(FormatZipWriterMessage(kZipOk, small, sizeof small), 7u);
    EXPECT_STREQ(small, "Succ");
}

TEST(ZipWriter, SourcesThatCannotSeek)
{
    ZipHandle *h = CreateZipWriterMemory(nullptr, 4096, nullptr);
    PipeSource sized("0123456789");
    PipeSource whole("all of it");
    // Only 4 of the 10 bytes are taken, so the entry unpacks to "0123"; the unsized pipe is read
    // to end of file.
    EXPECT_EQ(AddZipItemHandleSized(h, "sized.txt", sized.ReadEnd(), 4), kZipOk);
    EXPECT_EQ(AddZipItemHandle(h, "whole.txt", whole.ReadEnd()), kZipOk);
    std::string archive = MemoryArchive(h);
    CloseZipWriter(h);
    auto records = zipfixture::Parse(archive);
    ASSERT_EQ(records.size(), 2u);
    // A pipe source gets the same external value as a memory item.
    EXPECT_EQ(records[0].external, 0x80000000u);

    ZipHandle *r = OpenZipFromMemory(archive.data(), unsigned(archive.size()), nullptr);
    ZipResult result;
    EXPECT_EQ(UnzipWhole(r, 0, result), "0123");
    EXPECT_EQ(UnzipWhole(r, 1, result), "all of it");
    CloseZipReader(r);

    // A stored item of unknown size cannot be announced in its header; with a data descriptor
    // (here: encryption) the writer cannot change its mind afterwards.
    h = CreateZipWriterMemory(nullptr, 4096, "pw");
    PipeSource packed("gz data");
    // The refused item leaves no entry: the archive ends with one entry, and the next item lands
    // at index 0.
    EXPECT_EQ(AddZipItemHandle(h, "x.gz", packed.ReadEnd()), kZipSizeChanged);
    EXPECT_EQ(AddZipItemMemory(h, "next.txt", "fine", 4), kZipOk);
    archive = MemoryArchive(h);
    CloseZipWriter(h);
    r = OpenZipFromMemory(archive.data(), unsigned(archive.size()), "pw");
    ZipEntry e;
    ASSERT_EQ(GetZipEntryInfo(r, -1, &e), kZipOk);
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(UnzipWhole(r, 0, result), "fine");
    CloseZipReader(r);
}
