// CButtonST's icons and bitmaps: loading them, their masks and grey copies.

#include <cstring>

#include "controls/btnst.h"

// With bDestroy the stored icons, bitmaps and masks are released; without it they are only
// forgotten and stay the caller's. Either way both arrays are zeroed, so ChosenImage and DrawItem
// see no image afterwards.
void CButtonST::FreeImages(BOOL bDestroy)
{
    if (bDestroy) {
        for (ButtonIcon &icon : m_icons)
            if (icon.hIcon)
                ::DestroyIcon(icon.hIcon);
        for (ButtonBitmap &bitmap : m_bitmaps) {
            if (bitmap.hBitmap)
                ::DeleteObject(bitmap.hBitmap);
            if (bitmap.hMask)
                ::DeleteObject(bitmap.hMask);
        }
    }
    std::memset(m_icons, 0, sizeof m_icons);
    std::memset(m_bitmaps, 0, sizeof m_bitmaps);
}

DWORD CButtonST::SetIcon(UINT nIconHover, UINT nIconAway)
{
    // Resources come from the module that MFC currently uses for resources. An id of 0 means no
    // icon, and a size of 0 by 0 loads the icon at its resource size.
    HINSTANCE instance = AfxGetResourceHandle();
    HICON hover = nullptr, away = nullptr;
    if (nIconHover)
        hover = static_cast<HICON>(
            ::LoadImage(instance, MAKEINTRESOURCE(nIconHover), IMAGE_ICON, 0, 0, 0));
    // kGrayCopy is passed on as the marker handle value -2, which SetIconHandles replaces with a
    // grey copy of the hover icon.
    if (nIconAway == kGrayCopy)
        away = reinterpret_cast<HICON>(INT_PTR(-2));
    else if (nIconAway)
        away = static_cast<HICON>(
            ::LoadImage(instance, MAKEINTRESOURCE(nIconAway), IMAGE_ICON, 0, 0, 0));
    return SetIconHandles(hover, away);
}

DWORD CButtonST::SetIconHandles(HICON hIconHover, HICON hIconAway)
{
    // Images set before are destroyed first, so a failed call leaves the button with no image.
    FreeImages(TRUE);
    HICON icons[2] = {hIconHover, hIconAway};
    // The grey copy is made only from a hover icon; without one the away slot stays empty.
    if (hIconAway == reinterpret_cast<HICON>(INT_PTR(-2)))
        icons[1] = hIconHover ? CreateGrayIcon(hIconHover) : nullptr;
    for (int i = 0; i < 2; ++i) {
        if (!icons[i] && i == 1)
            continue; // the second icon is optional
        ICONINFO ii{};
        // A null hover icon fails here as well, so the hover icon is required. On failure the away
        // icon is destroyed but the hover handle is left to the caller, and anything already
        // stored is freed.
        if (!::GetIconInfo(icons[i], &ii)) {
            for (int j = i; j < 2; ++j)
                if (icons[j] && (j == 1 || icons[j] != hIconHover))
                    ::DestroyIcon(icons[j]);
            FreeImages(TRUE);
            return ResultNoImage;
        }
        // An icon's hotspot is its centre, so twice the hotspot gives the size: an 8,8 hotspot
        // means 16 by 16. GetIconInfo hands out copies of the mask and colour bitmaps, which are
        // deleted right after.
        m_icons[i] = ButtonIcon{icons[i], ii.xHotspot * 2, ii.yHotspot * 2};
        ::DeleteObject(ii.hbmMask);
        ::DeleteObject(ii.hbmColor);
    }
    Repaint(TRUE);
    return ResultOk;
}

DWORD CButtonST::SetBitmapImages(UINT nBitmapHover, COLORREF crTransHover, UINT nBitmapAway,
                                 COLORREF crTransAway)
{
    HINSTANCE instance = AfxGetResourceHandle();
    HBITMAP hover = nullptr, away = nullptr;
    if (nBitmapHover)
        hover = static_cast<HBITMAP>(
            ::LoadImage(instance, MAKEINTRESOURCE(nBitmapHover), IMAGE_BITMAP, 0, 0, 0));
    if (nBitmapAway)
        away = static_cast<HBITMAP>(
            ::LoadImage(instance, MAKEINTRESOURCE(nBitmapAway), IMAGE_BITMAP, 0, 0, 0));
    return SetBitmapImages(hover, crTransHover, away, crTransAway);
}

DWORD CButtonST::SetBitmapImages(HBITMAP hBitmapHover, COLORREF crTransHover, HBITMAP hBitmapAway,
                                 COLORREF crTransAway)
{
    // As with icons, earlier images are destroyed first, and any failure frees what was stored so
    // far.
    FreeImages(TRUE);
    HBITMAP bitmaps[2] = {hBitmapHover, hBitmapAway};
    COLORREF colours[2] = {crTransHover, crTransAway};
    for (int i = 0; i < 2; ++i) {
        if (!bitmaps[i] && i == 1)
            continue; // the second bitmap is optional
        BITMAP bm{};
        if (!::GetObject(bitmaps[i], sizeof bm, &bm)) {
            FreeImages(TRUE);
            return ResultNoImage;
        }
        m_bitmaps[i] =
            ButtonBitmap{bitmaps[i], DWORD(bm.bmWidth), DWORD(bm.bmHeight), nullptr, colours[i]};
        // CreateMask also blackens the transparent pixels in the caller's bitmap itself; each
        // bitmap uses its own transparent colour.
        m_bitmaps[i].hMask =
            CreateMask(bitmaps[i], DWORD(bm.bmWidth), DWORD(bm.bmHeight), colours[i]);
        if (!m_bitmaps[i].hMask) {
            FreeImages(TRUE);
            return ResultNoMask;
        }
    }
    Repaint(TRUE);
    return ResultOk;
}

