// The text progress bar: when it repaints, the text it shows and hands back, and its two-coloured
// painting as it reaches the screen; the progress dialog used the way its callers use it.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "controls/progressdlg.h"
#include "controls/textprogressctrl.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "resources/resource.h"

namespace {

// Counts the paint messages that reach the bar.
class CCountingBar : public CTextProgressCtrl
{
public:
    int paints = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++paints;
        return CTextProgressCtrl::WindowProc(message, wParam, lParam);
    }
};

struct BarFixture
{
    CWnd host;
    CCountingBar bar;
    explicit BarFixture(int width = 500)
    {
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, 30), nullptr,
                      0);
        bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 30), &host, IDC_PROGRESS);
        afxtest::ProcessEvents();
    }
    ~BarFixture() { host.DestroyWindow(); }
    // The bar's own surface, as its last paint left it.
    COLORREF Pixel(int x, int y)
    {
        CClientDC dc(&bar);
        return dc.GetPixel(x, y);
    }
};

TEST(TextProgressCtrl, ColoursReadBackAsSet)
{
    CTextProgressCtrl bar;
    bar.SetBarColor(RGB(1, 2, 3));
    bar.SetBgColor(RGB(4, 5, 6));
    bar.SetTextColor(RGB(7, 8, 9));
    bar.SetBarTextColor(RGB(10, 11, 12));
    EXPECT_EQ(bar.GetBarColor(), RGB(1, 2, 3));
    EXPECT_EQ(bar.GetBgColor(), RGB(4, 5, 6));
    EXPECT_EQ(bar.GetTextColor(), RGB(7, 8, 9));
    EXPECT_EQ(bar.GetBarTextColor(), RGB(10, 11, 12));
}

TEST(TextProgressCtrl, RepaintsAtOnceOnlyWhenTheFilledWidthChanges)
{
    CTextProgressCtrl windowless;
    EXPECT_EQ(windowless.SetPos(5), -1);
    EXPECT_EQ(windowless.GetPos(), 0);

    BarFixture f;
    f.bar.SetRange(0, 1000);
    f.bar.SetBarColor(RGB(0, 0, 255));
    f.bar.SetBgColor(RGB(255, 255, 255));
    struct Step
    {
        int pos;
        int previous;
        int paints; // painted at once, without delivering events
        int filled; // filled pixels from the left edge
    };
    // 500 px over 1000: positions 0 and 1 fill 0 px, 3 fills 1 px (1.5 truncated).
    const Step steps[] = {
        {0, 0, 1, 0}, {1, 0, 0, 0}, {3, 1, 1, 1}, {3, 3, 0, 1}, {1000, 3, 1, 500}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.pos);
        f.bar.paints = 0;
        EXPECT_EQ(f.bar.SetPos(s.pos), s.previous);
        EXPECT_EQ(f.bar.paints, s.paints);
        if (s.filled > 0) {
            EXPECT_EQ(f.Pixel(s.filled - 1, 1), RGB(0, 0, 255));
        }
        if (s.filled < 500) {
            EXPECT_EQ(f.Pixel(s.filled, 1), RGB(255, 255, 255));
        }
    }

    // Step and offset move from the current position.
    f.bar.SetPos(0);
    f.bar.SetStep(10);
    EXPECT_EQ(f.bar.StepIt(), 0);
    EXPECT_EQ(f.bar.OffsetPos(-4), 10);
    EXPECT_EQ(f.bar.GetPos(), 6);
}

TEST(TextProgressCtrl, EqualOrReversedBoundsPaintNothingAndDoNotFail)
{
    BarFixture f(100);
    f.bar.SetBgColor(RGB(255, 255, 255));
    f.bar.SetPos(50);
    const COLORREF before = f.Pixel(10, 1);
    for (int upper : {10, 0}) {
        SCOPED_TRACE(upper);
        f.bar.SetRange(10, upper);
        f.bar.SetBgColor(RGB(255, 0, 0));
        f.bar.SetPos(12);
        f.bar.UpdateWindow();
        EXPECT_EQ(f.Pixel(10, 1), before);
    }
}

