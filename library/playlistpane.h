#pragma once
// The talk playlist pane: a docking pane that shows the talks of the catalogue in a tree.

#include <memory>
#include <vector>

#include "data/sqltable.h"
#include "platform/platform.h"

// The tree of talks. Its image list holds five 16 x 16 pictures: 0 folder, 1 open folder,
// 2 video, 3 audio, 4 the item that plays.
class CLocalViewTree : public CTreeCtrl
{
    DECLARE_DYNAMIC(CLocalViewTree)
public:
    CLocalViewTree() = default;
    // The first item, depth first from hStart and on over its later siblings, whose text holds
    // strText (case-sensitive; an empty text matches hStart); nullptr when none does.
    HTREEITEM FindItemByText(HTREEITEM hStart, const CString &strText) const;
};

class CPlayListPane : public CDockablePane
{
    DECLARE_DYNAMIC(CPlayListPane)
public:
    enum { IDC_TALK_TREE = 4 };
    CPlayListPane() = default;

    // The interface colours (theApp.m_crText on theApp.m_crBack) on the talk tree.
    void SetTreeColors();

    // The talk catalogue (playlistpane_catalogue.cpp, library/talkcatalogue.h). m_pTalkDb is open
    // only within one routine (TalkDbConnection); GetTable runs one statement on it with the
    // values bound in order and answers the shared result (row 0 the column names), which the
    // next call replaces; null on an error.
    using QueryResult = SqlTable;
    CString FilePathToUtf8(CString strPath);
    QueryResult *GetTable(const char *pszSql, const std::vector<CString> &params = {});
    const char *GetCell(const QueryResult *pResult, int nRow, int nColumn) const;
    const char *GetColumnName(const QueryResult *pResult, int nColumn) const;
    // The talks of a category ("" for all) sorted descending by a sort key; null, without running
    // anything, for a category or key that fails its check.
    QueryResult *SelectTalks(const CString &strCategory, const CString &strSortKey);
    sqlite3 *m_pTalkDb = nullptr;
    std::unique_ptr<QueryResult> m_pTableResult;

    CLocalViewTree m_wndTalkTree;
    CImageList m_imgTalkTree;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
