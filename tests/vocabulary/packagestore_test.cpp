// The subtitle package store on real SQLite files below a temporary SubTitles folder: probing,
// loading and unpacking, storing, unopenable and foreign files, damaged packages, and the text
// and file buffers it uses.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "tests/library/zipfixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/status.h"
#include "vocabulary/bufferutils.h"
#include "vocabulary/detailwordpane.h"

namespace fs = std::filesystem;

namespace {

// Two different 40-character lower-case hex keys; an upper-cased copy of kKey is used below to
// check that keys are stored in lower case.
const CString kKey = "3f786850e387550fdab836ed7e6dc881de23001b";
const CString kOtherKey = "89e6c98d92887913cadf06b2adb97f26cde4849b";

// Rows of a store file as key -> package, and the table's creating statement.
struct StoreContent
{
    // The "create table" text as the store file keeps it; empty when the table is missing.
    std::string schema;
    std::vector<std::pair<std::string, std::string>> rows;
};

StoreContent ReadStore(const fs::path &file)
{
    StoreContent content;
    sqlite3 *db = nullptr;
    // Read-only and without the create flag, so a missing file fails to open here instead of being
    // made by the read.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "select sql from sqlite_master where name = 'tablename'", -1, &stmt,
                           nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            content.schema = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_prepare_v2(db, "select strkeyword, DATA from tablename", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            content.rows.emplace_back(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                std::string(static_cast<const char *>(sqlite3_column_blob(stmt, 1)),
                            size_t(sqlite3_column_bytes(stmt, 1))));
        sqlite3_finalize(stmt);
    }
    // Runs even when the open failed, since sqlite3_open_v2 can still hand back a handle; closing
    // a null handle does nothing.
    sqlite3_close(db);
    return content;
}

// A store file written by another hand, holding one package.
void WriteForeignStore(const fs::path &file, const CString &strKey, const std::string &package)
{
    // Same columns as the program's table but other statement text, so the probe cannot rely on
    // the schema text; an ASSERT failure returns from this void helper early.
    fs::create_directories(file.parent_path());
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table tablename(strkeyword varchar(200) primary key, DATA blob)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "insert into tablename values(?, ?)", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, strKey.GetString(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, package.data(), int(package.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

class PackageStore : public testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp points every path of theApp below the temporary folder, so no test touches a real
        // store.
        fs::create_directories(dir.path() / "SubTitles");
        fs::create_directories(dir.path() / "AppData" / "Temp");
        theApp.m_strSubtitlesDir = dir.programPath() + "SubTitles\\";
        theApp.m_strSubtitleStorePath = dir.programPath() + "SubTitles\\DorvEngSub.data";
        theApp.m_strTmpJpgPath = dir.programPath() + "AppData\\Temp\\tmpjpg.jpg";
        theApp.m_strTmpScriptPath = dir.programPath() + "AppData\\Temp\\tmpscript.script";
        // A marker value, so a test can see whether a load replaced the current script path.
        theApp.m_strCurScriptPath = "current.script";
        theApp.m_strPackageKey.Empty();
        // Drops any status left pending by earlier code.
        TakePendingStatus();
    }

    fs::path ownStore() const { return dir.path() / "SubTitles" / "DorvEngSub.data"; }
    fs::path temp(const char *name) const { return dir.path() / "AppData" / "Temp" / name; }
    void downloaded(const std::string &package) const
    {
        // The file StorePackage reads as the downloaded package; without it nothing is stored.
        std::ofstream(temp("tmpjpg.jpg"), std::ios::binary) << package;
    }
    CString load(const CString &strKey)
    {
        theApp.m_strPackageKey = strKey;
        // LoadSubtitlePackage reads the key from theApp, so it is set first; the result is the key
        // when a package was found, and empty when none was.
        return pane.LoadSubtitlePackage();
    }

    TempProgramDir dir;
    CDetailWordPane pane;
};

TEST_F(PackageStore, AnEmptyFolderHoldsNothingAndTheFirstStoreMakesTheFile)
{
    EXPECT_EQ(pane.IsPackageStored(kKey), 0);
    EXPECT_EQ(load(kKey), "");
    EXPECT_EQ(theApp.m_strCurScriptPath, "current.script");

    const std::string first = zipfixture::Build({{"talk.script", "first"}});
    downloaded(first);
    CString strUpper = kKey;
    // MakeUpper changes strUpper in place and returns it, so an all upper-case key is what gets
    // stored.
    pane.StorePackage(strUpper.MakeUpper()); // stored in lower case
    StoreContent content = ReadStore(ownStore());
    EXPECT_EQ(content.schema,
              "CREATE TABLE tablename( strkeyword varchar(200) primary key,  DATA blob )");
    ASSERT_EQ(content.rows.size(), 1u);
    EXPECT_EQ(content.rows[0], std::make_pair(std::string(kKey.GetString()), first));
    EXPECT_EQ(pane.IsPackageStored(kKey), 1);

    // A key already stored keeps its package; another key is added beside it.
    downloaded(zipfixture::Build({{"talk.script", "second"}}));
    // The key is already stored, so its first package stays and the second download is not
    // written.
    pane.StorePackage(kKey);
    theApp.m_strPackageKey = kOtherKey;
    // StoreCurrentPackage takes its key from m_strPackageKey.
    pane.StoreCurrentPackage();
    content = ReadStore(ownStore());
    ASSERT_EQ(content.rows.size(), 2u);
    EXPECT_EQ(content.rows[0].second, first);
    EXPECT_EQ(content.rows[1].first, kOtherKey.GetString());

    // No downloaded package: nothing is stored.
    fs::remove(temp("tmpjpg.jpg"));
    // No downloaded file: nothing is stored and no status is posted.
    pane.StorePackage("0000000000000000000000000000000000000000");
    EXPECT_EQ(ReadStore(ownStore()).rows.size(), 2u);
    EXPECT_EQ(TakePendingStatus(), "");
}

TEST_F(PackageStore, APackageInAnyStoreBelowTheFolderIsFoundAndItsScriptBecomesCurrent)
{
    // A ".data" file that is no database, and one whose name only contains ".data", come first.
    dir.writeFile("SubTitles\\a\\junk.data", "not a database");
    // Its name only contains ".data", so it is not one of the store files found.
    dir.writeFile("SubTitles\\a\\b.data.txt", "never a store");
    WriteForeignStore(
        dir.path() / "SubTitles" / "more" / "extra.data", kKey,
        zipfixture::Build(
            {{"readme.txt", "r"}, {"talk.script", "the database"}, {"other.script", "ignored"}}));
    // A stale script, so the check below proves the load overwrote it.
    std::ofstream(temp("tmpscript.script"), std::ios::binary) << "stale";

    EXPECT_EQ(pane.IsPackageStored(kKey), 1);
    EXPECT_EQ(pane.IsPackageStored(kOtherKey), 0);
    EXPECT_EQ(load(kKey), kKey);
    EXPECT_EQ(theApp.m_strCurScriptPath, theApp.m_strTmpScriptPath);
    EXPECT_EQ(ReadBytes(temp("tmpscript.script")), "the database"); // the first ".script" entry
    // The two files that end in ".data": junk.data and extra.data.
    EXPECT_EQ(theApp.m_arrDataFiles.GetSize(), 2);
    EXPECT_EQ(TakePendingStatus(), "");

    // The script listing takes the folder's own files only.
    dir.writeFile("SubTitles\\x.script", "x");
    // In a subfolder, so it must be left out of the listing.
    dir.writeFile("SubTitles\\a\\y.script", "y");
    pane.CollectStoreScriptFiles();
    ASSERT_EQ(pane.m_arrStoreScriptFiles.GetSize(), 1);
    EXPECT_EQ(pane.m_arrStoreScriptFiles[0], theApp.m_strSubtitlesDir + "x.script");
}

TEST_F(PackageStore, AStoreThatCannotBeOpenedEndsTheProbeButNotTheLoad)
{
    // A link to a missing target, named so that it comes before the real store and the probe meets
    // it first.
    fs::create_symlink(dir.path() / "nowhere.data", dir.path() / "SubTitles" / "0gone.data");
    WriteForeignStore(dir.path() / "SubTitles" / "1real.data", kKey,
                      zipfixture::Build({{"talk.script", "found"}}));

    // The probe stops at the store it cannot open and reports nothing found, while the load goes
    // on and finds the package in 1real.data.
    EXPECT_EQ(pane.IsPackageStored(kKey), 0);
    EXPECT_EQ(load(kKey), kKey);
    EXPECT_EQ(ReadBytes(temp("tmpscript.script")), "found");
}

TEST_F(PackageStore, ADamagedPackageIsReportedAndDeleted)
{
    // Not a zip, an empty zip, and a zip without any ".script" entry: each counts as damaged.
    for (const std::string &package :
         {std::string("not a zip"), zipfixture::Build({}), zipfixture::Build({{"a.txt", "x"}})}) {
        SCOPED_TRACE(package.size());
        fs::remove(ownStore());
        downloaded(package);
        pane.StorePackage(kKey);
        // Removed here so the check below shows the load deleted its own copy of the package.
        fs::remove(temp("tmpjpg.jpg"));

        EXPECT_EQ(load(kKey), kKey);
        int nKind = 0, nSeconds = 0;
        // The damaged-store message, with kind 1 and shown for 10 seconds.
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "字幕库文件已经破损！");
        EXPECT_EQ(nKind, 1);
        EXPECT_EQ(nSeconds, 10);
        EXPECT_FALSE(fs::exists(temp("tmpjpg.jpg")));
        EXPECT_EQ(theApp.m_strCurScriptPath, "current.script");
    }
}

TEST(PackageBuffers, ConversionsFillTheCallersBufferOnlyWhenItIsLargeEnough)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // "中文" in the program's code page and in UTF-8.
    for (const Case &c :
         {Case{"abc", "abc"}, Case{"\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"}, Case{"", ""}}) {
        // nNeeded counts the terminating zero: "abc" needs 4 bytes, the two-character case 6 + 1 =
        // 7, and the empty string 1.
        SCOPED_TRACE(c.expected);
        const int nNeeded = int(std::strlen(c.expected)) + 1;
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        // One byte short: the call returns 0, sets the capacity to the size needed and leaves the
        // buffer alone.
        int nCapacity = nNeeded - 1;
        EXPECT_EQ(AnsiToUtf8Buffer(c.text, buffer, nCapacity), 0);
        EXPECT_EQ(nCapacity, nNeeded);
        EXPECT_EQ(buffer[0], '#');
        nCapacity = int(sizeof buffer);
        EXPECT_EQ(AnsiToUtf8Buffer(c.text, buffer, nCapacity), 1);
        EXPECT_EQ(nCapacity, nNeeded);
        EXPECT_STREQ(buffer, c.expected);

        char back[16];
        nCapacity = int(sizeof back);
        // Converting the UTF-8 text back must give the original bytes.
        EXPECT_EQ(Utf8ToAnsiBuffer(c.expected, back, nCapacity), 1);
        EXPECT_STREQ(back, c.text);
    }
    int nCapacity = 8;
    char buffer[8];
    // A null source or a null buffer returns 0.
    EXPECT_EQ(AnsiToUtf8Buffer(nullptr, buffer, nCapacity), 0);
    EXPECT_EQ(Utf8ToAnsiBuffer("a", nullptr, nCapacity), 0);

