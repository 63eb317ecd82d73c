/*
 * Keeps the toolbar's buttons, sizes and image-well bitmap. LoadToolBar reads the RT_TOOLBAR
 * header and ids, fills them in through SetButtons and SetSizes, and then loads the bitmap of the
 * same name through LoadBitmap and SetBitmap. The bar owns that bitmap until its destructor
 * deletes it.
 */
#include "platform/framework/toolbar.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CToolBar, CWnd)

CToolBar::~CToolBar()
{
    DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd *pParentWnd, DWORD dwStyle, UINT nID)
{
    return CWnd::CreateEx(0, "ToolbarWindow32", nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd,
                          nID);
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
    HRSRC hRsrc = FindResource(hInst, lpszResourceName, RT_TOOLBAR);
    const auto *data = static_cast<const WORD *>(LockResource(LoadResource(hInst, hRsrc)));
    const DWORD size = SizeofResource(hInst, hRsrc);
    // The header is four words: version 1, image width, image height and id count, followed by
    // that many id words; so 10 ids need at least 8 + 20 = 28 bytes.
    if (!data || size < 8 || data[0] != 1 || size < 8 + 2 * DWORD(data[3]))
        return FALSE;
    std::vector<UINT> ids(data + 4, data + 4 + data[3]);
    if (!SetButtons(ids.data(), int(ids.size())))
        return FALSE;
    // Images of 16 by 15 give buttons of 23 by 22.
    SetSizes(CSize(data[1] + 7, data[2] + 7), CSize(data[1], data[2]));
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    HRSRC hRsrc = FindResource(hInst, lpszResourceName, RT_BITMAP);
    HBITMAP bitmap = hRsrc ? AfxLoadSysColorBitmap(hInst, hRsrc) : nullptr;
    if (!SetBitmap(bitmap))
        return FALSE;
    m_hInstImageWell = hInst;
    m_hRsrcImageWell = hRsrc;
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT *lpIDArray, int nIDCount)
{
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        // Ids {100, 0, 101} become a button with image 0, a separator, and a button with image 1.
        if (lpIDArray[i] == 0)
            m_buttons.push_back({0, TBBS_SEPARATOR, 0});
        else
            m_buttons.push_back({lpIDArray[i], TBBS_BUTTON, image++});
    }
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell)
{
    if (!hbmImageWell)
        return FALSE;
    // Setting the same handle again doesn't delete it.
    if (m_hbmImageWell != hbmImageWell)
        DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbmImageWell;
    return TRUE;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    // An index out of range gives 0, the same id a separator has.
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].nID : 0;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[size_t(i)].nID == nIDFind)
            return i;
    return -1;
}

void CToolBar::GetButtonInfo(int nIndex, UINT &nID, UINT &nStyle, int &iImage) const
{
    // An index out of range leaves the outputs unchanged.
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Button &b = m_buttons[size_t(nIndex)];
    nID = b.nID;
    nStyle = b.nStyle;
    iImage = b.iImage;
}
