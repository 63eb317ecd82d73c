/*
 * The question view of the fill-in exercise dialog. It lays out up to kMaxButtons question
 * buttons, shows one question while its sentence plays from the media, collects typed answers,
 * hands in, and stores one history row. The state is shared by m_nCount, m_nCurrent, m_arrAnswers
 * and the application-wide flag theApp.m_strExerciseHandedIn; that flag switches ShowQuestion and
 * ColorQuestionButtons from answering to review. The order is fixed: ResetQuestionView clears the
 * view, LoadExercises fills the question arrays, then LayoutQuestionView sets m_nCount and shows
 * the controls. ShowQuestion starts playback and arms a timer that pauses it at the sentence's
 * end, and HandIn scores through ColorQuestionButtons before writing to m_db, which it opens and
 * closes within the call.
 */
#include "vocabulary/exercisedlg.h"

#include <cstring>

#include "app/quillmerereader.h"
#include "playback/vlcplayer.h"
#include "playback/wordlookup.h"

IMPLEMENT_DYNAMIC(CExerciseDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CExerciseDlg, CDialogEx)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_DRAWITEM()
    ON_WM_ERASEBKGND()
    ON_WM_CLOSE()
    ON_COMMAND_RANGE(IDC_EXER_QBUTTON_FIRST, IDC_EXER_QBUTTON_LAST, &CExerciseDlg::OnQuestionButton)
    ON_BN_CLICKED(IDC_EXER_PREV, &CExerciseDlg::OnPrevQuestion)
    ON_BN_CLICKED(IDC_EXER_NEXT, &CExerciseDlg::OnNextQuestion)
    ON_BN_CLICKED(IDC_EXER_HANDIN, &CExerciseDlg::HandIn)
END_MESSAGE_MAP()

namespace {

// The lookup timer delays the lookup by 200 ms after a double-click. The double-click is seen in
// PreTranslateMessage before the control handles it, so reading the selection at once would come
// too early.
constexpr UINT_PTR kLookupTimer = 100;
constexpr UINT kLookupMs = 200;
constexpr UINT_PTR kPlaybackTimer = 300;
constexpr UINT kPlaybackMs = 100;
constexpr int kDialogMargin = 10;
constexpr int kButtonSize = 30;
constexpr int kButtonGap = 10;
constexpr const char *kBlank = "(      )";

// The hand-in state is the string "true" on the application; empty means answering.
// GenerateExercise and LoadExercises empty it, and HandIn sets it.
bool handedIn()
{
    return theApp.m_strExerciseHandedIn == "true";
}

} // namespace

CExerciseDlg::CExerciseDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

CExerciseDlg::~CExerciseDlg()
{
    // Frees a progress window that a table build may have left behind.
    destroyProgress();
}

void CExerciseDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXER_QUESTION, m_editQuestion);
    DDX_Control(pDX, IDC_EXER_SEARCH, m_editSearch);
    // Button k is bound to id IDC_EXER_QBUTTON_FIRST + k. ShowQuestion, OnDrawItem and
    // SetQuestionButtonColors rely on this mapping from id to index.
    for (int k = 0; k < kMaxButtons; ++k)
        DDX_Control(pDX, IDC_EXER_QBUTTON_FIRST + k, m_btnQuestions[k]);
    DDX_Control(pDX, IDC_EXER_ANSWER, m_editAnswer);
    DDX_Control(pDX, IDC_EXER_PREV, m_btnPrev);
    DDX_Control(pDX, IDC_EXER_NEXT, m_btnNext);
    DDX_Control(pDX, IDC_EXER_HANDIN, m_btnHandIn);
    DDX_Control(pDX, IDC_EXER_RESULT, m_editResult);
    DDX_Control(pDX, IDC_EXPLORER1, m_browser);
    DDX_Control(pDX, IDC_EXER_VIDEO, m_wndVideo);
}

BOOL CExerciseDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Runs after the base call, which subclasses the controls through DoDataExchange.
    // ApplyTextFormat does nothing while the edit windows do not exist.
    ApplyTextFormat();
    ResetQuestionView();
    return TRUE;
}

