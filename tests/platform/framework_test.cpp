// The extended frame's bars and panes: a ribbon built from its resource table, the status bar's
// elements, docking panes, and the tree control with its image list.

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/pane_hooks.h"
#include "platform/testing/ribbon_hooks.h"

namespace {

constexpr UINT kFrameRibbonId = 9307;

// A frame that records the commands and category changes it receives.
class RecordingFrame : public CFrameWndEx
{
public:
    std::vector<UINT> commands;
    int categoryChanges = 0;
    // Whether every command counts as handled, so that menu updates disable no item.
    bool claimsEveryCommand = true;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(LOWORD(wParam)));
        return TRUE;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo) override
    {
        if (claimsEveryCommand && UINT(nCode) == CN_COMMAND && pHandlerInfo)
            return TRUE;
        return CFrameWndEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == AFX_WM_ON_CHANGE_RIBBON_CATEGORY) {
            ++categoryChanges;
            return 1;
        }
        return CFrameWndEx::WindowProc(message, wParam, lParam);
    }
};

class FrameBars : public testing::Test
{
protected:
    void SetUp() override
    {
        using R = AfxRibbonRow;
        AfxRegisterRibbonResource(kFrameRibbonId, {
                                                      {R::MainButton, 0, "App"},
                                                      {R::TabElement, 0, "Looks"},
                                                      {R::SubItem, 205, "Plain"},
                                                      {R::SubItem, 216, "Dark"},
                                                      {R::Category, 0, "主页"},
                                                      {R::Panel, 0, "常用"},
                                                      {R::Button, 100, "打开"},
                                                      {R::SubItem, 101, "本地"},
                                                      {R::SubItem, 102, "网络"},
                                                      {R::Edit, 110, "偏移"},
                                                      {R::Category, 0, "配置"},
                                                      {R::Panel, 0, "软件"},
                                                      {R::CheckBox, 120, "自动"},
                                                  });
        frame = new RecordingFrame;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600),
                                    nullptr, 0));
    }
    void TearDown() override
    {
        if (IsWindow(hFrame()))
            frame->DestroyWindow(); // deletes the frame
    }
    HWND hFrame() const { return frame->GetSafeHwnd(); }
    // A ribbon of the font and size boxes, the size box listing the sizes, on the shown frame.
    void ShowTextFormatBoxes(CMFCRibbonBar &ribbon, UINT nId, std::vector<const char *> sizes,
                             CMFCRibbonFontComboBox *&font, CMFCRibbonComboBox *&size)
    {
        using R = AfxRibbonRow;
        std::vector<AfxRibbonResourceRow> rows = {{R::Category, 0, "主页"},
                                                  {R::Panel, 0, "文本格式"},
                                                  {R::FontComboBox, 32797, ""},
                                                  {R::ComboBox, 32798, ""}};
        for (const char *text : sizes)
            rows.push_back({R::SubItem, 0, text});
        AfxRegisterRibbonResource(nId, rows);
        ASSERT_TRUE(ribbon.Create(frame));
        ASSERT_TRUE(ribbon.LoadFromResource(nId));
        frame->ShowWindow(SW_SHOW);
        afxtest::ProcessEvents();
        font = DYNAMIC_DOWNCAST(CMFCRibbonFontComboBox, ribbon.FindByID(32797));
        size = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, ribbon.FindByID(32798));
        ASSERT_NE(font, nullptr);
        ASSERT_NE(size, nullptr);
    }
    // The frame on screen with a pane docked on the side (CBRS_LEFT or CBRS_RIGHT) and a view.
    void ShowDockedPaneAndView(CDockablePane &pane, CWnd &view, DWORD dwSide)
    {
        ASSERT_TRUE(pane.Create("窗格", frame, CRect(0, 0, 200, 400), TRUE, 602,
                                WS_CHILD | WS_VISIBLE | dwSide));
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                                AFX_IDW_PANE_FIRST));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        pane.EnableDocking(dwSide & CBRS_ALIGN_ANY);
        frame->DockPane(&pane);
        frame->ShowWindow(SW_SHOW);
    }
    RecordingFrame *frame = nullptr;
};

TEST_F(FrameBars, RibbonIsBuiltFromItsTableAndSendsItsCommandsToTheFrame)
{
    CMFCRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    EXPECT_EQ(frame->GetRibbonBar(), &ribbon);
    EXPECT_FALSE(ribbon.LoadFromResource(kFrameRibbonId + 1));
    ASSERT_TRUE(ribbon.LoadFromResource(kFrameRibbonId));

    ASSERT_EQ(ribbon.GetCategoryCount(), 2);
    EXPECT_EQ(ribbon.GetCategory(0)->GetName(), "主页");
    EXPECT_EQ(ribbon.GetCategory(1)->GetPanel(0)->GetName(), "软件");
    EXPECT_EQ(ribbon.GetCategory(2), nullptr);
    ASSERT_NE(ribbon.GetApplicationButton(), nullptr);
    EXPECT_EQ(ribbon.GetApplicationButton()->GetToolTip(), "App");
    // Sub-items of panel buttons and of the tab element are found by id.
    ASSERT_NE(ribbon.FindByID(102), nullptr);
    EXPECT_EQ(ribbon.FindByID(102)->GetText(), "网络");
    EXPECT_EQ(ribbon.FindByID(216)->GetText(), "Dark");
    EXPECT_TRUE(ribbon.FindByID(110)->IsKindOf(RUNTIME_CLASS(CMFCRibbonEdit)));
    EXPECT_TRUE(ribbon.FindByID(120)->IsKindOf(RUNTIME_CLASS(CMFCRibbonCheckBox)));
    EXPECT_EQ(ribbon.FindByID(999), nullptr);
    ribbon.FindByID(100)->SetVisible(FALSE);
    EXPECT_EQ(ribbon.FindByID(100), nullptr);
    EXPECT_NE(ribbon.FindByID(100, FALSE), nullptr);
    ribbon.FindByID(100, FALSE)->SetVisible(TRUE);

    ASSERT_TRUE(afxtest::ClickElement(ribbon.FindByID(100)));
    ASSERT_TRUE(afxtest::ChooseSubItem(ribbon.FindByID(100), 102));
    ASSERT_TRUE(afxtest::ChooseSubItem(ribbon.GetTabElement(0), 216));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{100, 102, 216}));

    // The category-change message comes once, before the call returns, and only on a change.
    EXPECT_EQ(ribbon.GetActiveCategory(), ribbon.GetCategory(0));
    EXPECT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(0)));
    EXPECT_EQ(frame->categoryChanges, 0);
    EXPECT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(1)));
    EXPECT_EQ(ribbon.GetActiveCategory(), ribbon.GetCategory(1));
    EXPECT_EQ(frame->categoryChanges, 1);
    EXPECT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(1), TRUE));
    EXPECT_EQ(frame->categoryChanges, 1);
    EXPECT_FALSE(ribbon.SetActiveCategory(nullptr));
    EXPECT_EQ(frame->categoryChanges, 1);
    EXPECT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(0)));
    EXPECT_EQ(frame->categoryChanges, 2);
}

