// The dictionary views of the earlier layout: the form with two pages, the two-list view with
// its colours and font, and the no-data pop-up.

#include <optional>

#include <gtest/gtest.h>

#include "platform/testing/input.h"
#include "tests/vocabulary/webviewfixture.h"
#include "vocabulary/dictionaryformview.h"
#include "vocabulary/dictview.h"
#include "vocabulary/mypopdict.h"

namespace {

// The child's rectangle in its parent's client coordinates.
CRect PlaceOf(CWnd &child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    child.GetParent()->ScreenToClient(&rect);
    return rect;
}

using DictionaryViews = WebViewTest;

TEST_F(DictionaryViews, FormSplitsItsPagesAtTheRoundedDownHalf)
{
    auto *view = MakeView<CDictionaryFormView>(RUNTIME_CLASS(CDictionaryFormView));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nSplit, 0);
    view->MoveWindow(0, 0, 401, 301);
    EXPECT_EQ(PlaceOf(view->m_browserFirst), CRect(10, 0, 391, 251));
    EXPECT_EQ(PlaceOf(view->m_browserSecond), CRect(10, 0, 11, 1));
    EXPECT_EQ(PlaceOf(view->m_comboWord).left, 10);
    EXPECT_EQ(PlaceOf(view->m_comboWord).Width(), 381);

    view->m_nSplit = 1;
    view->MoveWindow(0, 0, 401, 303);
    EXPECT_EQ(PlaceOf(view->m_browserFirst), CRect(10, 0, 391, 151));
    EXPECT_EQ(PlaceOf(view->m_browserSecond), CRect(10, 151, 391, 252));
}

TEST_F(DictionaryViews, TwoListViewLaysOutPaintsAndColoursItsLists)
{
    auto *view = MakeView<CDictView>(RUNTIME_CLASS(CDictView));
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 500, 300);
    EXPECT_EQ(PlaceOf(view->m_listFirst), CRect(0, 0, 100, 300));
    EXPECT_EQ(PlaceOf(view->m_listSecond), CRect(100, 0, 500, 300));

    // The words are green on the window colour: the darkest pixel of the first word is green.
    view->m_listFirst.AddString("Mmmm");
    afxtest::ProcessEvents();
    COLORREF darkest = RGB(255, 255, 255);
    for (int y = 3; y < 20; ++y)
        for (int x = 3; x < 60; ++x)
            if (std::optional<COLORREF> c =
                    afxtest::WindowPixel(view->m_listFirst.GetSafeHwnd(), POINT{x, y});
                c
                && GetRValue(*c) + GetGValue(*c) + GetBValue(*c)
                       < GetRValue(darkest) + GetGValue(darkest) + GetBValue(darkest))
                darkest = *c;
    EXPECT_GT(GetGValue(darkest), GetRValue(darkest) + 40) << std::hex << darkest;
    EXPECT_GT(GetGValue(darkest), GetBValue(darkest) + 40);
    EXPECT_EQ(afxtest::WindowPixel(view->m_listSecond.GetSafeHwnd(), POINT{200, 200}),
              RGB(255, 255, 255));

    // Beneath the lists the view is white.
    view->m_listFirst.ShowWindow(SW_HIDE);
    view->m_listSecond.ShowWindow(SW_HIDE);
    EXPECT_EQ(afxtest::WindowPixel(view->GetSafeHwnd(), POINT{250, 150}), RGB(255, 255, 255));

    // Both lists get the regular font at 30 scaled by the screen width.
    theApp.m_dScaleX = 1.5;
    view->SetListFont();
    CFont *pFont = view->m_listFirst.GetFont();
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(view->m_listSecond.GetFont(), pFont);
    LOGFONT lf{};
    pFont->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 45);
}

TEST_F(DictionaryViews, PopupSaysThatNoDataWasFound)
{
    CMyPopDict popup(frame);
    ASSERT_TRUE(popup.Create(CMyPopDict::IDD, frame));
    CString strText;
    popup.GetDlgItem(IDC_POPDICT_TEXT)->GetWindowText(strText);
    EXPECT_EQ(strText, "Sorry!\nNO Data!");
    EXPECT_TRUE(popup.GetExStyle() & WS_EX_TRANSPARENT);
    popup.DestroyWindow();
}

} // namespace
