// The keyboard focus as the framework keeps it: the ribbon's and the status bar's buttons, tabs
// and sliders never hold it, a window that hides or is destroyed with the focus inside gives it
// to the frame's active view, and a view made active takes it. Clicks and keys come in through
// the window system; the keys go wherever the focus is.

#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/ribbon_hooks.h"

namespace {

constexpr UINT kRibbonId = 9311;

// A frame that records the commands it receives and the key presses it pre-translates.
class KeyFrame : public CFrameWndEx
{
public:
    std::vector<UINT> commands;
    std::vector<UINT> keys;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(LOWORD(wParam)));
        return TRUE;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo) override
    {
        if (UINT(nCode) == CN_COMMAND && pHandlerInfo)
            return TRUE; // every element is enabled
        return CFrameWndEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    BOOL PreTranslateMessage(MSG *pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            keys.push_back(UINT(pMsg->wParam));
        return CFrameWndEx::PreTranslateMessage(pMsg);
    }
};

class CTextView : public CRichEditView
{};

class Focus : public testing::Test
{
protected:
    void SetUp() override
    {
        using R = AfxRibbonRow;
        AfxRegisterRibbonResource(kRibbonId, {
                                                 {R::MainButton, 0, "App"},
                                                 {R::Category, 0, "主页"},
                                                 {R::Panel, 0, "常用"},
                                                 {R::Button, 100, "粗体"},
                                                 {R::SubItem, 101, "本地"},
                                                 {R::CheckBox, 102, "斜体"},
                                                 {R::Edit, 110, "偏移"},
                                                 {R::Category, 0, "配置"},
                                                 {R::Panel, 0, "软件"},
                                                 {R::Button, 120, "自动"},
                                             });
        frame = new KeyFrame; // deletes itself with its window
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600),
                                    nullptr, 0));
        ASSERT_TRUE(ribbon.Create(frame));
        ASSERT_TRUE(ribbon.LoadFromResource(kRibbonId));
        ASSERT_TRUE(status.Create(frame));
        pane = new CMFCRibbonStatusBarPane(300, "000:00", FALSE);
        status.AddElement(pane, "Time");
        slider = new CMFCRibbonSlider(301, 100);
        slider->SetRange(0, 10000);
        status.AddDynamicElement(slider);
        ASSERT_TRUE(list.Create("列表", frame, CRect(0, 0, 200, 400), TRUE, 602,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        ASSERT_TRUE(
            tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 180, 300), &list, 1));
        tree.InsertItem("talk");
        view = new CTextView; // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                 frame, AFX_IDW_PANE_FIRST, nullptr));
        view->GetRichEditCtrl().SetWindowText("One two three.");
        view->GetRichEditCtrl().SetReadOnly(TRUE);
        frame->SetActiveView(view, FALSE);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        list.EnableDocking(CBRS_ALIGN_LEFT);
        frame->DockPane(&list);
        list.ShowPane(TRUE, FALSE, FALSE);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        afxtest::ProcessEvents();
        afxtest::RunIdle();
    }
    void TearDown() override
    {
        if (IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }
    // A click as the learner makes it, in the middle of a screen rectangle.
    static void ClickAt(const RECT &rc)
    {
        ASSERT_TRUE(afxtest::SimulateScreenClick(
            POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
        afxtest::ProcessEvents();
    }
    void ClickTree()
    {
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONDOWN, POINT{20, 8});
        afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, POINT{20, 8});
        ASSERT_EQ(CWnd::GetFocus(), &tree);
    }
    // Space goes where the focus is: the frame sees it first and nothing else acts on it.
    void ExpectSpaceReachesTheFrameOnly(const char *where)
    {
        SCOPED_TRACE(where);
        frame->keys.clear();
        frame->commands.clear();
        afxtest::PressKey(nullptr, VK_SPACE);
        afxtest::ProcessEvents();
        EXPECT_EQ(frame->keys, std::vector<UINT>{VK_SPACE});
        EXPECT_EQ(frame->commands, std::vector<UINT>{}) << "the key pressed an element";
    }

    KeyFrame *frame = nullptr;
    CMFCRibbonBar ribbon;
    CMFCRibbonStatusBar status;
    CMFCRibbonStatusBarPane *pane = nullptr;
    CMFCRibbonSlider *slider = nullptr;
    CDockablePane list;
    CTreeCtrl tree;
    CTextView *view = nullptr;
};

// The learner clicks a button, a check box, the application button, a tab, a status pane and
// the slider: the focus stays in the view and Space there presses nothing.
TEST_F(Focus, RibbonAndStatusBarElementsNeverTakeTheFocus)
{
    view->SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), view);
    struct Case
    {
        const char *name;
        CMFCRibbonBaseElement *pElement;
    };
    for (const Case &c :
         {Case{"button", ribbon.FindByID(100)}, Case{"check box", ribbon.FindByID(102)},
          Case{"application button", ribbon.GetApplicationButton()}, Case{"status pane", pane},
          Case{"slider", slider}}) {
        SCOPED_TRACE(c.name);
        RECT rc;
        ASSERT_TRUE(afxtest::ElementScreenRect(c.pElement, &rc));
        ASSERT_NO_FATAL_FAILURE(ClickAt(rc));
        afxtest::PressKey(nullptr, VK_ESCAPE); // a menu the click opened
        EXPECT_EQ(CWnd::GetFocus(), view);
    }
    for (int nCategory : {1, 0}) {
        RECT rc;
        ASSERT_TRUE(afxtest::CategoryTabScreenRect(&ribbon, nCategory, &rc));
        ASSERT_NO_FATAL_FAILURE(ClickAt(rc));
        EXPECT_EQ(ribbon.GetActiveCategory(), ribbon.GetCategory(nCategory));
        EXPECT_EQ(CWnd::GetFocus(), view) << "tab " << nCategory;
    }
    ExpectSpaceReachesTheFrameOnly("after the clicks");
}

// The pane with the focus hides, or the focused window is destroyed: the active view takes the
// focus, not the next element of the toolkit's focus chain; without an active view, the frame.
TEST_F(Focus, AHiddenOrDestroyedFocusGoesToTheActiveView)
{
    ASSERT_NO_FATAL_FAILURE(ClickTree());
    list.ShowPane(FALSE, FALSE, FALSE);
    EXPECT_EQ(CWnd::GetFocus(), view);
    ExpectSpaceReachesTheFrameOnly("the pane hid");

    list.ShowPane(TRUE, FALSE, FALSE);
    afxtest::ProcessEvents();
    ASSERT_NO_FATAL_FAILURE(ClickTree());
    tree.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), view);

    // The view itself goes: the frame keeps the keys.
    CTreeCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 300), &list, 2));
    afxtest::ProcessEvents();
    view->SetFocus();
    view->DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), frame);
    ExpectSpaceReachesTheFrameOnly("the view was destroyed");
}

// A view made active takes the focus.
TEST_F(Focus, AnActivatedViewTakesTheFocus)
{
    auto *other = new CTextView; // deletes itself with its window
    ASSERT_TRUE(other->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                              AFX_IDW_PANE_FIRST + 1, nullptr));
    ASSERT_NO_FATAL_FAILURE(ClickTree());
    frame->SetActiveView(other);
    EXPECT_EQ(CWnd::GetFocus(), other);
    frame->SetActiveView(view, FALSE);
    EXPECT_EQ(CWnd::GetFocus(), other) << "without notification the view is not told";
}

} // namespace
