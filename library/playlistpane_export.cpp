// The playlist pane's exports of a talk's sentences: transcripts (.txt) and lyric files (.lrc)
// of the highlighted talks, the SubRip writers, the export folder, and the start-up removal of
// the .srt files of the talk media folder.

#include <cstdlib>
#include <vector>

#include <sqlite3.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"
#include "library/talkcatalogue.h"
#include "playback/talkfilenames.h"

namespace {

constexpr const char *kSubtitleDbOpenFailed = "打开数据文件失败!";
constexpr const char *kNoSubtitleDb = "字幕文件不存在！";
// A paragraph without end punctuation closes when it would pass kParagraphBytes, or when it is
// over kLongBufferBytes and the sentence over kLongSentenceBytes.
constexpr int kParagraphBytes = 130, kLongBufferBytes = 80, kLongSentenceBytes = 50;
constexpr int kBannerParagraphs[] = {30, 60};

// A talk's subtitle database, opened read-write but never created, closed at the end of scope.
class SubtitleDb
{
public:
    explicit SubtitleDb(const CString &strOsPath)
    {
        if (strOsPath.IsEmpty()
            || sqlite3_open_v2(strOsPath.GetString(), &m_pDb, SQLITE_OPEN_READWRITE, nullptr)
                   != SQLITE_OK) {
            TRACE("export: cannot open %s", strOsPath.GetString());
            sqlite3_close(m_pDb);
            m_pDb = nullptr;
        }
    }
    ~SubtitleDb() { sqlite3_close(m_pDb); }
    SubtitleDb(const SubtitleDb &) = delete;
    SubtitleDb &operator=(const SubtitleDb &) = delete;

