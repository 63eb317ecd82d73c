// The hidden message window of the application.

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "app/showmsgdlg.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "resources/resource.h"

namespace {

// Fixture that gives each test the application's message dialog as created by theApp. SetUp
// asserts before any use, so the body never runs with a null dialog. TearDown destroys the window,
// deletes the object, then clears the application's pointer and created flag, so the next test's
// CreateMessageDialog starts from nothing.
class MessageWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        theApp.CreateMessageDialog();
        dlg = theApp.m_pShowMsgDlg;
        ASSERT_NE(dlg, nullptr);
    }
    void TearDown() override
    {
        // dlg stays null when SetUp's assertion failed, so only a created dialog is destroyed; the
        // window goes before the C++ object that owns it.
        if (dlg) {
            dlg->DestroyWindow();
            delete dlg;
        }
        // Clearing the pointer keeps MessageWindowMissing's assertion true when it runs after
        // these tests in the same process.
        theApp.m_pShowMsgDlg = nullptr;
        theApp.m_strMsgDlgCreated.Empty();
    }
    // Converts the child's screen rectangle into the parent's client coordinates, so layouts
    // compare against plain numbers such as CRect(0, 0, 30, 30).
    static CRect rectIn(CWnd &parent, CWnd &child)
    {
        CRect rc;
        child.GetWindowRect(&rc);
        parent.ScreenToClient(&rc);
        return rc;
    }
    // Builds the WM_MOUSEMOVE that the control would receive at its client point (2, 2), with pt
    // set to the screen point two pixels in from its window corner, for PreTranslateMessage to
    // read.
    static MSG mouseMove(CWnd &over)
    {
        CRect rc;
        over.GetWindowRect(&rc);
        return MSG{over.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2), 0,
                   rc.left + 2,        rc.top + 2};
    }
    CShowMsgDlg *dlg = nullptr;
};

TEST_F(MessageWindow, IsCreatedHiddenWithItsControlsBound)
{
    EXPECT_EQ(theApp.m_strMsgDlgCreated, "true");
    EXPECT_FALSE(dlg->IsWindowVisible());
    CRect rc;
    dlg->GetClientRect(&rc);
    // 500 by 50 is the client size at creation, before the main frame sizes the window.
    EXPECT_EQ(rc.Width(), 500);
    EXPECT_EQ(rc.Height(), 50);
    // GetDlgItem returning the member itself shows that each control was bound to its member
    // object rather than left as a plain child window.
    EXPECT_EQ(dlg->GetDlgItem(IDC_RICHEDIT_MSG), &dlg->m_richMsg);
    EXPECT_EQ(dlg->GetDlgItem(IDC_EDIT_MSGFOCUS), &dlg->m_editFocus);
    EXPECT_EQ(dlg->GetDlgItem(IDC_BUTTON_CLOSEMSG), &dlg->m_btnClose);
    EXPECT_EQ(dlg->m_toolTip.GetToolCount(), 1);
    EXPECT_NE(dlg->m_btnClose.GetIcon(), nullptr);
    EXPECT_EQ(dlg->m_btnClose.GetIcon(), theApp.LoadIcon(IDI_CLOSEMSG));
}

TEST_F(MessageWindow, ShowsTheTextWithTwoLeadingBlanksAndHidesByButtonOrTimer)
{
    theApp.ShowMessageWindow("打开数据文件失败!", "error");
    EXPECT_TRUE(dlg->IsWindowVisible());
    CString text;
    dlg->m_richMsg.GetWindowText(text);
    EXPECT_EQ(text, "  打开数据文件失败!");
    // The focus edit is one pixel square in the top-left corner, so it can hold the keyboard focus
    // while being hardly visible.
    EXPECT_EQ(rectIn(*dlg, dlg->m_editFocus), CRect(0, 0, 1, 1));
    // The focus is only checked after the queued messages are handled.
    afxtest::ProcessEvents();
    EXPECT_EQ(CWnd::GetFocus(), &dlg->m_editFocus);

    // Sends the notification the close button itself would send: BN_CLICKED in the high word and
    // the button's window as lParam.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_CLOSEMSG, BN_CLICKED),
                     LPARAM(dlg->m_btnClose.GetSafeHwnd()));
    EXPECT_FALSE(dlg->IsWindowVisible());

    theApp.ShowMessageWindow("ok", "other");
    // The test arms timer 100 itself; firing it must hide the window and also kill the timer,
    // leaving none running.
    dlg->SetTimer(100, 3000, nullptr);
    ASSERT_TRUE(afxtest::FireTimer(dlg->GetSafeHwnd(), 100));
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_TRUE(afxtest::RunningTimers(dlg->GetSafeHwnd()).empty());
}

