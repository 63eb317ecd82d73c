// The playlist tree's search for an item by a part of its text.

#include <gtest/gtest.h>

#include "library/playlistpane.h"

namespace {

TEST(LocalViewTree, FindItemByTextSearchesDepthFirstFromTheStartOn)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0));
    CLocalViewTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 4));
    HTREEITEM science = tree.InsertItem("科技");
    HTREEITEM rain = tree.InsertItem("Rain.mp4", science);
    HTREEITEM deep = tree.InsertItem("Rainbow.mp4", rain);
    HTREEITEM design = tree.InsertItem("设计");
    HTREEITEM rainbow = tree.InsertItem("Rainbow.mp4", design);

    struct Case
    {
        HTREEITEM start;
        const char *text;
        HTREEITEM found;
    };
    const Case cases[] = {
        {science, "Rain", rain},    // a child before the start's later siblings
        {science, "bow.mp4", deep}, // a grandchild before the next top-level item
        {design, "bow", rainbow},   // the earlier siblings are not searched
        {science, "设计", design},  // on over the later siblings
        {science, "rain", nullptr}, // letter case counts
        {science, "", science},     // an empty text matches the start
        {nullptr, "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tree.FindItemByText(c.start, c.text), c.found);
    }
    parent.DestroyWindow();
}

} // namespace