TEST_F(FrameBars, APanelSeparatorStartsANewGroupOfSmallElements)
{
    using R = AfxRibbonRow;
    AfxRegisterRibbonResource(kFrameRibbonId + 4, {
                                                      {R::Category, 0, "词汇"},
                                                      {R::Panel, 0, "我的"},
                                                      {R::Button, 130, "甲"},
                                                      {R::Button, 131, "乙"},
                                                      {R::Separator, 0, ""},
                                                      {R::Button, 132, "丙"},
                                                  });
    CMFCRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    ASSERT_TRUE(ribbon.LoadFromResource(kFrameRibbonId + 4));
    frame->ShowWindow(SW_SHOW);
    afxtest::ProcessEvents();
    CMFCRibbonPanel *panel = ribbon.GetCategory(0)->GetPanel(0);
    ASSERT_EQ(panel->GetCount(), 4);
    EXPECT_TRUE(panel->GetElement(2)->IsKindOf(RUNTIME_CLASS(CMFCRibbonSeparator)));
    EXPECT_EQ(panel->GetElement(2)->GetID(), 0u);

    // Small elements stack in one column up to three; after the line a new column starts.
    RECT first, second, third;
    ASSERT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(130), &first));
    ASSERT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(131), &second));
    ASSERT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(132), &third));
    EXPECT_EQ(second.left, first.left);
    EXPECT_GT(second.top, first.top);
    EXPECT_GT(third.left, std::max(first.right, second.right));
    EXPECT_EQ(third.top, first.top);

    // The line is no command: an idle update leaves it alone and a click sends nothing.
    afxtest::RunIdle();
    EXPECT_FALSE(panel->GetElement(2)->IsDisabled());
    EXPECT_FALSE(afxtest::ClickElement(panel->GetElement(2)));
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(FrameBars, HiddenElementsFoldTheRibbonToItsTabsWhileTheirCategoryIsActive)
{
    CMFCRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    ASSERT_TRUE(ribbon.LoadFromResource(kFrameRibbonId));
    frame->ShowWindow(SW_SHOW);
    afxtest::ProcessEvents();
    CRect shown;
    ribbon.GetWindowRect(&shown);
    RECT element;
    ASSERT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(100), &element));

    CMFCRibbonCategory *home = ribbon.GetCategory(0);
    home->ShowElements(FALSE);
    afxtest::ProcessEvents();
    CRect folded;
    ribbon.GetWindowRect(&folded);
    EXPECT_LT(folded.Height(), shown.Height());
    EXPECT_FALSE(afxtest::ElementScreenRect(ribbon.FindByID(100), &element));
    // Another category shows its panels; coming back folds the bar again.
    ribbon.SetActiveCategory(ribbon.GetCategory(1));
    afxtest::ProcessEvents();
    EXPECT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(120), &element));
    ribbon.SetActiveCategory(home);
    afxtest::ProcessEvents();
    EXPECT_FALSE(afxtest::ElementScreenRect(ribbon.FindByID(100), &element));

    home->ShowElements(TRUE);
    afxtest::ProcessEvents();
    CRect again;
    ribbon.GetWindowRect(&again);
    EXPECT_EQ(again.Height(), shown.Height());
    EXPECT_TRUE(afxtest::ElementScreenRect(ribbon.FindByID(100), &element));
}

// A frame whose update handlers decide the state of the bars' elements.
class UpdatingFrame : public RecordingFrame
{
public:
    UpdatingFrame() { claimsEveryCommand = false; }
    BOOL bOpenEnabled = FALSE;
    int nAutoCheck = 0;
    UINT nLook = 216;
    void OnUpdateOpen(CCmdUI *pCmdUI) { pCmdUI->Enable(bOpenEnabled); }
    void OnUpdateAuto(CCmdUI *pCmdUI) { pCmdUI->SetCheck(nAutoCheck); }
    void OnUpdateLook(CCmdUI *pCmdUI) { pCmdUI->SetRadio(pCmdUI->m_nID == nLook); }
    void OnUpdateNothing(CCmdUI *) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingFrame, CFrameWndEx)
    ON_UPDATE_COMMAND_UI(100, &UpdatingFrame::OnUpdateOpen)
    ON_UPDATE_COMMAND_UI(32804, &UpdatingFrame::OnUpdateOpen)
    ON_UPDATE_COMMAND_UI(120, &UpdatingFrame::OnUpdateAuto)
    ON_UPDATE_COMMAND_UI_RANGE(205, 216, &UpdatingFrame::OnUpdateLook)
    ON_UPDATE_COMMAND_UI(32965, &UpdatingFrame::OnUpdateNothing)
END_MESSAGE_MAP()

