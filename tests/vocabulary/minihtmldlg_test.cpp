// The mini word window: its controls from template 409, the mailbox its buttons write, the tips
// that follow the pointer, its two layouts, and the keys that never close it.

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "resources/resource.h"
#include "vocabulary/minihtmldlg.h"

namespace {

// One visible button: its id, the colour expected at the centre of its icon, its tip, and the
// command it writes to m_strWordButtonCmd, or nullptr for the close button.
struct UsedButton
{
    UINT nID;
    COLORREF crIconCentre; // the colour at the middle of the button's icon
    const char *pszTip;
    const char *pszCommand; // nullptr: the close button
};

// Listed left to right, in the order of the x positions in the layout test.
const UsedButton kButtons[] = {
    {IDC_BUTTON_PREWORD, RGB(0x3A, 0x7B, 0xD5), "上一个生词", "OnBnClickedButtonPreword:"},
    {IDC_BUTTON_NEXTWORD, RGB(0x3A, 0x7B, 0xD5), "下一个生词", "OnBnClickedButtonNextword:"},
    {IDC_BUTTON_SAVEWORD, RGB(0x2E, 0x9B, 0x4F), "将单词保存到生词库",
     "OnBnClickedButtonSaveword:"},
    {IDC_BUTTON_DELWORD, RGB(0xE0, 0x70, 0x20), "将单词从生词库中删除",
     "OnBnClickedButtonDelword:"},
    {IDC_BUTTON_CLOSE, RGB(0xD0, 0x30, 0x30), "退出", nullptr},
};

class MiniWordWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both shared strings are cleared before and after each test, so a command or layout mode
        // left by one test cannot reach the next.
        theApp.m_strMiniDlgTalkInfo.Empty();
        theApp.m_strWordButtonCmd.Empty();
        ASSERT_TRUE(dlg.Create(IDD_MINIHTML, nullptr));
        dlg.MoveWindow(0, 0, 500, 400);
        dlg.ShowWindow(SW_SHOWNORMAL);
        afxtest::ProcessEvents();
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        theApp.m_strMiniDlgTalkInfo.Empty();
        theApp.m_strWordButtonCmd.Empty();
    }
    CRect rectOf(UINT nID)
    {
        CRect rc;
        dlg.GetDlgItem(nID)->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    }
    void click(UINT nID)
    {
        // No event pump follows, so the tests read the results right after the two mouse messages.
        const HWND hButton = dlg.GetDlgItem(nID)->GetSafeHwnd();
        afxtest::SimulateMouse(hButton, WM_LBUTTONDOWN, POINT{5, 5});
        afxtest::SimulateMouse(hButton, WM_LBUTTONUP, POINT{5, 5});
    }

    CMiniHtmlDlg dlg;
};

TEST_F(MiniWordWindow, BindsItsControlsWithIconsAndOneTipPerUsedButton)
{
    const std::pair<UINT, CWnd *> bound[] = {
        {IDC_EXPLORER1, &dlg.m_browser},           {IDC_BUTTON_PREWORD, &dlg.m_btnPrevWord},
        {IDC_BUTTON_NEXTWORD, &dlg.m_btnNextWord}, {IDC_BUTTON_UNUSED1, &dlg.m_btnUnused1},
        {IDC_BUTTON_UNUSED2, &dlg.m_btnUnused2},   {IDC_BUTTON_SAVEWORD, &dlg.m_btnSaveWord},
        {IDC_BUTTON_DELWORD, &dlg.m_btnDelWord},   {IDC_BUTTON_CLOSE, &dlg.m_btnClose},
    };
    // Each control id must resolve to the member that wraps it.
    for (const auto &[nID, pWnd] : bound)
        EXPECT_EQ(dlg.GetDlgItem(nID), pWnd) << nID;
    EXPECT_FALSE(dlg.m_btnUnused1.IsWindowVisible());
    EXPECT_FALSE(dlg.m_btnUnused2.IsWindowVisible());

    for (const UsedButton &b : kButtons) {
        SCOPED_TRACE(b.pszTip);
        auto *pButton = static_cast<CButtonST *>(dlg.GetDlgItem(b.nID));
        // The same picture whether or not the pointer is over the button.
        EXPECT_NE(pButton->m_icons[0].hIcon, nullptr);
        EXPECT_NE(pButton->m_icons[1].hIcon, nullptr);
        // (12, 12) is the middle of the 24-pixel button.
        EXPECT_EQ(afxtest::WindowPixel(pButton->GetSafeHwnd(), POINT{12, 12}), b.crIconCentre);
        CString strTip;
        dlg.m_toolTip.GetText(strTip, pButton);
        EXPECT_EQ(strTip, b.pszTip);
    }
    // Only the five used buttons get a tip; the two hidden ones get none.
    EXPECT_EQ(dlg.m_toolTip.GetToolCount(), 5);
}

