/*
 * Checks the demo folder that WriteDemoFolder lays out from WordNet and CC-CEDICT data at paths
 * defined for the build. The checks cover its catalogue, the talk scripts and media in Playlist,
 * the dictionary, the master lists and the root table. DemoFolder creates the folder under a fresh
 * /tmp directory and removes it when destroyed. The three Check functions only read it. An ASSERT
 * failure inside one ends that function, and the next group still runs under its own SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include "tests/tools/sqlquery.h"
#include "tools/demo.h"
#include "tools/opendata.h"
#include "tools/sampledata.h"

using namespace sampledata;

namespace {

// The whole demo folder (speech, encoding, the full dictionary) is written once and checked by
// one test: ctest runs every test in a process of its own.
class DemoFolder
{
public:
    DemoFolder()
    {
        // mkdtemp fills the X's in place, so the pattern must be a writable array rather than a
        // string literal.
        char pattern[] = "/tmp/quill-demo-XXXXXX";
        m_root = mkdtemp(pattern);
        DemoOptions options;
        options.root = m_root;
        options.wordnetDir = QUILL_WORDNET_DIR;
        options.cedictJs = QUILL_CEDICT_JS;
        WriteDemoFolder(options);
    }
    ~DemoFolder()
    {
        // The error_code overload keeps a removal failure from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::filesystem::path Path(const char *relative) const { return m_root / relative; }

private:
    std::filesystem::path m_root;
};

// The catalogue needs at least eight talks in at least five categories, with 12 cells for each
// talk.
void CheckCatalogue(const DemoFolder &demo)
{
    auto catalogue = demo.Path("AppData/BasicDict/QORINFO.script");
    Rows talks = Query(catalogue, "select * from tablename order by  id desc;");
    ASSERT_GE(talks.size(), 8u);
    std::set<std::string> categories;
    for (const auto &t : talks) {
        ASSERT_EQ(t.size(), 12u);
        categories.insert(t[1]);
    }
    EXPECT_GE(categories.size(), 5u);
    EXPECT_EQ(Query(catalogue, "select * from tablename where  categoryid = 99  order by  id desc;")
                  .size(),
              1u);
    EXPECT_FALSE(Query(catalogue, "select strfamousid from famousid ;").empty());

    // Each talk counts under the first kind its files fit. 'talk1.mp4' looks for
    // Playlist/talk1.mp4, talk1-480p.mp4 and talk1.script. A talk that has its named media and a
    // low-resolution copy counts as media, and one with no files counts nowhere.
    std::map<std::string, int> kinds;
    for (const auto &t : talks) {
        std::string name = t[8];
        // rfind takes the last dot, and a name with no dot keeps its whole text as the stem.
        std::string stem = name.substr(0, name.rfind('.'));
        bool media = std::filesystem::exists(demo.Path("Playlist") / name);
        bool lowRes = std::filesystem::exists(demo.Path("Playlist") / (stem + "-480p.mp4"));
        bool script = std::filesystem::exists(demo.Path("Playlist") / (stem + ".script"));
        bool mp3 = name.ends_with(".mp3");
        if (media && script)
            ++kinds[mp3 ? "mp3 with script" : "mp4 with script"];
        else if (lowRes && script)
            ++kinds["480p with script"];
        else if (script)
            ++kinds["script only"];
        else if (media)
            ++kinds["media only"];
    }
    // Indexing the map inserts 0 for a kind never seen, so a missing kind fails the check instead
    // of throwing.
    for (const char *kind :
         {"mp3 with script", "mp4 with script", "480p with script", "script only", "media only"}) {
        SCOPED_TRACE(kind);
        EXPECT_GE(kinds[kind], 1);
    }
}

// Every .script in Playlist must hold at least eight lines numbered from 1, and there must be at
// least four such files. An ASSERT failure on any one file ends the whole function.
void CheckTalkScripts(const DemoFolder &demo)
{
    int talks = 0;
    for (const auto &entry : std::filesystem::directory_iterator(demo.Path("Playlist"))) {
        if (entry.path().extension() != ".script")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++talks;
        Rows rows = Query(entry.path(), "select linecnt,starttime,endtime,fgnstartpos,fgntxtlen,"
                                        "chnstartpos,chntxtlen,fgntxt,chntxt from tablename ;");
        ASSERT_GE(rows.size(), 8u);
        std::string joined;
        for (const auto &row : rows)
            joined += row[7];
        // lastEnd starts at 0, so a first line must start after 0 ms, and each later line must
        // start after the one before it ends.
        int lastEnd = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto &row = rows[i];
            EXPECT_EQ(row[0], std::to_string(i + 1));
            EXPECT_LT(lastEnd, std::stoi(row[1]));
            EXPECT_LT(std::stoi(row[1]), std::stoi(row[2]));
            lastEnd = std::stoi(row[2]);
            EXPECT_EQ(joined.substr(std::stoul(row[3]), std::stoul(row[4])) + "\n", row[7]);
            EXPECT_TRUE(row[8] == "tmpchntxt" || row[8].ends_with("\n"));
            // No apostrophe may remain in a stored English text.
            EXPECT_EQ(row[7].find('\''), std::string::npos);
        }
        Rows words =
            Query(entry.path(), "select stroriginalword from wordlist order by stroriginalword;");
        EXPECT_GT(words.size(), 20u);
        // The row for the first sorted word must hold occurrence groups beginning with '('.
        Rows first = Query(entry.path(), " select * from wordlist where stroriginalword = '"
                                             + words[0][0] + "' ;");
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0][1].front(), '(');
        EXPECT_FALSE(Query(entry.path(), " select * from phaselist  ;").empty());
    }
    EXPECT_GE(talks, 4);
}

void CheckDictionaryListsAndRoots(const DemoFolder &demo)
{
    auto dict = demo.Path("AppData/BasicDict/theBaseDict.script");
    EXPECT_GE(std::stoi(Query(dict, "select count(*) from oxford7;")[0][0]), 20000);
    // Rebuilds the lookup with FallbackKey, testing each candidate against oxford7 after
    // StoredText has put it in the stored keyword form.
    auto lookUp = [&dict](const std::string &word) {
        return FallbackKey(word, [&dict](const std::string &candidate) {
            return !Query(dict, "select detailtxt from  oxford7 where keyword = '"
                                    + StoredText(candidate) + "';")
                        .empty();
        });
    };
    // 'running' has its own entry, 'studies' falls back to 'study', and a nonsense word yields an
    // empty key.
    EXPECT_EQ(lookUp("running"), "running");
    EXPECT_EQ(lookUp("studies"), "study");
    EXPECT_EQ(lookUp("made"), "made");
    EXPECT_EQ(lookUp("qzxv"), "");

    auto master = demo.Path("AppData/BasicDict/MASTER.script");
    // The master lists must reach at least 1000 outline words, 500 exam words and 100 exam
    // phrases.
    EXPECT_GE(
        Query(master, "select stroriginalword from outlineword order by stroriginalword;").size(),
        1000u);
    EXPECT_GE(
        Query(master, "select stroriginalword from realexamword order by stroriginalword ;").size(),
        500u);
    EXPECT_GE(
        Query(master, "select stroriginalphase from realexamphase order by stroriginalphase ;")
            .size(),
        100u);

    auto roots = demo.Path("AppData/BasicDict/WordRoot.script");
    Rows root = Query(roots, "select strdetailtxt from tablename where strkeyword = 'transport';");
    ASSERT_EQ(root.size(), 1u);
    EXPECT_NE(root[0][0].find("词根 <b>port</b>"), std::string::npos);
}

TEST(DemoFolderTest, DatabasesAnswerTheProgramsStatements)
{
    DemoFolder demo;
    {
        SCOPED_TRACE("catalogue");
        CheckCatalogue(demo);
    }
    {
        SCOPED_TRACE("talk scripts");
        CheckTalkScripts(demo);
    }
    {
        SCOPED_TRACE("dictionary, lists and roots");
        CheckDictionaryListsAndRoots(demo);
    }
}

} // namespace
