// Utility methods of the application object: code pages, media kinds, file searches, the
// downloader's process, addresses, time texts, random draws and the hidden video host.

#include <cstring>
#include <vector>

#include "app/quillmerereader.h"
#include "playback/purewmpdialog.h"
#include "playback/talkfilenames.h"

namespace {

// Addresses of the sites the address tests know.
const char kPanPlayPagePrefix[] = "http://disk.example.com/play/";
const char kStorageHostFragment[] = "storage.example.net";
const char kTalkDownloadPrefix[] = "http://download.example.org/";

// Exact, case-sensitive comparison against each entry in list order; the first equal entry ends
// the search, and an empty list answers false.
bool IsOneOf(const CString &str, std::initializer_list<const char *> list)
{
    for (const char *item : list) {
        if (str == item)
            return true;
    }
    return false;
}

// The text from the last '.' to the end, lower-cased.
CString LowerExtension(const CString &str, int nDot)
{
    // nDot must be the index of the dot; Mid keeps the dot itself, so the result compares directly
    // with entries such as ".mp4".
    CString strExt = str.Mid(nDot);
    strExt.MakeLower();
    return strExt;
}

} // namespace

CString CQuillmereReaderApp::ConvertCodePage(CString strText, UINT nSourceCodePage,
                                             UINT nTargetCodePage)
{
    // Passing -1 makes each count include the terminating null. If this first conversion fails,
    // the count is 0, the zero-filled buffer reads as an empty text, and the result is empty.
    const int nWide = MultiByteToWideChar(nSourceCodePage, 0, strText, -1, nullptr, 0);
    // The one extra zeroed element keeps the buffer terminated even when the conversion writes
    // nothing.
    std::vector<wchar_t> wide(size_t(nWide) + 1, L'\0');
    MultiByteToWideChar(nSourceCodePage, 0, strText, -1, wide.data(), nWide);
    const int nBytes =
        WideCharToMultiByte(nTargetCodePage, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> bytes(size_t(nBytes) + 1, '\0');
    WideCharToMultiByte(nTargetCodePage, 0, wide.data(), -1, bytes.data(), nBytes, nullptr,
                        nullptr);
    return CString(bytes.data());
}

CString CQuillmereReaderApp::AnsiToUtf8(CString strText)
{
    return ConvertCodePage(strText, CP_ACP, CP_UTF8);
}

CString CQuillmereReaderApp::Utf8ToAnsi(CString strText)
{
    return ConvertCodePage(strText, CP_UTF8, CP_ACP);
}

CString CQuillmereReaderApp::FilePathToUtf8(CString strPath)
{
    return CString(ToOsPath(strPath));
}

// Decided by the file name's extension only: a dotted folder (x.mp3\talk) has none.
int CQuillmereReaderApp::GetMediaKind(CString strPath)
{
    // Answers 1 for a name without extension and for any extension of the first list, 2 for the
    // second list and 3 for anything else; e.g. "a.flac" gives 2 and "a.txt" gives 3.
    const CString strExt = FileExtensionOf(strPath);
    if (strExt.IsEmpty())
        return 1;
    if (IsOneOf(strExt, {".avi", ".mkv", ".rm",  ".rmvb", ".mp4", ".mov", ".flv",
                         ".mpg", ".mpe", ".3gp", ".wma",  ".wmv", ".asf", ".m4v",
                         ".f4v", ".swf", ".ts",  ".m2ts", ".dat", ".vob", ".media"}))
        return 1;
    if (IsOneOf(strExt, {".mp3", ".ogg", ".ape", ".acc", ".m4a", ".flac"}))
        return 2;
    return 3;
}

// Only the database's file name is changed into each candidate, never a folder name.
CString CQuillmereReaderApp::FindMediaForScript(CString strScriptPath)
{
    // Candidates are probed in the order they are pushed, and the first existing one is returned,
    // so a .mp4 beats an .avi of the same name; the empty string means none exists.
    std::vector<CString> candidates{ReplaceFileExtension(strScriptPath, ".mp4")};
    // The two extra names are probed only for the "qor" source kind, right after the plain .mp4.
    if (m_strSourceKind == "qor") {
        candidates.push_back(ReplaceFileExtension(strScriptPath, "-480p.mp4"));
        candidates.push_back(ReplaceFileExtension(strScriptPath, "-light.mp4"));
    }
    for (const char *ext : {".avi", ".rmvb", ".mkv"}) {
        CString strCandidate = ReplaceFileExtension(strScriptPath, ext);
        candidates.push_back(strCandidate.Trim());
    }
    candidates.push_back(ReplaceFileExtension(strScriptPath, ".mp3"));

    for (const CString &strCandidate : candidates) {
        // Close after each probe frees the search before the next one; m_bFileFound is left true
        // only when a candidate is returned.
        m_bFileFound = m_fileFind.FindFile(strCandidate);
        m_fileFind.Close();
        if (m_bFileFound)
            return strCandidate;
    }
    return "";
}

LONGLONG CQuillmereReaderApp::GetFileSize(CString strPath)
{
    // A missing file, a file that cannot be opened and an empty file all answer 0; shareDenyNone
    // lets the size be read while another program holds the file open.
    m_bFileFound = m_fileFind.FindFile(strPath);
    m_fileFind.Close();
    if (!m_bFileFound)
        return 0;
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    const LONGLONG nSize = LONGLONG(file.GetLength());
    file.Close();
    return nSize;
}

namespace {

// Appends every file below the folder whose name ends in the extension, after at least one
// character of its own.
void ScanFolder(const CString &strFolder, const char *pszExtension, CStringArray &arrFound)
{
    const int nExt = int(std::strlen(pszExtension));
    AfxWalkFolder(strFolder, [&](const CString &strIn, const CFileFind &finder) {
        const CString strName = finder.GetFileName();
        // The name must be longer than the extension, so a file called exactly ".script" is
        // skipped; the comparison is case-sensitive, and each hit is stored as strIn followed by
        // the name.
        if (strName.GetLength() > nExt && strName.Right(nExt) == pszExtension)
            arrFound.Add(strIn + strName);
    });
}

} // namespace

void CQuillmereReaderApp::FindScriptFiles(CString strFolder)
{
    // Appends to m_arrScriptFiles without emptying it, so repeated calls add the same files again.
    ScanFolder(strFolder, ".script", m_arrScriptFiles);
}

void CQuillmereReaderApp::FindDataFiles(CString strFolder)
{
    ScanFolder(strFolder, ".data", m_arrDataFiles);
}

// Answers an empty string when the dialog is cancelled or the chosen item has no file-system path;
// a returned item list is freed in both other cases.
CString CQuillmereReaderApp::BrowseForFolder(HWND hOwner, CString strTitle)
{
    BROWSEINFO bi{};
    bi.hwndOwner = hOwner;
    bi.pidlRoot = nullptr;
    bi.lpszTitle = strTitle;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = nullptr;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolder(&bi);
    if (pidl == nullptr)
        return "";
    char szPath[MAX_PATH] = {};
    CString strFolder;
    if (SHGetPathFromIDList(pidl, szPath))
        strFolder = szPath;
    CoTaskMemFree(pidl);
    return strFolder;
}

namespace {

// Calls onMatch with the id of every running process whose executable is strExePath (full path
// in program form, compared exactly), until onMatch answers false.
template <typename OnMatch> void ForEachProcessOf(const CString &strExePath, OnMatch onMatch)
{
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return;
    // Only the part after the last backslash is compared with the snapshot's executable names;
    // with no backslash, ReverseFind gives -1 and Mid(0) keeps the whole text.
    const CString strName = strExePath.Mid(strExePath.ReverseFind('\\') + 1);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL bMore = Process32First(hSnapshot, &entry); bMore;
         bMore = Process32Next(hSnapshot, &entry)) {
        // The file name sorts out the other programs before their paths are read.
        if (strName != entry.szExeFile)
            continue;
        HANDLE hProcess =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        // A process that cannot be opened for a query is skipped and never reported.
        if (hProcess == nullptr)
            continue;
        char szPath[MAX_PATH] = {};
        // The size is given in characters and is set to the written length; the full path must
        // then equal strExePath exactly.
        DWORD dwSize = sizeof szPath;
        const bool bMatch =
            QueryFullProcessImageName(hProcess, 0, szPath, &dwSize) && strExePath == szPath;
        CloseHandle(hProcess);
        // The loop ends early only when onMatch answers false; the snapshot handle is closed on
        // every path once it was made.
        if (bMatch && !onMatch(entry.th32ProcessID))
            break;
    }
    CloseHandle(hSnapshot);
}

} // namespace

