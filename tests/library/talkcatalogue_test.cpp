// The talk catalogue on a real SQLite file written by the sample-data kit: listing by category
// and sort key, the checks that keep other text out of the statements, the talk item text and what
// is read back from it, the media look-up in the playlist folder and a missing catalogue.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "library/talkcatalogue.h"
#include "tests/support/fixtures.h"
#include "tools/fixtures.h"
#include "tools/sampledata.h"

namespace {

// Each test gets a fresh program folder holding the small sample catalogue, with the application's
// catalogue path and playlist folder pointed into it and the status text cleared.
class TalkCatalogue : public testing::Test
{
protected:
    void SetUp() override
    {
        // The catalogue file is written before its path is given to the application, so a
        // connection opened inside a test finds it already there; catalogueFile creates the
        // folders that it needs.
        sampledata::WriteCatalogue(catalogueFile(), sampledata::SmallCatalogue(), {2});
        // This backslash path and catalogueFile's std::filesystem path must name the same file;
        // the missing-catalogue test removes one and expects opening through the other to fail.
        theApp.m_strTalkDbPath = dir.programPath() + "AppData\\BasicDict\\QORINFO.script";
        // The trailing backslash matters: the expected media paths below are this folder and a
        // file name joined directly, for example programPath + "Playlist\\talk3.mp4".
        theApp.m_strPlaylistDir = dir.programPath() + "Playlist\\";
        theApp.m_strStatusText.Empty();
    }
    // Resets the shared application strings so that one test's paths or status never reach the
    // next test.
    void TearDown() override
    {
        theApp.m_strTalkDbPath.Empty();
        theApp.m_strPlaylistDir.Empty();
        theApp.m_strStatusText.Empty();
        // Each TalkDbConnection must close the pane's connection when it goes out of scope; a
        // pointer still set here means one was left open.
        EXPECT_EQ(pane.m_pTalkDb, nullptr) << "a catalogue connection was left open";
    }
    // Creates AppData/BasicDict on every call, so a caller can write to the returned path at once;
    // the file itself is not created here.
    std::filesystem::path catalogueFile() const
    {
        std::filesystem::create_directories(dir.path() / "AppData" / "BasicDict");
        return dir.path() / "AppData" / "BasicDict" / "QORINFO.script";
    }
    // Collects column 0 of each data row in order. A null result gives an empty list, and a null
    // cell becomes "(null)" so that it cannot pass for an empty id.
    std::vector<std::string> ids(const CPlayListPane::QueryResult *result) const
    {
        std::vector<std::string> out;
        for (int row = 0; result && row < result->nRow; ++row) {
            const char *id = pane.GetCell(result, row, 0);
            out.push_back(id ? id : "(null)");
        }
        return out;
    }

    TempProgramDir dir;
    CPlayListPane pane;
};

// Each case gives a category, where empty means all talks, and a sort key, and lists the ids it
// expects in descending order of that key. Category "2" matches no talk and still yields a result
// with zero rows.
TEST_F(TalkCatalogue, ListsACategoryOrAllTalksDescendingByEveryKey)
{
    struct Case
    {
        const char *category;
        const char *key;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"", "id", {"4", "3", "2", "1"}},
        {"4", "id", {"3", "2"}},
        {"99", "id", {"4"}},
        {"1", "id", {"1"}},
        {"2", "id", {}},
        {"", "speaker", {"4", "3", "2", "1"}},
        {"", "title", {"3", "1", "2", "4"}},
        {"", "vedioname", {"4", "3", "2", "1"}},
        {"", "duration", {"2", "3", "1", "4"}},
        {"", "wordfrq", {"2", "1", "3", "4"}},
        {"4", "wordfrq", {"2", "3"}},
    };
    // One connection serves every case. The pane keeps only its latest result, so each SelectTalks
    // call replaces the one before it.
    TalkDbConnection db(pane, kTalkDbOpenFailed);
    ASSERT_TRUE(db);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("category \"") + c.category + "\", key " + c.key);
        const CPlayListPane::QueryResult *result = pane.SelectTalks(c.category, c.key);
        // An empty match is still a non-null result; null is kept for refused input, as the next
        // test shows.
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(ids(result), c.ids);
    }

    // Row 0 of the shared result holds the column names; cells and names end at the table's edge.
    const CPlayListPane::QueryResult *result = pane.SelectTalks("", "id");
    ASSERT_NE(result, nullptr);
    // Twelve columns means indices 0 to 11, so index 12 below is one past the table's edge.
    ASSERT_EQ(result->nColumn, 12);
    EXPECT_STREQ(pane.GetColumnName(result, 8), "vedioname");
    EXPECT_EQ(pane.GetColumnName(result, 12), nullptr);
    // Data rows count from 0 here, as they do in ids(). Row 3 in descending id order {4,3,2,1} is
    // talk 1, and its vedioname column holds talk1.mp4.
    EXPECT_STREQ(pane.GetCell(result, 3, 8), "talk1.mp4");
    // nRow is one past the last data row, so no cell is read there.
    EXPECT_EQ(pane.GetCell(result, result->nRow, 0), nullptr);
    EXPECT_EQ(pane.GetCell(result, 0, 12), nullptr);
    EXPECT_EQ(pane.GetCell(nullptr, 0, 0), nullptr);
}

