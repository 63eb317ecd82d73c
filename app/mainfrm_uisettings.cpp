// The interface settings file: 19 text lines (GBK, CR LF) holding the text font and colours, the
// dictionary source, the reading options, the volume and the look of the generated subtitles.
// Lines 15 to 19 are reserved ("999") and never read.

#include <climits>
#include <optional>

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
constexpr int kMaxColor = 0xFFFFFF;
constexpr int kDefaultVolume = 75;
// A font's face name holds at most 31 bytes and its terminator.
constexpr int kMaxFontNameBytes = 31;

// A decimal number from the start of a line: leading blanks and one sign, then digits up to the
// first other character. A line that does not begin with digits holds no number (nullopt).
// Values beyond the range of int are held at its ends.
std::optional<int> ReadDecimal(const CString &strLine)
{
    const char *p = strLine.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return std::nullopt;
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

// A number of the line within [nMin, nMax], else nDefault.
int ReadInRange(const CString &strLine, int nMin, int nMax, int nDefault)
{
    const std::optional<int> nValue = ReadDecimal(strLine);
    return nValue && *nValue >= nMin && *nValue <= nMax ? *nValue : nDefault;
}

// A value as the program keeps it: a NUL ends it and carriage returns are dropped, so a save
// writes back exactly the text that was used.
CString SettingsValue(const CString &strLine)
{
    CString strValue(strLine.GetString());
    strValue.Remove('\r');
    return strValue;
}

// A face name a font can take: at most 31 bytes of valid text of the code page without control
// characters.
bool IsUsableFontName(const CString &strName)
{
    if (strName.GetLength() > kMaxFontNameBytes)
        return false;
    wchar_t wide[kMaxFontNameBytes + 1] = {};
    const int nChars = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, strName,
                                           strName.GetLength(), wide, kMaxFontNameBytes);
    if (nChars <= 0)
        return false;
    for (int i = 0; i < nChars; ++i)
        if (wide[i] < 0x20 || (wide[i] >= 0x7F && wide[i] < 0xA0))
            return false;
    return true;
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
            lines[nLines] = SettingsValue(strLine);
        ++nLines;
    }
    file.Close();
    if (nLines < kMinimumLines) {
        ApplyFirstSaveLook();
        return;
    }

    // A line that holds no number, or one outside its range, takes the value a first run has.
    theApp.m_strFontName = lines[0].GetLength() < 2 ? CString(kDefaultFontName) : lines[0];
    const int nFontSize = ReadDecimal(lines[1]).value_or(0);
    if (nFontSize < kMinFontSize) {
        theApp.m_nFontSize = kDefaultFontSize;
        theApp.m_crText = kDefaultTextColor;
        theApp.m_crBack = kDefaultBackColor;
    } else {
        theApp.m_nFontSize = nFontSize;
        theApp.m_crText = COLORREF(ReadInRange(lines[2], 0, kMaxColor, int(kDefaultTextColor)));
        theApp.m_crBack = COLORREF(ReadInRange(lines[3], 0, kMaxColor, int(kDefaultBackColor)));
    }
    theApp.m_strDictSource = lines[4];
    theApp.m_strSkipBlank = lines[5];
    theApp.m_strShowChn = lines[6];
    theApp.m_strDisplayMode = lines[7];
    theApp.m_nVolume = ReadInRange(lines[8], 0, 100, kDefaultVolume);
    theApp.m_strAutoPlayExample = lines[9];
    theApp.m_strSubtitleOrder = lines[10];
    theApp.m_strSubtitleColor = lines[11];
    theApp.m_strSubtitleFontSize = lines[12];
    theApp.m_strClickPauseMode = lines[13];

    if (theApp.m_strFontName.IsEmpty() || !IsUsableFontName(theApp.m_strFontName))
        theApp.m_strFontName = kDefaultFontName;
    if (theApp.m_nFontSize < kMinFontSize || theApp.m_nFontSize > kMaxFontSize) {
        theApp.m_nFontSize = kDefaultFontSize;
        theApp.m_crText = kDefaultTextColor;
        theApp.m_crBack = kDefaultBackColor;
    }
    // Text in the colour of its background cannot be read: the pair becomes the default one.
    if (theApp.m_crText == theApp.m_crBack) {
        theApp.m_crText = kDefaultTextColor;
        theApp.m_crBack = kDefaultBackColor;
    }
    if (theApp.m_strDictSource != "OnWordHome" && theApp.m_strDictSource != "OnWordWeb")
        theApp.m_strDictSource = "OnWordHome";
    if (theApp.m_strDisplayMode != "script" && theApp.m_strDisplayMode != "para"
        && theApp.m_strDisplayMode != "engchn")
        theApp.m_strDisplayMode = "script";
    if (theApp.m_strSubtitleOrder != "engchn" && theApp.m_strSubtitleOrder != "chneng")
        theApp.m_strSubtitleOrder = "engchn";
    if (ReadInRange(theApp.m_strSubtitleFontSize, 12, 20, 0) == 0)
        theApp.m_strSubtitleFontSize = "16";
    if (theApp.m_strClickPauseMode != "Pause" && theApp.m_strClickPauseMode != "Continue")
        theApp.m_strClickPauseMode = "Pause";
}

// The folder is there and writable, and the file, when there, opens for writing (it is not
// changed).
bool CMainFrame::CanSaveUiSettings() const
{
    const CString &strPath = theApp.m_strUiDataPath;
    const int nSlash = strPath.ReverseFind('\\');
    const DWORD dwFolder = nSlash > 0 ? GetFileAttributes(strPath.Left(nSlash))
                                      : GetFileAttributes(AfxGetProgramDirectory());
    if (dwFolder == INVALID_FILE_ATTRIBUTES || !(dwFolder & FILE_ATTRIBUTE_DIRECTORY)
        || (dwFolder & FILE_ATTRIBUTE_READONLY))
        return false;
    if (!PathFileExists(strPath))
        return true;
    CFile file;
    return file.Open(strPath, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeBinary)
           != FALSE;
}

bool CMainFrame::SaveUiSettings()
{
    // A file that cannot be created is not written (the learner was told at start-up), and
    // nothing in memory changes. It is written whole, so a kill while saving leaves the settings
    // saved before.
    CWholeFile file;
    if (!file.Open(theApp.m_strUiDataPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return false;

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
    return file.Commit() != FALSE;
}