// ---- queries --------------------------------------------------------------------------------

const SqlTable *CExerciseDlg::GetTable(const char *pszSql, const std::vector<SqlValue> &params)
{
    return m_db.GetTable(pszSql, params);
}

const char *CExerciseDlg::GetCell(const SqlTable *pResult, int nRow, int nColumn)
{
    return CExerciseConnection::GetCell(pResult, nRow, nColumn);
}

CString CExerciseDlg::AnsiToUtf8(const CString &strPath)
{
    // An empty path stays empty, so CExerciseConnection::Open refuses it instead of opening a
    // temporary database.
    return strPath.IsEmpty() ? CString() : CString(ToOsPath(strPath));
}

void CExerciseDlg::destroyProgress()
{
    if (!m_pProgress)
        return;
    // The window is destroyed only while it still exists; the object is deleted either way.
    if (m_pProgress->GetSafeHwnd())
        m_pProgress->DestroyWindow();
    delete m_pProgress;
    m_pProgress = nullptr;
}

// ---- formats and layout ---------------------------------------------------------------------

void CExerciseDlg::RefreshColors()
{
    // Formats are reapplied only when the application's color version differs from the one this
    // dialog applied last.
    if (theApp.m_nExerciseColorVersion == theApp.m_nColorVersion)
        return;
    ApplyTextFormat();
    theApp.m_nExerciseColorVersion = theApp.m_nColorVersion;
}

void CExerciseDlg::ApplyTextFormat()
{
    if (!m_editQuestion.GetSafeHwnd() || !m_editResult.GetSafeHwnd())
        return;
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_BOLD | CFM_FACE | CFM_CHARSET | CFM_COLOR | CFM_BACKCOLOR | CFM_SIZE;
    cf.dwEffects = CFE_BOLD;
    // Copies at most LF_FACESIZE-1 bytes. The zeroed struct keeps the last byte zero, so a long
    // name is cut but stays terminated.
    std::strncpy(cf.szFaceName, theApp.m_strFontName, LF_FACESIZE - 1);
    cf.bCharSet = theApp.m_nFontCharset;
    cf.crTextColor = theApp.m_crText;
    cf.crBackColor = theApp.m_crBack;
    // Heights are in twips. The question box uses 280 (14 points); the result box uses the font
    // size times 20, so size 12 gives 240.
    cf.yHeight = 280;
    m_editQuestion.SetDefaultCharFormat(cf);
    m_editQuestion.SetReadOnly(TRUE);
    cf.yHeight = theApp.m_nFontSize * 20;
    m_editResult.SetDefaultCharFormat(cf);
}

void CExerciseDlg::ResetQuestionView()
{
    // No questions until a generation lays them out again: a resize shows nothing old.
    m_nCount = 0;
    m_nCurrent = 0;
    m_nCurButton = 0;
    for (CMyButton &button : m_btnQuestions)
        button.ShowWindow(SW_HIDE);
    m_btnPrev.ShowWindow(SW_HIDE);
    m_editAnswer.ShowWindow(SW_HIDE);
    m_btnNext.ShowWindow(SW_HIDE);
    m_btnHandIn.ShowWindow(SW_HIDE);
    m_editQuestion.SetWindowText("");
    m_editQuestion.ShowWindow(SW_HIDE);
    m_editResult.SetWindowText("");
    m_editResult.ShowWindow(SW_HIDE);
    m_editSearch.ShowWindow(SW_HIDE);
    m_browser.MoveWindow(0, 0, 0, 0);

    m_crWrong = RGB(255, 0, 0);
    m_crWhite = RGB(255, 255, 255);
    m_crRight = RGB(0, 119, 0);
    m_crCurrent = RGB(0, 0, 255);
    m_crOpen = RGB(238, 238, 238);
    m_crOpenText = RGB(153, 0, 0);
    m_btnPrev.EnableWindow(TRUE);
    for (CString &strAnswer : m_arrAnswers)
        strAnswer.Empty();
    // The pool's lines never wrap, so text line i is pool sentence i.
    CClientDC dc(&m_editSearch);
    m_editSearch.SetTargetDevice(dc, 500000);
}

