// The owner-drawn bitmap button: colour offsets, the flat hover look, clicks and check boxes,
// images drawn into memory contexts, the address and the tooltip.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "controls/btnst.h"
#include "platform/testing/hooks.h"
#include "platform/testing/menu_hooks.h"
#include "platform/testing/mouse_hooks.h"

namespace {

// Ids of the button control, the registered icon, the menu template and one command in that menu.
constexpr UINT kIdButton = 400;
constexpr UINT kIconRed = 9950;
constexpr UINT kDropDownMenu = 9951, kMenuCommand = 4011;

// Counts the button's BN_CLICKED notifications and the menu command that reach the parent, for the
// tests to compare.
class CHostWnd : public CWnd
{
public:
    int clicks = 0;
    int menuCommands = 0;
    void OnButton() { ++clicks; }
    void OnMenuCommand() { ++menuCommands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
    ON_BN_CLICKED(kIdButton, &CHostWnd::OnButton)
    ON_COMMAND(kMenuCommand, &CHostWnd::OnMenuCommand)
END_MESSAGE_MAP()

// A dialog-like host with one ordinary button subclassed as a CButtonST.
struct ButtonFixture
{
    CHostWnd host;
    CButtonST button;
    // The button is created as an ordinary CButton and detached, so the temporary object can go
    // out of scope without destroying the window; CButtonST then subclasses it by handle and
    // switches it to BS_OWNERDRAW.
    explicit ButtonFixture(DWORD buttonStyle = BS_PUSHBUTTON, const char *caption = "")
    {
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr,
                      0);
        CButton plain;
        plain.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | buttonStyle,
                     CRect(10, 10, 70, 40), &host, kIdButton);
        HWND h = plain.Detach();
        button.SubclassWindow(h);
    }
    // Destroying the host also destroys the child button.
    ~ButtonFixture() { host.DestroyWindow(); }
};

void RegisterRedIcon()
{
    // An 8 x 8 icon with a magenta background, passed last as its transparent colour, and a 6 x 6
    // red square starting at (1, 1).
    AfxRegisterIconResource(
        kIconRed, 8, 8,
        [](CDC &dc, int cx, int cy) {
            dc.FillSolidRect(0, 0, cx, cy, RGB(255, 0, 255));
            dc.FillSolidRect(1, 1, 6, 6, RGB(255, 0, 0));
        },
        RGB(255, 0, 255));
}

// Draws the button into a fresh 40 x 20 colour bitmap and returns the context holding it.
struct ButtonCanvas
{
    CDC dc;
    CBitmap bitmap;
    CBitmap *old;
    ButtonCanvas()
    {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 40, 20);
        old = dc.SelectObject(&bitmap);
    }
    ~ButtonCanvas() { dc.SelectObject(old); }
    void Draw(CButtonST &button, UINT state = 0)
    {
        // Calls DrawItem directly on the memory context, with the whole 40 x 20 rectangle,
        // ODA_DRAWENTIRE and the given state, without painting the window.
        DRAWITEMSTRUCT dis{
            ODT_BUTTON,      kIdButton,          0, ODA_DRAWENTIRE, state, button.m_hWnd,
            dc.GetSafeHdc(), RECT{0, 0, 40, 20}, 0};
        button.DrawItem(&dis);
    }
};

