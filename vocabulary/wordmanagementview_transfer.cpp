// The vocabulary book as a whole: export to a text file, import from one, and emptying. Each
// reloads the vocabulary list afterwards (the export leaves the list as it is).

#include <sqlite3.h>

#include "app/quillmerereader.h"
#include "controls/progressdlg.h"
#include "vocabulary/vocabbooksql.h"
#include "vocabulary/wordmanagementview.h"

namespace {

constexpr const char *kSelectBook = "select stroriginalword from tablename ;";
constexpr const char *kDeleteBook = "delete  from  tablename;";
// The dialogs add ".txt" to a name typed without an extension.
constexpr const char *kTextExtension = "txt";
constexpr int kQuietImportLines = 200;

} // namespace

void CWordManagementView::OnExportWord()
{
    CFileDialog dlg(FALSE, kTextExtension, "生词库.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "文本文件( *.txt;*.txt; ) |  *.txt;*.txt; ) ||", this);
    dlg.m_ofn.lpstrTitle = "保存生词";
    dlg.m_ofn.lpstrInitialDir = theApp.m_strAppDir;
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    if (!m_file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        theApp.PostStatusMessageKind(1, "创建文件失败！", 5);
        return;
    }
    if (!m_db.Open(FilePathToUtf8(theApp.m_strVocabDbPath), SQLITE_OPEN_READWRITE)) {
        theApp.PostStatusMessageKind(1, "打开生词库失败！", 5);
        m_file.Close();
        return;
    }
    CStringArray arrWords;
    ReadEntries(kSelectBook, 2, arrWords);
    for (int i = 0; i < arrWords.GetSize(); ++i)
        m_file.WriteString(arrWords[i] + "\n");
    m_db.Close();
    m_file.Close();
    ShellExecute(nullptr, "open", strPath, nullptr, nullptr, SW_SHOWNORMAL);
}

// Every line of two or more characters is one word, stored as the book stores words ("'" as
// "*"); a word already in the book is not counted.
void CWordManagementView::OnImportWord()
{
    CFileDialog dlg(TRUE, kTextExtension, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                    "文本文件( *.txt; ) | *.txt; ) ||", this);
    dlg.m_ofn.lpstrInitialDir = theApp.m_strAppDir;
    int nImported = 0;
    if (dlg.DoModal() == IDOK) {
        CStringArray arrLines;
        if (!m_file.Open(dlg.GetPathName(), CFile::modeRead | CFile::typeText)) {
            theApp.PostStatusMessageKind(1, "打开文件失败！", 5);
            return;
        }
        CString strLine;
        while (m_file.ReadString(strLine)) {
            strLine.Trim();
            if (strLine.GetLength() >= 2)
                arrLines.Add(exercisedb::StoredText(strLine));
        }
        m_file.Close();
        if (!m_db.Open(FilePathToUtf8(theApp.m_strVocabDbPath), SQLITE_OPEN_READWRITE)) {
            theApp.PostStatusMessageKind(1, "打开生词库失败！", 5);
            return;
        }
        const int n = int(arrLines.GetSize());
        theApp.m_nProgressTotal = n;
        CProgressDlg progress;
        if (progress.Create(CProgressDlg::IDD, nullptr)) {
            progress.MoveWindow(theApp.m_nScreenCx / 2 - 250, theApp.m_nScreenCy / 2, 500, 30);
            progress.ShowWindow(SW_SHOW);
            progress.m_progress.MoveWindow(0, 0, 500, 30);
            progress.m_progress.SetRange(0, n);
            progress.m_progress.SetBgColor(theApp.m_crBack);
            progress.m_progress.SetTextColor(theApp.m_crText);
        }
        GetTable(kVocabBookCreateSql);
        for (int i = 0; i < n; ++i) {
            if (GetTable(kVocabBookInsertSql, {arrLines[i]}))
                ++nImported;
            CString strProgress;
            strProgress.Format(n <= kQuietImportLines
                                   ? "正在保存数据......%d"
                                   : "数据量较大，软件可能暂时没有反应，请不要关闭软件......%d",
                               i * 100 / n);
            strProgress += "%";
            if (progress.GetSafeHwnd()) {
                progress.m_progress.SetPos(i);
                progress.m_progress.SetWindowText(strProgress);
            }
        }
        m_db.Close();
        if (progress.GetSafeHwnd())
            progress.DestroyWindow();
    }
    CString strResult;
    strResult.Format("共导入了%d个单词!", nImported);
    theApp.PostStatusMessage(strResult, "msg", 5000);
    OnUnkownWord();
}

void CWordManagementView::OnDeleteAllWord()
{
    if (::MessageBox(GetSafeHwnd(), "您确定要清空生词库吗？", nullptr, MB_OKCANCEL) == IDOK) {
        if (!m_db.Open(FilePathToUtf8(theApp.m_strVocabDbPath), SQLITE_OPEN_READWRITE)) {
            theApp.PostStatusMessageKind(1, "打开数据库失败！", 3);
            return;
        }
        if (GetTable(kDeleteBook))
            theApp.PostStatusMessageKind(3, "成功删除全部生词！", 3);
        else
            theApp.PostStatusMessageKind(1, "删除生词失败！", 3);
        m_db.Close();
    }
    OnUnkownWord();
}