void CExerciseDlg::LayoutQuestionView()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int W = rcClient.Width();
    const int H = rcClient.Height();
    const int L = kDialogMargin;

    // The media is reopened on every layout, including layouts from OnSize, then paused so nothing
    // plays until a question is chosen.
    m_player.OpenMedia(theApp.FilePathToUtf8(theApp.m_strCurMediaPath));
    pausePlayer();
    m_btnPrev.SetIcon(AfxGetApp()->LoadIcon(IDI_EXER_PREV));
    m_btnNext.SetIcon(AfxGetApp()->LoadIcon(IDI_EXER_NEXT));

    // Capped at kMaxButtons, so questions past the 60th are never shown.
    m_nCount = std::min(int(m_arrQuestions.GetSize()), kMaxButtons);

    m_editQuestion.MoveWindow(L, 130, W - 2 * L, 80);
    m_btnPrev.MoveWindow(L, 220, 32, 32);
    m_editAnswer.MoveWindow(L + 37, 220, 200, 32);
    m_btnNext.MoveWindow(L + 242, 220, 32, 32);
    m_btnHandIn.MoveWindow(L + 290, 220, 96, 32);
    m_btnHandIn.SetBackColor(m_crRight);
    m_btnHandIn.SetTextColor(m_crWhite);
    m_editResult.MoveWindow(L + 390, 220, W - 2 * L - 340, 40);
    // The browser and the video split the width below the answer row. For example, W = 1000 gives
    // two halves of 490 px.
    const int nHalf = (W - 2 * L) / 2;
    m_browser.MoveWindow(L, 270, nHalf, H - 280);
    m_browser.ShowWindow(SW_SHOW);
    m_wndVideo.MoveWindow(nHalf + L, 270, nHalf, H - 280);

    m_editQuestion.SetReadOnly(TRUE);
    m_editResult.SetReadOnly(TRUE);
    // A relayout after the hand-in keeps the exercise handed in: no second hand-in.
    m_editAnswer.EnableWindow(!handedIn());
    m_btnHandIn.EnableWindow(!handedIn());
    // Prev starts disabled because the layout resets to question 0 below.
    m_btnPrev.EnableWindow(FALSE);

    for (int k = 0; k < kMaxButtons; ++k) {
        CMyButton &button = m_btnQuestions[k];
        if (k >= m_nCount) {
            button.ShowWindow(SW_HIDE);
            continue;
        }
        // Buttons form rows of kButtonsPerRow on a 40 px pitch. For example, k = 23 is column 3 of
        // row 1, so it sits at (130, 50).
        button.MoveWindow(kDialogMargin + (k % kButtonsPerRow) * (kButtonSize + kButtonGap),
                          kDialogMargin + (k / kButtonsPerRow) * (kButtonSize + kButtonGap),
                          kButtonSize, kButtonSize);
        button.ShowWindow(SW_SHOW);
    }
    m_btnPrev.ShowWindow(SW_SHOW);
    m_editAnswer.ShowWindow(SW_SHOW);
    m_btnNext.ShowWindow(SW_SHOW);
    m_btnHandIn.ShowWindow(SW_SHOW);
    m_editQuestion.ShowWindow(SW_SHOW);
    m_editResult.ShowWindow(SW_SHOW);
    m_editAnswer.SetFocus();

    m_nCurrent = 0;
    ColorQuestionButtons();
    // The last shown button is painted as current again after the recoloring. Its id is 0 after a
    // reset, which SetQuestionButtonColors ignores.
    if (m_nCurButton > 0)
        SetQuestionButtonColors(m_nCurButton, m_crCurrent, m_crWhite);
}

// ---- questions ------------------------------------------------------------------------------