TEST(ButtonST, OffsetColorMovesAllChannelsAlikeAndRejectsBadArguments)
{
    struct Case
    {
        int slot;
        short offset;
        DWORD result;
        COLORREF expect;
    } cases[] = {
        {0, 100, 0, RGB(255, 155, 105)}, {0, -80, 0, RGB(150, 50, 0)},
        {0, 255, 0, RGB(255, 155, 105)}, {0, -255, 0, RGB(150, 50, 0)},
        {0, 0, 0, RGB(200, 100, 50)},    {0, 256, 5, RGB(200, 100, 50)},
        {0, -256, 5, RGB(200, 100, 50)}, {0, 21331, 5, RGB(200, 100, 50)},
        {5, 10, 0, RGB(210, 110, 60)},   {6, 10, 3, RGB(200, 100, 50)},
    };
    for (const Case &c : cases) {
        CButtonST button;
        // Slot 6 does not exist, so the colour is set and read back in slot 0 to show that nothing
        // changed.
        const BYTE slot = BYTE(c.slot <= 5 ? c.slot : 0);
        button.SetColor(slot, RGB(200, 100, 50), FALSE);
        EXPECT_EQ(button.OffsetColor(BYTE(c.slot), c.offset, FALSE), c.result)
            << c.slot << " " << c.offset;
        COLORREF got = 0;
        button.GetColor(slot, &got);
        EXPECT_EQ(got, c.expect) << c.slot << " " << c.offset;
    }
    CButtonST fresh;
    COLORREF face = 0;
    // Reading slot 6 fails the same way, with 3; slot 4 of a fresh button starts at the button
    // face colour.
    EXPECT_EQ(fresh.GetColor(6, &face), 3u);
    fresh.GetColor(4, &face);
    EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE));
}

TEST(ButtonST, FlatHoverStartsOnMoveAndEndsOnLeaveFocusDeactivationAndDisabling)
{
    ButtonFixture f;
    EXPECT_EQ(f.button.GetStyle() & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    int step = 0;
    auto hover = [&] { // the pointer moves each time: a window sees no move where none was
        ++step;
        afxtest::SimulateMouse(f.button.m_hWnd, WM_MOUSEMOVE, POINT{4 + step % 2, 5});
        return f.button.m_bMouseOver;
    };
    ASSERT_TRUE(hover());
    // The first hover asks for leave notification, TME_LEAVE only.
    EXPECT_EQ(afxtest::TrackedMouseEvents(f.button.m_hWnd), DWORD(TME_LEAVE));
    afxtest::SimulateMouseLeave(f.button.m_hWnd);
    EXPECT_FALSE(f.button.m_bMouseOver);

    ASSERT_TRUE(hover());
    // Losing focus, the window being deactivated and the button being disabled each end the hover.
    f.button.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(f.button.m_bMouseOver);

    ASSERT_TRUE(hover());
    f.button.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(f.button.m_bMouseOver);

    ASSERT_TRUE(hover());
    f.button.EnableWindow(FALSE);
    EXPECT_FALSE(f.button.m_bMouseOver);
    f.button.EnableWindow(TRUE);

    // A button that is not flat never tracks the hover.
    f.button.SetFlat(FALSE);
    EXPECT_FALSE(hover());
}

TEST(ButtonST, HoverDrawsTheFlatBorderAndTheHoverColours)
{
    ButtonFixture f;
    f.button.SetColor(CButtonST::SlotBackHover, RGB(0, 0, 200), FALSE);
    f.button.SetColor(CButtonST::SlotBackNormal, RGB(0, 200, 0), FALSE);
    ButtonCanvas canvas;
    canvas.Draw(f.button);
    // Not hovered, a flat button draws no border, so even the corner shows the normal background.
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), RGB(0, 200, 0)); // no border while away
    EXPECT_EQ(canvas.dc.GetPixel(20, 10), RGB(0, 200, 0));
    f.button.m_bMouseOver = TRUE;
    canvas.Draw(f.button);
    // Hovered, the border is raised, highlight at the top left and shadow at (39, 19), the last
    // pixel, with the hover colour inside.
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)); // raised border
    EXPECT_EQ(canvas.dc.GetPixel(39, 19), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.dc.GetPixel(20, 10), RGB(0, 0, 200));
    // ODS_SELECTED flips the border to sunken.
    canvas.Draw(f.button, ODS_SELECTED);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), GetSysColor(COLOR_BTNSHADOW)); // sunken when pressed
}

