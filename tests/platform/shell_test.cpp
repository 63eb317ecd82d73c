// The shell in test mode: every open is recorded; under the test switch a program (a name ending
// in ".exe") is also started for real, while documents stay recorded only and are never run.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/win/desktopapps_p.h"
#include "tempdir.h"
#include "tests/support/wait.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SortedLines(const std::string &text)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The desktop's folders (XDG) of a test: its own configuration and applications, and the
// system's MIME database alone (linked in), so only the test's applications open anything.
class DesktopFolders
{
public:
    explicit DesktopFolders(const TempDir &dir)
    {
        std::string mime;
        const char *dataDirs = std::getenv("XDG_DATA_DIRS");
        std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
        for (size_t start = 0; start <= dirs.size() && mime.empty();) {
            const size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::string candidate = dirs.substr(start, end - start) + "/mime";
            if (fs::exists(candidate + "/mime.cache"))
                mime = candidate;
            start = end + 1;
        }
        fs::create_directories(dir.Os("share"));
        if (!mime.empty())
            fs::create_directory_symlink(mime, dir.Os("share/mime"));
        const std::pair<const char *, std::string> folders[] = {
            {"XDG_CONFIG_HOME", dir.Os("config")},
            {"XDG_CONFIG_DIRS", dir.Os("xdg")},
            {"XDG_DATA_HOME", dir.Os("data")},
            {"XDG_DATA_DIRS", dir.Os("share")},
        };
        for (const auto &[name, value] : folders) {
            const char *old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
    }
    ~DesktopFolders()
    {
        for (const auto &[name, value] : m_saved)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    std::vector<std::pair<const char *, std::optional<std::string>>> m_saved;
};

class ShellSwitch : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        // The program leaves a mark in its own folder (the shell's working directory).
        dir.WriteFile("tool.exe", "#!/bin/sh\necho \"$1\" >> mark.txt\n");
        std::filesystem::permissions(dir.Os("tool.exe"), std::filesystem::perms::owner_all);
        dir.WriteFile("notes.txt", "text");
    }
    void TearDown() override
    {
        afxtest::SetShellStartsPrograms(false);
        afxtest::ClearRecords();
    }
    // Waits (bounded) until the marks hold the word; answers them.
    std::string MarksOnceHolding(const std::string &word) const
    {
        EXPECT_TRUE(WaitFor([&] {
            return dir.ReadFile("mark.txt").find(word) != std::string::npos;
        })) << "the marks to hold \""
            << word << "\"";
        return dir.ReadFile("mark.txt");
    }
    TempDir dir;
    DesktopFolders desktop{dir};
};

TEST_F(ShellSwitch, ProgramsStartOnlyUnderTheSwitchAndEveryOpenIsRecorded)
{
    const CString tool = dir.Program("tool.exe");
    // Without the switch nothing starts: a start here would have left its mark before the
    // next one.
    ShellExecute(nullptr, "open", tool, "first", nullptr, SW_HIDE);

    afxtest::SetShellStartsPrograms(true);
    EXPECT_GT(
        reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", tool, "second", nullptr, SW_HIDE)),
        32);
    EXPECT_EQ(MarksOnceHolding("second"), "second\n");
    // No application of the test's desktop takes a text: the open fails as on the original.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", dir.Program("notes.txt"),
                                                     nullptr, nullptr, SW_SHOW)),
              SE_ERR_NOASSOC);

    const auto &opens = afxtest::ShellOpens();
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].file, tool);
    EXPECT_EQ(opens[1].file, tool);
    EXPECT_EQ(opens[1].nShowCmd, SW_HIDE);
    EXPECT_TRUE(opens[1].succeeded);
    EXPECT_EQ(opens[2].file, dir.Program("notes.txt"));
    EXPECT_FALSE(opens[2].succeeded);
}

