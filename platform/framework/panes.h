#pragma once
// Docking panes, the caption (message) bar and the docking manager's settings. A docking pane is
// a window of the frame's docking area with a caption; the frame docks it on the side its
// alignment allows and shows or hides it.

#include <memory>

#include "platform/framework/ribbon.h"
#include "platform/gdi/gdi.h"

class CFrameWndEx;
class CDockablePane;
class CPaneDivider;
struct CCreateContext;

// Control-bar style of a pane: what its caption buttons allow.
#define AFX_CBRS_FLOAT 0x1
#define AFX_CBRS_AUTOHIDE 0x2
#define AFX_CBRS_RESIZE 0x4
#define AFX_CBRS_CLOSE 0x8
#define AFX_DEFAULT_DOCKING_PANE_STYLE                                                             \
    (AFX_CBRS_FLOAT | AFX_CBRS_AUTOHIDE | AFX_CBRS_RESIZE | AFX_CBRS_CLOSE)
// Tab styles of a pane that takes other panes as tabs.
#define AFX_CBRS_REGULAR_TABS 0x20
#define AFX_CBRS_OUTLOOK_TABS 0x40

class CBasePane : public CWnd
{
    DECLARE_DYNAMIC(CBasePane)
public:
    CBasePane() = default;

    // Shows or hides the pane; the delay and activation flags change nothing here.
    virtual void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate);
    // The pane's own shown state, whether or not its frame is on screen.
    virtual BOOL IsVisible() const;
    DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    virtual void SetControlBarStyle(DWORD dwNewStyle) { m_dwControlBarStyle = dwNewStyle; }
    // The sides the pane may dock on (CBRS_ALIGN_ bits).
    virtual void EnableDocking(DWORD dwAlignment) { m_dwEnabledAlignment = dwAlignment; }
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    // The side the pane's style places it on (CBRS_ALIGN_ bits).
    DWORD GetCurrentAlignment() const;

protected:
    DWORD m_dwControlBarStyle = 0;
    DWORD m_dwEnabledAlignment = 0;
};

class CPane : public CBasePane
{
    DECLARE_DYNAMIC(CPane)
public:
    CPane() = default;
};

class CDockablePane : public CPane
{
    DECLARE_DYNAMIC(CDockablePane)
public:
    CDockablePane() = default;
    ~CDockablePane() override;

    virtual BOOL Create(LPCTSTR lpszCaption, CWnd *pParentWnd, const RECT &rect, BOOL bHasGripper,
                        UINT nID, DWORD dwStyle, DWORD dwTabbedStyle = AFX_CBRS_REGULAR_TABS,
                        DWORD dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE,
                        CCreateContext *pContext = nullptr);
    void SetControlBarStyle(DWORD dwNewStyle) override;
    // TRUE while the pane may be pinned to the frame's edge: its style allows it and the frame
    // allows auto-hide panes on the side the pane is on.
    BOOL CanAutoHide() const;
    BOOL HasGripper() const { return m_bHasGripper; }
    DWORD GetTabbedStyle() const { return m_dwTabbedStyle; }
    // TRUE once the frame has docked the pane on one of its sides.
    BOOL IsDocked() const;
    // The side it is docked on (CBRS_ALIGN_ bits); 0 when not docked.
    DWORD GetDockedAlignment() const;
    // The pane's width in the frame, as the docking area lays it out.
    void SetPaneWidth(int nWidth);
    // The divider between the side the pane is docked on and the central area; nullptr while
    // the pane floats or has not been docked.
    CPaneDivider *GetDefaultPaneDivider();
    // Takes the pane out of the frame's sides into its own window at the rectangle (screen
    // coordinates); DockPane puts it back.
    void FloatPane(const CRect &rectFloat);

    // The frame calls this once it has placed the pane.
    void OnDocked(DWORD dwAlignment) { m_dwDockedAlignment = dwAlignment; }

    // The caption's close button hides the pane: its windows and their content stay, and
    // showing or docking the pane brings it back as it was.
    void OnClose();
    DECLARE_MESSAGE_MAP()

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

private:
    BOOL m_bHasGripper = FALSE;
    DWORD m_dwTabbedStyle = 0;
    DWORD m_dwDockedAlignment = 0;
    std::unique_ptr<CPaneDivider> m_pDivider;
};

// The rectangle a docked pane takes, and the side of the frame that holds it and the panes
// docked beside it (the outermost container, which has no parent).
class CPaneContainer
{
public:
    CPaneContainer *GetParentContainer() const { return m_pParent; }
    // Screen coordinates. Unless bIgnoreVisibility, hidden panes take no room.
    void GetWindowRect(CRect &rect, BOOL bIgnoreVisibility = FALSE) const;

private:
    friend class CPaneDivider;
    HWND m_hFrame = nullptr;
    HWND m_hPane = nullptr; // nullptr for the whole side
    DWORD m_dwAlignment = 0;
    CPaneContainer *m_pParent = nullptr;
};

