// The tree control's item handles: a stale handle is refused by every call, never followed.

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"

namespace {

// A visible host popup with a tree child created with ID 4, the ID that the notify hosts further
// down listen on. Creation is checked with EXPECT, so a failure is reported but the test still
// runs on.
struct TreeFixture
{
    CWnd host;
    CTreeCtrl tree;
    TreeFixture()
    {
        EXPECT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200),
                                  nullptr, 0));
        EXPECT_TRUE(
            tree.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 200, 200), &host, 4));
    }
};

// Each call on a handle: TRUE when the call refused it (FALSE, nullptr or nothing).
struct Call
{
    const char *name;
    // Returns true when the call gave its failure result for the handle.
    std::function<bool(CTreeCtrl &, HTREEITEM)> refused;
};

// One entry for each tree call that takes an item handle, each checking that call's own failure
// result: FALSE, nullptr, an empty text or a zero state. GetItemState asks with the mask ~0u, so
// any state bit the handle still had would show. InsertItem is given the handle as parent and must
// return nullptr rather than add an item somewhere else.
const Call kCalls[] = {
    {"GetItemText", [](CTreeCtrl &t, HTREEITEM h) { return t.GetItemText(h).IsEmpty(); }},
    {"SetItemText", [](CTreeCtrl &t, HTREEITEM h) { return !t.SetItemText(h, "x"); }},
    {"GetItemImage",
     [](CTreeCtrl &t, HTREEITEM h) {
         // The outputs are preset to -1, so the check also proves that a refused call leaves them
         // untouched.
         int image = -1, selected = -1;
         return !t.GetItemImage(h, image, selected) && image == -1 && selected == -1;
     }},
    {"SetItemImage", [](CTreeCtrl &t, HTREEITEM h) { return !t.SetItemImage(h, 1, 1); }},
    {"GetItemState", [](CTreeCtrl &t, HTREEITEM h) { return t.GetItemState(h, ~0u) == 0; }},
    {"SetItemState",
     [](CTreeCtrl &t, HTREEITEM h) { return !t.SetItemState(h, TVIS_SELECTED, TVIS_SELECTED); }},
    {"GetParentItem", [](CTreeCtrl &t, HTREEITEM h) { return t.GetParentItem(h) == nullptr; }},
    {"GetChildItem", [](CTreeCtrl &t, HTREEITEM h) { return t.GetChildItem(h) == nullptr; }},
    {"GetNextSiblingItem",
     [](CTreeCtrl &t, HTREEITEM h) { return t.GetNextSiblingItem(h) == nullptr; }},
    {"InsertItem under it",
     [](CTreeCtrl &t, HTREEITEM h) { return t.InsertItem("child", h) == nullptr; }},
    {"SelectItem", [](CTreeCtrl &t, HTREEITEM h) { return !t.SelectItem(h); }},
    {"Expand", [](CTreeCtrl &t, HTREEITEM h) { return !t.Expand(h, TVE_EXPAND); }},
    {"GetNextVisibleItem",
     [](CTreeCtrl &t, HTREEITEM h) { return t.GetNextVisibleItem(h) == nullptr; }},
    {"GetPrevVisibleItem",
     [](CTreeCtrl &t, HTREEITEM h) { return t.GetPrevVisibleItem(h) == nullptr; }},
    {"GetItemRect",
     [](CTreeCtrl &t, HTREEITEM h) {
         CRect r;
         // FALSE asks for the whole row rather than the text only.
         return !t.GetItemRect(h, &r, FALSE);
     }},
    {"DeleteItem", [](CTreeCtrl &t, HTREEITEM h) { return !t.DeleteItem(h); }},
};