// Each refused pair has a category that is not a plain non-negative number, or a sort key that is
// not exactly one of the lower-case keys accepted above. Case matters ("ID"), and so do a leading
// space and a minus sign.
TEST_F(TalkCatalogue, RunsNoStatementForAnUncheckedCategoryOrSortKey)
{
    const std::pair<const char *, const char *> refused[] = {
        {"", "id; drop table tablename"},
        {"1 or 1=1", "id"},
        {"4", "id desc, title"},
        {"", "ID"},
        {"", ""},
        {"-1", "id"},
        {" 4", "id"},
    };
    TalkDbConnection db(pane, kTalkDbOpenFailed);
    ASSERT_TRUE(db);
    // A known-good query runs first, so the checks below can tell whether a refused call replaced
    // the stored result.
    ASSERT_NE(pane.SelectTalks("4", "id"), nullptr);
    for (const auto &[category, key] : refused) {
        SCOPED_TRACE(std::string("category \"") + category + "\", key \"" + key + "\"");
        EXPECT_EQ(pane.SelectTalks(category, key), nullptr);
        // Nothing ran: the last result is still the one of the accepted query.
        EXPECT_EQ(ids(pane.m_pTableResult.get()), (std::vector<std::string>{"3", "2"}));
    }
    // After every refusal the table still answers with its four talks.
    EXPECT_EQ(ids(pane.SelectTalks("", "id")).size(), 4u) << "the table did not survive";
}

