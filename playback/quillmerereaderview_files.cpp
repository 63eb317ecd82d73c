// The reading view's subtitle files (".srt", ".ass", ".lrc"): the UTF-8 sampling, and the file
// loaders, which are not built yet: until they are, a subtitle file loads nothing and leaves the
// model and the view as they were.

#include <string_view>

#include "app/quillmerereader.h"
#include "playback/quillmerereaderview.h"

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
    const bool bSrt = strPath.Find(".srt") > 0;
    const bool bAss = strPath.Find(".ass") > 0;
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
            // The text after "00,,", split at its "\N" (or "\n") into the two languages.
            int nBreak = ByteFind(strLine, "\\N");
            if (nBreak <= 0)
                nBreak = ByteFind(strLine, "\\n");
            const int nText = ByteFind(strLine, "00,,");
            if (nBreak <= 0 || nText < 0 || nBreak < nText + 4)
                continue;
            const CString strFirst = strLine.Mid(nText + 4, nBreak - nText - 4);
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
{}

void CQuillmereReaderView::ParseAss()
{}

void CQuillmereReaderView::ParseLrc()
{}
