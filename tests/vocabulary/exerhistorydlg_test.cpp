// The exercise history window on a real exercise database: its columns, the order of the rows,
// apostrophes shown back, deleting the selected rows from its context menu, a missing file.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"
#include "tests/vocabulary/exercisefixture.h"
#include "vocabulary/exerhistorydlg.h"

namespace {

// Builds a history row that varies only in key, media name, time and a path under a fixed folder.
// Every row has count 2 and score 50, so the list's last two columns always read "2|50".
sampledata::ExerciseHistoryRow Row(int nKey, const char *pszName, const char *pszTime)
{
    return {nKey,   pszTime,       pszName, std::string("D:\\talks\\") + pszName,
            "",     "A (      ).", "中",    "word",
            "wrod", "50",          2};
}

class ExerHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_strExerciseDbPath = dir.programPath() + "ClissifiedWord.script";
        // Four hand-ins: two share "b talk.mp4", and one name has an apostrophe. Their keys 1 to 4
        // do not follow the names' order.
        sampledata::WriteExerciseDb(file(), {Row(1, "b talk.mp4", "2026-3-7  9:5:30"),
                                             Row(2, "don't stop.mp4", "2026-3-8  10:0:0"),
                                             Row(3, "a talk.mp4", "2026-3-9  11:1:1"),
                                             Row(4, "b talk.mp4", "2026-3-10  8:0:0")});
        ASSERT_TRUE(dlg.Create(IDD_EXERHISTORY, nullptr));
        dlg.MoveWindow(0, 0, 1200, 500);
        dlg.ShowWindow(SW_SHOW);
        afxtest::ProcessEvents();
    }
    void TearDown() override { dlg.DestroyWindow(); }

    std::filesystem::path file() const { return ToOsPath(theApp.m_strExerciseDbPath); }
    std::vector<std::string> shown() const
    {
        // Each list row is joined from its first five columns with "|", starting with the key
        // column.
        std::vector<std::string> rows;
        for (int i = 0; i < dlg.m_list.GetItemCount(); ++i) {
            std::string row;
            for (int c = 0; c < 5; ++c)
                row += (c ? "|" : "") + std::string(dlg.m_list.GetItemText(i, c));
            rows.push_back(row);
        }
        return rows;
    }

    TempProgramDir dir;
    CExerHistoryDlg dlg;
};

TEST_F(ExerHistory, ListsHandInsAscendingByMediaNameWithApostrophesShown)
{
    // Column 0 holds the row key at width 0, so it takes no space but can still be read.
    const std::pair<const char *, int> columns[] = {
        {"", 0}, {"媒体名称", 600}, {"练习时间", 250}, {"总题数", 100}, {"正确率(%)", 100}};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(dlg.m_list.GetColumnHeading(c), columns[c].first);
        EXPECT_EQ(dlg.m_list.GetColumnWidth(c), columns[c].second);
    }
    EXPECT_EQ(dlg.m_list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
              DWORD(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));

    dlg.Reload();
    // Rows with the same name come in the reverse of the database's order.
    std::vector<std::string> same = QueryRows(
        file(), "select linecnt from EXERCISEHISTORY where strvedioname = 'b talk.mp4' order by  "
                "strvedioname desc;");
    ASSERT_EQ(same.size(), 2u);
    const auto bRow = [](const std::string &key) {
        return key + "|b talk.mp4|" + (key == "1" ? "2026-3-7  9:5:30" : "2026-3-10  8:0:0")
               + "|2|50";
    };
    // The names ascend from "a" to "d", and the apostrophe in "don't" is shown as typed.
    EXPECT_EQ(shown(),
              (std::vector<std::string>{"3|a talk.mp4|2026-3-9  11:1:1|2|50", bRow(same[1]),
                                        bRow(same[0]), "2|don't stop.mp4|2026-3-8  10:0:0|2|50"}));
    dlg.Reload();
    EXPECT_EQ(dlg.m_list.GetItemCount(), 4); // a reload replaces the rows

    CRect rc;
    dlg.m_list.GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    CRect client;
    dlg.GetClientRect(&client);
    // The list fills the client area's full height, less 10 pixels on the left and right.
    EXPECT_EQ(rc, CRect(10, 0, client.Width() - 10, client.Height()));
}

TEST_F(ExerHistory, DeletesTheSelectedRowsFromTheContextMenu)
{
    dlg.Reload();
    // Rows 0 and 3 hold keys 3 and 2 in the sorted list.
    dlg.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); // key 3
    dlg.m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED); // key 2
    std::vector<std::string> menuItems;
    // The queued answer records the popup's items and chooses delete, so no real menu waits for
    // input.
    afxtest::QueuePopupMenuAnswer([&](const afxtest::PopupMenuRecord &shown) {
        CMenu *menu = CMenu::FromHandle(shown.hMenu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            menuItems.push_back(text.GetString());
        }
        return UINT(ID_HISTORY_DELETE);
    });
    // A right click on the window itself, away from the selected rows.
    const CPoint pt(3, 300);
    afxtest::SimulateMouse(dlg.GetSafeHwnd(), WM_RBUTTONDOWN, pt);
    afxtest::SimulateMouse(dlg.GetSafeHwnd(), WM_RBUTTONUP, pt);
    afxtest::ProcessEvents();
    EXPECT_EQ(menuItems, std::vector<std::string>{"删除"});
    // Only the selected keys 3 and 2 are removed, from both the file and the list.
    EXPECT_EQ(QueryRows(file(), "select linecnt from EXERCISEHISTORY order by linecnt;"),
              (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(dlg.m_list.GetItemCount(), 2);

    // Nothing selected: nothing deleted.
    dlg.OnDeleteSelected();
    EXPECT_EQ(QueryRows(file(), "select count(*) from EXERCISEHISTORY;"),
              std::vector<std::string>{"2"});
}

TEST_F(ExerHistory, AFileWithoutTheTableShowsAnEmptyList)
{
    dlg.Reload();
    ASSERT_EQ(dlg.m_list.GetItemCount(), 4);
    // With the file gone, a reload empties the list, and deleting a key then leaves it empty.
    std::filesystem::remove(file());
    dlg.Reload();
    EXPECT_EQ(dlg.m_list.GetItemCount(), 0);
    dlg.DeleteRow("1");
    EXPECT_EQ(dlg.m_list.GetItemCount(), 0);
}

} // namespace