TEST_F(TalkCatalogue, ItemTextShowsTheRowInTheChosenLanguageAndReadsBack)
{
    // Only talk3.mp4 is placed on disk, so the media look-up for talk 3 finds the named file
    // itself.
    dir.writeFile("Playlist\\talk3.mp4", "video");
    TalkDbConnection db(pane, kTalkDbOpenFailed);
    ASSERT_TRUE(db);
    const CPlayListPane::QueryResult *result = pane.SelectTalks("", "id");
    ASSERT_NE(result, nullptr);
    // Row 1 in descending id order is talk 3. Its stored title holds '*' where the item text below
    // shows an apostrophe.
    ASSERT_STREQ(pane.GetCell(result, 1, 4), "The Sea*s Memory");

    // The language argument chooses which title and speaker appear. The id, media name and
    // duration come out the same for "eng" and "chn".
    const TalkRow eng = ReadTalkRow(*result, 1, theApp.m_strPlaylistDir, "eng");
    // The item text is five bracketed fields in this order: id, title, speaker, media name and
    // duration, followed by a newline.
    EXPECT_EQ(eng.strItemText, "[3][The Sea's Memory][Cy Park][talk3.mp4][07:45]\n");
    const TalkRow chn = ReadTalkRow(*result, 1, theApp.m_strPlaylistDir, "chn");
    EXPECT_EQ(chn.strItemText, "[3][大海的记忆][朴赛][talk3.mp4][07:45]\n");
    EXPECT_EQ(chn.strId, "3");
    EXPECT_EQ(chn.strMediaPath, dir.programPath() + "Playlist\\talk3.mp4");
    // The subtitle database is the media file's name with ".script" in place of its extension, in
    // the same playlist folder.
    EXPECT_EQ(chn.strScriptPath, dir.programPath() + "Playlist\\talk3.script");
    EXPECT_EQ(TalkIdOfItem(eng.strItemText), "3");
    EXPECT_EQ(MediaNameOfItem(eng.strItemText), "talk3.mp4");

    struct Case
    {
        const char *item;
        const char *id;
        const char *media;
    };
    // Brackets or ".mp3" inside a title do not mislead either reader, and spaces inside the id's
    // bracket are trimmed: "[ 12 ]" reads back as "12".
    const Case cases[] = {
        {"[2][Quiet Stars][Bo Chen][talk2.mp3][09:30]\n", "2", "talk2.mp3"},
        {"[ 12 ][Why .mp3 Files][Al][v.mp4][01:00]\n", "12", "v.mp4"},
        {"[5][A [b] c][Al][talk5.mp4][01:00]\n", "5", "talk5.mp4"},
        {"[7][No Media][Al][][01:00]\n", "7", "[7]"},
        {"plain text", "", "pla"},
        {"]x.mp4", "", "]x.mp4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(TalkIdOfItem(c.item), CString(c.id));
        EXPECT_EQ(MediaNameOfItem(c.item), CString(c.media));
    }
}

TEST_F(TalkCatalogue, MediaLookupTakesTheNamedFileElseItsFirstVariantOnDisk)
{
    struct Case
    {
        std::vector<const char *> files;
        const char *vedioname;
        const char *media;
    };
    // The exact name wins when present. Otherwise the same name with another extension ("X.mp3")
    // comes before suffixed variants, and "-480p" comes before "-light". With nothing on disk, the
    // name is returned as given. Only ".mp4" names gain variants here, and a folder called X.mp4
    // is not taken.
    const Case cases[] = {
        {{"X.mp4", "X.mp3", "X-480p.mp4"}, "X.mp4", "X.mp4"},
        {{"X.mp3", "X-480p.mp4"}, "X.mp4", "X.mp3"},
        {{"X-480p.mp4", "X-light.mp4"}, "X.mp4", "X-480p.mp4"},
        {{"X-light.mp4"}, "X.mp4", "X-light.mp4"},
        {{}, "X.mp4", "X.mp4"},
        {{"X-480p.mp4"}, "X.mp3", "X.mp3"},
        {{"X.mp4\\inner.txt", "X-light.mp4"}, "X.mp4", "X-light.mp4"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.vedioname) + " -> " + c.media);
        // Each case writes into its own folder (case1\, case2\, ...), so files from one case
        // cannot satisfy another.
        const CString folder = "case" + CString(std::to_string(++n).c_str()) + "\\";
        for (const char *file : c.files)
            dir.writeFile(folder + file, "media");
        EXPECT_EQ(FindTalkMediaName(dir.programPath() + folder, c.vedioname), CString(c.media));
    }

    // A catalogue row whose media exists only in high quality plays that file with the talk's
    // one subtitle database.
    dir.writeFile("Playlist\\talk4-480p.mp4", "video");
    TalkDbConnection db(pane, kTalkDbOpenFailed);
    ASSERT_TRUE(db);
    // Category 99 holds only talk 4, and only its "-480p" file exists in the playlist folder.
    const CPlayListPane::QueryResult *result = pane.SelectTalks("99", "id");
    ASSERT_NE(result, nullptr);
    const TalkRow row = ReadTalkRow(*result, 0, theApp.m_strPlaylistDir, "eng");
    EXPECT_EQ(row.strMediaName, "talk4-480p.mp4");
    // The subtitle database keeps the catalogue name's stem, talk4, and not the stem of the file
    // that was found.
    EXPECT_EQ(row.strScriptPath, dir.programPath() + "Playlist\\talk4.script");
    EXPECT_EQ(MediaNameOfItem(row.strItemText), "talk4-480p.mp4");
}

