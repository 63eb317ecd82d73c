// The network-address bar's window: created hidden from its template, closed by nothing but its
// own hide button and idle countdown.

#include <gtest/gtest.h>

#include "library/inputnetadressdlg.h"
#include "platform/testing/hooks.h"

namespace {

class AddressBar : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bar.Create(IDD_INPUT_NETADRESS, nullptr));
        bar.ShowWindow(SW_SHOWNORMAL);
    }
    void command(UINT nID, UINT nCode) { bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, nCode), 0); }
    CInputNetAdressDlg bar;
};

TEST_F(AddressBar, EnterEscapeAndCloseLeaveItUpOnlyTheHideButtonHidesIt)
{
    command(IDOK, BN_CLICKED);
    command(IDCANCEL, BN_CLICKED);
    bar.SendMessage(WM_CLOSE);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(IsWindow(bar.m_hWnd));
    command(IDC_BUTTON_NETHIDE, BN_CLICKED);
    EXPECT_FALSE(bar.IsWindowVisible());
}

TEST_F(AddressBar, HidesAfterItsIdleSecondsAndTypingRestartsThem)
{
    EXPECT_EQ(afxtest::TimerPeriod(bar.m_hWnd, 100), 1000u);
    EXPECT_EQ(bar.m_nHideCountdown, 0);
    bar.m_nHideCountdown = 2;
    ASSERT_TRUE(afxtest::FireTimer(bar.m_hWnd, 100));
    EXPECT_TRUE(bar.IsWindowVisible());
    command(IDC_EDIT_NETADRESS, EN_CHANGE);
    EXPECT_EQ(bar.m_nHideCountdown, 6);
    for (int i = 0; i < 5; ++i)
        afxtest::FireTimer(bar.m_hWnd, 100);
    EXPECT_TRUE(bar.IsWindowVisible());
    afxtest::FireTimer(bar.m_hWnd, 100);
    EXPECT_FALSE(bar.IsWindowVisible());
    // The timer keeps running while the bar is hidden.
    EXPECT_TRUE(afxtest::FireTimer(bar.m_hWnd, 100));
}

} // namespace
