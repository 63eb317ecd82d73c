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
#include "tests/support/sqlite.h"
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
    CString OffsetEditText() const
    {
        auto *pEdit = DYNAMIC_DOWNCAST(CMFCRibbonEdit,
                                       frame->m_wndRibbonBar.FindByID(ID_SCRIPT_DIFF_NEW, TRUE));
        return pEdit ? pEdit->GetEditText() : CString("(no edit)");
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

// The ribbon's button saves the offset, which then lives in the loaded times: the offset and
// its edit are back at 0 and the command is disabled, so a later step is saved on its own and
// the stored times carry the learner's whole shift, once.
TEST_F(SubtitleOffsetSave, ASaveAfterAFurtherStepStoresTheWholeShiftOnce)
{
    ASSERT_TRUE(SaveEnabled());
    ASSERT_TRUE(afxtest::ClickElement(SaveButton()));
    EXPECT_EQ(StoredTimes(), (std::vector<std::string>{"1 9600-11600", "2 12100-14600"}));
    int nKind = 0, nSeconds = 0;
    EXPECT_EQ(TakePendingStatus(&nKind, &nSeconds), "成功更新字幕文件。");
    EXPECT_EQ(nKind, 3);
    EXPECT_EQ(nSeconds, 5);
    EXPECT_EQ(theApp.m_SentenceTable[0].starttime, 9600);
    EXPECT_EQ(theApp.m_SentenceTable[1].endtime, 14600);
    EXPECT_EQ(theApp.m_nSubtitleOffset, 0);
    EXPECT_EQ(OffsetEditText(), "0");
    EXPECT_FALSE(SaveEnabled());

    frame->SendMessage(WM_COMMAND, ID_SLOW5, 0);
    EXPECT_EQ(OffsetEditText(), "-200");
    ASSERT_TRUE(SaveEnabled());
    ASSERT_TRUE(afxtest::ClickElement(SaveButton()));
    EXPECT_EQ(StoredTimes(), (std::vector<std::string>{"1 9800-11800", "2 12300-14800"}));
    EXPECT_EQ(TakePendingStatus(), "成功更新字幕文件。");
    EXPECT_EQ(theApp.m_SentenceTable[0].starttime, 9800);
    EXPECT_EQ(theApp.m_nSubtitleOffset, 0);
    EXPECT_FALSE(SaveEnabled());
}

// A database whose columns have no declared type holds its times and line numbers as integers;
// the save shifts them all the same.
TEST_F(SubtitleOffsetSave, ADatabaseWithoutColumnTypesIsShiftedToo)
{
    const std::filesystem::path file = folder.file("Playlist/shifted.script");
    ASSERT_TRUE(DropColumnTypes(file, "tablename"));
    ASSERT_TRUE(ExecSql(file, "update tablename set linecnt = cast(linecnt as integer), "
                              "starttime = cast(starttime as integer), "
                              "endtime = cast(endtime as integer);"));
    ASSERT_EQ(QueryRows(file, "select typeof(linecnt), typeof(starttime) from tablename;")[0],
              "integer|integer");
    frame->SendMessage(WM_COMMAND, ID_SAVE_SCRIPTCHANGE, 0);
    EXPECT_EQ(TakePendingStatus(), "成功更新字幕文件。");
    EXPECT_EQ(StoredTimes(), (std::vector<std::string>{"1 9600-11600", "2 12100-14600"}));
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
// database another program holds locked, and one without the sentence table, are reported as a
// failed update and keep their times, none half shifted, and the offset is kept for a new try.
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
    sampledata::WriteTalkScript(folder.file("Playlist/notable.script"),
                                {{1000, 2000, "A.", "甲。"}}, sampledata::SmallLexicon());
    ASSERT_TRUE(ExecSql(folder.file("Playlist/notable.script"), "drop table tablename;"));
    for (const Case &c : {Case{"Playlist/none.script", "字幕文件不存在！"},
                          Case{"Playlist/text.script", "打开字幕文件失败！"},
                          Case{"Playlist/notable.script", "更新字幕文件失败！"}}) {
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
    for (const char *pszLock : {"begin immediate;", "begin exclusive;"}) {
        SCOPED_TRACE(pszLock);
        sqlite3 *pOther = nullptr;
        ASSERT_EQ(sqlite3_open(folder.file("Playlist/shifted.script").string().c_str(), &pOther),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(pOther, pszLock, nullptr, nullptr, nullptr), SQLITE_OK);
        frame->SendMessage(WM_COMMAND, ID_SAVE_SCRIPTCHANGE, 0);
        int nKind = 0;
        EXPECT_EQ(TakePendingStatus(&nKind), "更新字幕文件失败！");
        EXPECT_EQ(nKind, 1);
        sqlite3_exec(pOther, "rollback;", nullptr, nullptr, nullptr);
        sqlite3_close(pOther);
        EXPECT_EQ(StoredTimes(), before);
    }
    EXPECT_EQ(frame->m_pDb, nullptr);
    EXPECT_EQ(theApp.m_nSubtitleOffset, -400);
    EXPECT_EQ(theApp.m_SentenceTable[0].starttime, 10000);
    EXPECT_TRUE(SaveEnabled());
}

} // namespace
