// The player window's second address bar: made by the player window's set-up routine, laid out
// like the main frame's bar, and hidden on every tick outside the word-management category.

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "playback/playerdlg.h"

namespace {

TEST(SecondAddressBar, IsCreatedHiddenLaidOutAndHidesOutsideTheWordCategory)
{
    const int nSavedCx = theApp.m_nScreenCx, nSavedCategory = theApp.m_nRibbonCategory;
    theApp.m_nScreenCx = 1280;
    CPlayerDlg player;
    ASSERT_TRUE(player.CreateNetAddressBar());
    CNetAdressInputDlg &bar = player.m_dlgNetAddress;
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetParent(), nullptr);
    EXPECT_NE(bar.GetExStyle() & WS_EX_TOPMOST, 0u);
    const struct
    {
        CWnd &control;
        CRect rect;
        UINT icon;
    } places[] = {
        {bar.m_editAddress, CRect(0, 0, 640, 25), 0},
        {bar.m_btnGo, CRect(640, 0, 665, 25), IDI_ICON_NETGO},
        {bar.m_btnHide, CRect(665, 0, 690, 25), IDI_ICON_NETHIDE},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.rect.left);
        CRect rc;
        p.control.GetWindowRect(&rc);
        bar.ScreenToClient(&rc);
        EXPECT_EQ(rc, p.rect);
        if (p.icon != 0) {
            EXPECT_EQ(AfxIconResourceId(static_cast<CButton &>(p.control).GetIcon()), p.icon);
        }
    }

    // In the word-management category it keeps its idle countdown; elsewhere the next tick
    // hides it.
    theApp.m_nRibbonCategory = 2;
    bar.m_nHideCountdown = 6;
    bar.ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(afxtest::FireTimer(bar.GetSafeHwnd(), 100));
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.m_nHideCountdown, 5);
    theApp.m_nRibbonCategory = 1;
    ASSERT_TRUE(afxtest::FireTimer(bar.GetSafeHwnd(), 100));
    EXPECT_FALSE(bar.IsWindowVisible());

    // It checks addresses as the main frame's bar does.
    theApp.m_nRibbonCategory = 2;
    bar.ShowWindow(SW_SHOWNORMAL);
    afxtest::ClearRecords();
    bar.m_editAddress.SetWindowText("www.x.com");
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_NETGO, BN_CLICKED), 0);
    ASSERT_EQ(afxtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(afxtest::MessageBoxes()[0].text, "非法网络地址！");
    afxtest::ClearRecords();

    bar.DestroyWindow();
    theApp.m_nScreenCx = nSavedCx;
    theApp.m_nRibbonCategory = nSavedCategory;
}

} // namespace