// A media name is used only as a plain file name of the playlist folder: one that could climb out
// of it, name a sub-folder or split a downloader command names no media and no subtitle database.
TEST_F(TalkCatalogue, ARowWhoseMediaNameIsNoPlainFileNameHasNoMedia)
{
    // The playlist folder is two levels below the program folder, so "..\\..\\outside.mp4" would
    // reach the decoy files written next.
    theApp.m_strPlaylistDir = dir.programPath() + "Data\\Playlist\\";
    dir.writeFile("outside.script", "not a talk's");
    dir.writeFile("outside.mp4", "not a talk's");
    const char *refused[] = {
        "..\\..\\outside.mp4",
        "a    AppData\\UserData    UnKownWord.mp4",
        "x\ny.mp4",
        "tab\there.mp4",
        "sub/inner.mp4",
        "..",
        "",
    };
    // Each refused name becomes talk 1 to 7 with title "T"; the record's other fields keep their
    // defaults.
    std::vector<sampledata::TalkRecord> talks;
    for (const char *name : refused) {
        sampledata::TalkRecord talk;
        talk.nId = int(talks.size()) + 1;
        talk.strTitle = "T";
        talk.strVedioName = name;
        talks.push_back(talk);
    }
    // Replaces the sample catalogue that SetUp wrote with these talks alone.
    sampledata::WriteCatalogue(catalogueFile(), talks, {});
    TalkDbConnection db(pane, kTalkDbOpenFailed);
    ASSERT_TRUE(db);
    const CPlayListPane::QueryResult *result = pane.SelectTalks("", "id");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->nRow, int(talks.size()));
    for (int nRow = 0; nRow < result->nRow; ++nRow) {
        const TalkRow row = ReadTalkRow(*result, nRow, theApp.m_strPlaylistDir, "eng");
        SCOPED_TRACE(row.strId.GetString());
        // Column 8 is vedioname, as the listing test checked.
        EXPECT_FALSE(IsPlainMediaName(pane.GetCell(result, nRow, 8)));
        EXPECT_EQ(row.strMediaName, "");
        EXPECT_EQ(row.strMediaPath, "");
        EXPECT_EQ(row.strScriptPath, "");
        // Since the media name is empty, the item text carries empty media and duration fields,
        // and the speaker field is empty as well.
        EXPECT_EQ(row.strItemText, "[" + row.strId + "][T][][][]\n");
    }

    // A name read back from an item's text is held to the same rule, wherever it stands.
    for (const char *item : {"[1][..\\..\\outside.mp4][Al][][01:00]\n",
                             "[2][x    StopAllDownloadTask: y.mp4][Al][a.mp4][01:00]\n"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(MediaNameOfItem(item), "");
    }
    // Spaces, parentheses, hyphens and non-ASCII letters are all allowed in a plain name.
    EXPECT_TRUE(IsPlainMediaName("Talk 2 (480p)-light.mp4"));
    EXPECT_TRUE(IsPlainMediaName("播放.mp3"));
}

TEST_F(TalkCatalogue, AMissingCatalogueIsReportedAndNotCreated)
{
    std::filesystem::remove(catalogueFile());
    // The "missing" pass keeps SetUp's path, which now names no file; the "" pass clears the path
    // completely.
    for (const char *path : {"missing", ""}) {
        SCOPED_TRACE(path);
        theApp.m_strTalkDbPath = *path ? theApp.m_strTalkDbPath : CString();
        theApp.m_strStatusText.Empty();
        {
            // The inner block destroys the connection before the status is checked and before the
            // next pass opens another one.
            TalkDbConnection db(pane, kTalkDbOpenFailed);
            EXPECT_FALSE(db);
            EXPECT_EQ(pane.SelectTalks("", "id"), nullptr);
        }
        // A failed open leaves this status text with kind 1, shown for 5 seconds.
        EXPECT_EQ(theApp.m_strStatusText, "打开播放列表数据库失败！");
        EXPECT_EQ(theApp.m_nStatusKind, 1);
        EXPECT_EQ(theApp.m_nStatusSeconds, 5);
        // Trying to open the catalogue must not create an empty file in its place.
        EXPECT_FALSE(std::filesystem::exists(catalogueFile()));
    }
}

} // namespace
