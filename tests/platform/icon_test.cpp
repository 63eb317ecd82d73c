// Icons of the program's resources and buttons that show them.

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// Registering an id loads one shared handle on every request; an id whose name is missing from the
// theme still gets its own icon, an unregistered id gets nullptr, SetIcon returns the icon it
// replaces, and the button reports no icon once its parent window is destroyed.
TEST(Icons, RegisteredIdsLoadOneSharedIconAndButtonsShowIt)
{
    AfxRegisterIcon(64001, "window-close");
    AfxRegisterIcon(64002, "no-such-icon-anywhere");
    HICON hClose = AfxGetApp()->LoadIcon(64001);
    ASSERT_NE(hClose, nullptr);
    EXPECT_EQ(AfxGetApp()->LoadIcon(64001), hClose);
    HICON hOther = AfxLoadIcon(64002);
    ASSERT_NE(hOther, nullptr) << "a name missing from the theme is drawn by the layer";
    EXPECT_NE(hOther, hClose);
    EXPECT_EQ(AfxLoadIcon(64003), nullptr);

    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP, 0, 0, 100, 40, nullptr, nullptr));
    CButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_ICON, CRect(0, 0, 30, 30), &host, 1));
    EXPECT_EQ(button.SetIcon(hClose), nullptr);
    EXPECT_EQ(button.SetIcon(hOther), hClose);
    EXPECT_EQ(button.GetIcon(), hOther);
    host.DestroyWindow();
    EXPECT_EQ(button.GetIcon(), nullptr);
}

} // namespace