TEST(ButtonST, DoubleClickGivesTwoClicksAndTheParentHearsEach)
{
    ButtonFixture f;
    const HWND h = f.button.m_hWnd;
    afxtest::SimulateMouse(h, WM_LBUTTONDOWN, POINT{5, 5});
    afxtest::SimulateMouse(h, WM_LBUTTONUP, POINT{5, 5});
    afxtest::SimulateMouse(h, WM_LBUTTONDBLCLK, POINT{5, 5});
    afxtest::SimulateMouse(h, WM_LBUTTONUP, POINT{5, 5});
    // The double-click message stands in for the second press and is counted as a click, so the
    // parent hears two.
    EXPECT_EQ(f.host.clicks, 2);
}

TEST(ButtonST, CheckBoxModeTogglesOnClicksAndFollowsCheckMessages)
{
    ButtonFixture f(BS_AUTOCHECKBOX);
    // A BS_AUTOCHECKBOX style puts the button into check-box mode.
    ASSERT_TRUE(f.button.m_bCheckBox);
    const HWND h = f.button.m_hWnd;
    afxtest::SimulateMouse(h, WM_LBUTTONDOWN, POINT{5, 5});
    afxtest::SimulateMouse(h, WM_LBUTTONUP, POINT{5, 5});
    EXPECT_EQ(f.button.GetCheck(), 1);
    EXPECT_EQ(f.host.clicks, 1);
    afxtest::SimulateMouse(h, WM_LBUTTONDOWN, POINT{5, 5});
    afxtest::SimulateMouse(h, WM_LBUTTONUP, POINT{5, 5});
    EXPECT_EQ(f.button.SendMessage(BM_GETCHECK), 0);
    // BST_INDETERMINATE is stored as checked and the unknown value 7 as unchecked.
    f.button.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    EXPECT_EQ(f.button.GetCheck(), 1);
    f.button.SendMessage(BM_SETCHECK, 7);
    EXPECT_EQ(f.button.GetCheck(), 0);

    ButtonFixture push;
    push.button.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(push.button.SendMessage(BM_GETCHECK), 0); // not a check box: nothing changes
}

TEST(ButtonST, DefaultPushButtonReportsItselfAndDrawsTheBlackFrameWhenNotFlat)
{
    ButtonFixture f(BS_DEFPUSHBUTTON);
    // IsDefault reports the default style while m_nButtonType keeps BS_PUSHBUTTON, and
    // WM_GETDLGCODE tells the dialog which kind it is.
    EXPECT_TRUE(f.button.IsDefault());
    EXPECT_EQ(f.button.m_nButtonType, UINT(BS_PUSHBUTTON));
    EXPECT_TRUE(f.button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    ButtonFixture plain;
    EXPECT_TRUE(plain.button.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);

    f.button.SetFlat(FALSE, FALSE);
    ButtonCanvas canvas;
    canvas.Draw(f.button);
    // Not flat, the default button draws a black outer frame with the highlight just inside it at
    // (1, 1).
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), 0u);
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST(ButtonST, GreyCopyIsDrawnWhileAwayAndTheColourIconWhileHovered)
{
    RegisterRedIcon();
    ButtonFixture f;
    // kGrayCopy makes a grey copy in m_icons[1], which is drawn while the pointer is away.
    ASSERT_EQ(f.button.SetIcon(kIconRed, CButtonST::kGrayCopy), 0u);
    EXPECT_EQ(f.button.m_icons[0].dwWidth, 8u);
    ASSERT_NE(f.button.m_icons[1].hIcon, nullptr);
    ButtonCanvas canvas;
    canvas.Draw(f.button);
    // No caption: the 8 x 8 icon is centred at (16, 6) of the 40 x 20 item.
    const BYTE grey = BYTE(0.299 * 255);
    EXPECT_EQ(canvas.dc.GetPixel(19, 9), RGB(grey, grey, grey));
    // (16, 6) is the icon's magenta corner, masked out, so the button face shows through.
    EXPECT_EQ(canvas.dc.GetPixel(16, 6), GetSysColor(COLOR_BTNFACE)); // transparent corner
    f.button.m_bMouseOver = TRUE;
    canvas.Draw(f.button);
    EXPECT_EQ(canvas.dc.GetPixel(19, 9), RGB(255, 0, 0));

    // The same icon for both states, or none for the second: the colour icon everywhere.
    ASSERT_EQ(f.button.SetIcon(kIconRed, 0), 0u);
    f.button.m_bMouseOver = FALSE;
    canvas.Draw(f.button);
    EXPECT_EQ(canvas.dc.GetPixel(19, 9), RGB(255, 0, 0));
    // Disabled: the system's disabled look.
    canvas.Draw(f.button, ODS_DISABLED);
    // Disabled, the ink is drawn in the shadow colour.
    EXPECT_EQ(canvas.dc.GetPixel(19, 9), GetSysColor(COLOR_BTNSHADOW));
}