// The main frame keeps the window 30 pixels high: a square close button on the left and the
// text filling the rest.
TEST_F(MessageWindow, SizingPutsASquareButtonLeftOfTheText)
{
    theApp.ShowMessageWindow("x", "warning");
    dlg->MoveWindow(10, 740, 1270, 30);
    afxtest::ProcessEvents();
    // For a 1270 by 30 window the button takes 30 by 30 at the left, and the text takes x = 30 to
    // 1270, that is 1240 pixels wide.
    EXPECT_EQ(rectIn(*dlg, dlg->m_btnClose), CRect(0, 0, 30, 30));
    EXPECT_EQ(rectIn(*dlg, dlg->m_richMsg), CRect(30, 0, 1270, 30));
}

TEST_F(MessageWindow, MouseMovesShowTheButtonTipAndAreConsumed)
{
    theApp.ShowMessageWindow("x", "warning");
    afxtest::ProcessEvents();
    MSG overButton = mouseMove(dlg->m_btnClose);
    // TRUE means the dialog consumed the move instead of passing it on for normal dispatch.
    EXPECT_TRUE(dlg->PreTranslateMessage(&overButton));
    // The tip shows once its initial delay (the tooltip window's timer 1) has passed.
    afxtest::FireTimer(dlg->m_toolTip, 1);
    EXPECT_EQ(dlg->m_toolTip.GetShownText(), "关闭消息框。");

    MSG overText = mouseMove(dlg->m_richMsg);
    EXPECT_TRUE(dlg->PreTranslateMessage(&overText));
    // Moving on to the text hides the button's tip again.
    EXPECT_FALSE(dlg->m_toolTip.IsTipShown());

    MSG key{dlg->m_editFocus.GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, 0, 0};
    // Keys are not consumed, so they reach the focus edit.
    EXPECT_FALSE(dlg->PreTranslateMessage(&key));
}

// Runs without the fixture, so no dialog exists; the call must return without touching a window.
TEST(MessageWindowMissing, ShowingBeforeCreationDoesNothing)
{
    ASSERT_EQ(theApp.m_pShowMsgDlg, nullptr);
    theApp.ShowMessageWindow("x", "error");
}

} // namespace

namespace {

// The text is bold, white and 18 points on a background chosen by the kind word; it is
// read-only.
TEST_F(MessageWindow, KindWordsColourTheBackgroundOfABoldReadOnlyText)
{
    struct Case
    {
        const char *kind;
        COLORREF back;
    };
    const Case cases[] = {
        {"error", RGB(255, 0, 0)}, {"warning", RGB(255, 165, 0)}, {"other", RGB(46, 139, 87)}};
    // At 1280 wide, the pixel four in from the right end at mid-height lies beyond the short text,
    // so it reads the background.
    dlg->MoveWindow(0, 740, 1280, 30);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        theApp.ShowMessageWindow("消息", c.kind);
        afxtest::ProcessEvents();
        CRect rc;
        dlg->m_richMsg.GetClientRect(rc);
        EXPECT_EQ(afxtest::WindowPixel(dlg->m_richMsg, POINT{rc.right - 4, rc.bottom / 2}), c.back);
        CHARFORMAT cf{};
        cf.cbSize = sizeof(cf);
        dlg->m_richMsg.GetDefaultCharFormat(cf);
        EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
        EXPECT_EQ(cf.crTextColor, RGB(255, 255, 255));
        // yHeight is in twips: 18 points times 20 gives 360.
        EXPECT_EQ(cf.yHeight, 360);
        EXPECT_TRUE(dlg->m_richMsg.GetStyle() & ES_READONLY);
    }
}

} // namespace
