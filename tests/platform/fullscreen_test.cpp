// What a window needs to go full screen and back: moving to the desktop and back, the cursor's
// display counter, messages that carry their own text, and the dialog manager keeping a
// dialog's keys from the windows around it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"

namespace {

// Dialog-template id under which Host registers the template and which CChildDlg passes to
// CDialog, so the two must stay equal for dlg.Create to find its layout.
constexpr UINT kTemplate = 39001;
// A private message in the WM_APP range that AfxPostTextMessage posts and that the message map
// routes to OnText.
constexpr UINT WM_TEXT_PROBE = WM_APP + 40;

// Records every key-down it sees in PreTranslateMessage and every WM_TEXT_PROBE text; it serves as
// the dialog's frame in Host and as the probe window in the posted-text test.
class CKeyRecorder : public CWnd
{
public:
    std::vector<UINT> keys;
    std::vector<std::string> texts;
    BOOL PreTranslateMessage(MSG *pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            keys.push_back(UINT(pMsg->wParam));
        // Returning FALSE lets the message go on to normal dispatch, so recording never swallows a
        // key.
        return FALSE;
    }
    LRESULT OnText(WPARAM wParam, LPARAM lParam)
    {
        // Both parameters are read as NUL-terminated strings and copied before the handler
        // returns; the posted-text test sends the same text in both, so "first:" arrives as
        // "first:|first:".
        texts.push_back(std::string(reinterpret_cast<const char *>(wParam)) + "|"
                        + reinterpret_cast<const char *>(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyRecorder, CWnd)
    ON_MESSAGE(WM_TEXT_PROBE, &CKeyRecorder::OnText)
END_MESSAGE_MAP()

class CChildDlg : public CDialog
{
public:
    CChildDlg() : CDialog(kTemplate) {}
    std::vector<UINT> keys;
    BOOL PreTranslateMessage(MSG *pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            keys.push_back(UINT(pMsg->wParam));
        // The key is recorded before CDialog gets it; the key test expects the frame's recorder to
        // stay empty, so the dialog's own handling must end the walk to the ancestors.
        return CDialog::PreTranslateMessage(pMsg);
    }
    // Left empty so OK and Cancel commands leave the dialog in place during the tests.
    void OnOK() override {}
    void OnCancel() override {}
};

// The frame is created before the dialog because it is the dialog's parent, and the template is
// registered before either so dlg.Create can find it.
struct Host
{
    CKeyRecorder frame;
    CChildDlg dlg;
    Host()
    {
        // A WS_CHILD template of 100 by 60 dialog units holding one Edit control with id 1001,
        // which the key test types into.
        AfxRegisterDialogTemplate({kTemplate,
                                   nullptr,
                                   WS_CHILD,
                                   0,
                                   0,
                                   0,
                                   100,
                                   60,
                                   nullptr,
                                   "MS Shell Dlg",
                                   8,
                                   {{1001, "Edit", "", 0, 0, 100, 14,
                                     WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | WS_TABSTOP, 0}}});
        frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr,
                       0);
        dlg.Create(kTemplate, &frame);
        dlg.ShowWindow(SW_SHOW);
        // Placed at (10, 20) with size 300 by 200 in the frame's client coordinates; the
        // full-screen test restores exactly this placement.
        dlg.MoveWindow(10, 20, 300, 200);
    }
};

TEST(FullScreen, AChildGoesToTheDesktopMaximisedAndComesBack)
{
    afxtest::SetScreenSize(1280, 800);
    Host host;
    // With WS_POPUP instead of WS_CHILD, the dialog under the desktop counts as top level:
    // GetParent reports nullptr and it is its own top-level parent.
    host.dlg.ModifyStyle(WS_CHILD, WS_POPUP);
    // SetParent returns the previous parent, here the frame.
    EXPECT_EQ(host.dlg.SetParent(CWnd::GetDesktopWindow()), &host.frame);
    EXPECT_EQ(host.dlg.GetParent(), nullptr);
    EXPECT_EQ(host.dlg.GetTopLevelParent(), &host.dlg);
    host.dlg.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(host.dlg.IsZoomed());
    CRect rect;
    host.dlg.GetWindowRect(rect);
    // The screen was set to 1280 by 800 just before Host was built, so a maximised frameless
    // pop-up matches it exactly.
    EXPECT_EQ(rect, CRect(0, 0, 1280, 800)) << "a frameless pop-up covers the whole screen";

    host.dlg.ShowWindow(SW_SHOWNORMAL);
    host.dlg.ModifyStyle(WS_POPUP, WS_CHILD);
    // The previous parent was the desktop, which GetParent already reported as nullptr, so
    // SetParent returns nullptr too.
    EXPECT_EQ(host.dlg.SetParent(&host.frame), nullptr);
    EXPECT_EQ(host.dlg.GetParent(), &host.frame);
    EXPECT_TRUE(host.dlg.IsWindowVisible());
    EXPECT_FALSE(host.dlg.IsZoomed());
    host.dlg.MoveWindow(10, 20, 300, 200);
    host.dlg.GetWindowRect(rect);
    // Converting to the frame's client coordinates makes the rectangle comparable with the
    // MoveWindow arguments: 10 + 300 = 310 and 20 + 200 = 220.
    host.frame.ScreenToClient(rect);
    EXPECT_EQ(rect, CRect(10, 20, 310, 220)) << "placed inside the frame again";
}

TEST(FullScreen, TheCursorCounterShowsAtZeroOrMore)
{
    // ShowCursor returns the new counter: two hides make -2, three shows bring it to 1 and the
    // last hide to 0, so the test leaves the counter where it began.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1) << "one show does not undo two hides";
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(ShowCursor(FALSE), 0);
}

TEST(FullScreen, PostedTextsAreEachTheirOwnAndDropWithTheirWindow)
{
    CKeyRecorder wnd;
    wnd.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    std::string text = "first:";
    // The string is reassigned right after posting, so each message must carry its own copy of the
    // text for the expected list to come out.
    EXPECT_TRUE(AfxPostTextMessage(wnd, WM_TEXT_PROBE, text.c_str()));
    text = "second:";
    EXPECT_TRUE(AfxPostTextMessage(wnd, WM_TEXT_PROBE, text.c_str()));
    // A 1000-character text checks that long texts arrive whole.
    text.assign(1000, 'x');
    EXPECT_TRUE(AfxPostTextMessage(wnd, WM_TEXT_PROBE, text.c_str()));
    afxtest::ProcessEvents();
    const std::vector<std::string> want = {"first:|first:", "second:|second:", text + "|" + text};
    EXPECT_EQ(wnd.texts, want);

    // A message whose window is gone is dropped with its texts (the sanitizer builds see a leak).
    HWND dead = wnd.GetSafeHwnd();
    // Posted while the window still exists, then destroyed before processing, so the handler never
    // runs and texts stays at three entries.
    EXPECT_TRUE(AfxPostTextMessage(dead, WM_TEXT_PROBE, "late:"));
    wnd.DestroyWindow();
    afxtest::ProcessEvents();
    EXPECT_EQ(wnd.texts.size(), 3u);
    // Once the window is destroyed its handle no longer takes posts, so the call fails.
    EXPECT_FALSE(AfxPostTextMessage(dead, WM_TEXT_PROBE, "dead:"));
}

TEST(FullScreen, ADialogKeepsItsKeysFromTheWindowsAroundIt)
{
    Host host;
    // Both the key sent to the dialog and the key typed into its Edit control reach the dialog's
    // PreTranslateMessage; the typed 'a' arrives as the virtual key 'A'.
    afxtest::PressKey(host.dlg, VK_SPACE);
    afxtest::TypeText(host.dlg.GetDlgItem(1001)->GetSafeHwnd(), "a");
    EXPECT_EQ(host.dlg.keys, (std::vector<UINT>{VK_SPACE, 'A'}));
    EXPECT_TRUE(host.frame.keys.empty());
    CString typed;
    host.dlg.GetDlgItemText(1001, typed);
    EXPECT_EQ(typed, "a") << "the control still gets its key";

    // Outside a dialog the walk goes on to the ancestors.
    CWnd child;
    // A plain child of the frame, placed below the dialog inside the 640 by 480 frame, with no
    // dialog between it and the frame.
    child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 300, 50, 350), &host.frame,
                   0);
    afxtest::PressKey(child, VK_SPACE);
    // With no dialog in the chain, the frame's PreTranslateMessage is reached and records the key.
    EXPECT_EQ(host.frame.keys, std::vector<UINT>{VK_SPACE});
}

} // namespace