TEST(BarUpdates, IdleUpdatesSetTheElementsStateAndDisabledElementsIgnoreTheUser)
{
    using R = AfxRibbonRow;
    AfxRegisterRibbonResource(kFrameRibbonId + 2, {
                                                      {R::TabElement, 0, "Looks"},
                                                      {R::SubItem, 205, "Plain"},
                                                      {R::SubItem, 216, "Dark"},
                                                      {R::Category, 0, "主页"},
                                                      {R::Panel, 0, "常用"},
                                                      {R::Button, 100, "打开"},
                                                      {R::Edit, 110, "偏移"},
                                                      {R::CheckBox, 120, "自动"},
                                                  });
    CWinApp app("QuillTestApp");
    auto *frame = new UpdatingFrame; // deletes itself with its window
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600),
                                nullptr, 0));
    app.m_pMainWnd = frame;
    CMFCRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    ASSERT_TRUE(ribbon.LoadFromResource(kFrameRibbonId + 2));
    CMFCRibbonStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    auto *play = new CMFCRibbonStatusBarPane(32804, "Play", FALSE);
    auto *state = new CMFCRibbonStatusBarPane(32816, "停止", TRUE);
    auto *volume = new CMFCRibbonSlider(32965, 50);
    auto *progress = new CMFCRibbonSlider(32963, 100);
    bar.AddElement(play, "Play");
    bar.AddElement(state, "");
    bar.AddDynamicElement(volume);
    bar.AddDynamicElement(progress);

    // Before any idle time every element is enabled; nothing runs the handlers.
    EXPECT_FALSE(ribbon.FindByID(100)->IsDisabled());
    afxtest::RunIdle();
    CMFCRibbonBaseElement *open = ribbon.FindByID(100);
    EXPECT_TRUE(open->IsDisabled());
    EXPECT_TRUE(play->IsDisabled());
    EXPECT_TRUE(ribbon.FindByID(110)->IsDisabled()); // neither update nor command handler
    EXPECT_TRUE(progress->IsDisabled());
    EXPECT_TRUE(volume->IsDisabled()); // an update handler that sets nothing: no command handler
    EXPECT_FALSE(state->IsDisabled()); // a static pane is no command
    EXPECT_FALSE(ribbon.FindByID(120)->IsChecked());

    EXPECT_TRUE(afxtest::ClickElement(open));
    EXPECT_TRUE(afxtest::ClickElement(play));
    EXPECT_TRUE(afxtest::MoveSlider(progress, 5000));
    EXPECT_TRUE(frame->commands.empty());

    frame->bOpenEnabled = TRUE;
    frame->nAutoCheck = 1;
    afxtest::RunIdle();
    EXPECT_FALSE(open->IsDisabled());
    EXPECT_TRUE(ribbon.FindByID(120)->IsChecked());
    EXPECT_TRUE(afxtest::ShownPressed(ribbon.FindByID(120)));
    EXPECT_TRUE(afxtest::ClickElement(open));
    EXPECT_TRUE(afxtest::ClickElement(play));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{100, 32804}));

    // Menu items are updated as their menu opens: the radio mark follows the handler, and the
    // items are enabled while the frame handles their commands.
    frame->claimsEveryCommand = true;
    frame->nLook = 205;
    frame->commands.clear();
    EXPECT_TRUE(afxtest::ChooseSubItem(ribbon.GetTabElement(0), 216));
    EXPECT_TRUE(ribbon.FindByID(205)->IsChecked());
    EXPECT_FALSE(ribbon.FindByID(216)->IsChecked());
    EXPECT_EQ(frame->commands, (std::vector<UINT>{216}));

    // The next idle update shows the check taken away.
    frame->nAutoCheck = 0;
    afxtest::RunIdle();
    EXPECT_FALSE(afxtest::ShownPressed(ribbon.FindByID(120)));

    app.m_pMainWnd = nullptr;
    ribbon.DestroyWindow();
    bar.DestroyWindow();
    frame->DestroyWindow();
}

// Two views of one frame: both mark command 140 checked, only the second one handles it.
class CheckingView : public CView
{
public:
    explicit CheckingView(bool bHandles) : m_bHandles(bHandles) {}
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo) override
    {
        if (nID == 140 && UINT(nCode) == CN_UPDATE_COMMAND_UI) {
            static_cast<CCmdUI *>(pExtra)->SetCheck(1);
            return TRUE;
        }
        if (nID == 140 && UINT(nCode) == CN_COMMAND && m_bHandles)
            return TRUE;
        return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    bool m_bHandles;
};

// An update handler that only sets the check leaves the enabled state to the command route: the
// element is enabled exactly while the active view handles the command, whichever view came first.
TEST(BarUpdates, AnUpdateHandlerThatOnlyChecksLeavesEnablingToTheCommandRoute)
{
    using R = AfxRibbonRow;
    AfxRegisterRibbonResource(
        kFrameRibbonId + 6,
        {{R::Category, 0, "词汇管理"}, {R::Panel, 0, "我的词汇"}, {R::Button, 140, "生词库"}});
    CWinApp app("QuillTestApp");
    auto *frame = new UpdatingFrame; // deletes itself with its window
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600),
                                nullptr, 0));
    app.m_pMainWnd = frame;
    CMFCRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    ASSERT_TRUE(ribbon.LoadFromResource(kFrameRibbonId + 6));
    auto *without = new CheckingView(false); // views delete themselves with their windows
    auto *with = new CheckingView(true);
    ASSERT_TRUE(without->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                                AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(with->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, 378));
    frame->ShowWindow(SW_SHOW);
    CMFCRibbonBaseElement *element = ribbon.FindByID(140);
    RECT rc;
    ASSERT_TRUE(afxtest::ElementScreenRect(element, &rc));
    POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ribbon.ScreenToClient(&centre);
    auto click = [&] {
        afxtest::SimulateMouse(ribbon.GetSafeHwnd(), WM_LBUTTONDOWN, centre);
        afxtest::SimulateMouse(ribbon.GetSafeHwnd(), WM_LBUTTONUP, centre);
        afxtest::RunIdle();
    };

    const struct
    {
        CheckingView *active;
        bool enabled;
    } steps[] = {{without, false}, {with, true}, {without, false}, {with, true}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.active == with ? "view with the handler" : "view without it");
        frame->SetActiveView(step.active);
        afxtest::RunIdle();
        EXPECT_TRUE(element->IsChecked());
        EXPECT_EQ(element->IsDisabled(), !step.enabled);
        const size_t nBefore = frame->commands.size();
        click();
        EXPECT_EQ(frame->commands.size(), nBefore + (step.enabled ? 1 : 0)) << "a grey click";
    }
    EXPECT_EQ(frame->commands, (std::vector<UINT>{140, 140}));

    app.m_pMainWnd = nullptr;
    ribbon.DestroyWindow();
    frame->DestroyWindow();
}

