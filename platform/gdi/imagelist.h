#pragma once
// Image lists: images of one cell size, each with a transparency mask, added from bitmaps
// (split into cells) or icons, drawn or extracted as icons.

#include "platform/gdi/gdi.h"

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLOR8 0x00000008
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILC_COLORDDB 0x000000FE
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__ *;

// hbmImage and hbmMask hold every image of the list side by side and belong to the list (valid
// until the next GetImageInfo or the list's end); rcImage is the image's cell in them.
struct IMAGEINFO
{
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};

class CImageList
{
public:
    CImageList() = default;
    virtual ~CImageList();
    CImageList(const CImageList &) = delete;
    CImageList &operator=(const CImageList &) = delete;

    HIMAGELIST m_hImageList = nullptr;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();
    int GetImageCount() const;
    BOOL GetIconSize(int &cx, int &cy) const;
    BOOL GetImageInfo(int nImage, IMAGEINFO *pImageInfo) const;
    // A bitmap as many cells as it is wide; pixels of crMask (or 1 bits of pbmMask) are
    // transparent. Returns the index of the first new image, -1 on failure.
    int Add(CBitmap *pbmImage, COLORREF crMask);
    int Add(CBitmap *pbmImage, CBitmap *pbmMask);
    int Add(HICON hIcon);
    BOOL Replace(int nImage, HICON hIcon);
    BOOL Remove(int nImage);
    // A new icon of the image; the caller destroys it.
    HICON ExtractIcon(int nImage);
    BOOL Draw(CDC *pDC, int nImage, POINT pt, UINT nStyle);
};
