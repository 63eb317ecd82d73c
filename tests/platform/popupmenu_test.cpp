// Popup menus of the layer: the choice returned or sent as WM_COMMAND, and owner-drawn items
// measured and painted by the menu object that holds them through the owner window.

#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/menu_hooks.h"
#include "platform/win/resources.h"

namespace {

// Owner window that records each command id it receives, so the tests can see whether a choice was
// posted and when it arrived.
class COwnerWnd : public CWnd
{
public:
    std::vector<UINT> commands;
    void OnChoice(UINT id) { commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

// The range 20–29 covers the fixture's ids 21, 22 and 23, so any chosen item reaches OnChoice.
BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
    ON_COMMAND_RANGE(20, 29, &COwnerWnd::OnChoice)
END_MESSAGE_MAP()

class CRecordingMenu : public CMenu
{
public:
    // The itemData of each measured and each drawn item, in call order.
    std::vector<UINT_PTR> measured, drawn;
    // Height is itemID + 10, so each item's measured size shows which item it was. Item 22 gives
    // cy 32 and item 23 gives cy 33, the values checked in the first test.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override
    {
        measured.push_back(lpMIS->itemData);
        lpMIS->itemWidth = 50;
        lpMIS->itemHeight = lpMIS->itemID + 10;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { drawn.push_back(lpDIS->itemData); }
};

// The owner window and the menu, built in a fixed order so every test sees the same four items.
struct PopupFixture
{
    COwnerWnd owner;
    CRecordingMenu menu;
    PopupFixture()
    {
        // Clears the records of earlier popups, so that PopupMenus() counts only the popups shown
        // by this test.
        afxtest::ClearPopupMenus();
        owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 21, "Plain");
        menu.AppendMenu(MF_SEPARATOR);
        // With MF_OWNERDRAW the pointer argument carries the item data, which MeasureItem and
        // DrawItem receive as itemData.
        menu.AppendMenu(MF_OWNERDRAW, 22, reinterpret_cast<LPCTSTR>(UINT_PTR(0x1234)));
        menu.AppendMenu(MF_OWNERDRAW, 23, reinterpret_cast<LPCTSTR>(UINT_PTR(0x5678)));
    }
    // The owner window is destroyed with the fixture, so its handle does not outlive the test.
    ~PopupFixture() { owner.DestroyWindow(); }
};

TEST(PopupMenu, TheAnswerIsReturnedOrPostedAndOwnerDrawnItemsAreMeasured)
{
    PopupFixture f;
    // The queued callback plays the user's choice for the next popup shown.
    afxtest::QueuePopupMenuAnswer([](const afxtest::PopupMenuRecord &) { return 22u; });
    // With TPM_RETURNCMD the chosen id is returned directly. After events are processed the
    // command list is still empty, so nothing was posted.
    EXPECT_EQ(f.menu.TrackPopupMenu(TPM_RETURNCMD, 30, 40, &f.owner), 22);
    afxtest::ProcessEvents();
    EXPECT_TRUE(f.owner.commands.empty());

    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);
    const afxtest::PopupMenuRecord &shown = afxtest::PopupMenus()[0];
    EXPECT_EQ(shown.hMenu, f.menu.GetSafeHmenu());
    EXPECT_EQ(shown.x, 30);
    EXPECT_EQ(shown.y, 40);
    EXPECT_EQ(shown.owner, f.owner.m_hWnd);
    // Only the two owner-drawn items are measured. The plain string and the separator get no size
    // in the record.
    ASSERT_EQ(shown.ownerDrawnSizes.size(), 2u);
    EXPECT_EQ(shown.ownerDrawnSizes[0].cx, 50);
    EXPECT_EQ(shown.ownerDrawnSizes[0].cy, 32);
    EXPECT_EQ(shown.ownerDrawnSizes[1].cy, 33);
    EXPECT_EQ(f.menu.measured, (std::vector<UINT_PTR>{0x1234, 0x5678}));

    afxtest::QueuePopupMenuAnswer([](const afxtest::PopupMenuRecord &) { return 21u; });
    // Without TPM_RETURNCMD the call returns TRUE and posts the choice. It reaches OnChoice only
    // when events are processed.
    EXPECT_TRUE(f.menu.TrackPopupMenu(TPM_LEFTALIGN, 30, 40, &f.owner));
    EXPECT_TRUE(f.owner.commands.empty()); // posted
    afxtest::ProcessEvents();
    EXPECT_EQ(f.owner.commands, (std::vector<UINT>{21}));

    // Without an answer the menu is dismissed.
    EXPECT_FALSE(f.menu.TrackPopupMenu(TPM_LEFTALIGN, 30, 40, &f.owner));
    // With no answer queued, both modes dismiss the menu and post nothing, so the command count
    // stays at 1.
    EXPECT_EQ(f.menu.TrackPopupMenu(TPM_RETURNCMD, 30, 40, &f.owner), 0);
    afxtest::ProcessEvents();
    EXPECT_EQ(f.owner.commands.size(), 1u);
}

TEST(PopupMenu, DrawItemOfAMenuReachesTheMenuObjectOfItsHandle)
{
    PopupFixture f;
    CClientDC dc(nullptr);
    // For ODT_MENU the hwndItem field carries the menu handle, which is how the owner finds the
    // CMenu object to forward to.
    DRAWITEMSTRUCT dis{ODT_MENU,
                       0,
                       22,
                       ODA_DRAWENTIRE,
                       0,
                       reinterpret_cast<HWND>(f.menu.GetSafeHmenu()),
                       dc.GetSafeHdc(),
                       RECT{0, 0, 50, 32},
                       0x1234};
    f.owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    EXPECT_EQ(f.menu.drawn, (std::vector<UINT_PTR>{0x1234}));
    // A menu without an object of its own is not drawn, and nothing breaks.
    CMenu other;
    other.CreatePopupMenu();
    // Detach leaves the handle with no CMenu object of its own, so the owner has nothing to
    // forward the draw to.
    const HMENU loose = other.Detach();
    dis.hwndItem = reinterpret_cast<HWND>(loose);
    f.owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    EXPECT_EQ(f.menu.drawn.size(), 1u);
    // The detached handle belongs to no object any more, so it is destroyed by hand.
    DestroyMenu(loose);
}

TEST(PopupMenu, LoadMenuBuildsTheRegisteredTemplateAndShowPopupMenuTracksItsFirstPopup)
{
    // A run-time popup (text, no items) stays a popup; a nameless id-less item is a separator.
    AfxRegisterMenuTemplate({7001,
                             {{0,
                               "top",
                               {{21, "one", {}},
                                {0, nullptr, {}},
                                {0, "filled later", {}},
                                {0, "nested", {{22, "two", {}}}}}},
                              {0, "second", {{23, "three", {}}}}}});
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7001));
    // LoadMenu refuses to load into a CMenu that already holds a menu.
    EXPECT_FALSE(menu.LoadMenu(7001)); // already holds a menu
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    CMenu *top = menu.GetSubMenu(0);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetMenuItemCount(), 4u);
    EXPECT_EQ(top->GetMenuItemID(0), 21u);
    // The nameless, id-less entry became a separator with id 0.
    EXPECT_EQ(top->GetMenuItemID(1), 0u);
    // "filled later" has text but no items, and it is still a popup with zero items rather than a
    // plain command.
    ASSERT_NE(top->GetSubMenu(2), nullptr);
    EXPECT_EQ(top->GetSubMenu(2)->GetMenuItemCount(), 0u);
    EXPECT_EQ(top->GetSubMenu(3)->GetMenuItemID(0), 22u);
    CString text;
    top->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "one");
    EXPECT_EQ(menu.GetSubMenu(1)->GetMenuItemID(0), 23u);
    CMenu missing;
    // An unregistered template id makes LoadMenu fail.
    EXPECT_FALSE(missing.LoadMenu(7999));

    // The fixture clears the popup records after the LoadMenu checks, so the size checks below
    // count only ShowPopupMenu's popup.
    PopupFixture f;
    CContextMenuManager manager;
    std::vector<UINT> firstItems;
    afxtest::QueuePopupMenuAnswer([&](const afxtest::PopupMenuRecord &shown) {
        // The callback looks through the shown handle. Its first item id, 21, shows that the
        // template's first popup "top" is the one tracked.
        firstItems.push_back(CMenu::FromHandle(shown.hMenu)->GetMenuItemID(0));
        return 22u;
    });
    EXPECT_TRUE(manager.ShowPopupMenu(7001, 5, 6, &f.owner, TRUE));
    afxtest::ProcessEvents();
    EXPECT_EQ(firstItems, (std::vector<UINT>{21}));
    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);
    EXPECT_EQ(afxtest::PopupMenus()[0].x, 5);
    EXPECT_EQ(afxtest::PopupMenus()[0].owner, f.owner.m_hWnd);
    // The answer 22 arrives as a command only after events are processed.
    EXPECT_EQ(f.owner.commands, (std::vector<UINT>{22}));
    // An unknown template id returns FALSE and shows no popup, so the record count stays at 1.
    EXPECT_FALSE(manager.ShowPopupMenu(7999, 5, 6, &f.owner, TRUE));
    EXPECT_EQ(afxtest::PopupMenus().size(), 1u);
}

} // namespace
