#include "vocabulary/wordmanagementview.h"

#include <sqlite3.h>

#include "app/quillmerereader.h"
#include "data/sqltable.h"
#include "playback/textformat.h"

IMPLEMENT_DYNCREATE(CWordManagementView, CFormView)

BEGIN_MESSAGE_MAP(CWordManagementView, CFormView)
    ON_WM_SIZE()
    ON_COMMAND(ID_GENERATEEXERCISE, &CWordManagementView::OnGenerateExercise)
    ON_COMMAND(ID_CHECKHISTORY, &CWordManagementView::OnCheckHistory)
END_MESSAGE_MAP()

namespace {

constexpr int kListWidth = 180;

CHARFORMAT2 ListFormat(const CString &strFace, DWORD dwMask, int nTwips, COLORREF crText)
{
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(CHARFORMAT2);
    cf.dwMask = dwMask;
    cf.dwEffects = (dwMask & CFM_BOLD) ? CFE_BOLD : 0; // automatic colour off
    SetFormatFaceName(cf, strFace);
    cf.bCharSet = BYTE(theApp.m_nFontCharset);
    cf.yHeight = nTwips;
    cf.crTextColor = crText;
    return cf;
}

void Place(CWnd &wnd, int x, int y, int cx, int cy)
{
    if (wnd.GetSafeHwnd())
        wnd.MoveWindow(x, y, cx, cy, TRUE);
}

} // namespace

CWordManagementView::CWordManagementView() : CFormView(IDD)
{}

void CWordManagementView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORM_RICHEDIT1, m_editWordList);
    DDX_Control(pDX, IDC_FORM_RICHEDIT2, m_editCount);
    DDX_Control(pDX, IDC_FORM_RICHEDIT3, m_editExamples);
    DDX_Control(pDX, IDC_FORM_RICHEDIT4, m_editExample);
    DDX_Control(pDX, IDC_FORM_EXPLORER1, m_browserWord);
    DDX_Control(pDX, IDC_FORM_EXPLORER2, m_browserRoot);
}

void CWordManagementView::OnSize(UINT nType, int cx, int cy)
{
    m_cx = cx;
    m_cy = cy;
    Place(m_editWordList, 0, 0, kListWidth, cy - 30);
    Place(m_editCount, 0, cy - 30, kListWidth, 30);
    Place(m_editExamples, kListWidth, 0, cx - kListWidth, cy / 3 - 40);
    Place(m_editExample, kListWidth, cy / 3 - 40, cx - kListWidth, 80);
    Place(m_browserWord, kListWidth, cy / 3 + 40, cx - kListWidth, 2 * cy / 3 - 40);
    CFormView::OnSize(nType, cx, cy);
}

void CWordManagementView::RefreshColors()
{
    if (theApp.m_nWordViewColorVersion == theApp.m_nColorVersion)
        return;
    ApplyTextFormat();
    ApplyListFormat();
    theApp.m_nWordViewColorVersion = theApp.m_nColorVersion;
}

void CWordManagementView::ApplyTextFormat()
{
    if (m_editWordList.GetSafeHwnd()) {
        CHARFORMAT2 cf = ListFormat(theApp.m_strFontName,
                                    CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD, 240,
                                    theApp.m_crText);
        m_editWordList.SetDefaultCharFormat(cf);
        m_editWordList.SetBackgroundColor(FALSE, theApp.m_crBack);
    }
    if (m_editExamples.GetSafeHwnd()) {
        CHARFORMAT2 cf =
            ListFormat(theApp.m_strFontName, CFM_SIZE | CFM_COLOR | CFM_FACE, 240, theApp.m_crText);
        m_editExamples.SetDefaultCharFormat(cf);
        m_editExamples.SetBackgroundColor(FALSE, theApp.m_crBack);
    }
}

