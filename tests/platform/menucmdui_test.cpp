// WM_INITMENUPOPUP before a popup and its sub-popups open, and the update walk a dialog runs
// from it: states set by handlers, items without one left alone, popups never changed, and
// items a handler adds or removes.

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/menu_hooks.h"

namespace {

// Every ID lies in 30..49, so ON_COMMAND_RANGE catches any item chosen. kGrayedNoHandler and
// kNoHandler have no update handler, and 39 is in the range but in no menu.
enum : UINT {
    kDisabled = 31,
    kChecked = 32,
    kSubFirst = 33,
    kPlaceholder = 34,
    kAddedChecked = 35,
    kAddedDisabled = 36,
    kGrayedNoHandler = 40,
    kNoHandler = 41,
    kCounted = 42,
    kRemovesItself = 43,
    kCountedToo = 44,
};

class CUpdatingOwner : public CWnd
{
public:
    // One pair per WM_INITMENUPOPUP: the popup opened and its index in the parent menu.
    std::vector<std::pair<HMENU, UINT>> inits;
    std::vector<UINT> commands;
    int countedUpdates = 0;
    // Counts the calls made for the popup item itself (m_pSubMenu set) rather than for the first
    // item inside the sub-popup.
    int subFirstAsPopup = 0;

    void OnInitMenuPopup(CMenu *pPopupMenu, UINT nIndex, BOOL)
    {
        inits.emplace_back(pPopupMenu->GetSafeHmenu(), nIndex);
        // Runs the update walk on each popup as it opens, so the top menu and the sub-popup are
        // each walked at their own opening.
        AfxUpdateMenuCmdUI(this, pPopupMenu);
    }
    void OnCommandChosen(UINT nID) { commands.push_back(nID); }
    void OnUpdateDisabled(CCmdUI *pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI *pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateSubFirst(CCmdUI *pCmdUI)
    {
        if (pCmdUI->m_pSubMenu)
            ++subFirstAsPopup;
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(1);
    }
    // Adds two items after itself, as a list of recent entries does.
    void OnUpdatePlaceholder(CCmdUI *pCmdUI)
    {
        CMenu *menu = pCmdUI->m_pMenu;
        menu->InsertMenu(pCmdUI->m_nIndex + 1, MF_BYPOSITION | MF_STRING, kAddedDisabled, "b");
        menu->InsertMenu(pCmdUI->m_nIndex + 1, MF_BYPOSITION | MF_STRING, kAddedChecked, "a");
    }
    void OnUpdateRemovesItself(CCmdUI *pCmdUI)
    {
        // Deleting its own item shifts the next item into this index. The test's count of 2 shows
        // the walk does not skip kCountedToo.
        pCmdUI->m_pMenu->DeleteMenu(pCmdUI->m_nIndex, MF_BYPOSITION);
    }
    void OnUpdateCounted(CCmdUI *) { ++countedUpdates; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdatingOwner, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_COMMAND_RANGE(30, 49, &CUpdatingOwner::OnCommandChosen)
    ON_UPDATE_COMMAND_UI(kDisabled, &CUpdatingOwner::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kChecked, &CUpdatingOwner::OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(kSubFirst, &CUpdatingOwner::OnUpdateSubFirst)
    ON_UPDATE_COMMAND_UI(kPlaceholder, &CUpdatingOwner::OnUpdatePlaceholder)
    ON_UPDATE_COMMAND_UI(kAddedChecked, &CUpdatingOwner::OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(kAddedDisabled, &CUpdatingOwner::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kCounted, &CUpdatingOwner::OnUpdateCounted)
    ON_UPDATE_COMMAND_UI(kRemovesItself, &CUpdatingOwner::OnUpdateRemovesItself)
    ON_UPDATE_COMMAND_UI(kCountedToo, &CUpdatingOwner::OnUpdateCounted)
END_MESSAGE_MAP()

struct MenuFixture
{
    CUpdatingOwner owner;
    CMenu popup;
    HMENU sub = nullptr;
    MenuFixture()
    {
        // Clears popup records left by earlier tests before this menu is shown.
        afxtest::ClearPopupMenus();
        owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
        CMenu subMenu;
        subMenu.CreatePopupMenu();
        subMenu.AppendMenu(MF_STRING, kSubFirst, "first");
        subMenu.AppendMenu(MF_STRING, kNoHandler, "second");
        popup.CreatePopupMenu();
        popup.AppendMenu(MF_STRING, kDisabled, "disabled");
        popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, kChecked, "checked");
        popup.AppendMenu(MF_STRING | MF_GRAYED, kGrayedNoHandler, "grayed");
        popup.AppendMenu(MF_STRING, kNoHandler, "plain");
        // Detach keeps subMenu's destructor from destroying the handle. The popup owns it once
        // appended, and sub stays for comparing with inits.
        sub = subMenu.Detach();
        // Appended at index 5, after five items, the separator included. That index is the one
        // WM_INITMENUPOPUP reports and the one GetSubMenu(5) reads.
        popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
        popup.AppendMenu(MF_STRING, kPlaceholder, "placeholder");
        popup.AppendMenu(MF_STRING, kCounted, "counted");
        popup.AppendMenu(MF_STRING, kRemovesItself, "gone");
        popup.AppendMenu(MF_STRING, kCountedToo, "counted too");
    }
    ~MenuFixture() { owner.DestroyWindow(); }
};

TEST(MenuCmdUI, OwnerUpdatesThePopupAndEachSubPopupBeforeTheAnswerChooses)
{
    MenuFixture f;
    std::vector<UINT> ids;
    std::vector<UINT> states;
    // Runs while the menu is shown, so it sees states after the update walk. It records each item,
    // then the sub-popup's two items, and chooses kChecked.
    afxtest::QueuePopupMenuAnswer([&](const afxtest::PopupMenuRecord &shown) {
        CMenu *menu = CMenu::FromHandle(shown.hMenu);
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            ids.push_back(menu->GetMenuItemID(int(i)));
            states.push_back(menu->GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED));
        }
        CMenu *sub = menu->GetSubMenu(5);
        states.push_back(sub->GetMenuState(0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED));
        states.push_back(sub->GetMenuState(1, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED));
        return UINT(kChecked);
    });
    // Without TPM_RETURNCMD the choice arrives as a WM_COMMAND, which ProcessEvents delivers to
    // OnCommandChosen.
    EXPECT_TRUE(f.popup.TrackPopupMenu(TPM_LEFTALIGN, 3, 4, &f.owner));
    afxtest::ProcessEvents();

    // The top popup opens at index 0, then the sub-popup at its position 5.
    const std::vector<std::pair<HMENU, UINT>> inits = {{f.popup.GetSafeHmenu(), 0}, {f.sub, 5}};
    EXPECT_EQ(f.owner.inits, inits);
    // The separator's ID reads 0 and the popup item's reads UINT(-1). The removed "gone" item is
    // absent, and the two added items follow the placeholder.
    const std::vector<UINT> expectedIds = {kDisabled,      0,        kChecked,     kGrayedNoHandler,
                                           kNoHandler,     UINT(-1), kPlaceholder, kAddedChecked,
                                           kAddedDisabled, kCounted, kCountedToo};
    EXPECT_EQ(ids, expectedIds);
    const UINT grayed = MF_GRAYED;
    const std::vector<UINT> expectedStates = {
        grayed,
        0,
        MF_CHECKED,
        grayed,
        0,
        0, // the popup item is never changed through its first item's handler
        0,
        MF_CHECKED,
        grayed,
        0,
        0,                   // the added items are updated too
        grayed | MF_CHECKED, // the sub-popup's own items, updated as it opened
        0};
    EXPECT_EQ(states, expectedStates);
    EXPECT_EQ(f.owner.subFirstAsPopup, 1);
    EXPECT_EQ(f.owner.countedUpdates, 2) << "each item is updated once, none skipped";
    EXPECT_EQ(f.owner.commands, (std::vector<UINT>{kChecked}));
}

TEST(MenuCmdUI, OnlyAnEnabledItemOfTheMenuCanBeChosenAndNoNotifySendsNothing)
{
    MenuFixture f;
    // kDisabled is grayed by its update handler, so choosing it fails and nothing is sent.
    afxtest::QueuePopupMenuAnswer([](const afxtest::PopupMenuRecord &) { return UINT(kDisabled); });
    EXPECT_FALSE(f.popup.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &f.owner));
    afxtest::QueuePopupMenuAnswer(
        [](const afxtest::PopupMenuRecord &) { return UINT(kGrayedNoHandler); });
    // kGrayedNoHandler was grayed from creation, so with TPM_RETURNCMD the result is 0, not its
    // ID.
    EXPECT_EQ(f.popup.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &f.owner), 0);
    afxtest::QueuePopupMenuAnswer([](const afxtest::PopupMenuRecord &) { return 39u; });
    // ID 39 is inside the command range but not in the menu.
    EXPECT_FALSE(f.popup.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &f.owner)) << "not in the menu";
    afxtest::ProcessEvents();
    EXPECT_TRUE(f.owner.commands.empty());

