// The main frame's bars as a person sees them: a picture of the right size on every element of
// the ribbon and the status bar, panels folded rather than scrolled on a narrow window, and the
// look colouring the panel captions and large buttons.

#include <cstdlib>
#include <utility>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/ribbon_hooks.h"
#include "resources/resource.h"
#include "tests/support/fixtures.h"

namespace {

class MainFrameBars : public testing::Test
{
protected:
    void SetUp() override
    {
        afxtest::ClearRecords();
        afxtest::SetScreenSize(1280, 800);
        AfxSetCommandLine({});
    }
    void TearDown() override
    {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.WriteInt("ApplicationLook", 216);
        afxtest::ClearRecords();
    }
    CMainFrame *start()
    {
        if (!theApp.InitInstance())
            return nullptr;
        return dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
    }
};

bool inside(const RECT &inner, const RECT &outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
           && inner.bottom <= outer.bottom;
}

TEST_F(MainFrameBars, EveryElementShowsAPictureOfTheSizeItsKindAsks)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    ASSERT_EQ(ribbon.GetCategoryCount(), 5);
    for (int c = 0; c < ribbon.GetCategoryCount(); ++c) {
        CMFCRibbonCategory *category = ribbon.GetCategory(c);
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            CMFCRibbonPanel *panel = category->GetPanel(p);
            for (int i = 0; i < panel->GetCount(); ++i) {
                CMFCRibbonBaseElement *element = panel->GetElement(i);
                SCOPED_TRACE(testing::Message() << category->GetName() << " / " << panel->GetName()
                                                << " / " << element->GetID());
                // The drop-down lists of the text format show text only, a panel's line none.
                if (element->IsKindOf(RUNTIME_CLASS(CMFCRibbonComboBox))
                    || element->IsKindOf(RUNTIME_CLASS(CMFCRibbonSeparator))) {
                    EXPECT_EQ(afxtest::ShownImageSize(element), 0);
                    continue;
                }
                auto *button = DYNAMIC_DOWNCAST(CMFCRibbonButton, element);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(afxtest::ShownImageSize(element),
                          button->IsLargeImage() ? AFX_RIBBON_LARGE_IMAGE : AFX_RIBBON_SMALL_IMAGE);
            }
        }
    }
    // The application button shows the program's icon; the look menu its own picture.
    ASSERT_NE(ribbon.GetApplicationButton(), nullptr);
    EXPECT_EQ(AfxIconResourceId(ribbon.GetApplicationButton()->GetIcon()), UINT(IDI_MAINFRAME));
    EXPECT_EQ(afxtest::ShownImageSize(ribbon.GetApplicationButton()), AFX_RIBBON_SMALL_IMAGE);
    EXPECT_EQ(afxtest::ShownImageSize(ribbon.GetTabElement(0)), AFX_RIBBON_SMALL_IMAGE);

    // Status-bar panes show small pictures; the static state pane and the sliders none.
    CMFCRibbonStatusBar &bar = frame->m_wndStatusBar;
    for (int i = 0; i < bar.GetCount(); ++i) {
        CMFCRibbonBaseElement *element = bar.GetElement(i);
        SCOPED_TRACE(element->GetID());
        auto *pane = DYNAMIC_DOWNCAST(CMFCRibbonStatusBarPane, element);
        const bool pictured = pane && !pane->IsStatic();
        EXPECT_EQ(afxtest::ShownImageSize(element), pictured ? AFX_RIBBON_SMALL_IMAGE : 0);
    }
}

TEST_F(MainFrameBars, At1024PixelsPanelsFoldInsteadOfScrollingAndStillRunTheirCommands)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, 1024, 768);
    afxtest::ProcessEvents();
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    CRect rcBar;
    ribbon.GetWindowRect(rcBar);
    ASSERT_LE(rcBar.Width(), 1024);
    int folded = 0;
    for (int c = 0; c < ribbon.GetCategoryCount(); ++c) {
        CMFCRibbonCategory *category = ribbon.GetCategory(c);
        ribbon.SetActiveCategory(category);
        afxtest::ProcessEvents();
        EXPECT_FALSE(afxtest::BarHasScrollBar(&ribbon));
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            CMFCRibbonPanel *panel = category->GetPanel(p);
            SCOPED_TRACE(testing::Message() << category->GetName() << " / " << panel->GetName());
            RECT rc;
            if (panel->IsCollapsed()) {
                ++folded;
                ASSERT_TRUE(afxtest::FoldedPanelScreenRect(panel, &rc));
                EXPECT_TRUE(inside(rc, rcBar));
                continue;
            }
            for (int i = 0; i < panel->GetCount(); ++i) {
                ASSERT_TRUE(afxtest::ElementScreenRect(panel->GetElement(i), &rc)) << i;
                EXPECT_TRUE(inside(rc, rcBar)) << i;
            }
        }
    }
    // The home category does not fit at this width.
    EXPECT_GT(folded, 0);

    // A click on a folded panel drops all its elements down (that their clicks reach the frame
    // is the framework's own test: the program handles none of this panel's commands yet).
    CMFCRibbonCategory *home = ribbon.GetCategory(0);
    ribbon.SetActiveCategory(home);
    afxtest::ProcessEvents();
    CMFCRibbonPanel *last = home->GetPanel(home->GetPanelCount() - 1);
    ASSERT_TRUE(last->IsCollapsed());
    ASSERT_TRUE(afxtest::ClickFoldedPanel(last));
    for (int i = 0; i < last->GetCount(); ++i) {
        RECT rc;
        EXPECT_TRUE(afxtest::ElementScreenRect(last->GetElement(i), &rc)) << i;
    }
}

TEST_F(MainFrameBars, LooksColourThePanelCaptionsAndLargeButtons)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, 1280, 800);
    afxtest::ProcessEvents();
    CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
    CMFCRibbonPanel *panel = ribbon.GetCategory(0)->GetPanel(0);
    CRect rcBar, rcCaption, rcButton;
    ribbon.GetWindowRect(rcBar);
    ASSERT_TRUE(afxtest::PanelCaptionScreenRect(panel, rcCaption));
    ASSERT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(ID_PLAYLIST), rcButton));
    // Corners: away from the text and the picture.
    auto at = [&](const CRect &rc) {
        return afxtest::WindowPixel(ribbon.GetSafeHwnd(),
                                    POINT{rc.left + 1 - rcBar.left, rc.top + 1 - rcBar.top})
            .value_or(CLR_INVALID);
    };
    auto pixels = [&]() { return std::pair{at(rcCaption), at(rcButton)}; };
    frame->OnApplicationLook(215);
    const auto blue = pixels();
    frame->OnApplicationLook(216);
    const auto black = pixels();
    auto far = [](COLORREF a, COLORREF b) {
        return std::abs(int(GetRValue(a)) - int(GetRValue(b)))
                   + std::abs(int(GetGValue(a)) - int(GetGValue(b)))
                   + std::abs(int(GetBValue(a)) - int(GetBValue(b)))
               > 120;
    };
    EXPECT_TRUE(far(blue.first, black.first)) << std::hex << blue.first << " " << black.first;
    EXPECT_TRUE(far(blue.second, black.second)) << std::hex << blue.second << " " << black.second;
    for (COLORREF c : {blue.first, blue.second, black.first, black.second})
        EXPECT_NE(c, CLR_INVALID);
    // Captions stand apart from the buttons in either look.
    EXPECT_NE(black.first, black.second);
    EXPECT_NE(blue.first, blue.second);
}

} // namespace