// Large and small images; panels that fold from the right into one button each when the ribbon
// is too narrow, drop down on a click with their elements still sending their commands, and
// unfold when there is room again.
TEST_F(FrameBars, NarrowRibbonFoldsPanelsFromTheRightIntoButtonsThatDropThemDown)
{
    static const char *const kDot[] = {"4 4 2 1", "  c None", "a c #FF0000", "aaaa",
                                       "aaaa",    "aaaa",     "aaaa"};
    AfxRegisterIcon({9901, nullptr, kDot});
    using R = AfxRibbonRow;
    std::vector<AfxRibbonResourceRow> rows{{R::Category, 0, "主页"}};
    for (UINT p = 0; p < 4; ++p) {
        rows.push_back({R::Panel, 0, "面板"});
        rows.push_back({R::Button, 200 + 10 * p, "Large command", 9901, TRUE});
        for (UINT i = 1; i <= 6; ++i)
            rows.push_back({R::Button, 200 + 10 * p + i, "Small command", 9901});
        rows.push_back({R::Edit, 200 + 10 * p + 7, "Edit", 9901});
    }
    rows.push_back({R::Button, 290, "No picture"});
    rows.push_back({R::ComboBox, 295, ""});
    rows.push_back({R::SubItem, 0, "8"});
    rows.push_back({R::SubItem, 0, "16"});
    AfxRegisterRibbonResource(kFrameRibbonId + 3, rows);
    CMFCRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    ASSERT_TRUE(ribbon.LoadFromResource(kFrameRibbonId + 3));
    frame->ShowWindow(SW_SHOW);
    CMFCRibbonCategory *home = ribbon.GetCategory(0);
    ASSERT_EQ(home->GetPanelCount(), 4);

    // Pictures are scaled to the size of their kind, whatever size they were drawn at.
    EXPECT_EQ(afxtest::ShownImageSize(ribbon.FindByID(200)), AFX_RIBBON_LARGE_IMAGE);
    EXPECT_EQ(afxtest::ShownImageSize(ribbon.FindByID(201)), AFX_RIBBON_SMALL_IMAGE);
    EXPECT_EQ(afxtest::ShownImageSize(ribbon.FindByID(207)), AFX_RIBBON_SMALL_IMAGE);
    EXPECT_EQ(afxtest::ShownImageSize(ribbon.FindByID(290)), 0);

    auto resize = [&](int cx) {
        frame->MoveWindow(0, 0, cx, 600);
        afxtest::ProcessEvents();
    };
    auto inside = [](const RECT &inner, const RECT &outer) {
        return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
               && inner.bottom <= outer.bottom;
    };
    // Every element shows inside the ribbon, or its panel is folded into a button there.
    auto checkLayout = [&](int &folded) {
        CRect bar;
        ribbon.GetWindowRect(bar);
        folded = 0;
        for (int p = 0; p < home->GetPanelCount(); ++p) {
            CMFCRibbonPanel *panel = home->GetPanel(p);
            SCOPED_TRACE(p);
            if (panel->IsCollapsed()) {
                ++folded;
                RECT rc;
                ASSERT_TRUE(afxtest::FoldedPanelScreenRect(panel, &rc));
                EXPECT_TRUE(inside(rc, bar));
                for (int i = 0; i < panel->GetCount(); ++i)
                    EXPECT_FALSE(afxtest::ElementScreenRect(panel->GetElement(i), &rc));
                continue;
            }
            EXPECT_EQ(folded, 0) << "panels fold from the right";
            for (int i = 0; i < panel->GetCount(); ++i) {
                RECT rc;
                ASSERT_TRUE(afxtest::ElementScreenRect(panel->GetElement(i), &rc));
                EXPECT_TRUE(inside(rc, bar)) << i;
            }
        }
        EXPECT_FALSE(afxtest::BarHasScrollBar(&ribbon));
    };

    int folded = -1;
    resize(2400);
    checkLayout(folded);
    EXPECT_EQ(folded, 0);
    resize(700);
    checkLayout(folded);
    ASSERT_GT(folded, 0);

    CMFCRibbonPanel *last = home->GetPanel(3);
    RECT rc;
    ASSERT_TRUE(afxtest::ClickFoldedPanel(last));
    ASSERT_TRUE(afxtest::ElementScreenRect(last->GetElement(2), &rc));
    ASSERT_TRUE(afxtest::ClickElement(last->GetElement(2)));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{232}));
    // The chosen command closes the dropped-down panel.
    EXPECT_FALSE(afxtest::ElementScreenRect(last->GetElement(2), &rc));
    // So does an item chosen from a box's list there.
    CMFCRibbonBaseElement *box = ribbon.FindByID(295);
    ASSERT_TRUE(afxtest::ClickFoldedPanel(last));
    ASSERT_TRUE(afxtest::ElementScreenRect(box, &rc));
    ASSERT_TRUE(afxtest::SimulateScreenClick({rc.right - 6, (rc.top + rc.bottom) / 2}));
    afxtest::ProcessEvents();
    ASSERT_TRUE(box->IsDroppedDown()) << "the arrow did not open the list";
    ASSERT_TRUE(afxtest::ListItemScreenRect(box, 1, &rc));
    ASSERT_TRUE(afxtest::SimulateScreenClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
    afxtest::ProcessEvents();
    EXPECT_EQ(frame->commands, (std::vector<UINT>{232, 295}));
    EXPECT_STREQ(afxtest::ShownText(box), "16");
    EXPECT_FALSE(afxtest::ElementScreenRect(box, &rc)) << "the panel stays dropped down";

    resize(2400);
    checkLayout(folded);
    EXPECT_EQ(folded, 0);
}

