// The subtitle files handed to the main player: a bilingual, an English and a Chinese ASS file
// written from the subtitle model in the learner's order, colour and font size.

#include <algorithm>
#include <cstdlib>

#include "app/quillmerereader.h"
#include "platform/core/trace.h"
#include "playback/talkfilenames.h"

namespace {

constexpr const char *kAssWriteFailed = "生成字幕文件失败！";

struct AssColour
{
    const char *pszName;
    const char *pszPrimary;
    const char *pszSecondary;
};

// Names are matched exactly; any other name takes the last row's pair.
constexpr AssColour kAssColours[] = {
    {"White", "&H00FFFFFF", "&HF0000000"},      {"WeakYellow", "&H004EEE94", "&H004EEE94"},
    {"WeakZhiSe", "&H00FF6A6A", "&H00FF6A6A"},  {"WeakGray", "&H00C6E2FF", "&H00C6E2FF"},
    {"Green", "&H007FFF00", "&H007FFF00"},      {"QingSe", "&H00EEE685", "&H00EEE685"},
    {"Yellow", "&H0063B8FF", "&H0063B8FF"},     {"HighGreen", "&H00458B00", "&H00458B00"},
    {"GoldYellow", "&H0000BFFF", "&H0000BFFF"}, {"Pink", "&H00CD69C9", "&H00CD69C9"},
    {nullptr, "&H0000BFFF", "&H0000BFFF"},
};

const AssColour &FindAssColour(const CString &strName)
{
    const AssColour *colour = kAssColours;
    while (colour->pszName && strName != colour->pszName)
        ++colour;
    return *colour;
}

// The header lines of every generated file, in the program's code page; the style line is
// made from the settings.
CStringArray AssHeader(const CString &strColourName, const CString &strFontSize)
{
    const AssColour &colour = FindAssColour(strColourName);
    CString strStyle;
    strStyle.Format("Style: Default,微软雅黑,%d,%s,%s,&H00000000,&H00FFFF,0,0,0,0,100,100,0,0.00,"
                    "1,1,0,2,5,5,5,134",
                    std::atoi(strFontSize), colour.pszPrimary, colour.pszSecondary);
    CStringArray lines;
    for (const char *pszLine :
         {"[Script Info]", "Title:DorvSoft", "Original Script:DorvSoft", "Synch Point:1",
          "ScriptType:v4.00+", "Collisions:Normal", "Timer:100.0000", "", "[V4+ Styles]",
          "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
          "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
          "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding"})
        lines.Add(pszLine);
    lines.Add(strStyle);
    lines.Add("");
    lines.Add("[Events]");
    lines.Add("Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text");
    return lines;
}

// A model line as one line of dialogue text: no line breaks of its own (the files are
// line-based), stored "*" back to "'", and the italics and leftovers of loaded ASS and SRT
// lines removed.
CString CleanAssText(CString strText)
{
    strText.Remove('\n');
    strText.Remove('\r');
    strText.Replace("*", "'");
    for (const char *pszRemoved : {"<i>", "</i>", "0000,,", "0000,", "\\N"})
        strText.Replace(pszRemoved, "");
    return strText;
}

// Creates every missing folder of the path (program form, backslashes).
void CreateFolderPath(const CString &strFolder)
{
    for (int nPos = strFolder.Find('\\', 1); nPos != -1; nPos = strFolder.Find('\\', nPos + 1)) {
        const CString strPart = strFolder.Left(nPos);
        if (!PathFileExists(strPart))
            CreateDirectory(strPart, nullptr);
    }
    if (!PathFileExists(strFolder))
        CreateDirectory(strFolder, nullptr);
}

} // namespace

CString CQuillmereReaderApp::FormatAssTime(CString strMilliseconds)
{
    // Times that an offset made negative show from the start.
    const long long nMs = std::max(std::atoll(strMilliseconds), 0LL);
    const long long nHours = nMs / 3600000;
    const long long nSecondsInHour = nMs / 1000 - nHours * 3600;
    CString strText;
    strText.Format("%lld:%02lld:%02lld.%02lld", nHours, nSecondsInHour / 60, nSecondsInHour % 60,
                   nMs % 1000 / 10);
    return strText;
}

