/*
 * Tests CProfileStore, a store of section/entry settings kept in a UTF-8 INI file under the folder
 * named by QUILLMERE_CONFIG_DIR. The fixture points that variable at a fresh scratch folder before
 * each test and restores it afterwards. SetKey must come before writes, and it chooses the file
 * name from its two arguments. A second store opened on the same key reads what the first wrote.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/profile.h"
#include "tempdir.h"

namespace {

// Points the settings folder at a temporary folder for one test.
class ProfileTest : public testing::Test
{
protected:
    // Any earlier value is remembered before it is overwritten, so TearDown can put it back
    // exactly.
    void SetUp() override
    {
        if (const char *old = std::getenv("QUILLMERE_CONFIG_DIR"))
            m_oldConfigDir = old;
        setenv("QUILLMERE_CONFIG_DIR", dir.Os().c_str(), 1);
    }
    // When no value existed before, the variable is unset, so the scratch folder's path does not
    // leak into later tests.
    void TearDown() override
    {
        if (m_oldConfigDir)
            setenv("QUILLMERE_CONFIG_DIR", m_oldConfigDir->c_str(), 1);
        else
            unsetenv("QUILLMERE_CONFIG_DIR");
    }

    // A member, so it exists before SetUp runs and dir.Os() can be used there.
    TempDir dir;

private:
    std::optional<std::string> m_oldConfigDir;
};

} // namespace

TEST_F(ProfileTest, ValuesSurviveAReloadAndAreUtf8OnDisk)
{
    {
        // The inner scope ends this store before a second one reads, so the values must come from
        // the file.
        CProfileStore store;
        store.SetKey("Quillmere", "Reader");
        // The file lives at config folder / first key part / second key part with ".ini" appended.
        EXPECT_EQ(store.GetFilePath(), dir.Os("Quillmere/Reader.ini"));
        EXPECT_TRUE(store.WriteString("Settings", "LastFile", "D:\\课程\\第一课.mp3"));
        EXPECT_TRUE(store.WriteInt("Settings", "Volume", 80));
        EXPECT_TRUE(store.WriteInt("Window", "Left", -12));
        // Leading and trailing spaces, a newline and quotes must all survive the round trip
        // through the file.
        EXPECT_TRUE(store.WriteString("Settings", "Note", " two\nlines \"quoted\" "));
    }
    CProfileStore store;
    store.SetKey("Quillmere", "Reader");
    EXPECT_EQ(store.GetString("Settings", "LastFile"), "D:\\课程\\第一课.mp3");
    EXPECT_EQ(store.GetString("SETTINGS", "lastfile"), "D:\\课程\\第一课.mp3"); // any case
    EXPECT_EQ(store.GetInt("Settings", "Volume", 5), 80u);
    // GetInt returns an unsigned value. The stored -12 comes back as its unsigned pattern, and
    // casting to int restores -12.
    EXPECT_EQ(int(store.GetInt("Window", "Left", 0)), -12);
    EXPECT_EQ(store.GetString("Settings", "Note"), " two\nlines \"quoted\" ");
    // The value is stored on disk as UTF-8 in key=value form, one entry per line.
    EXPECT_NE(dir.ReadFile("Quillmere/Reader.ini").find(U8(u8"LastFile=D:\\课程\\第一课.mp3\n")),
              std::string::npos);
}

TEST_F(ProfileTest, DefaultsDeletesAndOverwrites)
{
    CProfileStore store;
    // Before SetKey there is no file to use, so writes fail and reads give the default.
    EXPECT_FALSE(store.WriteInt("S", "E", 1)); // no key chosen yet
    EXPECT_EQ(store.GetInt("S", "E", 7), 7u);

    store.SetKey("Quillmere", "Reader");
    EXPECT_EQ(store.GetString("S", "Missing", "默认"), "默认");
    EXPECT_EQ(store.GetString("S", "Missing"), "");
    store.WriteString("S", "Text", "abc");
    // An entry that does not parse as a number yields the caller's default.
    EXPECT_EQ(store.GetInt("S", "Text", 3), 3u); // not a number: the default
    store.WriteInt("S", "E", 1);
    // Section and entry names match regardless of case, so this overwrites the entry written just
    // before.
    store.WriteInt("s", "e", 2); // same entry in another case
    EXPECT_EQ(store.GetInt("S", "E", 0), 2u);

    EXPECT_TRUE(store.DeleteEntry("S", "E"));
    EXPECT_EQ(store.GetInt("S", "E", 9), 9u);
    // A null entry name with a null value removes the whole section.
    EXPECT_TRUE(store.WriteString("S", nullptr, nullptr)); // deletes the section
    EXPECT_EQ(store.GetString("S", "Text", "gone"), "gone");

    // A fresh store on the same key shows that the deletions reached the file.
    CProfileStore reloaded;
    reloaded.SetKey("Quillmere", "Reader");
    EXPECT_EQ(reloaded.GetString("S", "Text", "gone"), "gone");
}