TEST_F(FrameBars, StatusBarElementsShowTheirTextAndReportTheUser)
{
    CMFCRibbonStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    auto *pane = new CMFCRibbonStatusBarPane(32814, "000:00/000:00", FALSE);
    bar.AddElement(pane, "Play Progress");
    auto *slider = new CMFCRibbonSlider(32963, 100);
    slider->SetRange(0, 10000);
    bar.AddDynamicElement(slider);
    bar.AddSeparator();
    bar.AddSeparator(); // one separator after an element at most

    ASSERT_EQ(bar.GetCount(), 2);
    EXPECT_FALSE(bar.HasSeparatorAfter(0));
    EXPECT_TRUE(bar.HasSeparatorAfter(1));
    EXPECT_EQ(bar.FindElement(32963), slider);

    pane->SetText("001:02/010:00");
    EXPECT_STREQ(afxtest::ShownText(pane), "001:02/010:00");
    ASSERT_TRUE(afxtest::ClickElement(pane));
    // The program's own position changes send nothing and stay within the range.
    slider->SetPos(20000);
    EXPECT_EQ(slider->GetPos(), 10000);
    slider->SetPos(-5);
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_EQ(frame->commands, (std::vector<UINT>{32814}));
    ASSERT_TRUE(afxtest::MoveSlider(slider, 2500));
    EXPECT_EQ(slider->GetPos(), 2500);
    EXPECT_EQ(frame->commands, (std::vector<UINT>{32814, 32963}));
}

// A press on a slider's channel puts the thumb under the pointer at once and drags it from there;
// a press on the thumb itself moves nothing until the pointer does.
TEST_F(FrameBars, APressOnASlidersChannelPutsTheThumbThereAndDrags)
{
    CMFCRibbonStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    auto *slider = new CMFCRibbonSlider(32963, 200);
    slider->SetRange(0, 10000);
    bar.AddDynamicElement(slider);
    frame->ShowWindow(SW_SHOW);
    afxtest::ProcessEvents();
    RECT rc{};
    ASSERT_TRUE(afxtest::ElementScreenRect(slider, &rc));
    const int y = (rc.top + rc.bottom) / 2;
    const int width = rc.right - rc.left;
    auto mouse = [&](UINT message, int x) {
        CPoint at(x, y);
        bar.ScreenToClient(&at);
        afxtest::SimulateMouse(bar.m_hWnd, message, at, message == WM_MOUSEMOVE ? MK_LBUTTON : 0);
    };

    ASSERT_TRUE(afxtest::SimulateScreenClick(POINT{rc.left + width / 2, y}));
    EXPECT_NEAR(slider->GetPos(), 5000, 100);
    EXPECT_EQ(frame->commands, std::vector<UINT>{32963});

    const int nMiddle = slider->GetPos();
    mouse(WM_LBUTTONDOWN, rc.left + width / 2); // on the thumb
    EXPECT_EQ(slider->GetPos(), nMiddle);
    mouse(WM_MOUSEMOVE, rc.left + width * 3 / 4);
    mouse(WM_LBUTTONUP, rc.left + width * 3 / 4);
    EXPECT_NEAR(slider->GetPos(), 7500, 500);

    mouse(WM_LBUTTONDOWN, rc.left + 2); // on the channel's start, then dragged on
    EXPECT_EQ(slider->GetPos(), 0);
    mouse(WM_MOUSEMOVE, rc.left + width / 4);
    mouse(WM_LBUTTONUP, rc.left + width / 4);
    EXPECT_NEAR(slider->GetPos(), 2500, 500);
    EXPECT_EQ(frame->commands.back(), 32963u);
}

// A pane keeps the width it was laid out with while its text changes; a resize lays the bar out
// again with each pane as wide as its widest text so far.
TEST_F(FrameBars, StatusPanesKeepTheirWidthUntilTheBarIsResized)
{
    CMFCRibbonStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    auto *state = new CMFCRibbonStatusBarPane(32816, "播放中", TRUE);
    auto *play = new CMFCRibbonStatusBarPane(32804, "Play", FALSE);
    auto *time = new CMFCRibbonStatusBarPane(32814, "00:00/00:00", FALSE);
    bar.AddElement(state, "");
    bar.AddElement(play, "Play");
    bar.AddElement(time, "");
    frame->ShowWindow(SW_SHOW);
    afxtest::ProcessEvents();
    const auto place = [](CMFCRibbonBaseElement *pElement) {
        RECT rc{};
        EXPECT_TRUE(afxtest::ElementScreenRect(pElement, &rc));
        return std::pair(rc.left, rc.right - rc.left);
    };
    const auto [playX, playWidth] = place(play);
    const int timeX = place(time).first;
    for (const char *text : {"暂停", "播放中", "停止", "正在缓冲...", "暂停"}) {
        state->SetText(text);
        afxtest::ProcessEvents();
        EXPECT_EQ(place(play).first, playX) << text;
        EXPECT_EQ(place(time).first, timeX) << text;
        EXPECT_STREQ(afxtest::ShownText(state), text);
    }

    // The resize lays the bar out for the widest state text; shorter texts then move nothing.
    frame->MoveWindow(0, 0, 820, 600);
    afxtest::ProcessEvents();
    const int widerPlayX = place(play).first;
    EXPECT_GT(widerPlayX, playX);
    EXPECT_EQ(place(play).second, playWidth);
    for (const char *text : {"停止", "正在缓冲..."}) {
        state->SetText(text);
        afxtest::ProcessEvents();
        EXPECT_EQ(place(play).first, widerPlayX) << text;
    }
}

// A pane given an almost large text is laid out from the start as wide as that text needs: a
// longer text set later is not cut, and a resize makes it no wider.
TEST_F(FrameBars, AStatusPaneIsLaidOutForItsAlmostLargeText)
{
    CMFCRibbonStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    auto *state = new CMFCRibbonStatusBarPane(32816, "", TRUE, nullptr, "Downloading......");
    auto *plain = new CMFCRibbonStatusBarPane(32814, "", TRUE);
    auto *play = new CMFCRibbonStatusBarPane(32804, "Play", FALSE);
    bar.AddElement(state, "");
    bar.AddElement(plain, "");
    bar.AddElement(play, "Play");
    state->SetText("Idle");
    plain->SetText("Idle");
    frame->ShowWindow(SW_SHOW);
    afxtest::ProcessEvents();
    const auto width = [](CMFCRibbonBaseElement *pElement) {
        RECT rc{};
        EXPECT_TRUE(afxtest::ElementScreenRect(pElement, &rc));
        return rc.right - rc.left;
    };
    const int nStateWidth = width(state);
    EXPECT_GT(nStateWidth, width(plain));

    state->SetText("Downloading......");
    plain->SetText("Downloading......");
    afxtest::ProcessEvents();
    frame->MoveWindow(0, 0, 820, 600);
    afxtest::ProcessEvents();
    EXPECT_EQ(width(state), nStateWidth);
    EXPECT_EQ(width(plain), nStateWidth) << "the same text, laid out after the resize";
}

