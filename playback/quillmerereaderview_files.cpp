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

// The file's lines, read piece by piece up to the line bound; false when it cannot be opened
// (nor can a folder).
bool ReadFileLines(const CString &strPath, SubtitleLines &lines)
{
    lines = SubtitleLines();
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    lines = ReadSubtitleText(
        [&file](char *pBuffer, size_t nSize) {
            return size_t(file.Read(pBuffer, UINT(std::min<size_t>(nSize, 1 << 30))));
        },
        FormatOf(strPath));
    file.Close();
    return true;
}

} // namespace

int CQuillmereReaderView::IsUtf8Subtitle(CString strPath)
{
    SubtitleLines lines;
    if (!PathFileExists(strPath) || !ReadFileLines(strPath, lines))
        return 0;
    return lines.bUnicode ? 1 : 0;
}

BOOL CQuillmereReaderView::ReadSubtitleLines(SubtitleLines &lines)
{
    return ReadFileLines(theApp.m_strCurScriptPath, lines) ? TRUE : FALSE;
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
    SubtitleLines lines;
    // A file that cannot be read (the layer logs why) loads like an empty one: nothing of the
    // previous talk stays.
    ReadSubtitleLines(lines);
    if (lines.bOverlong)
        theApp.PostStatusMessage("字幕文件有超长的行，不能载入！", "error", 5000);
    const SubtitleEntries result = pfnParse(lines.arrLines, MAX_SENTENCE_COUNT);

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
    // A file cut at the line or byte bound with a full model had more sentences too, as far as
    // anyone can tell; with fewer, it was cut by its lines or its bytes.
    static_assert(MAX_SENTENCE_COUNT == 3000 && kMaxSubtitleLines == 100000
                  && kMaxSubtitleBytes == 64 << 20);
    const bool bCut = lines.bCut || lines.bBytesCut;
    if (result.bTruncated || (bCut && theApp.m_nLineCount == MAX_SENTENCE_COUNT))
        theApp.PostStatusMessage("字幕超过3000句，只载入了前3000句！", "warning", 5000);
    else if (lines.bCut)
        theApp.PostStatusMessage("字幕文件超过100000行，只读取了前100000行！", "warning", 5000);
    else if (lines.bBytesCut)
        theApp.PostStatusMessage("字幕文件超过64MB，只读取了前64MB！", "warning", 5000);
    CompleteSubtitleLoad(strJoined);
}
