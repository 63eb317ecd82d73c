// The tree control's item handles: a stale handle is refused by every call, never followed.

#include <functional>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"

namespace {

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
    std::function<bool(CTreeCtrl &, HTREEITEM)> refused;
};

const Call kCalls[] = {
    {"GetItemText", [](CTreeCtrl &t, HTREEITEM h) { return t.GetItemText(h).IsEmpty(); }},
    {"SetItemText", [](CTreeCtrl &t, HTREEITEM h) { return !t.SetItemText(h, "x"); }},
    {"GetItemImage",
     [](CTreeCtrl &t, HTREEITEM h) {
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
    {"DeleteItem", [](CTreeCtrl &t, HTREEITEM h) { return !t.DeleteItem(h); }},
};

TEST(TreeCtrl, LiveHandlesServeEveryCall)
{
    TreeFixture f;
    const HTREEITEM root = f.tree.InsertItem("root");
    const HTREEITEM first = f.tree.InsertItem("first", 2, 3, root);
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
    EXPECT_TRUE(f.tree.Expand(root, TVE_TOGGLE));
    EXPECT_EQ(f.tree.GetItemState(root, TVIS_EXPANDED), 0u);
    EXPECT_TRUE(f.tree.SelectItem(second));
    EXPECT_EQ(f.tree.GetSelectedItem(), second);
    EXPECT_EQ(f.tree.GetItemState(second, TVIS_SELECTED), UINT(TVIS_SELECTED));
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
             t.InsertItem("stays");
             EXPECT_TRUE(t.DeleteItem(h));
             return h;
         }},
        {"child of a deleted item",
         [](CTreeCtrl &t, CTreeCtrl &) {
             HTREEITEM parent = t.InsertItem("parent");
             HTREEITEM h = t.InsertItem("child", parent);
             EXPECT_TRUE(t.DeleteItem(parent));
             t.InsertItem("new");
             return h;
         }},
        {"emptied tree",
         [](CTreeCtrl &t, CTreeCtrl &) {
             HTREEITEM h = t.InsertItem("gone");
             EXPECT_TRUE(t.DeleteAllItems());
             t.InsertItem("new");
             return h;
         }},
        {"another tree's item",
         [](CTreeCtrl &t, CTreeCtrl &other) {
             t.InsertItem("mine");
             return other.InsertItem("theirs");
         }},
    };
    for (const Source &source : sources) {
        for (const Call &call : kCalls) {
            SCOPED_TRACE(std::string(source.name) + ": " + call.name);
            TreeFixture f, other;
            const HTREEITEM h = source.stale(f.tree, other.tree);
            ASSERT_NE(h, nullptr);
            const UINT count = f.tree.GetCount();
            EXPECT_TRUE(call.refused(f.tree, h));
            EXPECT_EQ(f.tree.GetCount(), count) << "the tree changed";
        }
    }
}

TEST(TreeCtrl, HandlesOfADestroyedTreeAreRefused)
{
    TreeFixture f;
    const HTREEITEM h = f.tree.InsertItem("item");
    f.tree.DestroyWindow();
    ASSERT_TRUE(f.tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &f.host, 4));
    f.tree.InsertItem("new");
    for (const Call &call : kCalls) {
        SCOPED_TRACE(call.name);
        EXPECT_TRUE(call.refused(f.tree, h));
    }
}

} // namespace