TEST(TextProgressCtrl, WindowTextReplacesThePercentageAndReadsBackCut)
{
    BarFixture f(300);
    f.bar.SetRange(0, 100);
    f.bar.SetBgColor(RGB(255, 255, 255));
    f.bar.SetTextColor(RGB(255, 0, 0));
    // The leftmost column with text in it (the bar is empty, so anything not white is text): a
    // long text starts further left than "0%".
    auto leftmostText = [&] {
        f.bar.UpdateWindow();
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 30; ++y)
                if (f.Pixel(x, y) != RGB(255, 255, 255))
                    return x;
        return 300;
    };
    f.bar.SetPos(0);
    const int percentLeft = leftmostText();
    ASSERT_LT(percentLeft, 300) << "the percentage is drawn";
    f.bar.SetWindowText("12345 12345 12345");
    EXPECT_LT(leftmostText(), percentLeft - 10);

    // The same text again asks for no paint; another one does.
    afxtest::ProcessEvents();
    f.bar.paints = 0;
    f.bar.SetWindowText("12345 12345 12345");
    afxtest::ProcessEvents();
    EXPECT_EQ(f.bar.paints, 0);
    f.bar.SetWindowText("12345");
    afxtest::ProcessEvents();
    EXPECT_GE(f.bar.paints, 1);

    struct Case
    {
        WPARAM chars;
        std::string expected; // buffer content after the call
        LRESULT answer;
    };
    const Case cases[] = {{10, std::string("12345\0xxxx", 10), 5},
                          {4, std::string("123\0xxxxxx", 10), 3},
                          {1, std::string("\0xxxxxxxxx", 10), 0},
                          {0, std::string("xxxxxxxxxx", 10), 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chars);
        std::string buffer(10, 'x');
        EXPECT_EQ(f.bar.SendMessage(WM_GETTEXT, c.chars, reinterpret_cast<LPARAM>(buffer.data())),
                  c.answer);
        EXPECT_EQ(buffer, c.expected);
    }
    CString text;
    f.bar.GetWindowText(text);
    EXPECT_EQ(text, CString("12345"));
}

TEST(ProgressDlg, CallersSequenceShowsTheTextInTheOtherPartsColour)
{
    // Steps of every caller: create modeless from 380, show, place, set range and colours.
    auto *dlg = new CProgressDlg;
    ASSERT_TRUE(dlg->Create(CProgressDlg::IDD));
    EXPECT_EQ(dlg->m_progress.GetDlgCtrlID(), IDC_PROGRESS);
    EXPECT_EQ(dlg->GetStyle() & (WS_POPUP | WS_CAPTION | WS_SYSMENU), DWORD(WS_POPUP | WS_SYSMENU));
    dlg->ShowWindow(SW_SHOWNORMAL);
    int cx = 0, cy = 0;
    ASSERT_TRUE(afxtest::ScreenSize(cx, cy));
    dlg->MoveWindow(cx / 2 - 250, cy / 2, 500, 30, TRUE);
    dlg->m_progress.MoveWindow(0, 0, 500, 30, TRUE);
    const int count = 4;
    dlg->m_progress.SetRange(0, count);
    for (int i = 0; i < count / 2; ++i) {
        dlg->m_progress.SetPos(i);
        CString text;
        text.Format("正在处理......%d", i * 100 / count);
        dlg->m_progress.SetWindowText(text + "%");
    }
    dlg->m_progress.SetPos(count / 2);
    dlg->m_progress.SetWindowText("");
    afxtest::ProcessEvents();

    // At 50 % with the default colours "50%" straddles the edge: its pixels over the filled
    // half are COLOR_WINDOW, those over the rest COLOR_HIGHLIGHT.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    HWND bar = dlg->m_progress.GetSafeHwnd();
    EXPECT_EQ(afxtest::WindowPixel(bar, POINT{2, 2}), highlight);
    EXPECT_EQ(afxtest::WindowPixel(bar, POINT{497, 2}), window);
    int textOnBar = 0, textOnBk = 0;
    for (int y = 5; y < 25; ++y)
        for (int x = 200; x < 300; ++x) {
            const std::optional<COLORREF> c = afxtest::WindowPixel(bar, POINT{x, y});
            textOnBar += x < 250 && c == window;
            textOnBk += x >= 250 && c == highlight;
        }
    EXPECT_GT(textOnBar, 0);
    EXPECT_GT(textOnBk, 0);

    HWND hDlg = dlg->GetSafeHwnd();
    delete dlg; // destroys the window, as the callers do
    EXPECT_FALSE(IsWindow(hDlg));
}

} // namespace