TEST(ButtonST, BitmapsLeaveTheirTransparentColourShowingTheBackground)
{
    // A 6 x 6 magenta bitmap with a blue 2 x 2 block at (2, 2); centred, it starts at ((40 - 6) /
    // 2, (20 - 6) / 2) = (17, 7), so the blue covers (19, 9) to (20, 10).
    AfxRegisterBitmapResource(9951, 6, 6, [](CDC &dc, int cx, int cy) {
        dc.FillSolidRect(0, 0, cx, cy, RGB(255, 0, 255));
        dc.FillSolidRect(2, 2, 2, 2, RGB(0, 0, 255));
    });
    ButtonFixture f;
    f.button.SetColor(CButtonST::SlotBackNormal, RGB(0, 200, 0), FALSE);
    ASSERT_EQ(f.button.SetBitmapImages(9951, RGB(255, 0, 255)), 0u);
    // An unregistered id returns 1 and leaves the bitmap slot empty, so the image is set again
    // below.
    EXPECT_EQ(f.button.SetBitmapImages(9999, 0), 1u);
    EXPECT_EQ(f.button.m_bitmaps[0].hBitmap, nullptr);
    ASSERT_EQ(f.button.SetBitmapImages(9951, RGB(255, 0, 255)), 0u);
    ButtonCanvas canvas;
    canvas.Draw(f.button);
    // Centred at (17, 7).
    EXPECT_EQ(canvas.dc.GetPixel(17, 7), RGB(0, 200, 0));
    EXPECT_EQ(canvas.dc.GetPixel(19, 9), RGB(0, 0, 255));
    // Disabled: embossed, the image's ink in shadow with a highlight below and right.
    canvas.Draw(f.button, ODS_DISABLED);
    EXPECT_EQ(canvas.dc.GetPixel(19, 9), GetSysColor(COLOR_BTNSHADOW));
    // The highlight is offset one pixel down and right, so (21, 11) lies just past the blue and
    // takes only the highlight.
    EXPECT_EQ(canvas.dc.GetPixel(21, 11), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.dc.GetPixel(17, 7), RGB(0, 200, 0));
}