HBITMAP CButtonST::CreateMask(HBITMAP hSourceBitmap, DWORD dwWidth, DWORD dwHeight,
                              COLORREF crTransColor)
{
    // A one-plane, one-bit bitmap of the source's size, in which 1 marks a transparent pixel.
    HBITMAP hMask = ::CreateBitmap(int(dwWidth), int(dwHeight), 1, 1, nullptr);
    if (!hMask)
        return nullptr;
    HDC hdcSrc = ::CreateCompatibleDC(nullptr);
    HDC hdcDest = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = ::SelectObject(hdcSrc, hSourceBitmap);
    HGDIOBJ oldDest = ::SelectObject(hdcDest, hMask);
    // Transparent pixels become 1 in the mask ...
    COLORREF oldBk = ::SetBkColor(hdcSrc, crTransColor);
    ::BitBlt(hdcDest, 0, 0, int(dwWidth), int(dwHeight), hdcSrc, 0, 0, SRCCOPY);
    // ... and black in the bitmap.
    COLORREF oldText = ::SetTextColor(hdcSrc, RGB(255, 255, 255));
    ::SetBkColor(hdcSrc, RGB(0, 0, 0));
    ::BitBlt(hdcSrc, 0, 0, int(dwWidth), int(dwHeight), hdcDest, 0, 0, SRCAND);
    ::SetTextColor(hdcSrc, oldText);
    ::SetBkColor(hdcSrc, oldBk);
    ::SelectObject(hdcSrc, oldSrc);
    ::SelectObject(hdcDest, oldDest);
    ::DeleteDC(hdcSrc);
    ::DeleteDC(hdcDest);
    // The caller owns the mask; FreeImages deletes it along with its bitmap.
    return hMask;
}

// Returns a new icon whose colour pixels are turned to grey, sharing the original's mask shape, or
// null on failure; the caller owns it.
HICON CButtonST::CreateGrayIcon(HICON hIcon)
{
    ICONINFO ii{};
    if (!::GetIconInfo(hIcon, &ii))
        return nullptr;
    HICON result = nullptr;
    BITMAP bm{};
    HDC mainDC = ::GetDC(nullptr);
    HDC srcDC = ::CreateCompatibleDC(mainDC);
    HDC destDC = ::CreateCompatibleDC(mainDC);
    HBITMAP grey = nullptr;
    if (::GetObject(ii.hbmColor, sizeof bm, &bm) && srcDC && destDC) {
        // Size from the hotspot, as in SetIconHandles; the grey bitmap matches the colour bitmap's
        // planes and bits per pixel so BitBlt copies it unchanged.
        const int w = int(ii.xHotspot * 2), h = int(ii.yHotspot * 2);
        grey = ::CreateBitmap(w, h, bm.bmPlanes, bm.bmBitsPixel, nullptr);
        if (grey) {
            HGDIOBJ oldSrc = ::SelectObject(srcDC, ii.hbmColor);
            HGDIOBJ oldDest = ::SelectObject(destDC, grey);
            ::BitBlt(destDC, 0, 0, w, h, srcDC, 0, 0, SRCCOPY);
            CDC *dc = CDC::FromHandle(destDC);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    COLORREF c = dc->GetPixel(x, y);
                    // Black pixels are skipped; their grey level would be 0 anyway.
                    if (c == 0)
                        continue;
                    // Luminance weights: pure red (255, 0, 0) becomes level 76. The weights sum to
                    // 1, so the level never exceeds 255.
                    BYTE level =
                        BYTE(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
                    dc->SetPixel(x, y, RGB(level, level, level));
                }
            ::SelectObject(srcDC, oldSrc);
            ::SelectObject(destDC, oldDest);
            // The first member set to TRUE makes an icon, whose hotspot is taken from its centre,
            // so the zero hotspot fields are not used.
            ICONINFO gi{TRUE, 0, 0, ii.hbmMask, grey};
            result = ::CreateIconIndirect(&gi);
        }
    }
    // CreateIconIndirect copies the bitmaps it is given, so the grey bitmap and both bitmaps from
    // GetIconInfo are deleted whatever the outcome.
    if (grey)
        ::DeleteObject(grey);
    ::DeleteDC(srcDC);
    ::DeleteDC(destDC);
    ::ReleaseDC(nullptr, mainDC);
    ::DeleteObject(ii.hbmColor);
    ::DeleteObject(ii.hbmMask);
    return result;
}
