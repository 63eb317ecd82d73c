#pragma once
// Owner-drawn bitmap button: an icon or a bitmap beside, above or after its caption, six
// colour slots, a flat look that shows a thin border only while the pointer is over it, an
// optional copy of the parent's background, a check-box mode, a tooltip and an address that a
// click opens. Subclassing an ordinary button makes it owner-drawn.

#include "controls/bcmenu.h"
#include "platform/platform.h"

class CButtonST : public CButton
{
public:
    // Results of the setters.
    enum Result {
        ResultOk = 0,
        ResultNoImage = 1,  // a resource or image cannot be loaded or read
        ResultNoMask = 2,   // a bitmap's mask cannot be made
        ResultBadSlot = 3,  // a colour slot outside 0 to 5
        ResultBadAlign = 4, // an alignment outside 0 to 2
        ResultBadOffset = 5 // a colour offset outside -255 to 255
    };
    // Colour slots.
    enum Slot {
        SlotBackHover = 0, // background while the pointer is over the button or it is pressed
        SlotTextHover = 1,
        SlotBackNormal = 2,
        SlotTextNormal = 3,
        SlotBackFocus = 4,
        SlotTextFocus = 5
    };
    // Image placement.
    enum Align { AlignImageLeft = 0, AlignImageAbove = 1, AlignImageRight = 2 };
    // As the second image: a grey copy of the first.
    static constexpr UINT kGrayCopy = UINT(-2);

    CButtonST();
    ~CButtonST() override;

    DWORD SetIcon(UINT nIconHover, UINT nIconAway = 0);
    DWORD SetIconHandles(HICON hIconHover, HICON hIconAway = nullptr);
    DWORD SetBitmapImages(UINT nBitmapHover, COLORREF crTransHover, UINT nBitmapAway = 0,
                          COLORREF crTransAway = 0);
    DWORD SetBitmapImages(HBITMAP hBitmapHover, COLORREF crTransHover,
                          HBITMAP hBitmapAway = nullptr, COLORREF crTransAway = 0);
    DWORD SetFlat(BOOL bFlat = TRUE, BOOL bRepaint = TRUE);
    DWORD SetAlign(BYTE byAlign, BOOL bRepaint = TRUE);
    DWORD SetCheck(int nCheck, BOOL bRepaint = TRUE);
    int GetCheck() const;
    DWORD ResetColors(BOOL bRepaint = TRUE);
    DWORD SetColor(BYTE bySlot, COLORREF crColor, BOOL bRepaint = TRUE);
    DWORD GetColor(BYTE bySlot, COLORREF *crpColor) const;
    DWORD OffsetColor(BYTE bySlot, short shOffset, BOOL bRepaint = TRUE);
    DWORD SetTrackInactive(BOOL bTrack = TRUE);
    DWORD SetCursorResource(int nCursorId = 0, BOOL bRepaint = TRUE);
    DWORD SetFlatBorder(BOOL bBorder = TRUE, BOOL bRepaint = TRUE);
    DWORD SetFlatFocus(BOOL bFocus, BOOL bRepaint = TRUE);
    void SetTipText(int nText, BOOL bActivate = TRUE);
    void SetTipText(LPCTSTR lpszText, BOOL bActivate = TRUE);
    void EnableTip(BOOL bEnable = TRUE);
    BOOL IsDefault() const { return m_bDefault; }
    void SetTransparent(BOOL bRepaint = FALSE);
    // Loads the drop-down menu a click shows (0 removes it); its submenu 0 pops up and the
    // chosen command is posted to hReceiver. Optional toolbar images for its items.
    DWORD SetPopupMenu(UINT nMenu, HWND hReceiver, BOOL bXPStyle = TRUE, UINT nToolbarID = 0,
                       CSize sizeToolbarIcon = CSize(16, 15),
                       COLORREF crToolbarMask = RGB(192, 192, 192), BOOL bRepaint = TRUE);
    // Keeps at most 259 characters of the address, always terminated.
    DWORD SetUrl(LPCTSTR lpszUrl = nullptr);

    // Overrides.
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // Drawing steps a derived button may replace.
    virtual DWORD DrawBackground(CDC *pDC, CRect *pRect);
    virtual DWORD DrawBorder(CDC *pDC, CRect *pRect);

    // Message handlers.
    BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnKillFocus(CWnd *pNewWnd);
    void OnCancelMode();
    void OnActivate(UINT nState, CWnd *pWndOther, BOOL bMinimized);
    void OnEnable(BOOL bEnable);
    void OnSysColorChange();
    UINT OnGetDlgCode();
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnMenuChar(WPARAM wParam, LPARAM lParam);
    HBRUSH CtlColor(CDC *pDC, UINT nCtlColor);
    BOOL OnClicked();

    DECLARE_MESSAGE_MAP()

    struct ButtonIcon
    {
        HICON hIcon;
        DWORD dwWidth;
        DWORD dwHeight;
    };
    struct ButtonBitmap
    {
        HBITMAP hBitmap;
        DWORD dwWidth;
        DWORD dwHeight;
        HBITMAP hMask;
        COLORREF crTransparent;
    };

    BOOL m_bGrayDisabledBitmap = TRUE;
    BOOL m_bFlat = TRUE;
    BOOL m_bMouseOver = FALSE;
    BOOL m_bTransparent = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bDisabled = FALSE;
    BOOL m_bDefault = FALSE;
    BOOL m_bCheckBox = FALSE;
    BYTE m_nAlign = AlignImageLeft;
    BOOL m_bFlatBorder = TRUE;
    BOOL m_bFlatFocus = FALSE;
    COLORREF m_crSlots[6] = {};
    HWND m_hMenuOwner = nullptr;
    BOOL m_bMenuShown = FALSE;
    BCMenu m_menu;
    HCURSOR m_hCustomCursor = nullptr;
    CToolTipCtrl m_tipCtrl;
    CDC m_dcParentBk;
    CBitmap m_bmpParentBk;
    CBitmap *m_pOldParentBk = nullptr;
    BOOL m_bTrackInactive = TRUE;
    int m_nCheckState = 0;
    UINT m_nButtonType = 0x1F;
    char m_szUrl[MAX_PATH] = {};
    HCURSOR m_hHandCursor = nullptr;
    ButtonIcon m_icons[2] = {};
    ButtonBitmap m_bitmaps[2] = {};

protected:
    void EndHover();
    void FreeImages(BOOL bDestroy = TRUE);
    void EnsureTipWindow();
    void PaintParentBackground(CDC *pDC);
    void LayoutImageRect(BOOL bHasTitle, RECT *rpItem, CRect *rpTitle, BOOL bIsPressed,
                         DWORD dwWidth, DWORD dwHeight, CRect *rpImage);
    void DrawIconImage(CDC *pDC, BOOL bHasTitle, RECT *rpItem, CRect *rpCaption, BOOL bIsPressed,
                       BOOL bIsDisabled);
    void DrawBitmapImage(CDC *pDC, BOOL bHasTitle, RECT *rpItem, CRect *rpCaption, BOOL bIsPressed,
                         BOOL bIsDisabled);
    HBITMAP CreateMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight, COLORREF crTransColor);
    HICON CreateGrayIcon(HICON hIcon);
    int ChosenImage() const;
    void Repaint(BOOL bRepaint);
};
