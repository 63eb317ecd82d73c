#pragma once
// Toolbars: a row of buttons with command ids and tooltips. A click sends WM_COMMAND with the
// button's id to the owner; WM_IDLEUPDATECMDUI runs the buttons' update handlers, which enable,
// disable or check them.

#include <memory>
#include <vector>

#include "platform/framework/panes.h"

#ifndef AFX_IDW_TOOLBAR
#define AFX_IDW_TOOLBAR 0xE800
#endif
#define AFX_DEFAULT_TOOLBAR_STYLE (WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP)
// Button states (the high word of a button's style).
#define TBBS_CHECKED 0x00010000
#define TBBS_DISABLED 0x00040000

class CMFCToolBarButton
{
public:
    CMFCToolBarButton() = default;
    // The text is also the button's tooltip.
    CMFCToolBarButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE,
                      BOOL bLocked = FALSE);
    virtual ~CMFCToolBarButton() = default;

    UINT m_nID = 0;
    int m_iImage = -1;
    CString m_strText;
    UINT m_nStyle = 0;
};

class CMFCToolBar : public CPane
{
    DECLARE_DYNAMIC(CMFCToolBar)
public:
    CMFCToolBar() = default;
    ~CMFCToolBar() override;

    virtual BOOL Create(CWnd *pParentWnd, DWORD dwStyle = AFX_DEFAULT_TOOLBAR_STYLE,
                        UINT nID = AFX_IDW_TOOLBAR);
    // Loads the buttons of a toolbar resource (id 0 a separator); a button's tooltip is the
    // second line of the string of its id. Buttons take the resource's image size plus borders.
    virtual BOOL LoadToolBar(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0,
                             BOOL bLocked = FALSE, UINT uiDisabledResID = 0,
                             UINT uiMenuDisabledResID = 0, UINT uiHotResID = 0);
    // The button images: the bitmap resource's row of images of the toolbar's image size, one
    // per button in order (LoadToolBar takes the bitmap of the toolbar's id when there is one).
    // Pixels of the button face's light grey (RGB(192, 192, 192)) are transparent.
    virtual BOOL LoadBitmap(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0,
                            BOOL bLocked = FALSE, UINT uiDisabledResID = 0,
                            UINT uiMenuDisabledResID = 0);
    // The size of the bar laid out in one row (bHorz) of its buttons.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Answers the new button's index, or -1.
    int InsertButton(const CMFCToolBarButton &button, INT_PTR iInsertAt = -1);
    int GetCount() const { return int(m_buttons.size()); }
    CMFCToolBarButton *GetButton(int iIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);

    // The window that receives the buttons' commands; the parent until one is set.
    void SetOwner(CWnd *pOwnerWnd) { m_pOwner = pOwnerWnd; }
    CWnd *GetOwner() const;
    // Commands go through the frame that holds the toolbar (the default) unless the owner is
    // itself a frame; turned off, they go to the owner.
    void SetRouteCommandsViaFrame(BOOL bValue) { m_bRouteCommandsViaFrame = bValue; }
    BOOL GetRouteCommandsViaFrame() const { return m_bRouteCommandsViaFrame; }
    CWnd *GetCommandTarget() const;

    // Runs the update handlers of the buttons' commands along pTarget's command routing (the
    // frame that holds the toolbar, or any other command target such as the owning pane).
    virtual void OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler);
    // Whether the frame may list the toolbar in its toolbar menus.
    virtual BOOL AllowShowOnList() const { return TRUE; }

    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

private:
    void ShowButtonState(int nIndex);

    std::vector<std::unique_ptr<CMFCToolBarButton>> m_buttons;
    CWnd *m_pOwner = nullptr;
    BOOL m_bRouteCommandsViaFrame = TRUE;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
};
