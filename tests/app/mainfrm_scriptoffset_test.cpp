// The ribbon's "保存" of the subtitle fine-tuning panel (command 33271) in the started program:
// the offset goes into a real subtitle database written by the sample kit, read back with SQLite.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/testing/ribbon_hooks.h"
#include "playback/quillmerereaderview.h"
#include "resources/resource.h"
#include "tests/app/startedprogram.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"

namespace {

class SubtitleOffsetSave : public StartedProgram
{
protected:
    void SetUp() override
    {
        PrepareStart();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        sampledata::WriteTalkScript(folder.file("Playlist/shifted.script"),
                                    {{10000, 12000, "First words here.", "第一句。"},
                                     {12500, 15000, "Second words here.", "第二句。"}},
                                    sampledata::SmallLexicon());
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        theApp.m_strCurScriptPath = ProgramPath("Playlist/shifted.script");
        frame->ActiveReaderView()->LoadSubtitleForMedia();
        ASSERT_EQ(theApp.m_nLineCount, 2);
        theApp.m_bHasScript = 1;
        theApp.m_nSubtitleOffset = -400;
        TakePendingStatus();
    }
    void TearDown() override
    {
        theApp.m_nSubtitleOffset = 0;
        StartedProgram::TearDown();
    }

    // Each row's line number, start and end, in table order.
    std::vector<std::string> StoredTimes() const
    {
        std::vector<std::string> rows;
        sqlite3 *pDb = nullptr;
        EXPECT_EQ(sqlite3_open(folder.file("Playlist/shifted.script").string().c_str(), &pDb),
                  SQLITE_OK);
        sqlite3_stmt *pStmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(pDb, "select linecnt, starttime, endtime from tablename;", -1,
                                     &pStmt, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(pStmt) == SQLITE_ROW)
            rows.push_back(
                std::string(reinterpret_cast<const char *>(sqlite3_column_text(pStmt, 0))) + " "
                + reinterpret_cast<const char *>(sqlite3_column_text(pStmt, 1)) + "-"
                + reinterpret_cast<const char *>(sqlite3_column_text(pStmt, 2)));
        sqlite3_finalize(pStmt);
        sqlite3_close(pDb);
        return rows;
    }
    CMFCRibbonBaseElement *SaveButton() const
    {
        return frame->m_wndRibbonBar.FindByID(ID_SAVE_SCRIPTCHANGE);
    }
    bool SaveEnabled() const
    {
        afxtest::RunIdle();
        return !SaveButton()->IsDisabled();
    }
};

// The ribbon's button saves the offset; a second save adds it again; the model in memory keeps
// its times.
TEST_F(SubtitleOffsetSave, TheButtonShiftsEveryStoredTimeByTheOffset)
{
    ASSERT_TRUE(SaveEnabled());
    ASSERT_TRUE(afxtest::ClickElement(SaveButton()));
    EXPECT_EQ(StoredTimes(), (std::vector<std::string>{"1 9600-11600", "2 12100-14600"}));
    int nKind = 0, nSeconds = 0;
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "成功更新字幕文件。");
    EXPECT_EQ(nKind, 3);
    EXPECT_EQ(nSeconds, 5);
    EXPECT_EQ(theApp.m_SentenceTable[0].starttime, 10000);
    EXPECT_EQ(theApp.m_nSubtitleOffset, -400);

    frame->SendMessage(WM_COMMAND, ID_SAVE_SCRIPTCHANGE, 0);
    EXPECT_EQ(StoredTimes(), (std::vector<std::string>{"1 9200-11200", "2 11700-14200"}));
}

TEST_F(SubtitleOffsetSave, TheCommandIsEnabledOnlyForARealDatabaseWithAnOffset)
{
    struct Case
    {
        int bHasScript, nOffset;
        bool bEnabled;
    };
    for (const Case &c :
         {Case{1, -400, true}, Case{1, 200, true}, Case{1, 0, false}, Case{0, -400, false}}) {
        SCOPED_TRACE(c.nOffset);
        theApp.m_bHasScript = c.bHasScript;
        theApp.m_nSubtitleOffset = c.nOffset;
        EXPECT_EQ(SaveEnabled(), c.bEnabled);
    }
}

// A missing file and a file that is not a database are reported and nothing is written; a
// database another program holds locked is reported and keeps its times, none half shifted.
TEST_F(SubtitleOffsetSave, FailuresAreReportedAndLeaveTheFileAsItWas)
{
    const std::vector<std::string> before = StoredTimes();
    struct Case
    {
        const char *pszPath;
        const char *pszMessage;
    };
    {
        std::ofstream text(folder.file("Playlist/text.script"));
        text << "only text, no database";
    }
    for (const Case &c : {Case{"Playlist/none.script", "字幕文件不存在！"},
                          Case{"Playlist/text.script", "打开字幕文件失败！"}}) {
        SCOPED_TRACE(c.pszPath);
        theApp.m_strCurScriptPath = ProgramPath(c.pszPath);
        frame->SendMessage(WM_COMMAND, ID_SAVE_SCRIPTCHANGE, 0);
        int nKind = 0, nSeconds = 0;
        EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), c.pszMessage);
        EXPECT_EQ(nKind, 1);
        EXPECT_EQ(nSeconds, 5);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("Playlist/none.script")));

    theApp.m_strCurScriptPath = ProgramPath("Playlist/shifted.script");
    sqlite3 *pOther = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("Playlist/shifted.script").string().c_str(), &pOther),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pOther, "begin immediate;", nullptr, nullptr, nullptr), SQLITE_OK);
    frame->SendMessage(WM_COMMAND, ID_SAVE_SCRIPTCHANGE, 0);
    int nKind = 0;
    EXPECT_EQ(TakePendingStatus(&nKind), "更新字幕文件失败！");
    EXPECT_EQ(nKind, 1);
    sqlite3_exec(pOther, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(pOther);
    EXPECT_EQ(StoredTimes(), before);
    EXPECT_EQ(frame->m_pDb, nullptr);
}

} // namespace