// A program is known by its full path: a copy of the same name in another folder (another
// installation, another user's test) is not ours to find or end.
int CQuillmereReaderApp::IsProcessRunning(CString strExePath)
{
    int nRunning = 0;
    // The callback answers false at the first match, so the scan stops there with 1; 0 means no
    // process has this exact path.
    ForEachProcessOf(strExePath, [&nRunning](DWORD) {
        nRunning = 1;
        return false;
    });
    return nRunning;
}

void CQuillmereReaderApp::KillProcessByName(CString strExePath)
{
    // Answers true to keep scanning, so every matching process is ended with exit code 0; one that
    // cannot be opened for termination is passed over.
    ForEachProcessOf(strExePath, [](DWORD dwProcessId) {
        HANDLE hProcess = OpenProcess(PROCESS_TERMINATE, FALSE, dwProcessId);
        if (hProcess != nullptr) {
            TerminateProcess(hProcess, 0);
            CloseHandle(hProcess);
        }
        return true;
    });
}

BOOL CQuillmereReaderApp::IsUtf8Text(const void *pData, int nSize)
{
    // Answers TRUE only when the data holds at least one byte of 0x80 or more and every multibyte
    // sequence is complete; pure ASCII and a sequence cut off at the end both give FALSE. E.g. C3
    // A9 sets one pending byte for C3, A9 fits 10xxxxxx, result TRUE.
    const auto *pBytes = static_cast<const unsigned char *>(pData);
    bool bAscii = true;
    int nPending = 0; // continuation bytes still expected
    for (int i = 0; i < nSize; ++i) {
        const unsigned char ch = pBytes[i];
        if (ch >= 0x80)
            bAscii = false;
        if (nPending == 0) {
            if (ch < 0x80)
                continue;
            // The lead byte's range sets how many continuation bytes must follow; a byte from 0x80
            // to 0xBF where a lead is expected fails at once.
            if (ch >= 0xFC && ch <= 0xFD)
                nPending = 5;
            else if (ch >= 0xF8)
                nPending = 4;
            else if (ch >= 0xF0)
                nPending = 3;
            else if (ch >= 0xE0)
                nPending = 2;
            else if (ch >= 0xC0)
                nPending = 1;
            else
                return FALSE;
        } else {
            // Each continuation byte must have the bit pattern 10xxxxxx.
            if ((ch & 0xC0) != 0x80)
                return FALSE;
            --nPending;
        }
    }
    if (nPending > 0 || bAscii)
        return FALSE;
    return TRUE;
}