TEST(TreeCtrl, LiveHandlesServeEveryCall)
{
    TreeFixture f;
    const HTREEITEM root = f.tree.InsertItem("root");
    // Image 2 and selected image 3 are read back below through GetItemImage.
    const HTREEITEM first = f.tree.InsertItem("first", 2, 3, root);
    // InsertItem appends by default, so second follows first under root.
    const HTREEITEM second = f.tree.InsertItem("second", root);
    ASSERT_TRUE(root && first && second);
    EXPECT_EQ(f.tree.GetRootItem(), root);
    EXPECT_EQ(f.tree.GetChildItem(root), first);
    EXPECT_EQ(f.tree.GetNextSiblingItem(first), second);
    EXPECT_EQ(f.tree.GetParentItem(second), root);
    EXPECT_TRUE(f.tree.SetItemText(first, "renamed"));
    EXPECT_EQ(f.tree.GetItemText(first), CString("renamed"));
    int image = 0, selected = 0;
    EXPECT_TRUE(f.tree.GetItemImage(first, image, selected));
    EXPECT_EQ(image, 2);
    EXPECT_EQ(selected, 3);
    EXPECT_TRUE(f.tree.Expand(root, TVE_EXPAND));
    EXPECT_EQ(f.tree.GetItemState(root, TVIS_EXPANDED), UINT(TVIS_EXPANDED));
    // TVE_TOGGLE on an expanded item collapses it, which clears TVIS_EXPANDED.
    EXPECT_TRUE(f.tree.Expand(root, TVE_TOGGLE));
    EXPECT_EQ(f.tree.GetItemState(root, TVIS_EXPANDED), 0u);
    EXPECT_TRUE(f.tree.SelectItem(second));
    EXPECT_EQ(f.tree.GetSelectedItem(), second);
    EXPECT_EQ(f.tree.GetItemState(second, TVIS_SELECTED), UINT(TVIS_SELECTED));
    // Deleting root also removes its two children, so the count drops from 3 to 0 and the
    // selection, which was on a child, is cleared.
    EXPECT_TRUE(f.tree.DeleteItem(root));
    EXPECT_EQ(f.tree.GetCount(), 0u);
    EXPECT_EQ(f.tree.GetSelectedItem(), nullptr);
}

TEST(TreeCtrl, StaleHandlesAreRefusedByEveryCall)
{
    struct Source
    {
        const char *name;
        // Makes items in the tree and returns a handle that no longer names one of its items.
        std::function<HTREEITEM(CTreeCtrl &, CTreeCtrl &)> stale;
    };
    const Source sources[] = {
        {"deleted item",
         [](CTreeCtrl &t, CTreeCtrl &) {
             HTREEITEM h = t.InsertItem("gone");
             // A second item keeps the tree non-empty, so a refusal cannot come just from the tree
             // being empty.
             t.InsertItem("stays");
             EXPECT_TRUE(t.DeleteItem(h));
             return h;
         }},
        {"child of a deleted item",
         [](CTreeCtrl &t, CTreeCtrl &) {
             HTREEITEM parent = t.InsertItem("parent");
             HTREEITEM h = t.InsertItem("child", parent);
             EXPECT_TRUE(t.DeleteItem(parent));
             // The child handle died with its parent; an item inserted afterwards must not make
             // that handle name it.
             t.InsertItem("new");
             return h;
         }},
        {"emptied tree",
         [](CTreeCtrl &t, CTreeCtrl &) {
             // After DeleteAllItems and a new insert, the old handle must name nothing.
             HTREEITEM h = t.InsertItem("gone");
             EXPECT_TRUE(t.DeleteAllItems());
             t.InsertItem("new");
             return h;
         }},
        {"another tree's item",
         [](CTreeCtrl &t, CTreeCtrl &other) {
             t.InsertItem("mine");
             // The handle is live in the other tree, but passed to the first tree it must be
             // refused.
             return other.InsertItem("theirs");
         }},
    };
    for (const Source &source : sources) {
        for (const Call &call : kCalls) {
            SCOPED_TRACE(std::string(source.name) + ": " + call.name);
            // Fresh trees are built for every pairing of source and call, so one call's effect
            // cannot change the next case.
            TreeFixture f, other;
            const HTREEITEM h = source.stale(f.tree, other.tree);
            ASSERT_NE(h, nullptr);
            // The count is taken after the stale handle was made, so any change comes from the
            // call alone: for example, InsertItem under a stale handle must not add a root item.
            const UINT count = f.tree.GetCount();
            EXPECT_TRUE(call.refused(f.tree, h));
            EXPECT_EQ(f.tree.GetCount(), count) << "the tree changed";
        }
    }
}