void CExerciseDlg::ShowQuestion(UINT nButtonID)
{
    // Maps the button id to a question index. Ids past the shown buttons or the loaded questions
    // are ignored.
    const int nIndex = int(nButtonID) - IDC_EXER_QBUTTON_FIRST;
    if (nIndex < 0 || nIndex >= m_nCount || nIndex >= m_arrQuestions.GetSize())
        return;
    m_nCurButton = nButtonID;
    // Stops the previous sentence's end timer and pauses before the new seek.
    KillTimer(kPlaybackTimer);
    pausePlayer();
    m_editAnswer.SetWindowText("");
    m_editAnswer.SetFocus();
    m_nCurrent = nIndex;

    const CString strKeyword = m_arrKeywords[m_nCurrent];
    CString strText = m_arrQuestions[m_nCurrent];
    // In review, the six blanks that LoadExercises put between the parentheses are filled with the
    // keyword again.
    if (handedIn())
        strText.Replace("      ", strKeyword);
    m_editQuestion.SetWindowText(strText + "\n" + m_arrQuestionChn[m_nCurrent] + "\n");
    FINDTEXTEX ft{};
    ft.chrg.cpMin = 0;
    ft.chrg.cpMax = -1;
    ft.lpstrText = "(";
    // Searches the whole text (cpMax -1) for the first "(" and ")". LoadExercises turned the
    // sentence's own parentheses into spaces, so this pair is the blank. The end is exclusive,
    // hence the +1 to include ")".
    const long nOpen = m_editQuestion.FindText(FR_DOWN, &ft);
    ft.lpstrText = ")";
    const long nClose = m_editQuestion.FindText(FR_DOWN, &ft);
    if (nOpen >= 0 && nClose >= nOpen)
        markRange(m_editQuestion, nOpen, nClose + 1, kSeaGreen);

    if (handedIn())
        lookUpSilently(strKeyword);
    SetQuestionButtonColors(nButtonID, m_crCurrent, m_crWhite);

    // Plays from 5 margin units before the sentence to 5 after, both shifted by the subtitle
    // offset. For example, start 12000 and end 15000 with unit 100 and offset 0 give 11500 to
    // 15500. The 5LL keeps the arithmetic 64-bit.
    const LONGLONG nStart = LONGLONG(m_nQuestionStart[m_nCurrent]) - 5LL * theApp.m_nMarginUnit
                            + theApp.m_nSubtitleOffset;
    m_player.Play();
    m_player.SetTime(nStart);
    m_nPlayEnd = LONGLONG(m_nQuestionEnd[m_nCurrent]) + 5LL * theApp.m_nMarginUnit
                 + theApp.m_nSubtitleOffset;
    // Polls every 100 ms; OnTimer pauses once the player time reaches m_nPlayEnd.
    SetTimer(kPlaybackTimer, kPlaybackMs, nullptr);

    if (handedIn()) {
        const CString &strAnswer = m_nCurrent < kMaxAnswers ? m_arrAnswers[m_nCurrent] : CString();
        // An exact, case-sensitive match, the same test ColorQuestionButtons counts.
        const bool bRight = strAnswer == strKeyword;
        const CString strGiven = strAnswer.IsEmpty() ? CString("您提交的答案是：( 空白 )")
                                                     : "您提交的答案是：( " + strAnswer + " )";
        m_editResult.SetWindowText("正确答案是：" + strKeyword + "，" + strGiven + "，"
                                   + (bRight ? "答对了！" : "答错了！"));
        m_editAnswer.EnableWindow(FALSE);
        // The first parenthesis pair in the result text encloses the given answer, which is marked
        // green when right and red when wrong.
        ft.lpstrText = "(";
        const long nGivenOpen = m_editResult.FindText(FR_DOWN, &ft);
        ft.lpstrText = ")";
        const long nGivenClose = m_editResult.FindText(FR_DOWN, &ft);
        if (nGivenOpen >= 0 && nGivenClose >= nGivenOpen)
            markRange(m_editResult, nGivenOpen, nGivenClose + 1, bRight ? m_crRight : m_crWrong);
    }
    // For example, with 5 questions, showing index 4 disables Next and showing index 0 disables
    // Prev.
    m_btnPrev.EnableWindow(m_nCurrent > 0);
    m_btnNext.EnableWindow(m_nCurrent < m_nCount - 1);
}