CString CQuillmereReaderApp::GetCloudUrlKey(CString strUrl)
{
    CString strKey = strUrl;
    const int nLength = strUrl.GetLength();
    const int nFile = strUrl.Find("/file/");
    const int nHash = strUrl.Find("fhash=");
    // Find must answer more than 0, so a pattern at index 0 is ignored. E.g. "/file/" at 20 in an
    // address longer than 50 gives the 20 characters from index 26; shorter addresses keep the
    // whole text as key.
    if (nFile > 0) {
        if (nLength > nFile + 30)
            strKey = strUrl.Mid(nFile + 6, 20);
    } else if (strUrl.Find(kStorageHostFragment) > 0) {
        // An address holding the host fragment is cut to its first 120 characters when longer.
        if (nLength > 120)
            strKey = strUrl.Left(120);
    } else if (nHash > 0) {
        // E.g. "fhash=" at 40 in an address longer than 60 gives the 10 characters right after it.
        if (nLength > nHash + 20)
            strKey = strUrl.Mid(nHash + 6, 10);
    }
    return strKey;
}

int CQuillmereReaderApp::IsPlayableUrl(CString strUrl)
{
    // An address holding the play-page prefix anywhere is refused, before any trimming.
    if (strUrl.Find(kPanPlayPagePrefix) >= 0)
        return 0;
    strUrl.Trim();
    const int nDot = strUrl.ReverseFind('.');
    // No dot, or a dot only at index 0, leaves no extension to test.
    if (nDot <= 0)
        return 0;
    if (strUrl.Left(5) != "http:")
        return 0;
    // From the download prefix, ".mp3", ".mp4" or ".srt" anywhere in the address is enough.
    if (strUrl.Find(kTalkDownloadPrefix) == 0
        && (strUrl.Find(".mp3") >= 0 || strUrl.Find(".mp4") >= 0 || strUrl.Find(".srt") >= 0))
        return 1;
    // Otherwise the lower-cased text from the last dot decides, so "A.MP4" passes but "a.mp4?x=1"
    // gives ".mp4?x=1" and fails.
    const CString strExt = LowerExtension(strUrl, nDot);
    return IsOneOf(strExt,
                   {".avi",   ".mkv", ".rm",  ".rmvb", ".mp4", ".mov", ".flv",  ".mpg", ".mpeg",
                    ".3gp",   ".wma", ".wmv", ".asf",  ".m4v", ".f4v", ".swf",  ".ts",  ".vob",
                    ".media", ".mp3", ".ogg", ".ape",  ".acc", ".m4a", ".flac", ".zip", ".rar"})
               ? 1
               : 0;
}