TEST_F(MiniWordWindow, ButtonsLeaveTheirCommandAndTheLastClickWins)
{
    for (const UsedButton &b : kButtons) {
        if (!b.pszCommand)
            continue;
        SCOPED_TRACE(b.pszCommand);
        theApp.m_strWordButtonCmd.Empty();
        click(b.nID);
        // Each command ends with ":".
        EXPECT_EQ(theApp.m_strWordButtonCmd, b.pszCommand);
    }
    click(IDC_BUTTON_PREWORD);
    click(IDC_BUTTON_SAVEWORD);
    // The mailbox is overwritten, not appended to, so only the last click is left in it.
    EXPECT_EQ(theApp.m_strWordButtonCmd, "OnBnClickedButtonSaveword:");

    // Close hides the window and leaves the mailbox alone.
    click(IDC_BUTTON_CLOSE);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dlg.GetSafeHwnd()));
    // Close hides the window without destroying it and writes no command.
    EXPECT_EQ(theApp.m_strWordButtonCmd, "OnBnClickedButtonSaveword:");
}

TEST_F(MiniWordWindow, EnterAndEscapeNeverCloseIt)
{
    afxtest::PressKey(dlg.m_browser.GetSafeHwnd(), VK_RETURN);
    EXPECT_TRUE(dlg.IsWindowVisible());
    afxtest::PressKey(dlg.m_browser.GetSafeHwnd(), VK_ESCAPE);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.SendMessage(WM_CLOSE);
    // Unlike the exercise window, WM_CLOSE leaves this one visible too.
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dlg.GetSafeHwnd()));
    EXPECT_TRUE(theApp.m_strWordButtonCmd.IsEmpty());
}

TEST_F(MiniWordWindow, TheTipFollowsThePointerOverTheUsedButtons)
{
    for (const UsedButton &b : kButtons) {
        SCOPED_TRACE(b.pszTip);
        afxtest::SimulateMouse(dlg.GetDlgItem(b.nID)->GetSafeHwnd(), WM_MOUSEMOVE, POINT{6, 6});
        // Timer 1 of the tooltip is its initial delay; firing it shows the tip at once.
        afxtest::FireTimer(dlg.m_toolTip.GetSafeHwnd(), 1); // the tip's initial delay
        EXPECT_TRUE(dlg.m_toolTip.IsTipShown());
        EXPECT_EQ(dlg.m_toolTip.GetShownText(), b.pszTip);
        // Anywhere else the tip goes away.
        afxtest::SimulateMouse(dlg.m_browser.GetSafeHwnd(), WM_MOUSEMOVE, POINT{100, 100});
        EXPECT_FALSE(dlg.m_toolTip.IsTipShown());
    }
}

TEST_F(MiniWordWindow, LaysOutAWordOrATalkSummary)
{
    // The 24-pixel buttons sit at these x positions along the top. The browser starts one pixel
    // below them, at y = 25.
    const int xs[] = {0, 25, 60, 85, 470};
    for (size_t i = 0; i < std::size(kButtons); ++i)
        EXPECT_EQ(rectOf(kButtons[i].nID), CRect(xs[i], 0, xs[i] + 24, 24)) << kButtons[i].pszTip;
    EXPECT_EQ(rectOf(IDC_EXPLORER1), CRect(0, 25, 500, 400));

    // A talk summary: the buttons out of sight, the browser over the whole window, also after
    // a resize.
    theApp.m_strMiniDlgTalkInfo = "true";
    for (const CSize size : {CSize(480, 300), CSize(320, 200)}) {
        SCOPED_TRACE(size.cx);
        dlg.MoveWindow(0, 0, size.cx, size.cy);
        for (size_t i = 0; i < std::size(kButtons); ++i)
            EXPECT_EQ(rectOf(kButtons[i].nID), CRect(xs[i], 0, xs[i] + 1, 1));
        EXPECT_EQ(rectOf(IDC_EXPLORER1), CRect(0, 0, size.cx, size.cy));
    }

    // A word again.
    theApp.m_strMiniDlgTalkInfo.Empty();
    // Clearing the flag and resizing brings back the word layout, with the browser below the
    // button strip.
    dlg.MoveWindow(0, 0, 500, 350);
    EXPECT_EQ(rectOf(IDC_BUTTON_CLOSE), CRect(470, 0, 494, 24));
    EXPECT_EQ(rectOf(IDC_EXPLORER1), CRect(0, 25, 500, 350));
}

} // namespace