void CExerciseDlg::storeAnswer()
{
    CString strAnswer;
    m_editAnswer.GetWindowText(strAnswer);
    strAnswer.Trim();
    // Only answers longer than one character are kept. A cleared or one-letter entry leaves the
    // earlier stored answer in place.
    if (strAnswer.GetLength() > 1 && m_nCurrent >= 0 && m_nCurrent < kMaxAnswers)
        m_arrAnswers[m_nCurrent] = strAnswer;
}

void CExerciseDlg::OnQuestionButton(UINT nID)
{
    // Repaints every button in its answered, open or scored color, so the previous current marking
    // is removed before ShowQuestion marks the new one.
    ColorQuestionButtons();
    ShowQuestion(nID);
}

void CExerciseDlg::OnPrevQuestion()
{
    if (m_nCurrent <= 0) {
        m_btnPrev.EnableWindow(FALSE);
        return;
    }
    // Saves the typed answer under the question being left, before the index moves.
    storeAnswer();
    --m_nCurrent;
    ColorQuestionButtons();
    ShowQuestion(IDC_EXER_QBUTTON_FIRST + m_nCurrent);
    m_editAnswer.SetWindowText("");
    if (m_nCurrent == 0)
        m_btnPrev.EnableWindow(FALSE);
    if (m_nCurrent < m_nCount - 1)
        m_btnNext.EnableWindow(TRUE);
    m_editAnswer.SetFocus();
}

void CExerciseDlg::OnNextQuestion()
{
    if (m_nCurrent >= m_nCount - 1) {
        m_btnNext.EnableWindow(FALSE);
        return;
    }
    storeAnswer();
    ++m_nCurrent;
    ColorQuestionButtons();
    ShowQuestion(IDC_EXER_QBUTTON_FIRST + m_nCurrent);
    m_editAnswer.SetWindowText("");
    if (m_nCurrent >= m_nCount - 1)
        m_btnNext.EnableWindow(FALSE);
    if (m_nCurrent > 0)
        m_btnPrev.EnableWindow(TRUE);
    m_editAnswer.SetFocus();
}

void CExerciseDlg::ColorQuestionButtons()
{
    // Recounted on every call, but it only counts in review. HandIn reads it right after calling
    // this.
    m_nRight = 0;
    const bool bHandedIn = handedIn();
    for (int k = 0; k < m_nCount; ++k) {
        const UINT nID = IDC_EXER_QBUTTON_FIRST + k;
        const CString strKeyword = k < m_arrKeywords.GetSize() ? m_arrKeywords[k] : CString();
        // Before the hand-in, any stored answer shows green and none shows grey. After it, an
        // exact match shows green and anything else, empty included, shows red.
        if (!bHandedIn) {
            if (!m_arrAnswers[k].IsEmpty())
                SetQuestionButtonColors(nID, m_crRight, m_crWhite);
            else
                SetQuestionButtonColors(nID, m_crOpen, m_crOpenText);
        } else if (m_arrAnswers[k] == strKeyword) {
            SetQuestionButtonColors(nID, m_crRight, m_crWhite);
            ++m_nRight;
        } else {
            SetQuestionButtonColors(nID, m_crWrong, m_crWhite);
        }
    }
}

void CExerciseDlg::SetQuestionButtonColors(UINT nButtonID, COLORREF crBack, COLORREF crText)
{
    // Ids outside the button range are ignored, including 0.
    if (nButtonID < IDC_EXER_QBUTTON_FIRST || nButtonID > IDC_EXER_QBUTTON_LAST)
        return;
    CMyButton &button = m_btnQuestions[nButtonID - IDC_EXER_QBUTTON_FIRST];
    button.SetBackColor(crBack);
    button.SetTextColor(crText);
}

// ---- hand-in --------------------------------------------------------------------------------