// Top-level items of a fill join the view together; every call and every event sees them in
// their order, with the children and deletions made between them.
TEST(TreeCtrl, TopLevelItemsOfAFillKeepTheirOrderAndReachInput)
{
    TreeFixture f;
    std::vector<HTREEITEM> items;
    // Four top-level items with image 1. The child, the deletion of c and the insertion of e all
    // happen before the tree is next queried.
    for (const char *text : {"a", "b", "c", "d"})
        items.push_back(f.tree.InsertItem(text, 1, 1));
    const HTREEITEM child = f.tree.InsertItem("b1", items[1]);
    EXPECT_TRUE(f.tree.DeleteItem(items[2]));
    // items mirrors the tree: c is removed and e appended, giving a, b, d, e.
    items.erase(items.begin() + 2);
    items.push_back(f.tree.InsertItem("e"));
    std::vector<CString> texts;
    for (HTREEITEM h = f.tree.GetRootItem(); h; h = f.tree.GetNextSiblingItem(h))
        texts.push_back(f.tree.GetItemText(h));
    EXPECT_EQ(texts, (std::vector<CString>{"a", "b", "d", "e"}));
    EXPECT_EQ(f.tree.GetParentItem(child), items[1]);
    // Five items in all: the four top-level ones and b1.
    EXPECT_EQ(f.tree.GetCount(), 5u);

    // A fill emptied before it was shown leaves nothing behind.
    f.tree.InsertItem("x");
    // The item inserted just before is removed along with everything else, leaving a count of 0.
    EXPECT_TRUE(f.tree.DeleteAllItems());
    EXPECT_EQ(f.tree.GetCount(), 0u);

    // Most items deleted one by one: the others still answer to their handles.
    std::vector<HTREEITEM> many;
    for (int i = 0; i < 10; ++i)
        many.push_back(f.tree.InsertItem(std::to_string(i).c_str()));
    // The first seven of ten items are deleted, so handles 0 to 6 now give empty text while 7, 8
    // and 9 still give "7", "8" and "9".
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(f.tree.DeleteItem(many[size_t(i)]));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(f.tree.GetItemText(many[size_t(i)]), CString(i < 7 ? "" : std::to_string(i)));
    EXPECT_TRUE(f.tree.DeleteAllItems());

    // A click on the first row right after a fill, with no call on the tree between.
    const HTREEITEM first = f.tree.InsertItem("first");
    f.tree.InsertItem("second");
    // (30, 4) lies in the first row; the click must select that row with no tree call between the
    // inserts and the input.
    afxtest::SimulateMouse(f.tree.m_hWnd, WM_LBUTTONDOWN, POINT{30, 4});
    afxtest::SimulateMouse(f.tree.m_hWnd, WM_LBUTTONUP, POINT{30, 4});
    EXPECT_EQ(f.tree.GetSelectedItem(), first);
}

TEST(TreeCtrl, HandlesOfADestroyedTreeAreRefused)
{
    TreeFixture f;
    const HTREEITEM h = f.tree.InsertItem("item");
    // The same CTreeCtrl object is re-created with the same ID and given a new item, yet the
    // handle from the destroyed window must be refused by every call.
    f.tree.DestroyWindow();
    ASSERT_TRUE(f.tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &f.host, 4));
    f.tree.InsertItem("new");
    for (const Call &call : kCalls) {
        SCOPED_TRACE(call.name);
        EXPECT_TRUE(call.refused(f.tree, h));
    }
}