TEST(ButtonST, AddressIsCutAtTwoHundredFiftyNineCharactersAndOpenedMaximised)
{
    ButtonFixture f;
    std::string longUrl = "http://" + std::string(300, 'a');
    f.button.SetUrl(longUrl.c_str());
    // The address is cut to its first 259 characters.
    EXPECT_EQ(std::string(f.button.m_szUrl), longUrl.substr(0, 259));
    f.button.SetUrl("http://example.org/");
    afxtest::ClearRecords();
    afxtest::SimulateMouse(f.button.m_hWnd, WM_LBUTTONDOWN, POINT{5, 5});
    afxtest::SimulateMouse(f.button.m_hWnd, WM_LBUTTONUP, POINT{5, 5});
    // A click opens the address through the shell with the "open" verb and SW_SHOWMAXIMIZED, and
    // the parent is still notified.
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(afxtest::ShellOpens()[0].file, CString("http://example.org/"));
    EXPECT_EQ(afxtest::ShellOpens()[0].verb, CString("open"));
    EXPECT_EQ(afxtest::ShellOpens()[0].nShowCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(f.host.clicks, 1);
}

TEST(ButtonST, TooltipAndHandCursor)
{
    ButtonFixture f;
    // A null text creates no tooltip control.
    f.button.SetTipText(static_cast<LPCTSTR>(nullptr));
    EXPECT_EQ(f.button.m_tipCtrl.GetSafeHwnd(), nullptr);
    f.button.SetTipText("Play");
    ASSERT_NE(f.button.m_tipCtrl.GetSafeHwnd(), nullptr);
    // The first text creates the control with a maximum width of 400 and one tool.
    EXPECT_EQ(f.button.m_tipCtrl.GetMaxTipWidth(), 400);
    EXPECT_EQ(f.button.m_tipCtrl.GetToolCount(), 1);
    // A second text replaces the text of the same tool rather than adding another; with FALSE the
    // tooltip is left inactive.
    f.button.SetTipText("Pause", FALSE);
    EXPECT_EQ(f.button.m_tipCtrl.GetToolCount(), 1);
    CString text;
    f.button.m_tipCtrl.GetText(text, &f.button, 1);
    EXPECT_EQ(text, CString("Pause"));
    EXPECT_FALSE(f.button.m_tipCtrl.IsActive());

    afxtest::SimulateMouse(f.button.m_hWnd, WM_MOUSEMOVE, POINT{6, 6});
    // Hovering sets the system hand cursor and keeps its handle in m_hHandCursor.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    EXPECT_EQ(f.button.m_hHandCursor, LoadCursor(nullptr, IDC_HAND));
}

TEST(ButtonST, DropDownMenuShowsSubmenuZeroWhileDrawnPressedAndPostsTheChoice)
{
    AfxRegisterMenuTemplate(
        {kDropDownMenu,
         {{0, "Popup", {{kMenuCommand, "&Repeat\tCtrl+R", {}}, {4012, "&Stop", {}}}}}});
    afxtest::ClearPopupMenus();
    ButtonFixture f;
    // An unregistered menu id returns ResultNoImage and leaves no menu loaded.
    EXPECT_EQ(f.button.SetPopupMenu(9999, f.host.m_hWnd), DWORD(CButtonST::ResultNoImage));
    EXPECT_EQ(f.button.m_menu.GetSafeHmenu(), nullptr);
    ASSERT_EQ(f.button.SetPopupMenu(kDropDownMenu, f.host.m_hWnd), DWORD(CButtonST::ResultOk));
    const HMENU popup = f.button.m_menu.GetSubMenu(0)->GetSafeHmenu();
    afxtest::ProcessEvents();

    bool pressedWhileOpen = false;
    std::optional<COLORREF> cornerWhileOpen;
    // The answer runs while the menu is open, recording the pressed flag and the corner pixel at
    // that moment, and then chooses the command.
    afxtest::QueuePopupMenuAnswer([&](const afxtest::PopupMenuRecord &) {
        pressedWhileOpen = f.button.m_bMenuShown;
        cornerWhileOpen = afxtest::WindowPixel(f.button.m_hWnd, POINT{0, 0});
        return kMenuCommand;
    });
    afxtest::SimulateMouse(f.button.m_hWnd, WM_LBUTTONDOWN, POINT{5, 5});
    afxtest::SimulateMouse(f.button.m_hWnd, WM_LBUTTONUP, POINT{5, 5});
    ASSERT_EQ(afxtest::PopupMenus().size(), 1u);
    const afxtest::PopupMenuRecord &shown = afxtest::PopupMenus()[0];
    EXPECT_EQ(shown.hMenu, popup);
    EXPECT_EQ(shown.flags, 0x182u);
    EXPECT_EQ(shown.owner, f.button.m_hWnd);
    CRect rect;
    f.button.GetWindowRect(&rect);
    // The menu opens at the button's bottom-left corner, with the button as owner.
    EXPECT_EQ(shown.x, rect.left);
    EXPECT_EQ(shown.y, rect.bottom);
    // The owner-drawn items were measured by the button's menu, in the XP look it asked for.
    ASSERT_EQ(shown.ownerDrawnSizes.size(), 2u);
    EXPECT_EQ(shown.ownerDrawnSizes[0].cy, std::max(GetSystemMetrics(SM_CYMENU), 22));
    EXPECT_TRUE(pressedWhileOpen);
    EXPECT_EQ(cornerWhileOpen, GetSysColor(COLOR_BTNSHADOW)); // the sunken flat border
    EXPECT_FALSE(f.button.m_bMenuShown);

    // The chosen command is posted to the receiver, so it arrives only once pending events are
    // processed; the click itself is counted too.
    EXPECT_EQ(f.host.menuCommands, 0); // posted, not sent
    afxtest::ProcessEvents();
    EXPECT_EQ(f.host.menuCommands, 1);
    EXPECT_EQ(f.host.clicks, 1);

    // Dismissed: nothing reaches the receiver.
    afxtest::SimulateMouse(f.button.m_hWnd, WM_LBUTTONDOWN, POINT{5, 5});
    // No answer is queued, so the menu is dismissed and no command is posted.
    afxtest::SimulateMouse(f.button.m_hWnd, WM_LBUTTONUP, POINT{5, 5});
    afxtest::ProcessEvents();
    EXPECT_EQ(afxtest::PopupMenus().size(), 2u);
    EXPECT_EQ(f.host.menuCommands, 1);

    // Removing the menu destroys it; a click then shows nothing.
    EXPECT_EQ(f.button.SetPopupMenu(0, nullptr), DWORD(CButtonST::ResultOk));
    EXPECT_EQ(f.button.m_menu.GetSafeHmenu(), nullptr);
    EXPECT_FALSE(IsMenu(popup));
    afxtest::SimulateMouse(f.button.m_hWnd, WM_LBUTTONDOWN, POINT{5, 5});
    afxtest::SimulateMouse(f.button.m_hWnd, WM_LBUTTONUP, POINT{5, 5});
    EXPECT_EQ(afxtest::PopupMenus().size(), 2u);
    // Restores the global draw style that the button's menu changed.
    BCMenu::SetDrawStyle(STYLE_CLASSIC);
}

TEST(ButtonST, MenuCharGoesToTheMenuAndColourMessagesGetTheHollowBrush)
{
    AfxRegisterMenuTemplate(
        {kDropDownMenu,
         {{0, "Popup", {{kMenuCommand, "&Repeat\tCtrl+R", {}}, {4012, "&Stop", {}}}}}});
    ButtonFixture f;
    ASSERT_EQ(f.button.SetPopupMenu(kDropDownMenu, f.host.m_hWnd, FALSE),
              DWORD(CButtonST::ResultOk));
    const HMENU popup = f.button.m_menu.GetSubMenu(0)->GetSafeHmenu();
    // A menu character for the button's own popup is answered by its menu: 's' finds "&Stop" at
    // position 1.
    EXPECT_EQ(f.button.SendMessage(WM_MENUCHAR, MAKEWPARAM('s', MF_POPUP),
                                   reinterpret_cast<LPARAM>(popup)),
              LRESULT(1 | (MNC_EXECUTE << 16)));
    CMenu foreign;
    foreign.CreatePopupMenu();
    foreign.AppendMenu(MF_STRING, 1, "&Stop");
    // A popup the button did not load gets 0.
    EXPECT_EQ(f.button.SendMessage(WM_MENUCHAR, MAKEWPARAM('s', MF_POPUP),
                                   reinterpret_cast<LPARAM>(foreign.GetSafeHmenu())),
              0);

    CClientDC dc(&f.button);
    // The host reflects the colour message to the CButtonST, which returns the hollow stock brush.
    EXPECT_EQ(f.host.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                 reinterpret_cast<LPARAM>(f.button.m_hWnd)),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    // A control without the reflected handler leaves the message to its parent.
    CButton plain;
    plain.Create("plain", WS_CHILD | WS_VISIBLE, CRect(80, 10, 120, 40), &f.host, 401);
    EXPECT_EQ(f.host.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                 reinterpret_cast<LPARAM>(plain.m_hWnd)),
              0);
    // Restores the global draw style in case loading the menu changed it.
    BCMenu::SetDrawStyle(STYLE_CLASSIC);
}

} // namespace
