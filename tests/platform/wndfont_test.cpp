// A window's font: the control writes its text with the font given, and reports it back.

#include <optional>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/input.h"

namespace {

// Height of the text the edit shows: rows between the first and last dark pixel in its left part.
int InkHeight(HWND hEdit)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 2; x < 40; x += 2) {
            const std::optional<COLORREF> pixel = afxtest::WindowPixel(hEdit, POINT{x, y});
            if (pixel && GetRValue(*pixel) < 128) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(WindowFont, ControlsWriteWithTheGivenFontAndReportIt)
{
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 80), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 50), &host, 1));
    edit.SetWindowText("HHHH");
    const int nDefault = InkHeight(edit.m_hWnd);
    ASSERT_GT(nDefault, 0);

    LOGFONT lf{};
    GetGlobalData()->fontRegular.GetLogFont(&lf);
    lf.lfHeight = 25;
    CFont big;
    ASSERT_TRUE(big.CreateFontIndirect(&lf));
    edit.SetFont(&big);
    EXPECT_GT(InkHeight(edit.m_hWnd), nDefault * 3 / 2);
    LOGFONT back{};
    edit.GetFont()->GetLogFont(&back);
    EXPECT_EQ(back.lfHeight, 25);

    // A combo box stays one line high: the line of its font.
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 50, 200, 400), &host, 2));
    CRect before, after;
    combo.GetWindowRect(before);
    combo.SetFont(&big);
    combo.GetWindowRect(after);
    EXPECT_GT(after.Height(), before.Height());
    EXPECT_LT(after.Height(), 100);

    // No font: the default again.
    edit.SetFont(nullptr);
    EXPECT_EQ(InkHeight(edit.m_hWnd), nDefault);
    EXPECT_EQ(edit.GetFont(), nullptr);
    host.DestroyWindow();
}

} // namespace