    EXPECT_EQ(AnsiCharToWide("\xD6\xD0\xCE\xC4"), u'\u4E2D');
    // Only the first character is converted, so the bytes after "A" do not matter; an empty string
    // gives 0.
    EXPECT_EQ(AnsiCharToWide("A\xD6\xD0"), u'A');
    EXPECT_EQ(AnsiCharToWide(""), 0);
}

TEST(PackageBuffers, AWholeFileIsReadOrNothing)
{
    TempProgramDir dir;
    dir.writeFile("some.bin", std::string("a\0b\xFF", 4));
    dir.writeFile("empty.bin", "");
    // 99 so the check below shows the call writes the size.
    size_t nSize = 99;
    FileBuffer buffer = ReadWholeFile(dir.programPath() + "some.bin", nSize);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(buffer.get()), nSize),
              std::string("a\0b\xFF", 4));
    FreeFileBuffer(buffer);
    // FreeFileBuffer also empties the handle it is given.
    EXPECT_FALSE(buffer);
    // An empty file still gives a non-null buffer, with size 0.
    EXPECT_TRUE(ReadWholeFile(dir.programPath() + "empty.bin", nSize));
    EXPECT_EQ(nSize, 0u);
    // A missing file gives a null buffer and sets the size to 0.
    EXPECT_FALSE(ReadWholeFile(dir.programPath() + "missing.bin", nSize));
    EXPECT_EQ(nSize, 0u);

    // A file above the bound is not read (sparse: no disk space is used).
    dir.writeFile("huge.bin", "");
    // resize_file extends the empty file to one byte past the bound; ReadWholeFile must refuse it
    // and report size 0.
    std::filesystem::resize_file(dir.path() / "huge.bin", kMaxWholeFileBytes + 1);
    EXPECT_FALSE(ReadWholeFile(dir.programPath() + "huge.bin", nSize));
    EXPECT_EQ(nSize, 0u);
}

} // namespace
