// The reading view's subtitle files (".srt", ".ass", ".lrc"): the UTF-8 sampling, and the file
// loaders, which put the entries of playback/subtitlefiles.h into the model and the view.

#include <string_view>

#include "app/quillmerereader.h"
#include "playback/quillmerereaderview.h"
#include "playback/subtitlefiles.h"
#include "playback/talkfilenames.h"

namespace {

// Byte position of a text, -1 when absent. The sampled line may still be UTF-8, whose bytes
// would pair up wrongly with a following "\" if it were searched as GBK.
int ByteFind(const CString &str, const char *pszPart)
{
    const size_t nPos = std::string_view(str.GetString(), size_t(str.GetLength())).find(pszPart);
    return nPos == std::string_view::npos ? -1 : int(nPos);
}

} // namespace

// Samples the Chinese text of an ".srt" or ".ass" file: the first line (of at most 50) that is
// long and not English decides by whether it is valid UTF-8.
int CQuillmereReaderView::IsUtf8Subtitle(CString strPath)
{
    const CString strKind = FileExtensionOf(strPath);
    const bool bSrt = strKind == ".srt";
    const bool bAss = strKind == ".ass";
    CStdioFile file;
    if (!PathFileExists(strPath) || !file.Open(strPath, CFile::modeRead | CFile::typeText))
        return 0;

    int nAnswer = 0;
    CString strLine;
    for (int nRead = 0; nRead < 50 && file.ReadString(strLine); ++nRead) {
        CString strSample;
        if (bSrt) {
            strSample = strLine;
        } else if (bAss) {
            // The dialogue text, split at its "\N" (or "\n") into the two languages.
            int nBreak = ByteFind(strLine, "\\N");
            if (nBreak <= 0)
                nBreak = ByteFind(strLine, "\\n");
            const int nText = AssTextPosition(strLine);
            if (nBreak <= 0 || nText < 0 || nBreak < nText)
                continue;
            const CString strFirst = strLine.Mid(nText, nBreak - nText);
            const CString strSecond = strLine.Mid(nBreak + 2);
            strSample = IsMostlySingleByte(strFirst) ? strSecond : strFirst;
        }
        if (strSample.GetLength() > 10 && !IsMostlySingleByte(strSample)) {
            nAnswer = theApp.IsUtf8Text(strSample.GetString(), strSample.GetLength()) ? 1 : 0;
            break;
        }
    }
    file.Close();
    return nAnswer;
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
