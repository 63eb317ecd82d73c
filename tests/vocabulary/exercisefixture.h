#pragma once
// The exercise window on a temporary program folder: a talk loaded as the subtitle model with its
// .script database beside it, the vocabulary book and the exercise database, all real files.

#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "tests/support/fixtures.h"
#include "tests/support/status.h"
#include "tools/fixtures.h"
#include "vocabulary/exercisedlg.h"

// The rows of one query on a database file, each row's cells joined by "|" (NULL as "NULL").
inline std::vector<std::string> QueryRows(const std::filesystem::path &file, const char *pszSql)
{
    std::vector<std::string> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, pszSql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const auto *text = sqlite3_column_text(stmt, c);
                    row += (c ? "|" : "") + std::string(text ? (const char *)text : "NULL");
                }
                rows.push_back(row);
            }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// The talk of most tests: one sentence per line, each closed by its full stop. Sentence 0
// holds "Welcome" (a hit there gives no row), "make" also stands inside "makers".
inline std::vector<sampledata::Sentence> ExerciseTalk()
{
    return {
        {1000, 2000, "Welcome to this talk.", "欢迎。"},
        {3000, 4000, "We made bread together.", "我们一起做了面包。"},
        {5000, 6000, "Don't stop running.", "别停下奔跑。"},
        {7000, 8000, "She studies words.", "她学习单词。"},
        {9000, 9500, "We make friends with makers.", "我们和创客交朋友。"},
    };
}

class ExerciseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_strVocabDbPath = dir.programPath() + "UnKownWord.script";
        theApp.m_strExerciseDbPath = dir.programPath() + "ClissifiedWord.script";
        theApp.m_strCurScriptPath = dir.programPath() + "talk.script";
        theApp.m_strCurMediaPath = dir.programPath() + "talk.mp4";
        theApp.m_strCurMediaName = "talk.mp4";
        theApp.m_strExercisePoolReady.Empty();
        theApp.m_strExerciseHandedIn.Empty();
        theApp.m_strSilentLookup.Empty();
        theApp.m_strWordHtmlPath = dir.programPath() + "theDectWord.html";
        theApp.m_arrTalkWords.RemoveAll();
        theApp.m_nScreenCx = 1280;
        theApp.m_nScreenCy = 800;
        theApp.m_nMarginUnit = 100;
        theApp.m_nSubtitleOffset = 0;
        sampledata::WriteExerciseDb(exerciseFile(), {});
        TakePendingStatus();
    }
    void TearDown() override
    {
        if (dlg.GetSafeHwnd())
            dlg.DestroyWindow();
        theApp.m_strExercisePoolReady.Empty();
        theApp.m_strExerciseHandedIn.Empty();
        theApp.m_arrEngLines.RemoveAll();
        theApp.m_arrChnLines.RemoveAll();
        TakePendingStatus();
    }

    std::filesystem::path exerciseFile() const { return ToOsPath(theApp.m_strExerciseDbPath); }
    std::filesystem::path bookFile() const { return ToOsPath(theApp.m_strVocabDbPath); }
    std::filesystem::path scriptFile() const { return ToOsPath(theApp.m_strCurScriptPath); }

    // The talk as the subtitle model holds it once loaded, and as its .script file.
    void loadTalk(const std::vector<sampledata::Sentence> &sentences, bool bWriteScript = true)
    {
        theApp.m_arrEngLines.RemoveAll();
        theApp.m_arrChnLines.RemoveAll();
        for (size_t i = 0; i < sentences.size(); ++i) {
            theApp.m_arrEngLines.Add((sentences[i].strEng + "\n").c_str());
            theApp.m_arrChnLines.Add((sentences[i].strChn + "\n").c_str());
            theApp.m_SentenceTable[i].starttime = sentences[i].nStartMs;
            theApp.m_SentenceTable[i].endtime = sentences[i].nEndMs;
        }
        theApp.m_nLineCount = int(sentences.size());
        if (bWriteScript)
            sampledata::WriteTalkScript(scriptFile(), sentences, sampledata::SmallLexicon());
    }

    void create()
    {
        ASSERT_TRUE(dlg.Create(IDD_EXERCISE, nullptr));
        dlg.MoveWindow(0, 0, 1000, 700);
        dlg.ShowWindow(SW_SHOW);
        dlg.SetForegroundWindow();
        afxtest::ProcessEvents();
    }

    std::vector<std::string> questions() const
    {
        std::vector<std::string> list;
        for (int i = 0; i < dlg.m_arrQuestions.GetSize(); ++i)
            list.push_back(std::string(dlg.m_arrKeywords[i]) + "="
                           + dlg.m_arrQuestions[i].GetString());
        return list;
    }

    TempProgramDir dir;
    CExerciseDlg dlg;
};