TEST_F(FrameBars, PanesDockOnTheSideTheyAllowAndKeepTheirShownState)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    CDockablePane left, right, elsewhere;
    ASSERT_TRUE(left.Create("左", frame, CRect(0, 0, 200, 400), TRUE, 602, style | CBRS_LEFT));
    ASSERT_TRUE(right.Create("右", frame, CRect(0, 0, 200, 400), TRUE, 603, style | CBRS_RIGHT));
    // A pane whose style names a side it may not dock on goes where it may.
    ASSERT_TRUE(
        elsewhere.Create("别处", frame, CRect(0, 0, 200, 400), TRUE, 604, style | CBRS_LEFT));
    EXPECT_FALSE(left.IsDocked());

    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->EnableAutoHidePanes(CBRS_ALIGN_LEFT);
    left.EnableDocking(CBRS_ALIGN_LEFT);
    right.EnableDocking(CBRS_ALIGN_RIGHT);
    elsewhere.EnableDocking(CBRS_ALIGN_RIGHT);
    left.ShowPane(FALSE, FALSE, FALSE);
    frame->DockPane(&left);
    frame->DockPane(&right);
    frame->DockPane(&elsewhere);
    EXPECT_EQ(left.GetDockedAlignment(), DWORD(CBRS_ALIGN_LEFT));
    EXPECT_EQ(right.GetDockedAlignment(), DWORD(CBRS_ALIGN_RIGHT));
    EXPECT_EQ(elsewhere.GetDockedAlignment(), DWORD(CBRS_ALIGN_RIGHT));
    EXPECT_FALSE(left.IsVisible()) << "docking does not show a hidden pane";
    EXPECT_TRUE(right.IsVisible());

    // Auto-hide needs the pane's style bit and the frame's permission for its side.
    EXPECT_TRUE(left.CanAutoHide());
    EXPECT_FALSE(right.CanAutoHide());
    left.SetControlBarStyle(left.GetControlBarStyle() & ~DWORD(AFX_CBRS_AUTOHIDE));
    EXPECT_FALSE(left.CanAutoHide());

    frame->ShowPane(&left, TRUE, FALSE, FALSE);
    EXPECT_TRUE(left.IsVisible());
    EXPECT_EQ(frame->GetDlgItem(602), &left);
}

// A click on the close button hides the pane and keeps its windows: shown again, the pane has
// its child with its text, and the width setter reaches it.
TEST_F(FrameBars, ThePaneCloseButtonHidesThePaneAndKeepsItsWindows)
{
    CDockablePane pane;
    CWnd view;
    ASSERT_NO_FATAL_FAILURE(ShowDockedPaneAndView(pane, view, CBRS_RIGHT));
    CWnd child;
    ASSERT_TRUE(
        child.Create("Edit", "entry", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &pane, 7));
    afxtest::ProcessEvents();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CRect button;
        ASSERT_TRUE(afxtest::PaneCloseButtonScreenRect(&pane, &button));
        CPoint at = button.CenterPoint();
        pane.ScreenToClient(&at);
        afxtest::SimulateMouse(pane.GetSafeHwnd(), WM_LBUTTONDOWN, at);
        afxtest::SimulateMouse(pane.GetSafeHwnd(), WM_LBUTTONUP, at);
        afxtest::ProcessEvents();
        EXPECT_FALSE(pane.IsVisible());
        EXPECT_FALSE(afxtest::PaneCloseButtonScreenRect(&pane, &button));
        ASSERT_TRUE(IsWindow(pane.GetSafeHwnd()));
        ASSERT_TRUE(IsWindow(child.GetSafeHwnd())) << "the pane's child was destroyed";
        EXPECT_EQ(pane.GetDlgItem(7), &child);

        frame->DockPane(&pane);
        pane.ShowPane(TRUE, FALSE, FALSE);
        EXPECT_TRUE(pane.IsVisible());
        CString text;
        child.GetWindowText(text);
        EXPECT_EQ(text, "entry");
        pane.SetPaneWidth(300);
        CRect rect;
        pane.GetWindowRect(rect);
        EXPECT_EQ(rect.Width(), 300);
    }
}

// The caption bar lies across the whole frame under the ribbon; the panes and the view give it
// their room while it is shown and take it back when it is hidden, whatever its alignment.
TEST_F(FrameBars, CaptionBarIsDockedAcrossTheFrameUnderTheRibbon)
{
    CMFCRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    ASSERT_TRUE(ribbon.LoadFromResource(kFrameRibbonId));
    CMFCCaptionBar caption;
    ASSERT_TRUE(caption.Create(WS_CHILD | WS_VISIBLE, frame, 2014, -1, TRUE));
    caption.SetPaneAlignment(CBRS_ALIGN_BOTTOM);
    constexpr COLORREF kBackground = RGB(0, 0, 160);
    caption.m_clrBarBackground = kBackground;
    CDockablePane pane;
    CWnd view;
    ASSERT_NO_FATAL_FAILURE(ShowDockedPaneAndView(pane, view, CBRS_LEFT));
    frame->RecalcLayout();

    auto screenRect = [](CWnd &wnd) {
        CRect rect;
        wnd.GetWindowRect(rect);
        return rect;
    };
    const CRect rcFrame = screenRect(*frame);
    const CRect rcRibbon = screenRect(ribbon);
    const CRect bar = screenRect(caption);
    EXPECT_GT(bar.Height(), 0);
    EXPECT_EQ(bar.top, rcRibbon.bottom);
    EXPECT_TRUE(rcFrame.PtInRect(bar.TopLeft()) && rcFrame.PtInRect(bar.BottomRight()));
    EXPECT_EQ(bar.left, rcRibbon.left);
    EXPECT_EQ(bar.right, rcRibbon.right);
    EXPECT_EQ(bar.left, screenRect(pane).left);
    EXPECT_EQ(bar.right, screenRect(view).right);
    EXPECT_GE(screenRect(pane).top, bar.bottom);
    EXPECT_GE(screenRect(view).top, bar.bottom);

    // A screenshot shows the bar's background across that rectangle while it is shown.
    auto showsBar = [&] {
        const std::vector<COLORREF> shot = afxtest::Screenshot(hFrame(), bar);
        return !shot.empty()
               && std::count(shot.begin(), shot.end(), kBackground) > int(shot.size()) / 2;
    };
    EXPECT_TRUE(showsBar());

    caption.ShowPane(FALSE, FALSE, FALSE);
    EXPECT_EQ(screenRect(pane).top, rcRibbon.bottom);
    EXPECT_EQ(screenRect(view).top, rcRibbon.bottom);
    EXPECT_FALSE(showsBar());
    caption.ShowPane(TRUE, FALSE, FALSE);
    EXPECT_EQ(screenRect(pane).top, bar.bottom);
}

