/*
 * Shows the exercise history in a report-style list control that is filled from the exercise
 * database and pruned through a popup menu. Reload and DeleteRow each open the database at the
 * application's configured path, run one query and close it again, so no connection stays open
 * between calls. The first list column has zero width and holds each row's key. OnDeleteSelected
 * reads those keys for every selected row, deletes each one, then reloads the list once.
 * PreTranslateMessage opens the popup menu on a right-button release, and the menu's delete
 * command comes back to this dialog.
 */
#include "vocabulary/exerhistorydlg.h"

#include <cstdlib>

#include "app/quillmerereader.h"

IMPLEMENT_DYNAMIC(CExerHistoryDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CExerHistoryDlg, CDialogEx)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_NOTIFY(NM_CLICK, IDC_HISTORY_LIST, &CExerHistoryDlg::OnClickList)
    ON_COMMAND(ID_HISTORY_DELETE, &CExerHistoryDlg::OnDeleteSelected)
END_MESSAGE_MAP()

namespace {

// Timer that each click in the list arms and that OnTimer kills when it fires; nothing else is
// done on it.
constexpr UINT_PTR kClickTimer = 100;
constexpr UINT kClickMs = 500;

// One list column: its heading text and its width in pixels.
struct Column
{
    const char *pszHeading;
    int nWidth;
};

// The first column has no heading and zero width, so the row key it carries stays out of sight
// while OnDeleteSelected can still read it back.
const Column kColumns[] = {
    {"", 0}, {"媒体名称", 600}, {"练习时间", 250}, {"总题数", 100}, {"正确率(%)", 100},
};

} // namespace

CExerHistoryDlg::CExerHistoryDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

void CExerHistoryDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HISTORY_LIST, m_list);
}

BOOL CExerHistoryDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Columns only show in report view, so any other view style is cleared first.
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    // Full-row select and grid lines are added and checkboxes removed, so rows are picked by their
    // highlight.
    m_list.SetExtendedStyle((m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES)
                            & ~DWORD(LVS_EX_CHECKBOXES));
    for (int c = 0; c < int(std::size(kColumns)); ++c)
        m_list.InsertColumn(c, kColumns[c].pszHeading, LVCFMT_CENTER, kColumns[c].nWidth);
    return TRUE;
}

// Forwards to the dialog's connection; callers pass no parameters for the list query.
const SqlTable *CExerHistoryDlg::GetTable(const char *pszSql, const std::vector<SqlValue> &params)
{
    return m_db.GetTable(pszSql, params);
}

const char *CExerHistoryDlg::GetCell(const SqlTable *pResult, int nRow, int nColumn)
{
    return CExerciseConnection::GetCell(pResult, nRow, nColumn);
}

// An empty path stays empty instead of going through ToOsPath.
CString CExerHistoryDlg::AnsiToUtf8(const CString &strPath)
{
    return strPath.IsEmpty() ? CString() : CString(ToOsPath(strPath));
}

void CExerHistoryDlg::Reload()
{
    m_list.DeleteAllItems();
    // A file opened with create may still lack the shipped table: the query then fails and the
    // list stays empty.
    if (!m_db.Open(AnsiToUtf8(theApp.m_strExerciseDbPath),
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return;
    // A null result leaves the list empty, and the database is still closed below.
    if (const SqlTable *pRows = GetTable(exercisedb::kListHistory))
        for (int r = 0; r < pRows->nRow; ++r) {
            // Null cells become empty strings, so a NULL column shows as blank text.
            const auto cell = [&](int c) {
                const char *psz = GetCell(pRows, r, c);
                return CString(psz ? psz : "");
            };
            CString strName = cell(1);
            // Every '*' in the stored media name is shown as an apostrophe.
            strName.Replace("*", "'");
            // Each row goes in at index 0, so the query order is reversed: rows A, B, C show as C,
            // B, A, and nItem is always 0.
            const int nItem = m_list.InsertItem(0, cell(0));
            m_list.SetItemText(nItem, 1, strName);
            m_list.SetItemText(nItem, 2, cell(2));
            m_list.SetItemText(nItem, 3, cell(3));
            m_list.SetItemText(nItem, 4, cell(4));
        }
    m_db.Close();
}

void CExerHistoryDlg::DeleteRow(CString strKey)
{
    if (!m_db.Open(AnsiToUtf8(theApp.m_strExerciseDbPath),
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return;
    // The key goes through atoi, so a key with no leading digits deletes with key 0; the query's
    // result is ignored.
    GetTable(exercisedb::kDeleteHistory, {std::atoi(strKey)});
    m_db.Close();
}

void CExerHistoryDlg::OnDeleteSelected()
{
    // With nothing selected the method returns before touching the database or reloading.
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    if (!pos)
        return;
    // All keys are collected before any delete, and the list is rebuilt only once, after the last
    // delete.
    CStringArray arrKeys;
    while (pos) {
        const int nItem = m_list.GetNextSelectedItem(pos);
        if (nItem < m_list.GetItemCount()) {
            CString strKey = m_list.GetItemText(nItem, 0);
            arrKeys.Add(strKey.Trim());
        }
    }
    for (int i = 0; i < arrKeys.GetSize(); ++i)
        DeleteRow(arrKeys[i]);
    Reload();
}

BOOL CExerHistoryDlg::PreTranslateMessage(MSG *pMsg)
{
    // A right click anywhere in the window opens the menu at the pointer.
    if (pMsg->message == WM_RBUTTONUP) {
        // Walks up the parent chain, so a right click on the list or on any other child of the
        // dialog counts as a click in the dialog.
        for (CWnd *pWnd = CWnd::FromHandle(pMsg->hwnd); pWnd; pWnd = pWnd->GetParent())
            if (pWnd->GetSafeHwnd() == m_hWnd) {
                CMenu menu;
                if (menu.LoadMenu(IDR_HISTORY_POPUP))
                    if (CMenu *pPopup = menu.GetSubMenu(0)) {
                        CPoint pt;
                        GetCursorPos(&pt);
                        // The menu's owner is this dialog, so the delete command reaches
                        // OnDeleteSelected through the message map.
                        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
                    }
                // The message is consumed even when the menu fails to load.
                return TRUE;
            }
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CExerHistoryDlg::OnSize(UINT nType, int cx, int cy)
{
    // WM_SIZE can arrive before the list is bound; the list keeps 10-pixel margins, so a width of
    // 800 gives a list 780 wide starting at x = 10.
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(10, 0, cx - 20, cy);
    CDialogEx::OnSize(nType, cx, cy);
}

void CExerHistoryDlg::OnClickList(NMHDR *, LRESULT *pResult)
{
    // Re-arming the same id replaces any pending timer, so at most one is running.
    SetTimer(kClickTimer, kClickMs, nullptr);
    if (pResult)
        *pResult = 0;
}

void CExerHistoryDlg::OnTimer(UINT_PTR nIDEvent)
{
    // Only the click timer is handled; it fires once and is killed.
    if (nIDEvent == kClickTimer)
        KillTimer(kClickTimer);
}