void CExerciseDlg::HandIn()
{
    using namespace exercisedb;
    // The answer still typed in the box counts for the current question, as when moving on.
    if (!handedIn() && m_nCount > 0)
        storeAnswer();
    // Set before ColorQuestionButtons so that it scores and fills m_nRight.
    theApp.m_strExerciseHandedIn = "true";
    m_btnHandIn.EnableWindow(FALSE);
    m_btnHandIn.SetBackColor(m_crOpen);
    m_btnHandIn.SetTextColor(m_crRight);
    ColorQuestionButtons();
    if (m_nCount <= 0)
        return;
    // Integer percent, truncated: 7 right out of 9 gives 77.
    const int nPercent = m_nRight * 100 / m_nCount;
    CString strScore;
    strScore.Format("当前共有%d题,您答对了其中的%d题,您的答题正确率是：%d%%  。", m_nCount,
                    m_nRight, nPercent);
    m_editResult.SetWindowText(strScore);
    m_editAnswer.EnableWindow(FALSE);

    // The history table is made with its known layout when the file lacks it.
    if (!m_db.Open(AnsiToUtf8(theApp.m_strExerciseDbPath),
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return;
    // The result is not checked; a missing table makes the insert below fail as well.
    GetTable(kCreateHistory);
    // The new key is the largest stored key plus 1. When GetCell yields no text for the maximum,
    // as in an empty table, the key stays 1.
    int nKey = 1;
    if (const SqlTable *pMax = GetTable(kMaxHistoryKey))
        if (const char *pszMax = GetCell(pMax, 0, 0))
            nKey = std::atoi(pszMax) + 1;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The values follow the 13 columns in order. Only the first question's texts, keyword and
    // answer are stored, with the percent in strscore and the count in exernum. m_nCount > 0
    // guarantees index 0 exists.
    GetTable(kInsertHistory,
             {nKey, HandInTime(now), StoredText(theApp.m_strCurMediaName),
              StoredText(theApp.m_strCurMediaPath), StoredText(EditionLabel(theApp.m_strProductId)),
              StoredText(m_arrQuestions[0]), StoredText(m_arrQuestionChn[0]),
              StoredText(m_arrKeywords[0]), StoredText(m_arrAnswers[0]), nPercent, m_nCount, "",
              ""});
    m_db.Close();
}

// ---- input, timers and drawing --------------------------------------------------------------

BOOL CExerciseDlg::PreTranslateMessage(MSG *pMsg)
{
    // Enter in the answer box stores the answer and moves on, wrapping from the last question to
    // the first: with 5 questions, index 4 goes to 0. The message still reaches the base class,
    // and OnOK does nothing.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_editAnswer.GetSafeHwnd()
        && pMsg->hwnd == m_editAnswer.GetSafeHwnd() && !handedIn() && m_nCount > 0) {
        storeAnswer();
        m_nCurrent = m_nCurrent + 1 < m_nCount ? m_nCurrent + 1 : 0;
        ColorQuestionButtons();
        ShowQuestion(IDC_EXER_QBUTTON_FIRST + m_nCurrent);
        m_editAnswer.SetWindowText("");
        m_editAnswer.SetFocus();
    } else if (pMsg->message == WM_LBUTTONDBLCLK) {
        // Walks up the parent chain so that a double-click in any child of this dialog arms the
        // lookup.
        for (CWnd *pWnd = CWnd::FromHandle(pMsg->hwnd); pWnd; pWnd = pWnd->GetParent())
            if (pWnd->GetSafeHwnd() == m_hWnd) {
                SetTimer(kLookupTimer, kLookupMs, nullptr);
                break;
            }
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CExerciseDlg::lookUpSilently(const CString &strWord)
{
    // Sets the application's silent-lookup flag before asking the lookup window for the word, then
    // loads the word page into the browser.
    theApp.m_strSilentLookup = "true";
    if (CWordLookup *pLookup = GetWordLookup())
        pLookup->ShowWord(strWord);
    VARIANT empty{};
    m_browser.Navigate(theApp.m_strWordHtmlPath, &empty, &empty, &empty, &empty);
}

void CExerciseDlg::pausePlayer()
{
    // Pause toggles: only a playing player is paused.
    if (m_player.GetState() == CVlcPlayer::kPlaying)
        m_player.Pause();
}

void CExerciseDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kLookupTimer) {
        KillTimer(kLookupTimer);
        // Only the question box's selection is looked up, whichever control was double-clicked. A
        // blank selection is skipped.
        CString strWord = m_editQuestion.GetSelText();
        if (!strWord.Trim().IsEmpty())
            lookUpSilently(strWord);
    } else if (nIDEvent == kPlaybackTimer) {
        if (m_player.GetTime() >= m_nPlayEnd) {
            pausePlayer();
            KillTimer(kPlaybackTimer);
        }
    }
}

void CExerciseDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // The search box is kept at full client size but stays hidden.
    if (m_editSearch.GetSafeHwnd()) {
        m_editSearch.MoveWindow(0, 0, cx, cy);
        m_editSearch.ShowWindow(SW_HIDE);
    }
    // A relayout happens only while questions are shown. After ResetQuestionView, m_nCount is 0
    // and a resize shows nothing.
    if (m_nCount > 0)
        LayoutQuestionView();
}

void CExerciseDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // The question buttons are owner-drawn: a sunken edge while pressed, a raised one otherwise,
    // and the caption centered in the application's text color.
    if (nIDCtl >= IDC_EXER_QBUTTON_FIRST && nIDCtl <= IDC_EXER_QBUTTON_LAST && lpDrawItemStruct) {
        CDC dc;
        dc.Attach(lpDrawItemStruct->hDC);
        CRect rc(lpDrawItemStruct->rcItem);
        dc.DrawEdge(&rc, (lpDrawItemStruct->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED,
                    BF_RECT);
        CString strCaption;
        if (CWnd *pButton = CWnd::FromHandle(lpDrawItemStruct->hwndItem))
            pButton->GetWindowText(strCaption);
        strCaption = strCaption.Left(260);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(theApp.m_crText);
        dc.DrawText(strCaption, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        dc.Detach();
    }
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

BOOL CExerciseDlg::OnEraseBkgnd(CDC *pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // Fills the client area with the application's back color. Returning TRUE reports the
    // background as erased.
    pDC->FillSolidRect(&rc, theApp.m_crBack);
    return TRUE;
}

void CExerciseDlg::OnClose()
{
    // The hidden window keeps no sentence timer running.
    KillTimer(kPlaybackTimer);
    m_player.Stop();
    // Closes through EndDialog because OnCancel does nothing.
    EndDialog(IDCANCEL);
}

// ---- marks ----------------------------------------------------------------------------------

void CExerciseDlg::markRange(CRichEditCtrl &edit, long nStart, long nEnd, COLORREF crBack)
{
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_BOLD | CFM_COLOR | CFM_BACKCOLOR;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = m_crWhite;
    cf.crBackColor = crBack;
    edit.SetSel(nStart, nEnd);
    edit.SetSelectionCharFormat(cf);
    // Collapses the selection afterward so the new format shows unselected.
    edit.SetSel(-1, 0);
}

void CExerciseDlg::NarrowQuestionText(int n)
{
    CRect rc;
    // Shrinks the question box's formatting rectangle by n on each side; n = 10 narrows it by 20.
    m_editQuestion.GetRect(&rc);
    rc.left += n;
    rc.right -= n;
    m_editQuestion.SetRect(&rc);
}

void CExerciseDlg::MarkWrong(long nStart, long nEnd)
{
    markRange(m_editQuestion, nStart, nEnd, RGB(255, 0, 0));
}

void CExerciseDlg::MarkRight(long nStart, long nEnd)
{
    markRange(m_editQuestion, nStart, nEnd, kSeaGreen);
}

int CExerciseDlg::GetLineAt(const CArray<int, int> &arr, int nIndex)
{
    // An index outside the array gives 0.
    return nIndex >= 0 && nIndex < arr.GetSize() ? arr[nIndex] : 0;
}