TEST(TreeCtrl, ItemsKeepTheirOrderImagesAndColours)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0));
    CImageList images;
    EXPECT_EQ(images.Add(AfxLoadIcon(128)), -1) << "a list that was not created";
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1));
    EXPECT_EQ(images.Add(nullptr), -1);
    CTreeCtrl tree;
    ASSERT_TRUE(
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 100, 100), &parent, 4));
    EXPECT_EQ(tree.SetImageList(&images), nullptr);
    HTREEITEM first = tree.InsertItem("科技", 0, 1);
    HTREEITEM talk = tree.InsertItem("Rain", 2, 2, first);
    HTREEITEM second = tree.InsertItem("设计", 0, 1);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetRootItem(), first);
    EXPECT_EQ(tree.GetChildItem(first), talk);
    EXPECT_EQ(tree.GetNextSiblingItem(first), second);
    EXPECT_EQ(tree.GetNextSiblingItem(talk), nullptr);
    EXPECT_EQ(tree.GetParentItem(talk), first);
    EXPECT_EQ(tree.GetItemText(second), "设计");
    ASSERT_TRUE(tree.SetItemImage(talk, 4, 4));
    int image = 0, selected = 0;
    ASSERT_TRUE(tree.GetItemImage(talk, image, selected));
    EXPECT_EQ(image, 4);
    EXPECT_EQ(tree.SetBkColor(0x535353), COLORREF(-1));
    EXPECT_EQ(tree.SetBkColor(0x000000), 0x535353u);
    ASSERT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    parent.DestroyWindow();
}

TEST(TreeCtrl, SelectFirstVisibleScrollsTheItemToTheTop)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0));
    parent.ShowWindow(SW_SHOW);
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 4));
    HTREEITEM folder = tree.InsertItem("folder");
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(tree.InsertItem(CString("talk") + char('A' + i % 26), folder));
    EXPECT_EQ(tree.GetFirstVisibleItem(), folder);
    EXPECT_FALSE(tree.Select(items[20], 0x0009)) << "a code the tree does not support";
    EXPECT_FALSE(tree.Select(nullptr, TVGN_FIRSTVISIBLE));
    ASSERT_TRUE(tree.Select(items[20], TVGN_FIRSTVISIBLE)); // a child of a collapsed item
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[20]);
    ASSERT_TRUE(tree.Select(items[3], TVGN_FIRSTVISIBLE)); // back up
    EXPECT_EQ(tree.GetFirstVisibleItem(), items[3]);
    parent.DestroyWindow();
}

} // namespace

namespace {

// The bar draws its background with the bitmap's transparent pixels left in the background
// colour.
TEST_F(FrameBars, CaptionBarDrawsItsBitmapOnItsBackground)
{
    constexpr UINT kBitmap = 9112;
    AfxRegisterBitmapResource(kBitmap, 16, 16, [](CDC &dc, int cx, int cy) {
        dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
        dc.FillSolidRect(0, 0, cx / 2, cy, RGB(200, 0, 0));
    });
    CMFCCaptionBar caption;
    ASSERT_TRUE(caption.Create(WS_CHILD | WS_VISIBLE, frame, 2014, -1, TRUE));
    caption.SetMargin(0);
    caption.m_clrBarBackground = RGB(0, 0, 160);
    caption.SetBitmap(kBitmap, RGB(255, 255, 255), FALSE, CMFCCaptionBar::ALIGN_LEFT);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    CRect bar;
    caption.GetClientRect(bar);
    caption.UpdateWindow();
    const int top = (bar.Height() - 16) / 2;
    EXPECT_EQ(afxtest::WindowPixel(caption.GetSafeHwnd(), POINT{8, top + 8}), RGB(200, 0, 0));
    EXPECT_EQ(afxtest::WindowPixel(caption.GetSafeHwnd(), POINT{18, top + 8}), RGB(0, 0, 160));
    EXPECT_EQ(afxtest::WindowPixel(caption.GetSafeHwnd(), POINT{bar.Width() - 3, 2}),
              RGB(0, 0, 160));
}

TEST(WaitCursor, ShowsTheWaitCursorWhileItLivesAndSharedIconsAreMadeOnce)
{
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    {
        CWaitCursor wait;
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), arrow);

    constexpr UINT kIcon = 9453;
    AfxRegisterIconResource(
        kIcon, 16, 16,
        [](CDC &dc, int cx, int cy) { dc.FillSolidRect(0, 0, cx, cy, RGB(0, 128, 0)); },
        RGB(255, 0, 255));
    HANDLE first =
        LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(kIcon), IMAGE_ICON, 16, 16, LR_SHARED);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(
        LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(kIcon), IMAGE_ICON, 16, 16, LR_SHARED),
        first);
    HANDLE own = LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(kIcon), IMAGE_ICON, 16, 16, 0);
    EXPECT_NE(own, first);
    DestroyIcon(static_cast<HICON>(own));
}

} // namespace