CString CQuillmereReaderApp::FormatMinSec(ULONGLONG nMilliseconds)
{
    // Minutes are not wrapped into hours; e.g. 3725000 ms gives 62 minutes and 3725 - 3720 = 5
    // seconds, shown as "62:05".
    const ULONGLONG nMinutes = nMilliseconds / 60000;
    const ULONGLONG nSeconds = nMilliseconds / 1000 - nMinutes * 60;
    CString strText;
    strText.Format("%02llu:%02llu", nMinutes, nSeconds);
    return strText;
}

int CQuillmereReaderApp::RandomIndex(int n)
{
    // n == 0 answers 1 instead of dividing by zero; otherwise the remainder of AfxRand() divided
    // by n.
    if (n == 0)
        return 1;
    return AfxRand() % n;
}

CString CQuillmereReaderApp::ApplyReplacements(CString strText)
{
    CString strResult = strText;
    // Pairs only: an odd last entry has no replacement and is left alone.
    for (INT_PTR i = 0; i + 1 < m_arrReplacePairs.GetSize(); i += 2)
        strResult.Replace(m_arrReplacePairs[i], m_arrReplacePairs[i + 1]);
    return strResult;
}

void CQuillmereReaderApp::CreateVideoDialog()
{
    m_pPureWmpDlg = new CPureWMPDialog(nullptr);
    // The window is created hidden, then placed 500 by 400 at the screen's right edge, 50 pixels
    // down, with the video area filling it from its top-left corner.
    m_pPureWmpDlg->Create(CPureWMPDialog::IDD, nullptr);
    m_pPureWmpDlg->ShowWindow(SW_HIDE);
    m_strPlayerWndPlaced = "true";
    m_bPlayerWndShown = 0;
    m_pPureWmpDlg->MoveWindow(GetSystemMetrics(SM_CXSCREEN) - 500, 50, 500, 400);
    m_pPureWmpDlg->m_staticVideo.MoveWindow(0, 0, 500, 400);
}

