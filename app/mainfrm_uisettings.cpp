// The interface settings file: 19 text lines (GBK, CR LF) holding the text font and colours, the
// dictionary source, the reading options, the volume and the look of the generated subtitles.
// Lines 15 to 19 are reserved ("999") and never read.

#include <climits>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"

namespace {

constexpr int kLinesRead = 14;
// A file with fewer lines is ignored whole.
constexpr int kMinimumLines = 16;
constexpr int kReservedLines = 5;

// The look a first run or a too-small font size gets: Arial 16, text 0xF0FBFF on 0x535353.
constexpr const char *kDefaultFontName = "Arial";
constexpr int kDefaultFontSize = 16;
constexpr int kMinFontSize = 12;
constexpr int kMaxFontSize = 50;
constexpr COLORREF kDefaultTextColor = 15793151;
constexpr COLORREF kDefaultBackColor = 5460819;

// A decimal number from the start of a line: leading blanks and one sign, then digits up to the
// first other character; a line that does not begin with digits reads as 0. Values beyond the
// range of int are held at its ends.
int ReadDecimal(const CString &strLine)
{
    const char *p = strLine.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    long long nValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        nValue = nValue * 10 + (*p - '0');
        if (nValue > 1LL + INT_MAX)
            nValue = 1LL + INT_MAX;
    }
    if (bNegative)
        nValue = -nValue;
    if (nValue > INT_MAX)
        nValue = INT_MAX;
    return int(nValue);
}

CString FormatDecimal(int nValue)
{
    CString strText;
    strText.Format("%d", nValue);
    return strText;
}

// What the first save would write for the font and the colours: a run without a usable
// settings file formats its text with those values from the start.
void ApplyFirstSaveLook()
{
    if (theApp.m_strFontName.GetLength() < 2)
        theApp.m_strFontName = kDefaultFontName;
    if (theApp.m_nFontSize < kMinFontSize) {
        theApp.m_nFontSize = kDefaultFontSize;
        theApp.m_crText = kDefaultTextColor;
        theApp.m_crBack = kDefaultBackColor;
    }
}

} // namespace

void CMainFrame::LoadUiSettings()
{
    const CString &strPath = theApp.m_strUiDataPath;
    if (!PathFileExists(strPath)) {
        ApplyFirstSaveLook();
        return;
    }

    // One pass: keep the lines that are used and count on until the file is known to be long
    // enough. A file that cannot be read leaves every member as it is.
    CStdioFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::typeText))
        return;
    CString lines[kLinesRead];
    int nLines = 0;
    CString strLine;
    while (nLines < kMinimumLines && file.ReadString(strLine)) {
        if (nLines < kLinesRead)
            lines[nLines] = strLine;
        ++nLines;
    }
    file.Close();
    if (nLines < kMinimumLines) {
        ApplyFirstSaveLook();
        return;
    }

    theApp.m_strFontName = lines[0].GetLength() < 2 ? CString(kDefaultFontName) : lines[0];
    const int nFontSize = ReadDecimal(lines[1]);
    if (nFontSize < kMinFontSize) {
        theApp.m_nFontSize = kDefaultFontSize;
        theApp.m_crText = kDefaultTextColor;
        theApp.m_crBack = kDefaultBackColor;
    } else {
        theApp.m_nFontSize = nFontSize;
        theApp.m_crText = COLORREF(ReadDecimal(lines[2]));
        theApp.m_crBack = COLORREF(ReadDecimal(lines[3]));
    }
    theApp.m_strDictSource = lines[4];
    theApp.m_strSkipBlank = lines[5];
    theApp.m_strShowChn = lines[6];
    theApp.m_strDisplayMode = lines[7];
    theApp.m_nVolume = ReadDecimal(lines[8]);
    theApp.m_strAutoPlayExample = lines[9];
    theApp.m_strSubtitleOrder = lines[10];
    theApp.m_strSubtitleColor = lines[11];
    theApp.m_strSubtitleFontSize = lines[12];
    theApp.m_strClickPauseMode = lines[13];

    if (theApp.m_strFontName.IsEmpty())
        theApp.m_strFontName = kDefaultFontName;
    if (theApp.m_nFontSize < kMinFontSize || theApp.m_nFontSize > kMaxFontSize) {
        theApp.m_nFontSize = kDefaultFontSize;
        theApp.m_crText = kDefaultTextColor;
        theApp.m_crBack = kDefaultBackColor;
    }
    if (theApp.m_strDictSource != "OnWordHome" && theApp.m_strDictSource != "OnWordWeb")
        theApp.m_strDictSource = "OnWordHome";
    if (theApp.m_strDisplayMode != "script" && theApp.m_strDisplayMode != "para"
        && theApp.m_strDisplayMode != "engchn")
        theApp.m_strDisplayMode = "script";
    if (theApp.m_nVolume < 0 || theApp.m_nVolume > 100)
        theApp.m_nVolume = 75;
    if (theApp.m_strSubtitleOrder != "engchn" && theApp.m_strSubtitleOrder != "chneng")
        theApp.m_strSubtitleOrder = "engchn";
    const int nSubtitleFontSize = ReadDecimal(theApp.m_strSubtitleFontSize);
    if (nSubtitleFontSize < 12 || nSubtitleFontSize > 20)
        theApp.m_strSubtitleFontSize = "16";
    if (theApp.m_strClickPauseMode != "Pause" && theApp.m_strClickPauseMode != "Continue")
        theApp.m_strClickPauseMode = "Pause";
}

void CMainFrame::SaveUiSettings()
{
    // A file that cannot be created is silently not written, and nothing in memory changes. It
    // is written whole, so a kill while saving leaves the settings saved before.
    CWholeFile file;
    if (!file.Open(theApp.m_strUiDataPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return;

    auto writeLine = [&file](const CString &strValue) {
        file.WriteString(strValue);
        file.WriteString("\n");
    };
    writeLine(theApp.m_strFontName.GetLength() >= 2 ? theApp.m_strFontName
                                                    : CString(kDefaultFontName));
    if (theApp.m_nFontSize >= kMinFontSize) {
        writeLine(FormatDecimal(theApp.m_nFontSize));
    } else {
        // The size in memory stays; the colours in memory take the defaults that are written.
        writeLine(FormatDecimal(kDefaultFontSize));
        theApp.m_crText = kDefaultTextColor;
        theApp.m_crBack = kDefaultBackColor;
    }
    writeLine(FormatDecimal(int(theApp.m_crText)));
    writeLine(FormatDecimal(int(theApp.m_crBack)));
    writeLine(theApp.m_strDictSource);
    writeLine(theApp.m_strSkipBlank);
    writeLine(theApp.m_strShowChn);
    writeLine(theApp.m_strDisplayMode);
    writeLine(FormatDecimal(theApp.m_nVolume));
    writeLine(theApp.m_strAutoPlayExample);
    writeLine(theApp.m_strSubtitleOrder);
    writeLine(theApp.m_strSubtitleColor);
    writeLine(theApp.m_strSubtitleFontSize);
    writeLine(theApp.m_strClickPauseMode);
    for (int i = 0; i < kReservedLines; ++i)
        writeLine("999");
    file.Commit();
}
