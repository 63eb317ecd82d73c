// The vocabulary book as a whole: export to a text file, import from one, and emptying. Each
// reloads the vocabulary list afterwards (the export leaves the list as it is).

#include <sqlite3.h>

#include "app/quillmerereader.h"
#include "controls/progressdlg.h"
#include "vocabulary/wordimport.h"
#include "vocabulary/wordmanagementview.h"

namespace {

constexpr const char *kSelectBook = "select stroriginalword from tablename ;";
constexpr const char *kDeleteBook = "delete  from  tablename;";
// The dialogs add ".txt" to a name typed without an extension.
constexpr const char *kTextExtension = "txt";
constexpr int kQuietImportLines = 200;
constexpr const char *kCreateFailed = "创建文件失败！";

// The error told for an import that stored nothing, or null when it went through.
const char *ImportFailureText(WordImportStatus status)
{
    switch (status) {
    case WordImportStatus::Done:
        return nullptr;
    case WordImportStatus::FileUnreadable:
        return "打开文件失败！";
    case WordImportStatus::ReadFailed:
        return "读取文件失败，没有导入单词！";
    case WordImportStatus::NotText:
        return "所选文件不是文本文件，没有导入单词！";
    case WordImportStatus::BookUnopened:
        return "打开生词库失败！";
    case WordImportStatus::StoreFailed:
        break;
    }
    return "保存生词失败，没有导入单词！";
}

} // namespace

// The file is written whole: the previous export stays until the new one is complete, and only
// a complete file is opened. It is written in UTF-8 without a byte-order mark, as the desktop's
// editors take text; the import reads it back by its validity.
void CWordManagementView::OnExportWord()
{
    CFileDialog dlg(FALSE, kTextExtension, "生词库.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "文本文件( *.txt;*.txt; ) |  *.txt;*.txt; ) ||", this);
    dlg.m_ofn.lpstrTitle = "保存生词";
    dlg.m_ofn.lpstrInitialDir = theApp.m_strAppDir;
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    CWholeFile file;
    if (!file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        theApp.PostStatusMessageKind(1, kCreateFailed, 5);
        return;
    }
    if (!m_db.Open(FilePathToUtf8(theApp.m_strVocabDbPath), SQLITE_OPEN_READWRITE)) {
        theApp.PostStatusMessageKind(1, "打开生词库失败！", 5);
        return;
    }
    CStringArray arrWords;
    ReadEntries(kSelectBook, 2, arrWords);
    m_db.Close();
    CString strText;
    for (int i = 0; i < arrWords.GetSize(); ++i)
        strText += arrWords[i] + "\n";
    file.WriteString(GbkToUtf8(strText.GetString()).c_str());
    if (!file.Commit()) {
        theApp.PostStatusMessageKind(1, kCreateFailed, 5);
        return;
    }
    ShellExecute(nullptr, "open", strPath, nullptr, nullptr, SW_SHOWNORMAL);
}

// Every line of two or more characters is one word, stored as the book stores words ("'" as
// "*"); a word already in the book is not counted. The file streams through ImportWordFile:
// lines too long or holding control characters are skipped and told, and a failure stores
// nothing.
void CWordManagementView::OnImportWord()
{
    CFileDialog dlg(TRUE, kTextExtension, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                    "文本文件( *.txt; ) | *.txt; ) ||", this);
    dlg.m_ofn.lpstrInitialDir = theApp.m_strAppDir;
    WordImportResult result;
    if (dlg.DoModal() == IDOK) {
        CProgressDlg progress;
        int nShownPercent = -1;
        const auto step = [&](int i, int n) {
            if (i == 0) {
                theApp.m_nProgressTotal = n;
                if (progress.Create(CProgressDlg::IDD, nullptr)) {
                    progress.MoveWindow(theApp.m_nScreenCx / 2 - 250, theApp.m_nScreenCy / 2, 500,
                                        30);
                    progress.ShowWindow(SW_SHOW);
                    progress.m_progress.MoveWindow(0, 0, 500, 30);
                    progress.m_progress.SetRange(0, n);
                    progress.m_progress.SetBgColor(theApp.m_crBack);
                    progress.m_progress.SetTextColor(theApp.m_crText);
                }
            }
            // The bar's text changes a hundred times at most, whatever the file's length.
            const int nPercent = int((long long)i * 100 / n);
            if (!progress.GetSafeHwnd() || (nPercent == nShownPercent && n > kQuietImportLines))
                return;
            nShownPercent = nPercent;
            CString strProgress;
            strProgress.Format(n <= kQuietImportLines
                                   ? "正在保存数据......%d"
                                   : "数据量较大，软件可能暂时没有反应，请不要关闭软件......%d",
                               nPercent);
            strProgress += "%";
            progress.m_progress.SetPos(i);
            progress.m_progress.SetWindowText(strProgress);
        };
        result = ImportWordFile(dlg.GetPathName(), FilePathToUtf8(theApp.m_strVocabDbPath), step);
        if (progress.GetSafeHwnd())
            progress.DestroyWindow();
        if (const char *pszFailure = ImportFailureText(result.status)) {
            theApp.PostStatusMessageKind(1, pszFailure, 5);
            return;
        }
    }
    CString strResult;
    strResult.Format("共导入了%d个单词!", result.nImported);
    if (result.nRefused > 0)
        strResult.Format("共导入了%d个单词，跳过了%d个过长或含控制字符的行!", result.nImported,
                         result.nRefused);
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
