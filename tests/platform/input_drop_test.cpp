// Files dropped from outside the program, and the main window's last look at the input of the
// program's other top-level windows.

#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "tempdir.h"

namespace {

// Records three things apart from each other: the file lists delivered by WM_DROPFILES, the key
// codes offered to PreTranslateMessage, and the WM_KEYDOWN messages dispatched to the window. The
// tests compare these to tell pre-translation from delivery.
class CDropProbe : public CWnd
{
public:
    // Holds one entry per WM_DROPFILES received. Each entry lists the dropped paths in the order
    // the drop handle reports them.
    std::vector<std::vector<CString>> drops;
    // Holds the virtual-key codes of WM_KEYDOWN messages offered to this window for
    // pre-translation. The key may have been aimed at this window, at a child, or (for the main
    // window) at another top-level window.
    std::vector<UINT> preTranslated;
    int keyDowns = 0;
    void OnDropFiles(HDROP hDrop)
    {
        std::vector<CString> files;
        // Passing 0xFFFFFFFF as the index makes DragQueryFile return the number of files instead
        // of copying a name.
        const UINT n = DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            char path[MAX_PATH * 4] = {};
            // sizeof path gives the whole buffer length, MAX_PATH * 4 chars. The zero fill leaves
            // the buffer terminated.
            DragQueryFile(hDrop, i, path, sizeof path);
            files.push_back(path);
        }
        // The handle is released only after every name has been copied out, because it cannot be
        // queried after DragFinish.
        DragFinish(hDrop);
        // The whole list is stored as one entry, so a single drop of two files gives drops.size()
        // == 1.
        drops.push_back(files);
    }
    // Mapped through ON_MESSAGE for WM_KEYDOWN, so keyDowns counts keys that were dispatched to
    // this window, not just pre-translated.
    LRESULT OnKeyDownMessage(WPARAM, LPARAM)
    {
        ++keyDowns;
        return 0;
    }
    // Returns FALSE so nothing is consumed here. The key still goes on to its target, which is
    // what lets keyDowns count it.
    BOOL PreTranslateMessage(MSG *pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            preTranslated.push_back(UINT(pMsg->wParam));
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

// WM_DROPFILES goes to OnDropFiles. The tests expect it only at a window that has called
// DragAcceptFiles.
BEGIN_MESSAGE_MAP(CDropProbe, CWnd)
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_KEYDOWN, &CDropProbe::OnKeyDownMessage)
END_MESSAGE_MAP()

TEST(Drop, FilesDroppedOnAChildReachTheWindowThatAcceptsThemOnceInOrder)
{
    TempDir dir;
    // One file has a non-ASCII name and the other has a space, so both kinds of path are compared
    // after the drop.
    dir.WriteFile(U8(u8"讲座.mp3"), "x");
    dir.WriteFile("b c.txt", "x");
    CDropProbe frame;
    CDropProbe child;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200),
                               nullptr, 0));
    ASSERT_TRUE(
        child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &frame, 1));
    afxtest::ProcessEvents();

    // No window has called DragAcceptFiles yet, so the drop is expected to fail and deliver
    // nothing.
    EXPECT_FALSE(afxtest::SimulateDrop(child.m_hWnd, POINT{20, 20}, {dir.Program("b c.txt")}))
        << "no window there accepts drops";
    EXPECT_TRUE(frame.drops.empty());

    // Only the frame accepts files. The drop is still aimed at the child at (20, 20), so it has to
    // climb to the nearest accepting ancestor.
    frame.DragAcceptFiles(TRUE);
    const std::vector<CString> files = {dir.Program("讲座.mp3"), dir.Program("b c.txt")};
    EXPECT_TRUE(afxtest::SimulateDrop(child.m_hWnd, POINT{20, 20}, files));
    // Exactly one WM_DROPFILES reaches the frame, carrying both files in the order given and none
    // at the child.
    ASSERT_EQ(frame.drops.size(), 1u);
    EXPECT_EQ(frame.drops[0], files);
    EXPECT_TRUE(child.drops.empty());

    // A text control on the way takes no file drop: the files go past it to the frame.
    CEdit edit;
    // The edit lies at x 120..190, clear of the first child's 10..110, so the drop at (5, 5) lands
    // on the edit itself.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(120, 10, 190, 40), &frame, 2));
    afxtest::ProcessEvents();
    EXPECT_TRUE(afxtest::SimulateDrop(edit.m_hWnd, POINT{5, 5}, {dir.Program("b c.txt")}));
    ASSERT_EQ(frame.drops.size(), 2u);
    CString text;
    edit.GetWindowText(text);
    // Empty text shows the dropped path was not inserted into the control.
    EXPECT_EQ(text, "");
}

