// BM_LookUpWord/N: one whole look-up in the word-detail pane on a dictionary of 20,000+ head
// words: N = 0 "running" (a form found at once), 1 "studies" (found as "study" after two misses),
// 2 "qwertyed" (nothing found: three forms tried, then the online page). The word page is written
// and shown. BM_LookUpWordFloor: the bare indexed point query on the same file (open, one bound
// query, close), the floor the look-up is measured against in the same run.
//
// The dictionary and the page lie in a folder beside the benchmark program, on the file system
// of the build folder, as the program's pages lie on the disk of its folder: a temporary folder
// may be in memory and hide what the disk costs. Each result's label names that file system.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <linux/magic.h>
#include <sqlite3.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/quillmerereader.h"
#include "platform/core/paths.h"
#include "tools/fixtures.h"
#include "tools/sampledata.h"
#include "vocabulary/detailwordpane.h"

namespace {

constexpr int kGeneratedWords = 20000;
const char *const kWords[] = {"running", "studies", "qwertyed"};
const int kResults[] = {1, 1, 0};

// The folder of this program; empty when it cannot be read.
std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// The kind of file system a folder lies on, as a result's label shows it.
std::string FileSystemOf(const std::filesystem::path &folder)
{
    struct statfs fs = {};
    if (statfs(folder.c_str(), &fs) != 0)
        return "unknown";
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:
        return "ext2/3/4";
    case TMPFS_MAGIC:
        return "tmpfs";
    case BTRFS_SUPER_MAGIC:
        return "btrfs";
    case XFS_SUPER_MAGIC:
        return "xfs";
    case OVERLAYFS_SUPER_MAGIC:
        return "overlay";
    default: {
        char hex[32];
        std::snprintf(hex, sizeof hex, "magic %#lx", static_cast<unsigned long>(fs.f_type));
        return hex;
    }
    }
}

// A folder beside this program with the small dictionary and 20,000 made-up head words with
// entries of common length, removed with the object.
class BenchDictionary
{
public:
    BenchDictionary()
    {
        std::string tmpl = (ProgramFolder() / "quill-bench-XXXXXX").string();
        const char *dir = mkdtemp(tmpl.data());
        if (!dir)
            return;
        m_dir = dir;
        std::vector<sampledata::DictEntry> entries = sampledata::SmallDictionary();
        for (int i = 0; i < kGeneratedWords; ++i) {
            std::string word = "z";
            for (int n = i; n > 0 || word.size() == 1; n /= 26)
                word += char('a' + n % 26);
            entries.push_back({word, "<br><b>" + word
                                         + "</b>\\n<b>n.</b>\\n1. a made-up word, "
                                           "entry "
                                         + std::to_string(i)
                                         + " of the benchmark dictionary\\n2. a second sense\\n"});
        }
        m_file = m_dir / "theBaseDict.script";
        sampledata::WriteDictionary(m_file, entries);
    }
    ~BenchDictionary()
    {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    BenchDictionary(const BenchDictionary &) = delete;
    BenchDictionary &operator=(const BenchDictionary &) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path &file() const { return m_file; }
    // For the report: the file system the folder lies on.
    std::string label() const { return "folder on " + FileSystemOf(m_dir); }

private:
    std::filesystem::path m_dir, m_file;
};

void BM_LookUpWord(benchmark::State &state)
{
    const BenchDictionary dictionary;
    const std::filesystem::path &dict = dictionary.file();
    if (dict.empty()) {
        state.SkipWithError("cannot make a folder beside the program");
        return;
    }
    const std::string dir = dict.parent_path().string();
    AfxSetProgramDirectory(dir.c_str());
    theApp.m_strBaseDictPath = AfxGetProgramDirectory() + "\\theBaseDict.script";
    theApp.m_strWordHtmlPath = AfxGetProgramDirectory() + "\\theDectWord.html";
    theApp.m_strDictSource = "OnWordHome";
    theApp.m_strSilentLookup.Empty();
    theApp.m_strClickGetWord.Empty();

    CFrameWnd *frame = new CFrameWnd; // deleted with its window
    frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 700), nullptr, 0);
    CDetailWordPane pane;
    pane.Create("词典窗口", frame, CRect(0, 0, 300, 600), TRUE, 603, WS_CHILD | WS_VISIBLE);

    const char *word = kWords[state.range(0)];
    int nResult = -1;
    for (auto _ : state)
        nResult = pane.ShowWord(word);
    if (nResult != kResults[state.range(0)])
        state.SkipWithError("the look-up gave another result");
    state.SetLabel(std::string(word) + ", " + dictionary.label());
    frame->DestroyWindow();
}

void BM_LookUpWordFloor(benchmark::State &state)
{
    const BenchDictionary dictionary;
    const std::filesystem::path &dict = dictionary.file();
    if (dict.empty()) {
        state.SkipWithError("cannot make a folder beside the program");
        return;
    }
    const std::string path = dict.string();
    bool bFound = false;
    for (auto _ : state) {
        sqlite3 *pDb = nullptr;
        if (sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(pDb);
            state.SkipWithError("cannot open the dictionary");
            break;
        }
        sqlite3_stmt *pStmt = nullptr;
        sqlite3_prepare_v2(pDb, "select detailtxt from  oxford7 where keyword = ?;", -1, &pStmt,
                           nullptr);
        sqlite3_bind_text(pStmt, 1, "running", -1, SQLITE_STATIC);
        bFound = sqlite3_step(pStmt) == SQLITE_ROW;
        benchmark::DoNotOptimize(sqlite3_column_text(pStmt, 0));
        sqlite3_finalize(pStmt);
        sqlite3_close(pDb);
    }
    if (!bFound)
        state.SkipWithError("the point query found nothing");
    state.SetLabel(dictionary.label());
}

} // namespace

// The closing note of a change to the look-up compares each look-up with the floor of the run.
BENCHMARK(BM_LookUpWord)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpWordFloor)->Unit(benchmark::kMicrosecond);
