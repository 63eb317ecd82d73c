/*
 * Implements the help view. DoDataExchange binds the browser, the two rich edits and the five
 * progress bars to their dialog controls. The ID_SHOW_HELP command loads the help page, hides the
 * update controls and arms a timer that loads the page once more. The file routines share scratch
 * members such as m_finder, m_strCurFilePath, m_nFileSize and m_nIndex, so each call overwrites
 * whatever the previous one left there.
 */
#include "library/updateformview.h"

#include "app/quillmerereader.h"

IMPLEMENT_DYNCREATE(CUpdateFormView, CFormView)

BEGIN_MESSAGE_MAP(CUpdateFormView, CFormView)
    ON_WM_TIMER()
    ON_COMMAND(ID_SHOW_HELP, &CUpdateFormView::OnShowHelp)
    ON_UPDATE_COMMAND_UI(ID_SHOW_HELP, &CUpdateFormView::OnUpdateShowHelp)
END_MESSAGE_MAP()

namespace {
constexpr UINT kReloadDelayMs = 1000;
// These are compared with a path's last two characters: "note.txt_3" matches, while "a_12" does
// not, because its last two characters are "12".
constexpr const char *kPartSuffixes[] = {"_0", "_1", "_2", "_3", "_4"};
} // namespace

CUpdateFormView::CUpdateFormView() : CFormView(IDD)
{}

void CUpdateFormView::DoDataExchange(CDataExchange *pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RICHEDIT_UPDATE1, m_editFirst);
    // The five progress bars fill m_progress in control order, update bar 1 through update bar 5.
    DDX_Control(pDX, IDC_PROGRESS_UPDATE1, m_progress[0]);
    DDX_Control(pDX, IDC_RICHEDIT_UPDATE2, m_editSecond);
    DDX_Control(pDX, IDC_EXPLORER1, m_browser);
    DDX_Control(pDX, IDC_PROGRESS_UPDATE2, m_progress[1]);
    DDX_Control(pDX, IDC_PROGRESS_UPDATE3, m_progress[2]);
    DDX_Control(pDX, IDC_PROGRESS_UPDATE4, m_progress[3]);
    DDX_Control(pDX, IDC_PROGRESS_UPDATE5, m_progress[4]);
}

// The browser takes the view's size now; later size changes leave it as it is.
void CUpdateFormView::showHelpPage()
{
    // The rectangle is kept in m_rectClient, and the browser is moved to cover all of it.
    GetClientRect(&m_rectClient);
    m_browser.MoveWindow(0, 0, m_rectClient.Width(), m_rectClient.Height(), TRUE);
    m_browser.Navigate(theApp.m_strHelpHtmlPath, nullptr, nullptr, nullptr, nullptr);
}

void CUpdateFormView::OnShowHelp()
{
    theApp.m_strHelpMark = "help";
    showHelpPage();
    SetTimer(TIMER_RELOAD_HELP, kReloadDelayMs, nullptr);
    m_editFirst.ShowWindow(SW_HIDE);
    m_editSecond.ShowWindow(SW_HIDE);
    for (CTextProgressCtrl &progress : m_progress)
        progress.ShowWindow(SW_HIDE);
}

void CUpdateFormView::OnUpdateShowHelp(CCmdUI *pCmdUI)
{
    // The menu check follows m_strHelpMark; within this file only OnShowHelp sets it.
    pCmdUI->SetCheck(theApp.m_strHelpMark == "help");
}

// The second load happens once the view has its final size.
void CUpdateFormView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_RELOAD_HELP) {
        CFormView::OnTimer(nIDEvent);
        return;
    }
    // The timer is killed first so that the reload runs once per OnShowHelp.
    KillTimer(TIMER_RELOAD_HELP);
    showHelpPage();
}

void CUpdateFormView::ListFilesRecursive(CString strFolder)
{
    AfxWalkFolder(strFolder, [this](const CString &strHolder, const CFileFind &finder) {
        // Each found file's path is kept in m_strCurFilePath and overwritten for the next file;
        // the holder folder and the name are joined with no separator added.
        m_strCurFilePath = strHolder + finder.GetFileName();
        DeletePartFile(m_strCurFilePath);
    });
}

void CUpdateFormView::DeletePartFile(CString strPath)
{
    // A path shorter than two characters yields its whole text, which matches none of the
    // suffixes.
    m_strSuffix = strPath.Right(2);
    for (const char *pszSuffix : kPartSuffixes)
        if (m_strSuffix == pszSuffix) {
            DeleteFile(strPath);
            return;
        }
}

void CUpdateFormView::appendTo(CRichEditCtrl &box, const CString &strText)
{
    const long nEnd = box.GetTextLength();
    // An empty selection placed at the end makes ReplaceSel append, leaving any selection the user
    // made untouched.
    box.SetSel(nEnd, nEnd);
    box.ReplaceSel(strText + "\n");
}

void CUpdateFormView::AppendToFirstBox(CString strText)
{
    appendTo(m_editFirst, strText);
}

void CUpdateFormView::AppendToSecondBox(CString strText)
{
    appendTo(m_editSecond, strText);
}

ULONGLONG CUpdateFormView::GetFileSizeByStatus(CString strPath)
{
    CFileFind finder;
    if (!finder.FindFile(strPath))
        return 0;
    // FindNextFile must run before GetLength; with a wildcard, only the first match is measured.
    finder.FindNextFile();
    return finder.GetLength();
}

int CUpdateFormView::IsFolder(CString strPath)
{
    const DWORD dwAttributes = GetFileAttributes(strPath);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it is tested
    // first; a missing path yields 0.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1
                                                                                                : 0;
}

BOOL CUpdateFormView::MakeFolder(CString strPath)
{
    // CreateDirectory makes a single level only; it fails if the folder already exists or its
    // parent is missing.
    return CreateDirectory(strPath, nullptr);
}

DWORD CUpdateFormView::GetFileSizeByFind(CString strPath)
{
    if (!m_finder.FindFile(strPath))
        return 0;
    m_finder.FindNextFile();
    const DWORD dwSize = DWORD(m_finder.GetLength());
    m_finder.Close();
    return dwSize;
}

BOOL CUpdateFormView::FileExists(CString strPath)
{
    const BOOL bFound = m_finder.FindFile(strPath);
    m_finder.Close();
    return bFound;
}

// Sizes are compared as the texts "%d" gives for the low 32 bits.
int CUpdateFormView::CompareFileSizes()
{
    m_nMismatch = 0;
    for (m_nIndex = 0; m_nIndex < m_arrEntries.GetSize(); ++m_nIndex) {
        // Entries past the end of either list count as mismatches, while items in those lists
        // beyond m_arrEntries' size are never checked.
        if (m_nIndex >= m_arrFilePaths.GetSize() || m_nIndex >= m_arrExpectedSizes.GetSize()) {
            ++m_nMismatch;
            continue;
        }
        m_strCurFilePath = m_arrFilePaths[m_nIndex];
        m_nFileSize = FileExists(m_strCurFilePath) ? GetFileSizeByFind(m_strCurFilePath) : 0;
        // Example: a 3,000,000,000-byte file gives "-1294967296". A missing file gives "0", so an
        // expected "0" also passes when the file is absent.
        m_strSizeText.Format("%d", int(DWORD(m_nFileSize)));
        if (m_strSizeText != m_arrExpectedSizes[m_nIndex])
            ++m_nMismatch;
    }
    return m_nMismatch == 0 ? 1 : 0;
}
