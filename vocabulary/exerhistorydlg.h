#pragma once
// The list of handed-in exercises (table EXERCISEHISTORY of the exercise database): media name,
// time, number of questions and score, with the selected rows deleted from a context menu.

#include "platform/platform.h"
#include "resources/resource.h"
#include "vocabulary/exercisedb.h"

class CExerHistoryDlg : public CDialogEx
{
    DECLARE_DYNAMIC(CExerHistoryDlg)
public:
    enum { IDD = IDD_EXERHISTORY };
    explicit CExerHistoryDlg(CWnd *pParent = nullptr);

    // Refills the list from the database; empty when it cannot be read.
    void Reload();
    // Deletes the stored hand-in with this key.
    void DeleteRow(CString strKey);
    void OnDeleteSelected();

    const SqlTable *GetTable(const char *pszSql, const std::vector<SqlValue> &params = {});
    static const char *GetCell(const SqlTable *pResult, int nRow, int nColumn);
    static CString AnsiToUtf8(const CString &strPath);

    BOOL PreTranslateMessage(MSG *pMsg) override;

    CListCtrl m_list; // 1015

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnClickList(NMHDR *pNMHDR, LRESULT *pResult);
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    CExerciseConnection m_db;
};
