#pragma once
// The toolbar: a bar of buttons, each a command id (0 for a separator) with the index of its
// image in the bar's bitmap (the images side by side). Separators take no image; the other
// buttons take the images in order.

#include <vector>

#include "platform/framework/ribbon.h"
#include "platform/win/resourcedata.h"

#define AFX_IDW_TOOLBAR 0xE800
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001

class CToolBar : public CWnd
{
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;
    ~CToolBar() override;

    BOOL Create(CWnd *pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    // The toolbar resource (RT_TOOLBAR) and its bitmap of the same id: buttons, a button size
    // 7 pixels larger than the images, and the images.
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
    // The bitmap resource through AfxLoadSysColorBitmap; the module and resource are kept for a
    // later reload.
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
    BOOL SetButtons(const UINT *lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // Takes the bitmap over (deleted with the bar or by the next one).
    BOOL SetBitmap(HBITMAP hbmImageWell);

    int GetCount() const { return int(m_buttons.size()); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const; // -1 when no button has the id
    void GetButtonInfo(int nIndex, UINT &nID, UINT &nStyle, int &iImage) const;

    HINSTANCE m_hInstImageWell = nullptr;
    HRSRC m_hRsrcImageWell = nullptr;
    HBITMAP m_hbmImageWell = nullptr;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};

private:
    struct Button
    {
        UINT nID;
        UINT nStyle;
        int iImage;
    };
    std::vector<Button> m_buttons;
};
