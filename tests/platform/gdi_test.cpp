// Drawing: ternary raster operations over colour and monochrome bitmaps, the colour conversion
// rules between them, icons, and painting through message maps.

#include <cstring>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/mouse_hooks.h"

namespace {

// Exact colours, compared as whole COLORREF values against GetPixel results.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A memory context with its own bitmap (colour or monochrome) of w x h.
struct MemSurface
{
    // Memory device context that draws into bitmap while it is selected.
    CDC dc;
    CBitmap bitmap;
    // The bitmap that SelectObject displaced; the destructor puts it back, and the image-list test
    // swaps it by hand and stores it again.
    CBitmap *old = nullptr;
    MemSurface(int w, int h, bool mono)
    {
        // Passing nullptr makes the memory context compatible with the screen.
        dc.CreateCompatibleDC(nullptr);
        // Monochrome means one plane of one bit per pixel; the colour branch takes the screen's
        // format, which the conversion test expects to be 32 bits per pixel.
        if (mono)
            bitmap.CreateBitmap(w, h, 1, 1, nullptr);
        else {
            CClientDC screen(nullptr);
            bitmap.CreateCompatibleBitmap(&screen, w, h);
        }
        // Selecting the bitmap makes every drawing call on dc land in it.
        old = dc.SelectObject(&bitmap);
    }
    // Members are destroyed in reverse order, so bitmap dies before dc; putting old back first
    // releases it from dc, since a selected bitmap cannot be deleted.
    ~MemSurface() { dc.SelectObject(old); }
};

// Destination row: red, blue; source row: white, black (monochrome), brush green.
// 0xE20746 puts the brush where the source is 1 and keeps the destination where it is 0;
// 0xB8074A does the opposite.
TEST(RasterOps, TernaryCodesOnColourDestinationWithMonochromeSource)
{
    // One raster code with the expected colours of destination pixels 0 and 1.
    struct Case
    {
        DWORD rop;
        COLORREF expect0, expect1;
    } cases[] = {
        {0x00E20746, kGreen, kBlue}, // source 1 -> brush, source 0 -> destination
        {0x00B8074A, kRed, kGreen},  // source 1 -> destination, source 0 -> brush
        {SRCCOPY, kWhite, RGB(0, 0, 0)}, {SRCAND, kRed, RGB(0, 0, 0)}, {SRCPAINT, kWhite, kBlue},
    };
    // For SRCAND, pixel 0 is red AND white = red and pixel 1 is blue AND black = black; SRCPAINT
    // gives red OR white = white and blue OR black = blue.
    for (const Case &c : cases) {
        // Fresh surfaces on every pass, so one code's result never feeds the next.
        MemSurface dst(2, 1, false), src(2, 1, true);
        dst.dc.SetPixel(0, 0, kRed);
        dst.dc.SetPixel(1, 0, kBlue);
        // In a monochrome bitmap white is stored as 1 and black as 0.
        src.dc.SetPixel(0, 0, kWhite); // bit 1
        src.dc.SetPixel(1, 0, RGB(0, 0, 0));
        // Monochrome onto colour: 1 bits take the background colour, 0 bits the text colour.
        dst.dc.SetBkColor(kWhite);
        dst.dc.SetTextColor(RGB(0, 0, 0));
        CBrush brush(kGreen);
        // Ternary codes take their pattern from the destination's selected brush; the old brush
        // goes back before brush is destroyed at the end of the pass.
        CBrush *oldBrush = dst.dc.SelectObject(&brush);
        ASSERT_TRUE(dst.dc.BitBlt(0, 0, 2, 1, &src.dc, 0, 0, c.rop));
        dst.dc.SelectObject(oldBrush);
        // std::hex prints the raster code in hexadecimal on failure.
        EXPECT_EQ(dst.dc.GetPixel(0, 0), c.expect0) << std::hex << c.rop;
        EXPECT_EQ(dst.dc.GetPixel(1, 0), c.expect1) << std::hex << c.rop;
    }
}

// Both bitmaps are monochrome, so no colour conversion applies and the codes act on the bits
// directly.
TEST(RasterOps, TernaryCodesOnMonochromeBitmaps)
{
    // Destination bits 1 1 0 0, source bits 1 0 1 0, brush white (1) then black (0).
    for (COLORREF brushColour : {kWhite, RGB(0, 0, 0)}) {
        MemSurface dst(4, 1, true), src(4, 1, true);
        // 0 is black, which is bit 0 in a monochrome bitmap.
        const COLORREF d[4] = {kWhite, kWhite, 0, 0}, s[4] = {kWhite, 0, kWhite, 0};
        for (int i = 0; i < 4; ++i) {
            dst.dc.SetPixel(i, 0, d[i]);
            src.dc.SetPixel(i, 0, s[i]);
        }
        CBrush brush(brushColour);
        // The previous brush is not saved; the stock brushes selected at the end of the pass keep
        // this brush from staying selected when it is destroyed.
        dst.dc.SelectObject(&brush);
        // Holds dst's original bits, so the second code runs over the same input after dst has
        // changed.
        MemSurface copy(4, 1, true);
        // This copy must happen before dst is overwritten by the next call.
        copy.dc.BitBlt(0, 0, 4, 1, &dst.dc, 0, 0, SRCCOPY);
        dst.dc.BitBlt(0, 0, 4, 1, &src.dc, 0, 0, 0x00E20746);
        copy.dc.SelectObject(&brush);
        copy.dc.BitBlt(0, 0, 4, 1, &src.dc, 0, 0, 0x00B8074A);
        for (int i = 0; i < 4; ++i) {
            // For i = 1 the source bit is 0, so dst keeps its white and copy takes the brush
            // colour.
            EXPECT_EQ(dst.dc.GetPixel(i, 0), s[i] ? brushColour : d[i]) << i;
            EXPECT_EQ(copy.dc.GetPixel(i, 0), s[i] ? d[i] : brushColour) << i;
        }
        dst.dc.SelectStockObject(WHITE_BRUSH);
        copy.dc.SelectStockObject(WHITE_BRUSH);
    }
}

// When a colour source is copied to monochrome, pixels equal to the source's background colour
// become 1 (white) and every other pixel becomes 0 (black).
TEST(RasterOps, ColourToMonochromeUsesTheSourceBackgroundColour)
{
    MemSurface colour(3, 1, false), mask(3, 1, true);
    colour.dc.SetPixel(0, 0, RGB(192, 192, 192));
    colour.dc.SetPixel(1, 0, kRed);
    colour.dc.SetPixel(2, 0, kWhite);
    // The background colour of the source context, not of the mask, is the one compared.
    colour.dc.SetBkColor(RGB(192, 192, 192));
    mask.dc.BitBlt(0, 0, 3, 1, &colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(mask.dc.GetPixel(1, 0), 0u);
    EXPECT_EQ(mask.dc.GetPixel(2, 0), 0u); // white is not the background colour

    // A compatible bitmap of a fresh memory context is monochrome; of the screen, colour.
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap mono, full;
    CClientDC screen(nullptr);
    // A fresh memory context holds a one-bit default bitmap, so a bitmap made compatible with it
    // is monochrome.
    mono.CreateCompatibleBitmap(&mem, 2, 2);
    full.CreateCompatibleBitmap(&screen, 2, 2);
    BITMAP a{}, b{};
    mono.GetBitmap(&a);
    full.GetBitmap(&b);
    EXPECT_EQ(a.bmBitsPixel, 1);
    EXPECT_EQ(b.bmBitsPixel, 32);
}

TEST(RasterOps, StretchAndPatternOperations)
{
    MemSurface src(2, 1, false), dst(4, 2, false);
    src.dc.SetPixel(0, 0, kRed);
    src.dc.SetPixel(1, 0, kBlue);
    // COLORONCOLOR drops or repeats pixels without blending, so stretched pixels keep their exact
    // colours.
    dst.dc.SetStretchBltMode(COLORONCOLOR);
    // Stretching 2 by 1 to 4 by 2 turns each source pixel into a 2 by 2 block: columns 0 and 1 are
    // red, 2 and 3 blue.
    ASSERT_TRUE(dst.dc.StretchBlt(0, 0, 4, 2, &src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.dc.GetPixel(1, 1), kRed);
    EXPECT_EQ(dst.dc.GetPixel(2, 0), kBlue);
    // WHITENESS fills with white regardless of the brush.
    dst.dc.PatBlt(0, 0, 4, 2, WHITENESS);
    EXPECT_EQ(dst.dc.GetPixel(3, 1), kWhite);
    // DSTINVERT turns the white pixel into black, 0.
    dst.dc.PatBlt(0, 0, 1, 1, DSTINVERT);
    EXPECT_EQ(dst.dc.GetPixel(0, 0), 0u);
    // Drawing is clipped to the bitmap and to the clip rectangle.
    dst.dc.IntersectClipRect(0, 0, 2, 2);
    // Only the part inside both the 4 by 2 bitmap and the 2 by 2 clip is painted, so column 2
    // keeps the white from WHITENESS.
    dst.dc.FillSolidRect(-5, -5, 20, 20, kGreen);
    EXPECT_EQ(dst.dc.GetPixel(1, 1), kGreen);
    EXPECT_EQ(dst.dc.GetPixel(2, 1), kWhite);
    EXPECT_EQ(dst.dc.GetBkColor(), kGreen); // FillSolidRect leaves its colour as background
}

TEST(Drawing, EdgesAndThreeDRectangles)
{
    MemSurface s(6, 6, false);
    s.dc.FillSolidRect(0, 0, 6, 6, kWhite);
    // The first colour draws the top and left edges, the second the bottom and right.
    s.dc.Draw3dRect(0, 0, 6, 6, kRed, kBlue);
    EXPECT_EQ(s.dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(s.dc.GetPixel(4, 0), kRed);
    EXPECT_EQ(s.dc.GetPixel(5, 0), kBlue); // the top-right corner belongs to the right edge
    // The bottom-left corner takes the bottom-right colour, so the bottom edge includes it.
    EXPECT_EQ(s.dc.GetPixel(0, 5), kBlue);
    EXPECT_EQ(s.dc.GetPixel(2, 2), kWhite);

    CRect r(0, 0, 6, 6);
    // A sunken edge is two one-pixel rings, and BF_ADJUST shrinks r by both: 6 by 6 at the origin
    // becomes (2, 2, 4, 4).
    s.dc.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // The outer ring uses the shadow colour at top-left and the highlight at bottom-right; the
    // inner ring uses the dark shadow and the light colour.
    EXPECT_EQ(s.dc.GetPixel(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.dc.GetPixel(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(s.dc.GetPixel(5, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.dc.GetPixel(4, 4), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(r, CRect(2, 2, 4, 4));
}

TEST(Drawing, IconsHaveTheirHotspotAtTheCentreAndAMask)
{
    // A 4 by 4 icon drawn by the callback; pixels in the magenta key colour become the transparent
    // part of the mask.
    AfxRegisterIconResource(
        9901, 4, 4,
        [](CDC &dc, int cx, int cy) {
            dc.FillSolidRect(0, 0, cx, cy, RGB(255, 0, 255)); // transparent
            dc.FillSolidRect(1, 1, 2, 2, kRed);
        },
        RGB(255, 0, 255));
    HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(9901));
    ASSERT_NE(icon, nullptr);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    // The hotspot sits at the centre, 4 / 2 = 2 on each axis.
    EXPECT_EQ(ii.xHotspot, 2u);
    EXPECT_EQ(ii.yHotspot, 2u);
    // GetIconInfo hands the caller its own copies of both bitmaps, which are deleted here.
    DeleteObject(ii.hbmMask);
    DeleteObject(ii.hbmColor);

    MemSurface s(4, 4, false);
    s.dc.FillSolidRect(0, 0, 4, 4, kBlue);
    // Masked pixels keep the blue background and the 2 by 2 red square lands at (1, 1).
    s.dc.DrawState(CPoint(0, 0), CSize(4, 4), icon, DSS_NORMAL);
    EXPECT_EQ(s.dc.GetPixel(0, 0), kBlue);
    EXPECT_EQ(s.dc.GetPixel(1, 1), kRed);
    s.dc.FillSolidRect(0, 0, 4, 4, kBlue);
    // A disabled icon paints its opaque pixels in the shadow colour; (3, 3) lies outside the
    // opaque square (1..2), so the highlight there is drawn offset from it.
    s.dc.DrawState(CPoint(0, 0), CSize(4, 4), icon, DSS_DISABLED);
    EXPECT_EQ(s.dc.GetPixel(1, 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.dc.GetPixel(3, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.dc.GetPixel(0, 0), kBlue);
    // The first destroy succeeds and the second fails, because the handle is already gone.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    // 9902 was never registered, so loading it gives nullptr.
    EXPECT_EQ(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(9902)), nullptr);
}

TEST(Drawing, SelectedBitmapsCannotBeDeletedOrSelectedTwice)
{
    CBitmap bm;
    CClientDC screen(nullptr);
    bm.CreateCompatibleBitmap(&screen, 2, 2);
    CDC a, b;
    a.CreateCompatibleDC(nullptr);
    b.CreateCompatibleDC(nullptr);
    CBitmap *old = a.SelectObject(&bm);
    // A bitmap already selected into one context cannot be selected into another; SelectObject
    // reports this with nullptr.
    EXPECT_EQ(b.SelectObject(&bm), nullptr);
    // Deleting fails while a is still holding the bitmap, and succeeds once the old bitmap is
    // selected back.
    EXPECT_FALSE(bm.DeleteObject());
    a.SelectObject(old);
    EXPECT_TRUE(bm.DeleteObject());
}

// ---- painting through message maps ---------------------------------------------------------

class CPaintProbe : public CWnd
{
public:
    // Counts OnPaint calls, so the test can see that painting ran.
    int paints = 0;
    void OnPaint()
    {
        ++paints;
        // CPaintDC brackets the paint, which validates the update region so the window stops
        // receiving WM_PAINT.
        CPaintDC dc(this);
        // Only the top-left 10 by 10 is painted; the rest keeps the window's own background.
        dc.FillSolidRect(0, 0, 10, 10, kRed);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintProbe, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class COwnerButton : public CButton
{
public:
    int draws = 0;
    int reflected = 0;
    // itemState from the last DrawItem call, read to check ODS_DISABLED after the button is
    // disabled.
    UINT lastState = 0;
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++draws;
        lastState = dis->itemState;
        // Wraps the context handle from the draw struct so the CDC helpers can draw on it.
        CDC *dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, kBlue);
    }
    BOOL OnClicked()
    {
        ++reflected;
        return FALSE; // the parent still hears of it
    }
    DECLARE_MESSAGE_MAP()
};

// The _EX reflection form uses OnClicked's result: FALSE lets the parent's handler run too.
BEGIN_MESSAGE_MAP(COwnerButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &COwnerButton::OnClicked)
END_MESSAGE_MAP()

class CButtonParent : public CWnd
{
public:
    int clicks = 0;
    // Bound to BN_CLICKED from control id 300, the id the button is created with.
    void OnButton() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonParent, CWnd)
    ON_BN_CLICKED(300, &CButtonParent::OnButton)
END_MESSAGE_MAP()

TEST(Painting, PaintMessagesDrawOnTheWindowAndOthersKeepTheToolkitLook)
{
    CPaintProbe wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "paint", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    // UpdateWindow sends WM_PAINT at once when the update region is not empty.
    wnd.UpdateWindow();
    EXPECT_GE(wnd.paints, 1);
    {
        CClientDC dc(&wnd);
        EXPECT_EQ(dc.GetPixel(5, 5), kRed);
        // (20, 20) is outside the red square, so it shows the background in COLOR_BTNFACE.
        EXPECT_EQ(dc.GetPixel(20, 20), GetSysColor(COLOR_BTNFACE));
    }
    wnd.DestroyWindow();
}

TEST(Painting, OwnerDrawnButtonsPaintThroughDrawItemAndReflectClicks)
{
    CButtonParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 60),
                                nullptr, 0));
    COwnerButton button;
    // BS_OWNERDRAW routes painting to DrawItem, and id 300 matches the parent's message map entry.
    ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(5, 5, 45, 25),
                              &parent, 300));
    button.UpdateWindow();
    EXPECT_GE(button.draws, 1);
    CClientDC dc(&button);
    // (3, 3) lies inside the 40 by 20 client area that DrawItem filled with blue.
    EXPECT_EQ(dc.GetPixel(3, 3), kBlue);
    button.EnableWindow(FALSE);
    // Repainting after disabling lets DrawItem record the ODS_DISABLED state.
    button.UpdateWindow();
    EXPECT_TRUE(button.lastState & ODS_DISABLED);
    button.EnableWindow(TRUE);

    // A press and release inside the button make one click, seen first by reflection and then by
    // the parent.
    afxtest::SimulateMouse(button.m_hWnd, WM_LBUTTONDOWN, POINT{4, 4});
    afxtest::SimulateMouse(button.m_hWnd, WM_LBUTTONUP, POINT{4, 4});
    EXPECT_EQ(button.reflected, 1);
    EXPECT_EQ(parent.clicks, 1);
    parent.DestroyWindow();
}

class CTrackProbe : public CWnd
{
public:
    // Counts of delivered hover and leave notifications.
    int hovers = 0, leaves = 0;
    void OnMouseHover(UINT, CPoint) { ++hovers; }
    void OnMouseLeave() { ++leaves; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTrackProbe, CWnd)
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

TEST(MouseTracking, HoverAndLeaveAreEachDeliveredOncePerRequest)
{
    CTrackProbe wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "track", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    // No TrackMouseEvent request is active yet, so no WM_MOUSELEAVE is delivered.
    afxtest::SimulateMouseLeave(wnd.m_hWnd);
    EXPECT_EQ(wnd.leaves, 0); // nobody asked
    // Fields in order: struct size, hover and leave flags, the tracked window, and a hover time of
    // 1.
    TRACKMOUSEEVENT tme{sizeof tme, TME_HOVER | TME_LEAVE, wnd.m_hWnd, 1};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    // Hover tracking ends once a hover is delivered, so the second attempt is refused.
    EXPECT_TRUE(afxtest::FireMouseHover(wnd.m_hWnd));
    EXPECT_FALSE(afxtest::FireMouseHover(wnd.m_hWnd));
    // Only the leave request is still active after the hover.
    EXPECT_EQ(afxtest::TrackedMouseEvents(wnd.m_hWnd), DWORD(TME_LEAVE));
    afxtest::SimulateMouseLeave(wnd.m_hWnd);
    // The leave request is used up by the first leave, so the second is not delivered.
    afxtest::SimulateMouseLeave(wnd.m_hWnd);
    EXPECT_EQ(wnd.hovers, 1);
    EXPECT_EQ(wnd.leaves, 1);
    wnd.DestroyWindow();
}

class CTipHost : public CWnd
{
public:
    // Fills the notification's fixed szText buffer, which the tooltip reads as the callback text.
    void OnNeedText(NMHDR *hdr, LRESULT *)
    {
        std::strcpy(reinterpret_cast<NMTTDISPINFO *>(hdr)->szText, "asked");
    }
    DECLARE_MESSAGE_MAP()
};

// Answers TTN_GETDISPINFO only for tool id 5, the id of the callback tool.
BEGIN_MESSAGE_MAP(CTipHost, CWnd)
    ON_NOTIFY(TTN_GETDISPINFO, 5, &CTipHost::OnNeedText)
END_MESSAGE_MAP()

TEST(Tooltips, CallbackTextDelayWidthAndActivation)
{
    CTipHost host;
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 80, 80), nullptr, 0));
    CWnd child;
    ASSERT_TRUE(
        child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &host, 7));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host));
    ASSERT_TRUE(tip.AddTool(&child, "one two three four"));
    // A window that already has a tool cannot get a second one this way.
    EXPECT_FALSE(tip.AddTool(&child, "again"));
    // SetDelayTime sets the initial delay; the test expects the auto-pop delay to follow at ten
    // times that, 100 to 1000.
    tip.SetDelayTime(100);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 100);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 1000);
    // SetMaxTipWidth returns the previous width, -1 meaning no limit before.
    EXPECT_EQ(tip.SetMaxTipWidth(1), -1);

    // A mouse move at (3, 3) in the child's client area, the area of the first tool.
    MSG msg{child.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), 0, 0, 0};
    // Relaying starts the initial-delay timer; nothing shows until that timer fires.
    tip.RelayEvent(&msg);
    EXPECT_FALSE(tip.IsTipShown());
    ASSERT_TRUE(afxtest::FireTimer(tip.m_hWnd, 1)); // the initial delay
    EXPECT_TRUE(tip.IsTipShown());
    // With a maximum width of 1 pixel every word goes on its own line.
    EXPECT_EQ(tip.GetShownText(), CString("one\ntwo\nthree\nfour")); // wrapped at 1 pixel
    // Deactivating hides a tip that is shown.
    tip.Activate(FALSE);
    EXPECT_FALSE(tip.IsTipShown());
    tip.UpdateTipText("new", &child);
    CString text;
    tip.GetText(text, &child);
    EXPECT_EQ(text, CString("new"));
    // A tool with an id asks its window for callback text.
    CRect area(50, 50, 70, 70);
    // The tool is keyed by host and id 5; LPSTR_TEXTCALLBACK makes GetText ask the host through
    // TTN_GETDISPINFO.
    ASSERT_TRUE(tip.AddTool(&host, LPSTR_TEXTCALLBACK, area, 5));
    tip.GetText(text, &host, 5);
    EXPECT_EQ(text, CString("asked"));
    host.DestroyWindow();
}

} // namespace