bool CQuillmereReaderApp::WriteAssFiles([[maybe_unused]] CString strScriptPath)
{
    ++m_nAssCounter;
    CString strNumber;
    strNumber.Format("%d", m_nAssCounter);
    // Only the file name is numbered: a folder such as D:\my.assets\ keeps its name.
    m_strAssBothPath = ReplaceInFileName(m_strAssBothBase, ".ass", strNumber + ".ass");
    m_strAssEngPath = ReplaceInFileName(m_strAssEngBase, ".ass", strNumber + ".ass");
    m_strAssChnPath = ReplaceInFileName(m_strAssChnBase, ".ass", strNumber + ".ass");

    // The folder lies under AppData\Temp, which a clean-up may have emptied.
    const CString strFolder = m_strAssBothPath.Left(m_strAssBothPath.ReverseFind('\\'));
    if (!strFolder.IsEmpty())
        CreateFolderPath(strFolder);

    // Each written whole: a player reading one never sees it cut off.
    CWholeFile files[3];
    const CString *paths[3] = {&m_strAssBothPath, &m_strAssEngPath, &m_strAssChnPath};
    bool bOpened[3] = {};
    for (int f = 0; f < 3; ++f)
        bOpened[f] =
            files[f].Open(*paths[f], CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    // Text mode ends every line with CR LF.
    auto write = [&](int f, const CString &strLine) {
        if (bOpened[f])
            files[f].WriteString(AnsiToUtf8(strLine) + "\n");
    };

    const CStringArray header = AssHeader(m_strSubtitleColor, m_strSubtitleFontSize);
    for (INT_PTR i = 0; i < header.GetSize(); ++i)
        for (int f = 0; f < 3; ++f)
            write(f, header[i]);

    const bool bEnglishFirst = m_strSubtitleOrder == "engchn";
    const INT_PTR nLines = std::min<INT_PTR>(m_arrEngLines.GetSize(), MAX_SENTENCE_COUNT);
    for (INT_PTR i = 0; i < nLines; ++i) {
        const SentenceRecord &record = m_SentenceTable[i];
        CString strStart, strEnd;
        strStart.Format("%lld", (long long)record.starttime + m_nSubtitleOffset);
        strEnd.Format("%lld", (long long)record.endtime + m_nSubtitleOffset);
        const CString strEnglish = CleanAssText(m_arrEngLines[i]);
        const CString strChinese =
            CleanAssText(i < m_arrChnLines.GetSize() ? m_arrChnLines[i] : CString());
        // Built by joining, so a text that happens to hold a placeholder word stays as it is.
        const CString strPrefix = "Dialogue: 0," + FormatAssTime(strStart) + ","
                                  + FormatAssTime(strEnd) + ",*Default,NTP,0000,0000,0000,,";
        write(0, strPrefix
                     + (bEnglishFirst ? strEnglish + "\\N " + strChinese
                                      : strChinese + "\\N " + strEnglish));
        write(1, strPrefix + strEnglish);
        write(2, strPrefix + strChinese);
    }
    bool bWritten = true;
    for (int f = 0; f < 3; ++f) {
        if (!bOpened[f] || !files[f].Commit())
            bWritten = false;
    }
    if (!bWritten && !m_bAssWriteFailureTold) {
        m_bAssWriteFailureTold = true;
        PostStatusMessageKind(1, kAssWriteFailed, 5);
    }
    return bWritten;
}

const CString &CQuillmereReaderApp::GeneratedAssPath(int nSubtitleState) const
{
    switch (nSubtitleState) {
    case SUBTITLE_STATE_ASS_ENG:
        return m_strAssEngPath;
    case SUBTITLE_STATE_ASS_CHN:
        return m_strAssChnPath;
    default:
        return m_strAssBothPath;
    }
}