    f.owner.inits.clear();
    afxtest::QueuePopupMenuAnswer(
        [](const afxtest::PopupMenuRecord &) { return UINT(kNoHandler); });
    // With TPM_NONOTIFY no WM_INITMENUPOPUP is sent. The chosen ID is still returned, since no
    // update handler ran to gray it.
    EXPECT_EQ(f.popup.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, &f.owner),
              BOOL(kNoHandler));
    EXPECT_TRUE(f.owner.inits.empty());
}

// An edit control that shows its own popup on the right button (the control's default would
// open its standard menu); it does not handle WM_INITMENUPOPUP.
class CRightClickEdit : public CRichEditCtrl
{
public:
    int contextMenus = 0;
    // Converts the click to screen coordinates for TrackPopupMenu and shows a one-item menu owned
    // by this control, which has no init handler.
    void OnRButtonUp(UINT, CPoint point)
    {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kNoHandler, "plain");
        ClientToScreen(&point);
        menu.TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
    }
    // The test expects this never to run after the right click shown.
    void OnContextMenu(CWnd *, CPoint) { ++contextMenus; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRightClickEdit, CRichEditCtrl)
    ON_WM_RBUTTONUP()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

TEST(MenuCmdUI, AnUnhandledInitMessageLeavesTheClickThatOpenedTheMenuHandled)
{
    afxtest::ClearPopupMenus();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100),
                                nullptr, 0));
    CRightClickEdit wnd;
    ASSERT_TRUE(
        wnd.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 100, 100), &parent, 7));
    // The menu is opened by the button-up handler. Both presses go to the control at (10, 10).
    afxtest::SimulateMouse(wnd.GetSafeHwnd(), WM_RBUTTONDOWN, POINT{10, 10});
    afxtest::SimulateMouse(wnd.GetSafeHwnd(), WM_RBUTTONUP, POINT{10, 10});
    afxtest::ProcessEvents();
    // Exactly one popup is recorded, since the list was cleared at the start of the test.
    EXPECT_EQ(afxtest::PopupMenus().size(), 1u);
    EXPECT_EQ(wnd.contextMenus, 0) << "the control went on with the click";
    parent.DestroyWindow();
}

} // namespace