void CWordManagementView::ApplyListFormat()
{
    const DWORD mask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD;
    if (m_editCount.GetSafeHwnd()) {
        CHARFORMAT2 cf = ListFormat(theApp.m_strFontName, mask, 240, 0xFF0000);
        m_editCount.SetDefaultCharFormat(cf);
        m_editCount.SetBackgroundColor(FALSE, 0x1299FF);
        m_editCount.SetReadOnly(TRUE);
    }
    if (m_editExample.GetSafeHwnd()) {
        CHARFORMAT2 cf = ListFormat("Arial", mask, 280, theApp.m_crText);
        m_editExample.SetDefaultCharFormat(cf);
        m_editExample.SetBackgroundColor(FALSE, theApp.m_crBack);
        m_editExample.SetReadOnly(TRUE);
    }
}

int CWordManagementView::HasDigit(const CString &strText)
{
    return strText.FindOneOf("0123456789") >= 0 ? 1 : 0;
}

// Punctuation becomes blanks; words with an apostrophe (contractions, possessives) are left out.
void CWordManagementView::SplitWords(const CString &strLine)
{
    m_arrTokens.RemoveAll();
    CString strWork = strLine;
    strWork.Trim();
    for (const char *pszMark : {"\n", ".", ",", ";", "!", ":", "?", "\"", "[", "]", "(", ")", "“"})
        strWork.Replace(pszMark, " ");
    for (int p = strWork.Find(' '); p >= 0; p = strWork.Find(' ')) {
        CString strToken = strWork.Left(p);
        strToken.Trim();
        if (strToken.GetLength() >= 2 && strToken.Find('\'') < 0 && strToken.Find("’") < 0)
            m_arrTokens.Add(strToken);
        strWork = strWork.Mid(p);
        strWork.Trim();
    }
    if (strWork.GetLength() >= 2 && strWork.Find('\'') < 0)
        m_arrTokens.Add(strWork);
}

void CWordManagementView::OnCurrentUnitWord()
{
    theApp.m_strWordListKey = "CURRENTUNITWORD";
    m_arrListWords.RemoveAll();
    theApp.m_arrTalkWords.RemoveAll();
    if (theApp.m_strCurScriptPath.Find(".script") > 0) {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(theApp.FilePathToUtf8(theApp.m_strCurScriptPath), &db,
                            SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
        SqlTable table;
        RunSqlTable(db, "select stroriginalword from wordlist order by stroriginalword;", {}, table,
                    "word list");
        for (int row = 0; row < table.nRow; ++row) {
            const char *pszCell = table.Cell(row, 0);
            CString strEntry = pszCell ? pszCell : "";
            strEntry.Trim();
            if (strEntry.GetLength() > 2 && !HasDigit(strEntry)) {
                m_arrListWords.Add(strEntry);
                theApp.m_arrTalkWords.Add(strEntry);
            }
        }
        sqlite3_close(db);
    } else {
        for (int i = 0; i < theApp.m_arrEngLines.GetSize(); ++i) {
            if (theApp.m_arrEngLines[i].IsEmpty())
                continue;
            SplitWords(theApp.m_arrEngLines[i]);
            for (int t = 0; t < m_arrTokens.GetSize(); ++t) {
                const CString &strToken = m_arrTokens[t];
                bool bKnown = false;
                for (int k = 0; k < m_arrListWords.GetSize() && !bKnown; ++k)
                    bKnown = m_arrListWords[k] == strToken;
                if (!bKnown && strToken.GetLength() > 2) {
                    m_arrListWords.Add(strToken);
                    theApp.m_arrTalkWords.Add(strToken);
                }
            }
        }
    }
    m_strFirstWord = m_arrListWords.GetSize() > 0 ? m_arrListWords[0] : CString();
    ShowList(m_arrListWords);
}

void CWordManagementView::ShowList(const CStringArray &arrEntries)
{
    const int n = int(arrEntries.GetSize());
    m_nShownCount = n;
    m_strCountText.Format("  共%d个", n);
    if (m_editCount.GetSafeHwnd())
        m_editCount.SetWindowText(m_strCountText);
    m_strListText.Empty();
    for (int i = 0; i < n; ++i)
        m_strListText += arrEntries[i] + "\n";
    m_strListText.Replace("*", "'");
    if (m_editWordList.GetSafeHwnd()) {
        m_editWordList.SetWindowText(m_strListText);
        ApplyTextFormat();
        m_editWordList.LineScroll(-m_editWordList.GetLineCount());
    }
    m_nListCount = n;
}