// The movable edge of one side of the frame's docking area.
class CPaneDivider
{
public:
    CPaneDivider(HWND hFrame, DWORD dwAlignment);
    // The side it divides (CBRS_ALIGN_ bits).
    DWORD GetCurrentAlignment() const { return m_side.m_dwAlignment; }
    // The container of the pane; bLeftBar is TRUE for a pane docked on the left or the top.
    CPaneContainer *FindPaneContainer(CDockablePane *pBar, BOOL &bLeftBar);
    // Moves the edge by the offset (x for the left and right sides, y for the top and bottom),
    // within what the frame's central area can give; with bAdjustLayout the frame lays out its
    // view at once.
    void Move(CPoint ptOffset, BOOL bAdjustLayout = TRUE);

private:
    CPaneContainer m_side;
    CPaneContainer m_pane;
};

// The message bar: a line with an image (an icon, else a bitmap) and a text on a background of
// its own colour. On a frame it is docked across the frame's whole width under the ribbon, above
// the docking panes and the central view, which give way to it while it is shown.
class CMFCCaptionBar : public CPane
{
    DECLARE_DYNAMIC(CMFCCaptionBar)
public:
    enum BarElementAlignment { ALIGN_INVALID, ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER };

    CMFCCaptionBar() = default;
    ~CMFCCaptionBar() override;
    BOOL Create(DWORD dwStyle, CWnd *pParentWnd, UINT uID, int nHeight = -1,
                BOOL bIsMessageBarMode = FALSE);
    BOOL IsMessageBarMode() const { return m_bIsMessageBarMode; }
    void SetText(const CString &strText, BarElementAlignment bmpAlignment = ALIGN_LEFT);
    const CString &GetText() const { return m_strText; }
    BarElementAlignment GetTextAlignment() const { return m_textAlignment; }
    // A bitmap resource; pixels of the transparent colour show the background.
    void SetBitmap(UINT uiBmpResID, COLORREF clrTransparent, BOOL bStretch = FALSE,
                   BarElementAlignment bmpAlignment = ALIGN_RIGHT);
    UINT GetBitmapResource() const { return m_uiBmpResID; }
    // An icon takes the bitmap's place; the bar does not own it.
    void SetIcon(HICON hIcon, BarElementAlignment iconAlignment = ALIGN_RIGHT);
    HICON GetIcon() const { return m_hIcon; }
    void SetFlatBorder(BOOL bFlat = TRUE) { m_bFlatBorder = bFlat; }
    BOOL IsFlatBorder() const { return m_bFlatBorder; }
    void SetMargin(int nMargin) { m_nMargin = nMargin; }
    int GetMargin() const { return m_nMargin; }
    // The bar's alignment (CBRS_ALIGN_ bits). The bar stays where it was docked when created.
    void SetPaneAlignment(DWORD dwAlignment) { m_dwPaneAlignment = dwAlignment; }
    DWORD GetPaneAlignment() const { return m_dwPaneAlignment; }
    // The text font; the bar does not own it. nullptr writes with the regular interface font.
    void SetFont(CFont *pFont, BOOL bRedraw = TRUE);
    CFont *GetFont() const { return m_pFont; }

    COLORREF m_clrBarText = RGB(0, 0, 0);
    COLORREF m_clrBarBackground = RGB(255, 255, 225);
    COLORREF m_clrBarBorder = RGB(160, 160, 160);

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;
    // Fills the bar's rectangle before the image and the text are drawn on it.
    virtual void OnDrawBackground(CDC *pDC, CRect rect);

public:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bIsMessageBarMode = FALSE;
    CString m_strText;
    BarElementAlignment m_textAlignment = ALIGN_LEFT;
    UINT m_uiBmpResID = 0;
    CBitmap m_bitmap;
    COLORREF m_clrTransparent = RGB(255, 255, 255);
    BOOL m_bStretch = FALSE;
    BarElementAlignment m_imageAlignment = ALIGN_RIGHT;
    HICON m_hIcon = nullptr;
    BOOL m_bFlatBorder = TRUE;
    int m_nMargin = 4;
    DWORD m_dwPaneAlignment = CBRS_ALIGN_TOP;
    CFont *m_pFont = nullptr;
};

enum AFX_DOCK_TYPE { DT_UNDEFINED = 0, DT_IMMEDIATE = 1, DT_STANDARD = 2, DT_SMART = 0x80 };
enum AFX_SMARTDOCK_THEME {
    AFX_SDT_DEFAULT = 0,
    AFX_SDT_VS2005 = 1,
    AFX_SDT_VS2008 = 2,
};

// Program-wide docking settings (how a dragged pane shows where it will dock).
class CDockingManager
{
public:
    static void SetDockingMode(AFX_DOCK_TYPE dockMode, AFX_SMARTDOCK_THEME theme = AFX_SDT_DEFAULT);
    static AFX_DOCK_TYPE GetDockingMode() { return m_dockModeGlobal; }
    static AFX_SMARTDOCK_THEME GetSmartDockingTheme() { return m_smartDockingTheme; }

private:
    static AFX_DOCK_TYPE m_dockModeGlobal;
    static AFX_SMARTDOCK_THEME m_smartDockingTheme;
};
