// The reading view's subtitle files (".srt", ".ass", ".lrc"): reading a file's lines in its
// encoding (playback/subtitletext.h), and the loaders, which put the entries of
// playback/subtitlefiles.h into the model and the view.

#include <algorithm>
#include <string>
#include <utility>

#include "app/quillmerereader.h"
#include "playback/quillmerereaderview.h"
#include "playback/subtitlefiles.h"
#include "playback/subtitletext.h"
#include "playback/talkfilenames.h"

namespace {

SubtitleFormat FormatOf(const CString &strPath)
{
    const CString strKind = FileExtensionOf(strPath);
    return strKind == ".ass"   ? SubtitleFormat::Ass
           : strKind == ".lrc" ? SubtitleFormat::Lrc
                               : SubtitleFormat::Srt;
}

// The whole file's bytes, read straight into a buffer of the file's size; false when it cannot
// be opened (nor can a folder).
bool ReadFileBytes(const CString &strPath, std::string &bytes)
{
    bytes.clear();
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    size_t nHave = 0;
    bytes.resize(size_t(file.GetLength()) + 1); // the byte more sees a file that grew meanwhile
    while (true) {
        if (nHave == bytes.size())
            bytes.resize(bytes.size() * 2);
        const UINT nRead =
            file.Read(bytes.data() + nHave, UINT(std::min<size_t>(bytes.size() - nHave, 1 << 30)));
        if (nRead == 0)
            break;
        nHave += nRead;
    }
    bytes.resize(nHave);
    file.Close();
    return true;
}

} // namespace

int CQuillmereReaderView::IsUtf8Subtitle(CString strPath)
{
    std::string bytes;
    if (!PathFileExists(strPath) || !ReadFileBytes(strPath, bytes))
        return 0;
    return DecodeSubtitleText(std::move(bytes), FormatOf(strPath)).bUnicode ? 1 : 0;
}

BOOL CQuillmereReaderView::ReadSubtitleLines(CStringArray &arrLines)
{
    arrLines.RemoveAll();
    const CString strPath = theApp.m_strCurScriptPath;
    std::string bytes;
    if (!ReadFileBytes(strPath, bytes))
        return FALSE;
    SubtitleProgramLines(DecodeSubtitleText(std::move(bytes), FormatOf(strPath)), arrLines);
    return TRUE;
}

void CQuillmereReaderView::ParseSrt()
{
    LoadSubtitleFile(ParseSrtLines);
}

void CQuillmereReaderView::ParseAss()
{
    LoadSubtitleFile(ParseAssLines);
}

void CQuillmereReaderView::ParseLrc()
{
    LoadSubtitleFile(ParseLrcLines);
}

void CQuillmereReaderView::LoadSubtitleFile(SubtitleEntries (*pfnParse)(const CStringArray &, int))
{
    PrepareSubtitleLoad();
    CStringArray arrLines;
    // A file that cannot be read (the layer logs why) loads like an empty one: nothing of the
    // previous talk stays.
    ReadSubtitleLines(arrLines);
    if (HasOverlongLine(arrLines)) {
        arrLines.RemoveAll();
        theApp.PostStatusMessage("字幕文件有超长的行，不能载入！", "error", 5000);
    }
    const SubtitleEntries result = pfnParse(arrLines, MAX_SENTENCE_COUNT);

    CString strJoined;
    for (size_t i = 0; i < result.entries.size(); ++i) {
        const SubtitleEntry &entry = result.entries[i];
        SentenceRecord &record = theApp.m_SentenceTable[i];
        record.linecnt = int(i);
        record.starttime = entry.nStartMs;
        record.endtime = entry.nEndMs;
        theApp.m_nLastEndTime = entry.nEndMs;
        const CString strEnglish = entry.strEnglish + "\n";
        theApp.m_arrEngLines.Add(strEnglish);
        theApp.m_arrChnLines.Add(entry.strChinese + "\n");
        strJoined += strEnglish;
    }
    theApp.m_nLineCount = int(theApp.m_arrEngLines.GetSize());
    if (result.bTruncated)
        theApp.PostStatusMessage("字幕超过3000句，只载入了前3000句！", "warning", 5000);
    CompleteSubtitleLoad(strJoined);
}