CString CQuillmereReaderApp::FindEpisodeTag(CString strName)
{
    // Without ".S" nothing is searched; otherwise tags S00E00 to S29E49 are tried season by season
    // and the first found is returned, e.g. "Show.S02E07.mkv" gives "S02E07".
    if (strName.Find(".S") < 0)
        return "";
    for (int nSeason = 0; nSeason < 30; ++nSeason) {
        for (int nEpisode = 0; nEpisode < 50; ++nEpisode) {
            CString strTag;
            strTag.Format("S%02dE%02d", nSeason, nEpisode);
            if (strName.Find(strTag) >= 0)
                return strTag;
        }
    }
    return "";
}

CString CQuillmereReaderApp::FindQualityTag(CString strName)
{
    // "HDTV" in these two spellings is checked first and always answered as "HDTV"; the other tags
    // match only as spelled, and the first in list order wins.
    if (strName.Find("HDTV") >= 0 || strName.Find("hdtv") >= 0)
        return "HDTV";
    for (const char *tag : {"WEBrip", "BluRay", "DVDrip", "WEB-DL"}) {
        if (strName.Find(tag) >= 0)
            return tag;
    }
    return "";
}

void CQuillmereReaderApp::SplitByDots(CString strName)
{
    // Every ".script" is removed, then the name is cut at each dot; empty pieces between dots are
    // kept, but a last piece of one character or none is dropped, e.g. "A.B..C.x" gives A, B, "",
    // C.
    m_arrNameParts.RemoveAll();
    strName.Replace(".script", "");
    for (int nDot = strName.Find('.'); nDot >= 0; nDot = strName.Find('.')) {
        m_arrNameParts.Add(strName.Left(nDot));
        strName = strName.Mid(nDot + 1);
    }
    if (strName.GetLength() > 1)
        m_arrNameParts.Add(strName);
}

int CQuillmereReaderApp::CountGbkBytes(const void *pData, int nSize)
{
    const auto *pBytes = static_cast<const unsigned char *>(pData);
    int nCount = 0;
    // Pairs with lead 0xA1 to 0xF7 and trail 0xA1 to 0xFE count 2 and are skipped whole, so "B0 A1
    // A1" counts 2; fewer than two bytes count 0.
    for (int i = 0; i < nSize - 1; ++i) {
        const unsigned char lead = pBytes[i], trail = pBytes[i + 1];
        if (lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE) {
            nCount += 2;
            ++i;
        }
    }
    return nCount;
}

int CQuillmereReaderApp::CountUtf8Bytes(const void *pData, int nSize)
{
    const auto *pBytes = static_cast<const unsigned char *>(pData);
    int nCount = 0;
    for (int i = 0; i < nSize; ++i) {
        if (pBytes[i] < 0x80)
            continue;
        int nOnes = 0;
        // The leading one bits of a high byte give the sequence length; a lead with fewer than two
        // is passed over, and a sequence running past the end stops the count.
        while (nOnes < 8 && (pBytes[i] & (0x80 >> nOnes)) != 0)
            ++nOnes;
        if (nOnes < 2)
            continue;
        if (i + nOnes > nSize)
            break;
        bool bSequence = true;
        // Followers are only tested for a set top bit. E.g. E4 B8 AD has three ones and both
        // followers of 0x80 or more, so 3 is added and the scan resumes after AD.
        for (int k = 1; k < nOnes; ++k)
            bSequence = bSequence && pBytes[i + k] >= 0x80;
        if (bSequence) {
            nCount += nOnes;
            i += nOnes - 1;
        }
    }
    return nCount;
}
