// The shell in test mode: every open is recorded; under the test switch a program is also
// started for real, while files stay recorded only.

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "tempdir.h"

namespace {

class ShellSwitch : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        // The program leaves a mark in its own folder (the shell's working directory).
        dir.WriteFile("tool.sh", "#!/bin/sh\necho \"$1\" >> mark.txt\n");
        std::filesystem::permissions(dir.Os("tool.sh"), std::filesystem::perms::owner_all);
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
        for (int i = 0; i < 400; ++i) {
            if (dir.ReadFile("mark.txt").find(word) != std::string::npos)
                break;
            usleep(5000);
        }
        return dir.ReadFile("mark.txt");
    }
    TempDir dir;
};

TEST_F(ShellSwitch, ProgramsStartOnlyUnderTheSwitchAndEveryOpenIsRecorded)
{
    const CString tool = dir.Program("tool.sh");
    // Without the switch nothing starts: a start here would have left its mark before the
    // next one.
    ShellExecute(nullptr, "open", tool, "first", nullptr, SW_HIDE);

    afxtest::SetShellStartsPrograms(true);
    EXPECT_GT(
        reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", tool, "second", nullptr, SW_HIDE)),
        32);
    EXPECT_EQ(MarksOnceHolding("second"), "second\n");
    // A document is never handed to a desktop program in tests.
    ShellExecute(nullptr, "open", dir.Program("notes.txt"), nullptr, nullptr, SW_SHOW);

    const auto &opens = afxtest::ShellOpens();
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].file, tool);
    EXPECT_EQ(opens[1].file, tool);
    EXPECT_EQ(opens[1].nShowCmd, SW_HIDE);
    EXPECT_TRUE(opens[1].succeeded);
    EXPECT_EQ(opens[2].file, dir.Program("notes.txt"));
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
