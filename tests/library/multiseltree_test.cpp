// Multiple selection in the talk tree and in CViewTree, played with real clicks and keys.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/playlistpane.h"
#include "library/viewtree.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"

namespace {

// item1 ... item8 at the top; item5 holds child5a and child5b, collapsed.
template <class Tree> struct TreeFixture
{
    // The tree is a child of this popup, so destroying the host in the destructor takes the tree
    // window with it.
    CWnd host;
    Tree tree;
    std::vector<HTREEITEM> items{nullptr}; // items[1] is item1
    HTREEITEM child5a = nullptr, child5b = nullptr;

    TreeFixture()
    {
        EXPECT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 240, 320),
                                  nullptr, 0));
        EXPECT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                CRect(0, 0, 240, 320), &host, 201));
        // Each item is added at the root in turn, so item1 to item8 show from top to bottom.
        for (int i = 1; i <= 8; ++i)
            items.push_back(tree.InsertItem(("item" + std::to_string(i)).c_str()));
        // Both children go under item5, which stays collapsed until a test expands it.
        child5a = tree.InsertItem("child5a", items[5]);
        child5b = tree.InsertItem("child5b", items[5]);
    }
    ~TreeFixture() { host.DestroyWindow(); }

    POINT CenterOf(HTREEITEM h)
    {
        CRect r;
        EXPECT_TRUE(tree.GetItemRect(h, &r, FALSE)) << std::string(tree.GetItemText(h));
        // GetItemRect with FALSE gives the whole row, so the point is taken 30 pixels from its
        // left edge and halfway down. A hidden item has no rectangle, which fails the expectation.
        return POINT{r.left + 30, (r.top + r.bottom) / 2};
    }
    void Click(HTREEITEM h, UINT keys = 0)
    {
        const POINT at = CenterOf(h);
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONDOWN, at, keys);
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, at, keys);
    }
    void DoubleClick(HTREEITEM h)
    {
        // A plain click comes first, as in real input, where the double-click message follows a
        // press and release.
        Click(h);
        const POINT at = CenterOf(h);
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONDBLCLK, at);
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, at);
    }
    void Key(UINT vk, bool shift = false) { afxtest::PressKey(tree.m_hWnd, vk, shift); }

    // The texts of all highlighted items, hidden ones included, in tree order.
    std::string Highlighted()
    {
        std::string out;
        // The walk also enters collapsed items, so a highlight left on a hidden child still shows
        // up in the result.
        walk(tree.GetRootItem(), out);
        return out;
    }

private:
    void walk(HTREEITEM h, std::string &out)
    {
        // Depth first: each item, then its children, then its next sibling, which gives the order
        // seen when everything is expanded, for example "item4 item5 child5a child5b item6".
        for (; h; h = tree.GetNextSiblingItem(h)) {
            if (tree.GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED)
                out += (out.empty() ? "" : " ") + std::string(tree.GetItemText(h));
            walk(tree.GetChildItem(h), out);
        }
    }
};

template <class Tree> class MultiSelTree : public ::testing::Test
{
protected:
    TreeFixture<Tree> f;
};

using TreeTypes = ::testing::Types<CLocalViewTree, CViewTree>;
// Each TYPED_TEST below runs once for CLocalViewTree and once for CViewTree, so both must agree on
// every selection rule.
TYPED_TEST_SUITE(MultiSelTree, TreeTypes);

TYPED_TEST(MultiSelTree, CtrlClickTogglesTheClickedItemAndMovesTheCaretThere)
{
    auto &f = this->f;
    f.Click(f.items[2]);
    // The Ctrl-click adds item4 without clearing item2 and moves the caret, which GetSelectedItem
    // reports.
    f.Click(f.items[4], MK_CONTROL);
    EXPECT_EQ(f.Highlighted(), "item2 item4");
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[4]);

    // Off again on a highlighted item that is not the caret; the caret (item4) keeps its
    // highlight although the caret leaves it.
    f.Click(f.items[2], MK_CONTROL);
    EXPECT_EQ(f.Highlighted(), "item4");
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[2]);

    // On the caret item itself: its highlight goes, the caret stays; again, it comes back.
    f.Click(f.items[4], MK_CONTROL);
    EXPECT_EQ(f.Highlighted(), "");
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[4]);
    f.Click(f.items[4], MK_CONTROL);
    EXPECT_EQ(f.Highlighted(), "item4");
    // The third Ctrl-click leaves item4 as the caret without a highlight, ready for the next step.
    f.Click(f.items[4], MK_CONTROL);

    // An unhighlighted caret stays unhighlighted when another item is Ctrl-clicked.
    f.Click(f.items[6], MK_CONTROL);
    EXPECT_EQ(f.Highlighted(), "item6");
}

