// The list control in report view: columns, rows by index, the selection in list order, and a
// click that selects through the window-system path and notifies the parent.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"

namespace {

// Counts NM_CLICK notifications from the child with id 7, which is the list each test creates.
class CListHost : public CWnd
{
public:
    int m_nClicks = 0;
    void OnClickList(NMHDR *, LRESULT *) { ++m_nClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListHost, CWnd)
    ON_NOTIFY(NM_CLICK, 7, &CListHost::OnClickList)
END_MESSAGE_MAP()

class ListCtrl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp builds a fresh host and list for every test. The list fills the host, and its id 7
        // matches the ON_NOTIFY entry.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                                  nullptr, 0));
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 300), &host, 7));
        // Column 0 is zero pixels wide and column 1 is 150 wide with a non-ASCII heading. A point
        // 100 pixels into a row therefore falls in column 1.
        ASSERT_EQ(list.InsertColumn(0, "", LVCFMT_CENTER, 0), 0);
        ASSERT_EQ(list.InsertColumn(1, "名称", LVCFMT_LEFT, 150), 1);
        afxtest::ProcessEvents();
    }
    // Destroying the host also destroys its child list.
    void TearDown() override { host.DestroyWindow(); }

    std::vector<std::string> rows() const
    {
        std::vector<std::string> all;
        for (int i = 0; i < list.GetItemCount(); ++i)
            all.push_back(std::string(list.GetItemText(i, 0)) + "|"
                          + list.GetItemText(i, 1).GetString());
        return all;
    }
    std::vector<int> selected() const
    {
        std::vector<int> items;
        // GetNextSelectedItem returns an index and advances pos. The loop stops when pos becomes
        // null.
        for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;)
            items.push_back(list.GetNextSelectedItem(pos));
        return items;
    }
    void click(int nItem, UINT keys = 0)
    {
        CRect rc;
        ASSERT_TRUE(list.GetItemRect(nItem, &rc, LVIR_BOUNDS));
        // x is rc.left + 100: column 0 has no width, so this lands inside column 1 on the row's
        // vertical centre.
        const POINT pt{rc.left + 100, rc.CenterPoint().y};
        afxtest::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONDOWN, pt, keys);
        afxtest::SimulateMouse(list.GetSafeHwnd(), WM_LBUTTONUP, pt, keys);
    }

    CListHost host;
    CListCtrl list;
};

TEST_F(ListCtrl, ColumnsAndRowsByIndex)
{
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetColumnWidth(0), 0);
    EXPECT_EQ(list.GetColumnWidth(1), 150);
    EXPECT_EQ(list.GetColumnHeading(1), "名称");
    // Each row inserted at the top: the list shows them in reverse order.
    for (const char *key : {"1", "2", "3"}) {
        // Every key is inserted at index 0, which pushes earlier rows down. Inserting 1, 2, 3
        // therefore reads 3, 2, 1.
        const int nItem = list.InsertItem(0, key);
        ASSERT_EQ(nItem, 0);
        EXPECT_TRUE(list.SetItemText(nItem, 1, CString("第") + key));
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"3|第3", "2|第2", "1|第1"}));
    EXPECT_EQ(list.InsertItem(99, "4"), 3); // past the end: appended
    // Only rows 0 to 3 and columns 0 to 1 exist, so row 4 and column 2 both fail.
    EXPECT_FALSE(list.SetItemText(4, 0, "x"));
    EXPECT_FALSE(list.SetItemText(0, 2, "x"));
    // A row that does not exist reads as empty text, not as an error.
    EXPECT_EQ(list.GetItemText(9, 0), "");
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);

    // The previous extended style is returned, and a new list has none.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));

    CListCtrl bare;
    ASSERT_TRUE(bare.Create(WS_CHILD, CRect(0, 0, 10, 10), &host, 8));
    // A list with no columns refuses rows and returns -1.
    EXPECT_EQ(bare.InsertItem(0, "no columns"), -1);
}

TEST_F(ListCtrl, SelectionInListOrderAndClicks)
{
    for (const char *key : {"a", "b", "c", "d"})
        list.InsertItem(list.GetItemCount(), key);
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
    // Rows are selected out of order (3, then 1), yet selected() must return them in list order.
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED), UINT(LVIS_SELECTED));
    // Mask LVIS_SELECTED with state 0 clears only that bit.
    list.SetItemState(3, 0, LVIS_SELECTED);
    EXPECT_EQ(selected(), std::vector<int>{1});

    // A click selects its row alone and notifies the parent; Ctrl adds a row.
    click(2);
    EXPECT_EQ(selected(), std::vector<int>{2});
    EXPECT_EQ(host.m_nClicks, 1);
    // Ctrl keeps row 2 and adds row 0. The result is still reported in list order.
    click(0, MK_CONTROL);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    EXPECT_EQ(host.m_nClicks, 2);
}

} // namespace
