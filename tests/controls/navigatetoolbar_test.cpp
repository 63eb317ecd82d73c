// Toolbar updates: a navigation toolbar's buttons follow the update handlers of the pane that
// owns it, a plain toolbar's those of its frame.

#include <gtest/gtest.h>

#include "controls/navigatetoolbar.h"

namespace {

// Checks that the navigation toolbar sends its button update requests to the window that owns it,
// not to the frame that would normally answer them. The test frame enables two ids and the child
// pane disables one of them. The navigation toolbar and a plain CMFCToolBar are both built on the
// pane and owned by it, and each is sent one idle update. The enabled state of each button is then
// compared against a table. An id that neither consulted window answers comes out disabled.
constexpr UINT kIdBoth = 33001;      // frame enables, pane disables
constexpr UINT kIdFrameOnly = 33002; // only the frame has a handler
constexpr UINT kIdPaneOnly = 33003;  // only the pane has a handler

class CTestFrame : public CFrameWnd
{
public:
    // This handler enables kIdBoth and kIdFrameOnly, but it is reached only by the plain toolbar,
    // which routes updates to the frame.
    void OnUpdateEnable(CCmdUI *pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnFrameOnly() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(kIdBoth, &CTestFrame::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(kIdFrameOnly, &CTestFrame::OnUpdateEnable)
    ON_COMMAND(kIdFrameOnly, &CTestFrame::OnFrameOnly)
END_MESSAGE_MAP()

class CTestPane : public CWnd
{
public:
    // Disabling kIdBoth here is what makes the two toolbars differ on that id: the navigation bar
    // shows it disabled and the plain bar shows it enabled.
    void OnUpdateDisable(CCmdUI *pCmdUI) { pCmdUI->Enable(FALSE); }
    // kIdPaneOnly has a command handler but no update handler, so MFC enables it only for a bar
    // that consults the pane.
    void OnPaneOnly() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestPane, CWnd)
    ON_UPDATE_COMMAND_UI(kIdBoth, &CTestPane::OnUpdateDisable)
    ON_COMMAND(kIdPaneOnly, &CTestPane::OnPaneOnly)
END_MESSAGE_MAP()

TEST(NavigateToolBar, ButtonsFollowTheOwningPaneNotTheFrame)
{
    // The frame is heap-allocated because an MFC frame deletes itself when its window is
    // destroyed.
    auto *frame = new CTestFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300),
                                nullptr, 0));
    CTestPane pane;
    ASSERT_TRUE(
        pane.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame, 5));
    CNavigateToolBar navigate;
    CMFCToolBar plain;
    for (CMFCToolBar *bar : {static_cast<CMFCToolBar *>(&navigate), &plain}) {
        ASSERT_TRUE(bar->Create(&pane));
        // Both bars have the same parent and owner, so any difference in their results comes from
        // the toolbar class alone.
        bar->SetOwner(&pane);
        for (UINT id : {kIdBoth, kIdFrameOnly, kIdPaneOnly})
            bar->InsertButton(CMFCToolBarButton(id, -1, "tip"));
        // WPARAM TRUE asks for buttons to be disabled when the consulted window has neither an
        // update handler nor a command handler for their id.
        bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    struct Case
    {
        UINT id;
        bool navigateEnabled;
        bool plainEnabled;
    };
    const Case cases[] = {
        {kIdBoth, false, true}, {kIdFrameOnly, false, true}, {kIdPaneOnly, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // A button counts as enabled when TBBS_DISABLED is clear in its style.
        EXPECT_EQ(!(navigate.GetButtonStyle(navigate.CommandToIndex(c.id)) & TBBS_DISABLED),
                  c.navigateEnabled);
        EXPECT_EQ(!(plain.GetButtonStyle(plain.CommandToIndex(c.id)) & TBBS_DISABLED),
                  c.plainEnabled);
    }
    EXPECT_FALSE(navigate.AllowShowOnList());
    EXPECT_TRUE(plain.AllowShowOnList());
    frame->DestroyWindow(); // deletes the frame
}

} // namespace