TYPED_TEST(MultiSelTree, ShiftClickHighlightsTheVisibleRangeFromTheAnchor)
{
    auto &f = this->f;
    struct Case
    {
        const char *name;
        bool item1First; // item1 highlighted with Ctrl before the range
        int from, to;
        const char *highlighted;
    };
    const Case cases[] = {
        {"downwards", false, 3, 7, "item3 item4 item5 item6 item7"},
        {"item1 highlighted before", true, 3, 7, "item3 item4 item5 item6 item7"},
        {"upwards", false, 7, 3, "item3 item4 item5 item6 item7"},
        {"one item", false, 3, 3, "item3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In the item1 case, a highlight made with Ctrl before the Shift-click must be dropped by
        // the range.
        if (c.item1First) {
            f.Click(f.items[1]);
            f.Click(f.items[c.from], MK_CONTROL);
            ASSERT_EQ(f.Highlighted(), "item1 item" + std::to_string(c.from));
        } else {
            // A plain click sets both caret and anchor and clears the earlier highlights, so each
            // case starts afresh.
            f.Click(f.items[c.from]);
        }
        f.Click(f.items[c.to], MK_SHIFT);
        EXPECT_EQ(f.Highlighted(), c.highlighted);
        EXPECT_EQ(f.tree.GetSelectedItem(), f.items[c.to]);
    }

    // A second Shift-click re-spans from the same anchor, dropping what lies outside.
    f.Click(f.items[3]);
    f.Click(f.items[7], MK_SHIFT);
    // The anchor stays at item3, so after item3 to item7 the range to item2 keeps only item2 and
    // item3.
    f.Click(f.items[2], MK_SHIFT);
    EXPECT_EQ(f.Highlighted(), "item2 item3");

    // With item5 expanded its children are inside the range.
    f.Click(f.items[4]);
    f.tree.Expand(f.items[5], TVE_EXPAND);
    f.Click(f.items[6], MK_SHIFT);
    EXPECT_EQ(f.Highlighted(), "item4 item5 child5a child5b item6");
}

TYPED_TEST(MultiSelTree, RangeEndsHiddenInACollapsedItemHighlightNothing)
{
    auto &f = this->f;
    f.tree.Expand(f.items[5], TVE_EXPAND);
    f.Click(f.items[2]);
    f.Click(f.items[3], MK_SHIFT);
    f.tree.Expand(f.items[5], TVE_COLLAPSE);
    // child5a, and in the next call child5b, is now hidden, so the range fails. After both calls
    // no item is highlighted and the caret stays on item3.
    EXPECT_FALSE(f.tree.SelectVisibleRange(f.child5a, f.items[7]));
    EXPECT_FALSE(f.tree.SelectVisibleRange(f.items[1], f.child5b));
    EXPECT_EQ(f.Highlighted(), "");
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[3]);
}

TYPED_TEST(MultiSelTree, ShiftArrowsGrowAndShrinkTheRange)
{
    auto &f = this->f;
    f.Click(f.items[2]);
    // Three Shift+Down presses from the anchor item2 take the caret to item5 and highlight
    // everything in between.
    for (int i = 0; i < 3; ++i)
        f.Key(VK_DOWN, true);
    EXPECT_EQ(f.Highlighted(), "item2 item3 item4 item5");
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[5]);
    f.Key(VK_UP, true);
    EXPECT_EQ(f.Highlighted(), "item2 item3 item4");
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[4]);
    // Back over the anchor the range grows the other way.
    f.Key(VK_UP, true);
    f.Key(VK_UP, true);
    f.Key(VK_UP, true);
    EXPECT_EQ(f.Highlighted(), "item1 item2");

    // Keys below the space bar keep the highlights; a letter clears them and the anchor.
    for (UINT vk : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) {
        f.Key(vk);
        EXPECT_EQ(f.Highlighted(), "item1 item2") << vk;
    }
    // 'Q' lies above VK_SPACE, so it counts as a letter here.
    f.Key('Q');
    EXPECT_EQ(f.Highlighted(), "");
    EXPECT_EQ(f.tree.m_hRangeAnchor, nullptr);
}

TYPED_TEST(MultiSelTree, CollapsingMovesTheCaretToTheItemAndDownSkipsItsChildren)
{
    auto &f = this->f;
    f.tree.Expand(f.items[5], TVE_EXPAND);
    f.Click(f.child5b);
    ASSERT_EQ(f.tree.GetSelectedItem(), f.child5b);
    // Collapsing item5 while the caret is on its child moves the caret up to item5.
    f.tree.Expand(f.items[5], TVE_COLLAPSE);
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[5]);
    f.Key(VK_DOWN);
    // Down from item5 skips its hidden children and lands on item6.
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[6]);
    f.Key(VK_DOWN, true);
    EXPECT_EQ(f.Highlighted(), "item6 item7");
}