// The accelerator table of the frame's resource id turns its keys into commands before the
// window with the focus sees them; other keys and other modifiers reach that window.
TEST(Accelerators, TheFramesTableTranslatesItsKeysBeforeTheFocusedWindow)
{
    constexpr UINT kFrameId = 9400;
    AfxRegisterAcceleratorTable(
        kFrameId, {{FVIRTKEY | FCONTROL, 'P', 57607}, {FVIRTKEY | FCONTROL | FSHIFT, 'Q', 41}});
    auto *frame = new RecordingFrame; // deletes itself with its window
    ASSERT_TRUE(frame->LoadFrame(kFrameId, WS_OVERLAPPEDWINDOW));
    frame->ShowWindow(SW_SHOW);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), frame, 1));
    afxtest::ProcessEvents();

    afxtest::PressKey(edit.m_hWnd, 'P', false, true);
    afxtest::PressKey(edit.m_hWnd, 'Q', true, true);
    afxtest::PressKey(edit.m_hWnd, 'Q', false, true); // without Shift: not in the table
    afxtest::TypeText(edit.m_hWnd, "pq");
    std::vector<UINT> commands = frame->commands;
    std::erase(commands, 1u); // the edit's change notifications
    EXPECT_EQ(commands, (std::vector<UINT>{57607, 41}));
    CString strText;
    edit.GetWindowText(strText);
    EXPECT_EQ(strText, "pq"); // the translated keys typed nothing
    frame->DestroyWindow();

    // A frame without a table passes every key on.
    auto *plain = new RecordingFrame;
    ASSERT_TRUE(plain->LoadFrame(kFrameId + 1, WS_OVERLAPPEDWINDOW));
    plain->ShowWindow(SW_SHOW);
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), plain, 1));
    afxtest::PressKey(other.m_hWnd, 'P', false, true);
    EXPECT_TRUE(plain->commands.empty());
    plain->DestroyWindow();
}

// The font combo lists the machine's font families; typed texts and chosen items reach the
// frame as the combo's command with its edit text, once each; focus and the dropped list show
// that the user is working in it.
TEST_F(FrameBars, ComboElementsTakeTypedTextAndTheFontComboListsFamilies)
{
    CMFCRibbonBar ribbon;
    CMFCRibbonFontComboBox *font = nullptr;
    CMFCRibbonComboBox *size = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowTextFormatBoxes(ribbon, kFrameRibbonId + 5, {}, font, size));

    ASSERT_GT(font->GetCount(), 0);
    const CString strFamily = font->GetItem(font->GetCount() - 1);
    CString strLower = strFamily;
    strLower.MakeLower();
    EXPECT_EQ(font->FindItem(strLower), font->GetCount() - 1);
    EXPECT_EQ(font->FindItem("No Such Family 123"), -1);
    EXPECT_FALSE(font->SetFont("No Such Family 123"));
    EXPECT_EQ(font->GetCurSel(), -1);
    EXPECT_TRUE(font->SetFont(strFamily));
    EXPECT_EQ(font->GetCurSel(), font->GetCount() - 1);
    EXPECT_EQ(font->GetEditText(), strFamily);

    EXPECT_FALSE(size->HasFocus());
    ASSERT_TRUE(afxtest::EnterElementText(size, "10.5"));
    EXPECT_FALSE(size->HasFocus()) << "Enter gives the focus back to where it was";
    EXPECT_FALSE(font->HasFocus());
    EXPECT_EQ(size->GetEditText(), "10.5");
    ASSERT_TRUE(afxtest::EnterElementText(font, "No Such Family 123"));
    EXPECT_EQ(font->GetEditText(), "No Such Family 123");
    EXPECT_EQ(font->FindItem("No Such Family 123"), -1); // typing adds no item
    ASSERT_TRUE(afxtest::EnterElementText(font, strFamily));
    EXPECT_EQ(font->GetEditText(), strFamily);
    EXPECT_EQ(frame->commands, (std::vector<UINT>{32798, 32797, 32797}));

    EXPECT_FALSE(font->IsDroppedDown());
    ASSERT_TRUE(afxtest::DropDownElement(font, true));
    EXPECT_TRUE(font->IsDroppedDown());
    ASSERT_TRUE(afxtest::DropDownElement(font, false));
    EXPECT_FALSE(font->IsDroppedDown());
}

// A box's list opens on the item the box shows, scrolled into view, whichever item the list
// showed before; a text no item has selects none. Opening the list changes neither the box's
// text nor sends a command.
TEST_F(FrameBars, ComboListsOpenOnTheShownItem)
{
    CMFCRibbonBar ribbon;
    CMFCRibbonFontComboBox *font = nullptr;
    CMFCRibbonComboBox *size = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        ShowTextFormatBoxes(ribbon, kFrameRibbonId + 7,
                            {"8", "9", "10", "10.5", "11", "12", "14", "16", "18", "20", "22", "24",
                             "26", "28", "36", "48", "72"},
                            font, size));
    ASSERT_GT(font->GetCount(), 1);
    const int nLastFamily = font->GetCount() - 1;
    CString strLastLower = font->GetItem(nLastFamily);
    strLastLower.MakeLower();
    const struct
    {
        CMFCRibbonComboBox *box;
        CString text;
        int item; // -1: none
    } cases[] = {
        {size, "16", 7},
        {size, "72", 16},
        {size, "8", 0},
        {size, "17", -1},
        {size, "", -1},
        {font, font->GetItem(nLastFamily), nLastFamily},
        {font, strLastLower, nLastFamily}, // a font name in any case
        {font, font->GetItem(1), 1},
        {font, "No Such Family 123", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.GetString());
        frame->SetFocus(); // the program sets a box's text while the learner is elsewhere
        c.box->SetEditText(c.text);
        ASSERT_TRUE(afxtest::DropDownElement(c.box, true));
        EXPECT_EQ(afxtest::ListSelection(c.box), c.item);
        RECT rc;
        if (c.item >= 0) {
            EXPECT_TRUE(afxtest::ListItemScreenRect(c.box, c.item, &rc)) << "not in view";
        }
        EXPECT_STREQ(afxtest::ShownText(c.box), c.text);
        ASSERT_TRUE(afxtest::DropDownElement(c.box, false));
    }
    EXPECT_TRUE(frame->commands.empty());
}