namespace {

TEST(Drawing, TextFormatsMeasureAndPlaceText)
{
    MemSurface s(120, 40, false);
    s.dc.FillSolidRect(0, 0, 120, 40, kWhite);
    const CSize extent = s.dc.GetTextExtent(CString("Wide"));
    // An empty rectangle at (10, 5); DT_CALCRECT widens and heightens it to the text's size
    // without drawing.
    CRect calc(10, 5, 10, 5);
    const int height = s.dc.DrawText("Wide", -1, calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.Width(), extent.cx);
    EXPECT_EQ(calc.Height(), height);
    // (12, 10) lies inside the measured rectangle, so white there shows nothing was drawn.
    EXPECT_EQ(s.dc.GetPixel(12, 10), kWhite); // measuring draws nothing

    // Centred on one line: ink only in the middle band, none at the edges.
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetTextColor(kRed);
    CRect box(0, 0, 120, 40);
    s.dc.DrawText("&Wide", -1, box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The bounds start past the opposite edges so any ink pixel narrows them; with no ink right
    // stays below left and the assertion fails.
    int left = 120, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (s.dc.GetPixel(x, y) != kWhite) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    // The ink's centre should be near the box centre, 120 / 2 = 60 across and 40 / 2 = 20 down.
    EXPECT_NEAR((left + right) / 2, 60, 4);
    EXPECT_NEAR((top + bottom) / 2, 20, 5);
    EXPECT_LE(right - left + 1, extent.cx); // the prefix character is not drawn

    // An opaque background fills behind the text.
    s.dc.SetBkMode(OPAQUE);
    s.dc.SetBkColor(kBlue);
    s.dc.TextOut(0, 0, CString("W"));
    // The bottom row of the text cell at x = 0 shows the blue background filled behind the glyph.
    EXPECT_EQ(s.dc.GetPixel(0, extent.cy - 1), kBlue);
}

TEST(ImageLists, BitmapsSplitIntoMaskedCells)
{
    // An 8 by 4 strip that the image list splits into two 4 by 4 cells.
    MemSurface strip(8, 4, false);
    strip.dc.FillSolidRect(0, 0, 8, 4, RGB(192, 192, 192));
    strip.dc.FillSolidRect(1, 1, 2, 2, kRed);
    strip.dc.FillSolidRect(5, 1, 2, 2, kBlue);
    strip.dc.SelectObject(strip.old); // deselect before adding
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_MASK | ILC_COLOR32, 2, 0));
    // Add returns the index of the first image added; 8 / 4 gives two images, and grey becomes the
    // transparent mask colour.
    EXPECT_EQ(list.Add(&strip.bitmap, RGB(192, 192, 192)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    // Selecting the bitmap again and storing the result in old keeps the destructor's restore
    // correct.
    strip.old = strip.dc.SelectObject(&strip.bitmap);

    MemSurface target(4, 4, false);
    target.dc.FillSolidRect(0, 0, 4, 4, kGreen);
    // Image 1 comes from columns 4 to 7: its grey corner stays transparent over green and its blue
    // square starts at (1, 1).
    ASSERT_TRUE(list.Draw(&target.dc, 1, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_EQ(target.dc.GetPixel(0, 0), kGreen);
    EXPECT_EQ(target.dc.GetPixel(1, 1), kBlue);
    // Image 0 holds the red square at 1..2, so drawing it as an icon puts red at (2, 2).
    HICON icon = list.ExtractIcon(0);
    ASSERT_NE(icon, nullptr);
    target.dc.DrawIcon(0, 0, icon);
    EXPECT_EQ(target.dc.GetPixel(2, 2), kRed);
    DestroyIcon(icon);
    // Index 2 is past the two images, so no icon is made.
    EXPECT_EQ(list.ExtractIcon(2), nullptr);
}

TEST(Registry, ValuesRoundTripAndMissingKeysFailToOpen)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Quill\\Missing", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Quill\\Test", 0, nullptr, 0, KEY_WRITE,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char text[] = "值 value";
    // sizeof text includes the terminating NUL, so the stored length counts it.
    RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(text), sizeof text);
    DWORD number = 42;
    RegSetValueEx(key, "n", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number), 4);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Quill\\Test", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char buffer[8];
    DWORD size = sizeof buffer, type = 0;
    // The 8-byte buffer is too small, so the query fails with ERROR_MORE_DATA and sets size to the
    // length needed.
    EXPECT_EQ(
        RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text);
    char big[64];
    size = sizeof big;
    ASSERT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE *>(big), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_STREQ(big, text);
    DWORD read = 0;
    size = sizeof read;
    // The value was written as "n" and is read as "N", so value names match without regard to
    // case.
    ASSERT_EQ(RegQueryValueEx(key, "N", nullptr, &type, reinterpret_cast<BYTE *>(&read), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(read, 42u);
    // A missing value is reported even when every output parameter is null.
    EXPECT_EQ(RegQueryValueEx(key, "absent", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

} // namespace