TYPED_TEST(MultiSelTree, PlainClickClearsTheHighlightsAndTheAnchor)
{
    auto &f = this->f;
    f.Click(f.items[2]);
    f.Click(f.items[4], MK_SHIFT);
    // The Shift-click set an anchor, which the plain click below must clear.
    ASSERT_NE(f.tree.m_hRangeAnchor, nullptr);
    f.Click(f.items[6]);
    EXPECT_EQ(f.Highlighted(), "item6");
    EXPECT_EQ(f.tree.m_hRangeAnchor, nullptr);
    // The next Shift-click anchors at the new caret.
    f.Click(f.items[8], MK_SHIFT);
    EXPECT_EQ(f.Highlighted(), "item6 item7 item8");
}

TYPED_TEST(MultiSelTree, WalksTheHighlightedVisibleItems)
{
    auto &f = this->f;
    f.Click(f.items[2]);
    f.Click(f.items[6], MK_CONTROL);
    f.tree.SetItemState(f.child5a, TVIS_SELECTED, TVIS_SELECTED); // hidden: not walked
    // The walks visit only highlighted items that are visible, in tree order, and give null past
    // either end.
    EXPECT_EQ(f.tree.FirstSelectedVisible(), f.items[2]);
    EXPECT_EQ(f.tree.NextSelectedVisible(f.items[2]), f.items[6]);
    EXPECT_EQ(f.tree.NextSelectedVisible(f.items[6]), nullptr);
    EXPECT_EQ(f.tree.PrevSelectedVisible(f.items[6]), f.items[2]);
    EXPECT_EQ(f.tree.PrevSelectedVisible(f.items[2]), nullptr);
}

// True when the id is among the timers the test hooks report as running for the window.
bool Running(HWND h, UINT_PTR id)
{
    const auto timers = afxtest::RunningTimers(h);
    return std::find(timers.begin(), timers.end(), id) != timers.end();
}

TEST(LocalViewTree, APlainClickAndADoubleClickStartTheirTimers)
{
    TreeFixture<CLocalViewTree> f;
    // A click with Ctrl, Shift or both held only changes the selection and starts no timer.
    for (UINT keys : {UINT(MK_CONTROL), UINT(MK_SHIFT), UINT(MK_CONTROL | MK_SHIFT)}) {
        f.Click(f.items[3], keys);
        EXPECT_FALSE(Running(f.tree.m_hWnd, 100)) << keys;
    }
    f.Click(f.items[3]);
    ASSERT_TRUE(Running(f.tree.m_hWnd, 100));
    // A plain click starts timer 100 with a period of 300 ms.
    EXPECT_EQ(afxtest::TimerPeriod(f.tree.m_hWnd, 100), 300u);
    // The timer stops itself; a talk item (no children) changes nothing.
    EXPECT_TRUE(afxtest::FireTimer(f.tree.m_hWnd, 100));
    EXPECT_FALSE(Running(f.tree.m_hWnd, 100));
    EXPECT_EQ(f.tree.GetSelectedItem(), f.items[3]);

    // The double-click starts timer 200, also at 300 ms, and a single fire stops it as well.
    f.DoubleClick(f.items[4]);
    ASSERT_TRUE(Running(f.tree.m_hWnd, 200));
    EXPECT_EQ(afxtest::TimerPeriod(f.tree.m_hWnd, 200), 300u);
    EXPECT_TRUE(afxtest::FireTimer(f.tree.m_hWnd, 200));
    EXPECT_FALSE(Running(f.tree.m_hWnd, 200));
}

TEST(LocalViewTree, TheClickTimerOpensAndClosesAnItemWithChildren)
{
    TreeFixture<CLocalViewTree> f;
    // item5 has children, so the click timer expands it and sets image 1; a second click collapses
    // it back to image 0.
    f.Click(f.items[5]);
    ASSERT_TRUE(afxtest::FireTimer(f.tree.m_hWnd, 100));
    EXPECT_TRUE(f.tree.GetItemState(f.items[5], TVIS_EXPANDED) & TVIS_EXPANDED);
    int image = -1, selected = -1;
    f.tree.GetItemImage(f.items[5], image, selected);
    EXPECT_EQ(image, 1);
    f.Click(f.items[5]);
    ASSERT_TRUE(afxtest::FireTimer(f.tree.m_hWnd, 100));
    EXPECT_FALSE(f.tree.GetItemState(f.items[5], TVIS_EXPANDED) & TVIS_EXPANDED);
    f.tree.GetItemImage(f.items[5], image, selected);
    EXPECT_EQ(image, 0);
}

TEST(ViewTree, NoClickStartsATimer)
{
    TreeFixture<CViewTree> f;
    f.Click(f.items[3]);
    f.Click(f.items[5], MK_CONTROL);
    // CViewTree keeps the shared selection rules but starts no timer for a plain click, a
    // Ctrl-click or a double-click.
    f.DoubleClick(f.items[6]);
    EXPECT_TRUE(afxtest::RunningTimers(f.tree.m_hWnd).empty());
}

} // namespace