// a, b (with b1, b2; collapsed), c in a bare tree: the toolkit's own click and key handling.
struct CaretFixture : TreeFixture
{
    // a, b and c are top-level items; b1 and b2 are children of b, and b starts collapsed.
    HTREEITEM a, b, b1, b2, c;
    CaretFixture()
    {
        a = tree.InsertItem("a");
        b = tree.InsertItem("b");
        b1 = tree.InsertItem("b1", b);
        b2 = tree.InsertItem("b2", b);
        c = tree.InsertItem("c");
    }
    // A point 30 pixels in from the left of the item's full row and halfway down it. The EXPECT
    // fails the test when the item has no rect, for example when it is hidden in a collapsed
    // parent.
    POINT At(HTREEITEM h)
    {
        CRect r;
        EXPECT_TRUE(tree.GetItemRect(h, &r, FALSE));
        return POINT{r.left + 30, (r.top + r.bottom) / 2};
    }
    // Sends the press and then the release. button + 1 is the matching release for both button
    // messages used, for example WM_LBUTTONDOWN 0x0201 and WM_LBUTTONUP 0x0202.
    void Click(HTREEITEM h, UINT button = WM_LBUTTONDOWN)
    {
        afxtest::SimulateMouse(tree.m_hWnd, button, At(h));
        afxtest::SimulateMouse(tree.m_hWnd, button + 1, At(h));
    }
    // Reads only the TVIS_SELECTED highlight; the caret is read separately with GetSelectedItem.
    bool Lit(HTREEITEM h) { return tree.GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED; }
};

TEST(TreeCtrl, TheCaretCarriesItsHighlightAndOthersKeepTheirs)
{
    CaretFixture f;
    // c is highlighted through its state alone and does not become the caret.
    f.tree.SetItemState(f.c, TVIS_SELECTED, TVIS_SELECTED);
    f.Click(f.a);
    EXPECT_EQ(f.tree.GetSelectedItem(), f.a);
    EXPECT_TRUE(f.Lit(f.a));
    EXPECT_TRUE(f.Lit(f.c)) << "a highlight apart from the caret";

    // SelectItem moves the caret together with its highlight from a to b, while c keeps its own
    // highlight.
    f.tree.SelectItem(f.b);
    EXPECT_FALSE(f.Lit(f.a));
    EXPECT_TRUE(f.Lit(f.b));
    f.tree.SetItemState(f.b, 0, TVIS_SELECTED); // the caret without its highlight
    EXPECT_EQ(f.tree.GetSelectedItem(), f.b);
    EXPECT_FALSE(f.Lit(f.b));
    f.tree.SetItemState(f.b, TVIS_SELECTED, TVIS_SELECTED);

    // Clearing the caret removes b's highlight but leaves c's.
    f.tree.SelectItem(nullptr);
    EXPECT_EQ(f.tree.GetSelectedItem(), nullptr);
    EXPECT_FALSE(f.Lit(f.b));
    EXPECT_TRUE(f.Lit(f.c));

    // A right click leaves the caret.
    f.tree.SelectItem(f.a);
    // A right click on c must not move the caret away from a.
    f.Click(f.c, WM_RBUTTONDOWN);
    EXPECT_EQ(f.tree.GetSelectedItem(), f.a);
}

TEST(TreeCtrl, TheHighlightIsDrawnFromTheItemState)
{
    CaretFixture f;
    // Both points are at x = 150, one on a's row and one on c's row.
    const POINT atA{150, f.At(f.a).y}, atC{150, f.At(f.c).y};
    // A failed pixel read ends the test, since the comparisons below need a value.
    const auto plain = afxtest::WindowPixel(f.tree.m_hWnd, atA);
    ASSERT_TRUE(plain);
    f.tree.SetItemState(f.c, TVIS_SELECTED, TVIS_SELECTED);
    // UpdateWindow makes the repaint happen before the pixel is read.
    f.tree.UpdateWindow();
    const auto lit = afxtest::WindowPixel(f.tree.m_hWnd, atC);
    ASSERT_TRUE(lit);
    // The highlighted row must differ from the plain one, and a's row, which was not changed, must
    // keep its pixel.
    EXPECT_NE(*lit, *plain);
    EXPECT_EQ(afxtest::WindowPixel(f.tree.m_hWnd, atA), plain);
}