    explicit operator bool() const { return m_pDb != nullptr; }
    // A failed statement leaves the table empty.
    void Select(const char *pszSql, SqlTable &table)
    {
        RunSqlTable(m_pDb, pszSql, {}, table, "export");
    }

private:
    sqlite3 *m_pDb = nullptr;
};

// A stored text as shown: "*" back to "'"; a NULL cell is empty.
CString StoredText(const char *pszCell)
{
    CString str = pszCell ? pszCell : "";
    str.Replace('*', '\'');
    return str;
}

CString WithoutLineEnds(CString str)
{
    str.Remove('\n');
    str.Remove('\r');
    return str;
}

// The text as one line: its own line end, or one added when it has none; empty stays empty.
CString AsLine(CString str)
{
    str.TrimRight("\r\n");
    return str.IsEmpty() ? str : str + "\n";
}

CString ChineseText(const char *pszCell)
{
    CString str = WithoutLineEnds(StoredText(pszCell));
    return str == "tmpchntxt" ? CString() : str;
}

// The leading decimal integer of a time text; below 0 counts as 0.
long long Milliseconds(const CString &strMilliseconds)
{
    const long long nMs = std::strtoll(strMilliseconds.GetString(), nullptr, 10);
    return nMs < 0 ? 0 : nMs;
}

bool HasEndPunctuation(const CString &strEnglish)
{
    if (strEnglish.IsEmpty())
        return false;
    const char chLast = strEnglish[strEnglish.GetLength() - 1];
    return chLast == '.' || chLast == '!' || chLast == '?' || chLast == '"';
}

bool ClosesParagraph(const CString &strBuffer, const CString &strEnglish)
{
    if (HasEndPunctuation(strEnglish))
        return true;
    if (strBuffer.GetLength() + strEnglish.GetLength() > kParagraphBytes)
        return true;
    if (strBuffer.GetLength() <= kLongBufferBytes)
        return false;
    return strEnglish.GetLength() > kLongSentenceBytes;
}

CString FolderFailureText(const CString &strFolder)
{
    return "创建目录[" + strFolder + "]失败！\n" + "请手动创建目录。";
}

// Starts the file anew in text mode, written whole on Commit so that the previous export stays
// until the new one is complete; on failure tells the user. The exports are read by other
// programs: they are written in UTF-8, the desktop's encoding, through WriteText.
bool CreateTextFile(CWholeFile &file, const CString &strPath)
{
    if (file.Open(strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return true;
    theApp.PostStatusMessage("创建文件[" + strPath + "]失败！", "error", 5000);
    return false;
}

// Program text as UTF-8 without a byte-order mark: the editors and players of the desktop take
// it so, and a mark would stand before a lyric file's first tag for those that do not expect it.
void WriteText(CWholeFile &file, const CString &strText)
{
    file.WriteString(GbkToUtf8(strText.GetString()).c_str());
}

// Puts the written file in place of the old one; a file that could not be written completely is
// told as one that could not be created.
void CommitTextFile(CWholeFile &file)
{
    if (!file.Commit())
        theApp.PostStatusMessage("创建文件[" + file.GetFilePath() + "]失败！", "error", 5000);
}

// The export folder, created when missing; false after the failure message.
bool EnsureExportFolder(CPlayListPane &pane, const CString &strFolder)
{
    if (pane.FolderExists(strFolder) || pane.CreateFolder(strFolder))
        return true;
    theApp.PostStatusMessage(FolderFailureText(strFolder), "error", 5000);
    return false;
}

// The export commands: the folder first (created, then opened in the shell), then one file per
// highlighted talk, top to bottom as shown, named after the talk's media file.
template <typename Writer>
void ExportHighlightedTalks(CPlayListPane &pane, const CString &strFolder, LPCTSTR lpszExtension,
                            Writer write)
{
    if (!EnsureExportFolder(pane, strFolder))
        return;
    ShellExecute(pane.GetSafeHwnd(), "open", strFolder, nullptr, nullptr, SW_SHOWNORMAL);
    CLocalViewTree &tree = pane.m_wndTalkTree;
    for (HTREEITEM hItem = tree.FirstSelectedVisible(); hItem;
         hItem = tree.NextSelectedVisible(hItem)) {
        const CString strMediaName = MediaNameOfItem(tree.GetItemText(hItem));
        const CString strScriptPath = SubtitleScriptPathOf(theApp.m_strPlaylistDir + strMediaName);
        if (strMediaName.IsEmpty() || !PathFileExists(strScriptPath)) {
            theApp.PostStatusMessage(kNoSubtitleDb, "error", 5000);
            continue;
        }
        write(strScriptPath,
              strFolder + "\\" + ReplaceFileExtension(FileNameOf(strMediaName), lpszExtension));
    }
}

enum class SrtTexts { Both, English, Chinese };

void ExportSrt(CPlayListPane &pane, const CString &strScriptPath, SrtTexts texts)
{
    CWholeFile file;
    if (!CreateTextFile(file, ReplaceFileExtension(strScriptPath, ".srt")))
        return;
    const CString strDbPath =
        ReplaceInFileName(ReplaceInFileName(strScriptPath, "-480p", ""), "-light", "");
    SubtitleDb db(pane.FilePathToUtf8(strDbPath));
    if (!db)
        return;
    SqlTable table;
    db.Select("select linecnt,starttime,endtime,fgntxt,chntxt from tablename ;", table);
    for (int i = 0; i < table.nRow; ++i) {
        CString strEntry = StoredText(table.Cell(i, 0)) + "\n"
                           + pane.FormatSrtTime(StoredText(table.Cell(i, 1))) + " --> "
                           + pane.FormatSrtTime(StoredText(table.Cell(i, 2))) + "\n";
        const CString strEnglish = AsLine(StoredText(table.Cell(i, 3)));
        const CString strChinese = AsLine(ChineseText(table.Cell(i, 4)));
        if (texts != SrtTexts::Chinese)
            strEntry += strEnglish;
        if (texts != SrtTexts::English)
            strEntry += strChinese;
        WriteText(file, strEntry + "\n");
    }
    CommitTextFile(file);
}

} // namespace

void CPlayListPane::OnExportText()
{
    ExportHighlightedTalks(*this, theApp.m_strTxtLrcDir, ".txt",
                           [this](const CString &strScript, const CString &strOut) {
                               ExportTextFile(strScript, strOut);
                           });
}

void CPlayListPane::OnExportLrc()
{
    ExportHighlightedTalks(*this, theApp.m_strTxtLrcDir2, ".lrc",
                           [this](const CString &strScript, const CString &strOut) {
                               ExportLrcFile(strScript, strOut);
                           });
}

// Paragraphs of sentences: each is its number and English line, then its Chinese line; a
// paragraph ends at end punctuation or when it grows long, and the sentences left at the end
// form the last one. A banner block follows paragraphs 30 and 60.
void CPlayListPane::ExportTextFile(const CString &strScriptPath, const CString &strTextPath)
{
    std::vector<CString> english, chinese;
    {
        SubtitleDb db(FilePathToUtf8(strScriptPath));
        if (!db) {
            theApp.PostStatusMessage(kSubtitleDbOpenFailed, "error", 5000);
            return;
        }
        SqlTable table;
        db.Select("select fgntxt,chntxt from tablename;", table);
        for (int i = 0; i < table.nRow; ++i) {
            english.push_back(WithoutLineEnds(StoredText(table.Cell(i, 0))));
            chinese.push_back(ChineseText(table.Cell(i, 1)));
        }
    }

    CWholeFile file;
    if (!CreateTextFile(file, strTextPath))
        return;
    const CString strSite = AfxGetServerHost(HOST_DOMAIN_SERVER);
    const CString strStars = CString('*', 64) + "\n";
    const CString strBanner =
        strStars + "本文来源于" + strSite + "  更多更全，请登录" + strSite + " \n" + strStars;
    int nParagraph = 1;
    int nBuffered = 0;
    CString strEnglishBuffer, strChineseBuffer;
    auto writeParagraph = [&] {
        CString strEnglishLine = strEnglishBuffer;
        strEnglishLine.Trim();
        CString strNumber;
        strNumber.Format("%d.", nParagraph);
        WriteText(file, strNumber + strEnglishLine + "\n");
        WriteText(file, "  " + strChineseBuffer + "\n");
        for (int nBannerAfter : kBannerParagraphs)
            if (nParagraph == nBannerAfter)
                WriteText(file, strBanner);
        strEnglishBuffer.Empty();
        strChineseBuffer.Empty();
        nBuffered = 0;
        ++nParagraph;
    };
    for (size_t i = 0; i < english.size(); ++i) {
        const bool bCloses = ClosesParagraph(strEnglishBuffer, english[i]);
        strEnglishBuffer += " " + english[i];
        strChineseBuffer += " " + chinese[i];
        ++nBuffered;
        if (bCloses)
            writeParagraph();
    }
    if (nBuffered > 0)
        writeParagraph();
    CommitTextFile(file);
}

void CPlayListPane::ExportLrcFile(const CString &strScriptPath, const CString &strLrcPath)
{
    SubtitleDb db(FilePathToUtf8(strScriptPath));
    if (!db) {
        theApp.PostStatusMessage(kSubtitleDbOpenFailed, "error", 5000);
        return;
    }
    SqlTable table;
    db.Select("select starttime, fgntxt from tablename;", table);
    if (table.nRow < 1)
        return;
    CWholeFile file;
    if (!CreateTextFile(file, strLrcPath))
        return;
    const CString strSite = AfxGetServerHost(HOST_DOMAIN_SERVER);
    WriteText(file, "[00:00.000]字幕来源于" + strSite + " 更多更全，请登录" + strSite + " \n");
    for (int i = 0; i < table.nRow; ++i) {
        CString strStart = StoredText(table.Cell(i, 0));
        strStart.Trim();
        // An English text without its stored line end still ends its line.
        const CString strEnglish = AsLine(StoredText(table.Cell(i, 1)));
        WriteText(file, FormatLrcTime(strStart) + (strEnglish.IsEmpty() ? "\n" : strEnglish));
    }
    CommitTextFile(file);
}

CString CPlayListPane::FormatSrtTime(const CString &strMilliseconds)
{
    const long long nMs = Milliseconds(strMilliseconds);
    const long long nSeconds = nMs / 1000;
    CString str;
    str.Format("%02lld:%02lld:%02lld,%03lld", nSeconds / 3600, nSeconds % 3600 / 60, nSeconds % 60,
               nMs % 1000);
    return str;
}

CString CPlayListPane::FormatLrcTime(const CString &strMilliseconds)
{
    const long long nMs = Milliseconds(strMilliseconds);
    const long long nSeconds = nMs / 1000;
    CString str;
    str.Format("[%02lld:%02lld.%03lld]", nSeconds / 60, nSeconds % 60, nMs % 1000);
    return str;
}

void CPlayListPane::ExportSrtBoth(const CString &strScriptPath)
{
    ExportSrt(*this, strScriptPath, SrtTexts::Both);
}

void CPlayListPane::ExportSrtEnglish(const CString &strScriptPath)
{
    ExportSrt(*this, strScriptPath, SrtTexts::English);
}

void CPlayListPane::ExportSrtChinese(const CString &strScriptPath)
{
    ExportSrt(*this, strScriptPath, SrtTexts::Chinese);
}

namespace {

// The folders below the export folder that a path inside it names, each created when missing.
// Empty and "." steps add nothing; a ".." step is refused, so no folder outside is made.
BOOL PrepareExportPath(CPlayListPane &pane, const CString &strFolder, const CString &strPath)
{
    if (!EnsureExportFolder(pane, strFolder))
        return FALSE;
    CString strRest = strPath;
    strRest.Replace(strFolder + "\\", "");
    CString strBase = strFolder + "\\";
    for (int nSlash = strRest.Find('\\'); nSlash >= 0; nSlash = strRest.Find('\\')) {
        const CString strStep = strRest.Left(nSlash);
        strRest = strRest.Mid(nSlash + 1);
        if (strStep.IsEmpty() || strStep == ".")
            continue;
        if (strStep == "..") {
            TRACE("export: %s leaves the export folder", strPath.GetString());
            return FALSE;
        }
        strBase += strStep;
        if (!pane.FolderExists(strBase) && !pane.CreateFolder(strBase)) {
            theApp.PostStatusMessage(FolderFailureText(strBase), "error", 5000);
            return FALSE;
        }
        strBase += "\\";
    }
    return TRUE;
}

} // namespace

BOOL CPlayListPane::PrepareTextExportPath(const CString &strPath)
{
    return PrepareExportPath(*this, theApp.m_strTxtLrcDir, strPath);
}

BOOL CPlayListPane::PrepareLrcExportPath(const CString &strPath)
{
    return PrepareExportPath(*this, theApp.m_strTxtLrcDir2, strPath);
}

BOOL CPlayListPane::FolderExists(const CString &strPath)
{
    const DWORD dwAttributes = GetFileAttributes(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL CPlayListPane::CreateFolder(const CString &strPath)
{
    return CreateDirectory(strPath, nullptr);
}

// The kind is the file name's ending, so a talk media folder whose own name holds ".srt" keeps
// its media and databases.
void CPlayListPane::DeleteSrtFiles(const CString &strFolder)
{
    ListSrtFiles(strFolder);
    for (INT_PTR i = 0; i < m_arrFileList.GetSize(); ++i)
        if (PathFileExists(m_arrFileList[i]) && !DeleteFile(m_arrFileList[i]))
            TRACE("export: cannot delete %s", m_arrFileList[i].GetString());
}