TEST(Input, KeysOfOtherTopLevelWindowsReachTheMainWindowLastAndOnce)
{
    // The CWinApp has to exist so that m_pMainWnd can name the main window.
    CWinApp app("QuillTestApp");
    CDropProbe main, other, child;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200),
                              nullptr, 0));
    ASSERT_TRUE(
        child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &main, 1));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, CRect(300, 0, 400, 100),
                               nullptr, 0));
    // Makes main the window expected to pre-translate keys of the unrelated top-level window
    // other.
    app.m_pMainWnd = &main;
    afxtest::ProcessEvents();

    afxtest::PressKey(other.m_hWnd, VK_SPACE);
    // The key is pre-translated once by its own window and once by the main window.
    EXPECT_EQ(other.preTranslated, std::vector<UINT>{VK_SPACE});
    EXPECT_EQ(main.preTranslated, std::vector<UINT>{VK_SPACE});
    EXPECT_EQ(other.keyDowns, 1) << "the key still reaches its window";

    // Here main is both the child's ancestor and the main window. The expectation is one more
    // entry, not two.
    afxtest::PressKey(child.m_hWnd, VK_LEFT);
    EXPECT_EQ(main.preTranslated, (std::vector<UINT>{VK_SPACE, VK_LEFT}))
        << "a child of the main window is pre-translated by it once";
    EXPECT_EQ(child.keyDowns, 1);
    // Cleared before the app and the windows go out of scope.
    app.m_pMainWnd = nullptr;
}

// Whatever child a click gave the focus to, a key pressed next is pre-translated by each of its
// ancestors once, before the child sees it.
TEST(Input, KeysToTheFocusedChildArePreTranslatedByItsAncestors)
{
    CDropProbe main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                              nullptr, 0));
    CRichEditCtrl text, readOnly;
    CTreeCtrl tree;
    CListBox list;
    CEdit edit;
    const CRect rc(10, 10, 150, 110);
    ASSERT_TRUE(text.Create(WS_CHILD | ES_MULTILINE | WS_VSCROLL | ES_NOHIDESEL, rc, &main, 1));
    ASSERT_TRUE(readOnly.Create(WS_CHILD | ES_MULTILINE | WS_VSCROLL | ES_READONLY, rc, &main, 2));
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASLINES, rc, &main, 3));
    ASSERT_TRUE(list.Create(WS_CHILD, rc, &main, 4));
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, rc, &main, 5));
    text.SetWindowText("One two three.");
    readOnly.SetWindowText("Four five six.");
    tree.InsertItem("item");
    list.AddString("entry");

    struct Case
    {
        const char *name;
        CWnd *pChild;
    };
    // Each case shows one child and hides the rest, clicks it to give it focus, then presses keys
    // without naming a target.
    for (const Case &c : {Case{"rich edit", &text}, Case{"read-only rich edit", &readOnly},
                          Case{"tree", &tree}, Case{"list box", &list}, Case{"edit", &edit}}) {
        SCOPED_TRACE(c.name);
        // All five children share the rectangle rc, so hiding the others makes the click at (20,
        // 8) land on the child under test.
        for (CWnd *pOther :
             {static_cast<CWnd *>(&text), static_cast<CWnd *>(&readOnly),
              static_cast<CWnd *>(&tree), static_cast<CWnd *>(&list), static_cast<CWnd *>(&edit)})
            pOther->ShowWindow(pOther == c.pChild ? SW_SHOW : SW_HIDE);
        afxtest::ProcessEvents();
        afxtest::SimulateMouse(c.pChild->m_hWnd, WM_LBUTTONDOWN, POINT{20, 8});
        afxtest::SimulateMouse(c.pChild->m_hWnd, WM_LBUTTONUP, POINT{20, 8});
        // Stops the case if the click did not move the focus, since the keys that follow go to the
        // focused window.
        ASSERT_EQ(CWnd::GetFocus(), c.pChild);
        // Cleared so that only this case's two keys are compared.
        main.preTranslated.clear();
        afxtest::PressKey(nullptr, VK_SPACE);
        afxtest::PressKey(nullptr, VK_RIGHT);
        EXPECT_EQ(main.preTranslated, (std::vector<UINT>{VK_SPACE, VK_RIGHT}));
    }
}

} // namespace