// A download or a package can bring a document with its run bit set and a script or a program
// inside: opening it hands it to the application of its type, named by its name, and never runs
// it, whatever it holds.
TEST_F(ShellSwitch, AnExecutableDocumentGoesToItsApplicationAndIsNeverRun)
{
    dir.WriteFile("player", "#!/bin/sh\necho \"handled $2\" >> mark.txt\n");
    fs::permissions(dir.Os("player"), fs::perms::owner_all);
    dir.WriteFile("data/applications/player.desktop",
                  "[Desktop Entry]\nType=Application\nName=Player\nExec=\"" + dir.Os("player")
                      + "\" --open %f\nMimeType=video/mp4;\n");
    afxtest::SetShellStartsPrograms(true);
    dir.WriteFile("talk.mp4", "#!/bin/sh\necho script >> mark.txt\n");
    fs::copy_file("/bin/touch", dir.Os("clip.mp4"));
    fs::copy_file(dir.Os("tool.exe"), dir.Os("tool"));
    struct Case
    {
        const char *name;
        bool handled;
    };
    for (const Case &c : {Case{"talk.mp4", true}, Case{"clip.mp4", true}, Case{"tool", false}}) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir.Os(c.name), fs::perms::owner_all);
        for (const char *verb : {"open", ""}) {
            const INT_PTR answer = reinterpret_cast<INT_PTR>(
                ShellExecute(nullptr, verb, dir.Program(c.name), "document", nullptr, SW_SHOW));
            EXPECT_EQ(answer, c.handled ? 42 : SE_ERR_NOASSOC);
        }
    }
    // The program's own kind still starts.
    ShellExecute(nullptr, "open", dir.Program("tool.exe"), "program", nullptr, SW_HIDE);
    std::string marks;
    EXPECT_TRUE(WaitFor([&] {
        marks = dir.ReadFile("mark.txt");
        return marks.find("program") != std::string::npos
               && std::count(marks.begin(), marks.end(), '\n') >= 5;
    })) << "five marks and the program's, so far \""
        << marks << "\"";
    // Each document went to the player once per open, in whatever order the starts ran.
    const std::string talk = "handled " + dir.Os("talk.mp4");
    const std::string clip = "handled " + dir.Os("clip.mp4");
    EXPECT_EQ(SortedLines(marks), (std::vector<std::string>{clip, clip, talk, talk, "program"}))
        << marks;
    EXPECT_FALSE(fs::exists(dir.Os("document"))) << "a document was run";
    EXPECT_EQ(afxtest::ShellOpens().size(), 7u);
}

TEST(DesktopEntry, ExecValuesBecomeTheApplicationsArguments)
{
    using V = std::vector<std::string>;
    const struct
    {
        const char *exec;
        V args;
    } cases[] = {
        {"vlc %U", {"vlc", "file:///m/a%20b.mp4"}},
        {"player --open %f --icon %i %c", {"player", "--open", "/m/a b.mp4", "--icon"}},
        {"\"/opt/my player/run\" \"%f\" 100%%", {"/opt/my player/run", "%f", "100%", "/m/a b.mp4"}},
        {"\"a \\\\\"q\\\\\" b\" %F", {"a \"q\" b", "/m/a b.mp4"}}, // as a file holds it
        {"viewer", {"viewer", "/m/a b.mp4"}},
        {"run\\sme %f", {"run", "me", "/m/a b.mp4"}},
        {"\"unclosed %f", {}},
        {"  ", {}},
        {"%i", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(desktopapps::ExpandExec(c.exec, "/m/a b.mp4"), c.args);
    }
}

TEST_F(ShellSwitch, TheFileManagerSelectsAnExistingItemOnly)
{
    struct Case
    {
        const char *file;
        CString parameters;
        bool found;
    };
    const Case cases[] = {
        {"Explorer.exe", "/select," + dir.Program("notes.txt"), true},
        {"explorer.EXE", "/select," + dir.Program(""), true},
        {"Explorer.exe", "/select," + dir.Program("missing.txt"), false},
        {"Explorer.exe", "/select,", false},
        {"Explorer.exe", dir.Program("notes.txt"), false}, // not a selection: no such program
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameters.GetString());
        afxtest::ClearRecords();
        const INT_PTR answer = reinterpret_cast<INT_PTR>(
            ShellExecute(nullptr, "open", c.file, c.parameters, nullptr, SW_SHOWNORMAL));
        EXPECT_EQ(answer > 32, c.found);
        ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
        EXPECT_EQ(afxtest::ShellOpens()[0].parameters, c.parameters);
        EXPECT_EQ(afxtest::ShellOpens()[0].succeeded, c.found);
    }
}

} // namespace
