// List boxes and their colours: the parent's colour handler decides them before each paint, and
// the system's colours stand without one. Icon statics show the icon their text names.

#include <optional>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"

namespace {

constexpr UINT kListTemplate = 9601;
constexpr UINT kList = 1012;
constexpr UINT kIcon = 1013;

class ListDialog : public CDialog
{
public:
    ListDialog() : CDialog(kListTemplate) {}
    BOOL m_bColour = FALSE;
    UINT m_nLastCtlColor = 99;
    HBRUSH OnCtlColor(CDC *pDC, CWnd *pWnd, UINT nCtlColor)
    {
        m_nLastCtlColor = nCtlColor;
        HBRUSH hBrush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
        if (!m_bColour)
            return hBrush;
        pDC->SetTextColor(RGB(0, 0, 255));
        static CBrush yellow(RGB(255, 255, 0));
        return yellow;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ListDialog, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// The darkest pixel of the first line and a pixel of the empty part of the list.
struct ListColours
{
    COLORREF darkest = RGB(255, 255, 255);
    std::optional<COLORREF> ground;
};
ListColours ColoursOf(HWND hList)
{
    ListColours colours;
    auto sum = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    for (int y = 3; y < 18; ++y)
        for (int x = 3; x < 60; ++x)
            if (auto c = afxtest::WindowPixel(hList, POINT{x, y});
                c && sum(*c) < sum(colours.darkest))
                colours.darkest = *c;
    colours.ground = afxtest::WindowPixel(hList, POINT{100, 80});
    return colours;
}

TEST(ListBox, ParentColoursTheListBeforeItPaints)
{
    AfxRegisterDialogTemplate(
        {kListTemplate,
         nullptr,
         WS_POPUP,
         0,
         0,
         0,
         200,
         100,
         nullptr,
         "MS Shell Dlg",
         8,
         {{kList, "ListBox", "", 0, 0, 100, 80, WS_CHILD | WS_VISIBLE, 0},
          {kIcon, "Static", "#128", 120, 10, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON, 0}}});
    ListDialog dialog;
    ASSERT_TRUE(dialog.Create(kListTemplate, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CListBox list;
    ASSERT_TRUE(list.Attach(dialog.GetDlgItem(kList)->GetSafeHwnd()));
    EXPECT_EQ(list.AddString("Mmmm"), 0);
    EXPECT_EQ(list.AddString("second"), 1);
    CString strText;
    EXPECT_EQ(list.GetText(1, strText), 6);
    EXPECT_EQ(strText, "second");
    EXPECT_EQ(list.GetText(2, strText), LB_ERR);
    afxtest::ProcessEvents();

    // The handler that only passes the system's colours on: black on white.
    ListColours colours = ColoursOf(list.GetSafeHwnd());
    EXPECT_EQ(dialog.m_nLastCtlColor, UINT(CTLCOLOR_LISTBOX));
    EXPECT_LT(GetRValue(colours.darkest) + GetGValue(colours.darkest) + GetBValue(colours.darkest),
              120);
    EXPECT_EQ(colours.ground, RGB(255, 255, 255));

    dialog.m_bColour = TRUE;
    list.Invalidate();
    colours = ColoursOf(list.GetSafeHwnd());
    EXPECT_GT(GetBValue(colours.darkest), GetRValue(colours.darkest) + 100);
    EXPECT_GT(GetBValue(colours.darkest), GetGValue(colours.darkest) + 100);
    EXPECT_EQ(colours.ground, RGB(255, 255, 0));

    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);

    // The icon static shows its icon (the program's icon has blue in it), not the text "#128".
    CWnd *pIcon = dialog.GetDlgItem(kIcon);
    ASSERT_NE(pIcon, nullptr);
    bool bBlue = false;
    for (int y = 0; y < 32 && !bBlue; ++y)
        for (int x = 0; x < 32 && !bBlue; ++x)
            if (auto c = afxtest::WindowPixel(pIcon->GetSafeHwnd(), POINT{x, y}))
                bBlue = GetBValue(*c) > GetRValue(*c) + 60;
    EXPECT_TRUE(bBlue);
    list.Detach();
    dialog.DestroyWindow();
}

} // namespace