TEST(TreeCtrl, ArrowsAndTheVisibleWalkSkipCollapsedChildren)
{
    CaretFixture f;
    struct Case
    {
        const char *name;
        bool expanded;
        std::vector<HTREEITEM> order;
    };
    const Case cases[] = {
        {"collapsed", false, {f.a, f.b, f.c}},
        {"expanded", true, {f.a, f.b, f.b1, f.b2, f.c}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same fixture; each case sets b's expansion itself before walking.
        f.tree.Expand(f.b, c.expanded ? TVE_EXPAND : TVE_COLLAPSE);
        std::vector<HTREEITEM> down, up;
        for (HTREEITEM h = f.tree.GetRootItem(); h; h = f.tree.GetNextVisibleItem(h))
            down.push_back(h);
        EXPECT_EQ(down, c.order);
        // Walking up from c and inserting at the front gives a top-down list, so it compares
        // against the same expected order.
        for (HTREEITEM h = f.c; h; h = f.tree.GetPrevVisibleItem(h))
            up.insert(up.begin(), h);
        EXPECT_EQ(up, c.order);
        // The arrows take the same way.
        f.Click(f.a);
        // Starting from a, each down arrow must land on the next item in the order. The single up
        // arrow then returns one step from the last item: to b when collapsed, to b2 when
        // expanded.
        for (size_t i = 1; i < c.order.size(); ++i) {
            afxtest::PressKey(f.tree.m_hWnd, VK_DOWN);
            EXPECT_EQ(f.tree.GetSelectedItem(), c.order[i]) << i;
        }
        afxtest::PressKey(f.tree.m_hWnd, VK_UP);
        EXPECT_EQ(f.tree.GetSelectedItem(), c.order[c.order.size() - 2]);
    }
    EXPECT_EQ(f.tree.GetNextVisibleItem(f.c), nullptr);
    EXPECT_EQ(f.tree.GetPrevVisibleItem(f.a), nullptr);
    f.tree.Expand(f.b, TVE_COLLAPSE);
    EXPECT_EQ(f.tree.GetNextVisibleItem(f.b1), nullptr) << "a hidden item has no neighbours";

    // Collapsing moves a caret inside to the collapsed item, with its highlight.
    f.tree.Expand(f.b, TVE_EXPAND);
    f.Click(f.b2);
    // With the caret on b2, collapsing b moves the caret to b and its highlight with it.
    f.tree.Expand(f.b, TVE_COLLAPSE);
    EXPECT_EQ(f.tree.GetSelectedItem(), f.b);
    EXPECT_TRUE(f.Lit(f.b));
    EXPECT_FALSE(f.Lit(f.b2));
}

TEST(TreeCtrl, HitTestFindsTheItemUnderAPoint)
{
    CaretFixture f;
    UINT flags = 0;
    EXPECT_EQ(f.tree.HitTest(f.At(f.c), &flags), f.c);
    EXPECT_EQ(flags, UINT(TVHT_ONITEM));
    // No item is expected at (30, 190), low in the 200-pixel tree below its three visible rows, so
    // the flags report TVHT_NOWHERE.
    EXPECT_EQ(f.tree.HitTest(CPoint(30, 190), &flags), nullptr);
    EXPECT_EQ(flags, UINT(TVHT_NOWHERE));
    CRect r;
    EXPECT_FALSE(f.tree.GetItemRect(f.b1, &r, FALSE)) << "hidden in a collapsed item";
}

// Records the notifications its tree sends; the tree may reflect some to itself.
class NotifyHost : public CWnd
{
public:
    std::vector<UINT> codes;
    // Stores the code of each notification that reaches the host from the tree with ID 4.
    void OnTreeNotify(NMHDR *pNMHDR, LRESULT *) { codes.push_back(pNMHDR->code); }
    DECLARE_MESSAGE_MAP()
};
// Each entry is bound to control ID 4, the ID both trees in the click test are created with.
BEGIN_MESSAGE_MAP(NotifyHost, CWnd)
    ON_NOTIFY(NM_CLICK, 4, &NotifyHost::OnTreeNotify)
    ON_NOTIFY(NM_DBLCLK, 4, &NotifyHost::OnTreeNotify)
    ON_NOTIFY(NM_RCLICK, 4, &NotifyHost::OnTreeNotify)
END_MESSAGE_MAP()

class ReflectingTree : public CTreeCtrl
{
public:
    std::vector<UINT> codes;
    void OnClickReflect(NMHDR *pNMHDR, LRESULT *) { codes.push_back(pNMHDR->code); }
    DECLARE_MESSAGE_MAP()
};
// Because the tree handles NM_CLICK through reflection, the test expects the parent to no longer
// receive it, while NM_RCLICK, which is not reflected, still reaches the parent.
BEGIN_MESSAGE_MAP(ReflectingTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, &ReflectingTree::OnClickReflect)
END_MESSAGE_MAP()

TEST(TreeCtrl, ClicksAreNotifiedToTheParentUnlessTheTreeReflectsThem)
{
    NotifyHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200),
                              nullptr, 0));
    CTreeCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 4));
    plain.InsertItem("item");
    const POINT at{20, 8};
    afxtest::SimulateMouse(plain.m_hWnd, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(plain.m_hWnd, WM_LBUTTONUP, at);
    // The second press is a double-click message, and the tree reports it as NM_DBLCLK rather than
    // as another NM_CLICK, giving three codes in all.
    afxtest::SimulateMouse(plain.m_hWnd, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(plain.m_hWnd, WM_LBUTTONUP, at);
    afxtest::SimulateMouse(plain.m_hWnd, WM_RBUTTONDOWN, at);
    afxtest::SimulateMouse(plain.m_hWnd, WM_RBUTTONUP, at);
    EXPECT_EQ(host.codes, (std::vector<UINT>{NM_CLICK, NM_DBLCLK, NM_RCLICK}));
    // The plain tree is destroyed so the reflecting tree can use the same ID under the same host.
    plain.DestroyWindow();

    host.codes.clear();
    ReflectingTree reflecting;
    ASSERT_TRUE(reflecting.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 4));
    reflecting.InsertItem("item");
    afxtest::SimulateMouse(reflecting.m_hWnd, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(reflecting.m_hWnd, WM_LBUTTONUP, at);
    afxtest::SimulateMouse(reflecting.m_hWnd, WM_RBUTTONDOWN, at);
    afxtest::SimulateMouse(reflecting.m_hWnd, WM_RBUTTONUP, at);
    EXPECT_EQ(reflecting.codes, std::vector<UINT>{NM_CLICK});
    EXPECT_EQ(host.codes, std::vector<UINT>{NM_RCLICK});
    host.DestroyWindow();
}

// Records the context menus asked of it.
class MenuHost : public CWnd
{
public:
    std::vector<std::pair<HWND, CPoint>> menus;
    // Records the handle of the window the menu is for, together with the point as received.
    void OnContextMenu(CWnd *pWnd, CPoint point) { menus.emplace_back(pWnd->GetSafeHwnd(), point); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MenuHost, CWnd)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

class RClickTree : public CTreeCtrl
{
public:
    LRESULT answer = 0;
    // answer becomes the NM_RCLICK result; while it is zero the click counts as unhandled.
    void OnRClickReflect(NMHDR *, LRESULT *pResult) { *pResult = answer; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RClickTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_RCLICK, &RClickTree::OnRClickReflect)
END_MESSAGE_MAP()

TEST(TreeCtrl, ARightClickNobodyTookAsksTheParentForAContextMenuAtTheScreenPoint)
{
    MenuHost host;
    // The host is placed at (40, 30), so screen and client coordinates differ and the check below
    // proves that the point was converted.
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(40, 30, 240, 230),
                              nullptr, 0));
    RClickTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &host, 4));
    tree.InsertItem("item");
    const POINT at{20, 8};
    CPoint screen = at;
    // The expected point is the click converted to screen coordinates, the form in which the
    // context menu request carries it.
    tree.ClientToScreen(&screen);
    afxtest::SimulateMouse(tree.m_hWnd, WM_RBUTTONDOWN, at);
    afxtest::SimulateMouse(tree.m_hWnd, WM_RBUTTONUP, at);
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.menus[0].first, tree.m_hWnd);
    EXPECT_EQ(host.menus[0].second, screen);

    // An NM_RCLICK handler that answers non-zero has handled the click.
    tree.answer = 1;
    // The handler now answers 1, so this right click asks for no menu.
    afxtest::SimulateMouse(tree.m_hWnd, WM_RBUTTONDOWN, at);
    afxtest::SimulateMouse(tree.m_hWnd, WM_RBUTTONUP, at);
    // The count stays at the single menu from the first click.
    EXPECT_EQ(host.menus.size(), 1u);
    host.DestroyWindow();
}

} // namespace
