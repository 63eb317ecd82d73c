/*
 * Holds images of one cell size, each kept as its own icon handle with a colour image and a mask,
 * where a white mask pixel over black colour is transparent. Bitmaps are cut into cells by
 * addCells, and icons are copied and scaled to the cell; drawing and extraction go through the
 * icon calls. Create must come first, since every adder fails on an object with no list. The
 * toolkit pictures and the strips of GetImageInfo are derived copies, rebuilt when needed.
 */
#include "platform/gdi/imagelist.h"

#include <vector>

#include "platform/gdi/gdi_p.h"
#include "platform/gdi/icons_p.h"

// images are owned by the list and destroyed with it; icons is indexed like images and may be
// shorter until ImageListIcon grows it.
struct HIMAGELIST__
{
    int cx = 0, cy = 0;
    std::vector<HICON> images;
    std::vector<QIcon> icons; // the toolkit's pictures of the images, made on first use
    HBITMAP strip = nullptr, stripMask = nullptr; // made by GetImageInfo
};

namespace {

// The temporary bitmaps only carry the images into CreateIconIndirect, which copies them, so they
// are deleted at once.
HICON cellIcon(const QImage &color, const QImage &mask)
{
    HBITMAP c = CreateBitmap(color.width(), color.height(), 1, 32, nullptr);
    HBITMAP m = CreateBitmap(color.width(), color.height(), 1, 1, nullptr);
    c->image = color;
    m->image = mask;
    ICONINFO ii{TRUE, 0, 0, m, c};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(c);
    DeleteObject(m);
    return icon;
}

} // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

// Flags and growth counts are ignored; a second Create on the same object fails.
BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    if (m_hImageList || cx <= 0 || cy <= 0)
        return FALSE;
    m_hImageList = new HIMAGELIST__{cx, cy, {}, {}};
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    // Destroys every image handle and both strips before the list itself.
    if (!m_hImageList)
        return FALSE;
    for (HICON icon : m_hImageList->images)
        DestroyIcon(icon);
    DeleteObject(m_hImageList->strip);
    DeleteObject(m_hImageList->stripMask);
    delete m_hImageList;
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::GetImageCount() const
{
    return m_hImageList ? int(m_hImageList->images.size()) : 0;
}

BOOL CImageList::GetIconSize(int &cx, int &cy) const
{
    if (!m_hImageList)
        return FALSE;
    cx = m_hImageList->cx;
    cy = m_hImageList->cy;
    return TRUE;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO *pImageInfo) const
{
    if (!m_hImageList || !pImageInfo || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // Rebuilds both strips for the whole list on every call and deletes the previous ones, so
    // bitmaps from an earlier IMAGEINFO become invalid. With cx 16, image 2's cell is {32, 0, 48,
    // cy}.
    HIMAGELIST list = m_hImageList;
    const int count = GetImageCount();
    DeleteObject(list->strip);
    DeleteObject(list->stripMask);
    list->strip = CreateBitmap(list->cx * count, list->cy, 1, 32, nullptr);
    list->stripMask = CreateBitmap(list->cx * count, list->cy, 1, 1, nullptr);
    for (int n = 0; n < count; ++n) {
        const HICON icon = list->images[size_t(n)];
        for (int y = 0; y < list->cy; ++y)
            for (int x = 0; x < list->cx; ++x) {
                list->strip->image.setPixel(n * list->cx + x, y, icon->color.pixel(x, y));
                list->stripMask->image.setPixel(n * list->cx + x, y, icon->mask.pixel(x, y));
            }
    }
    *pImageInfo = IMAGEINFO{list->strip, list->stripMask, 0, 0,
                            RECT{nImage * list->cx, 0, (nImage + 1) * list->cx, list->cy}};
    return TRUE;
}

// Cells are width / cx, at least 1: a 48-pixel-wide bitmap with cx 16 adds three images and
// returns the index of the first. Where a mask image covers a pixel it decides (any non-black mask
// pixel is transparent); elsewhere, when keyed, pixels matching the key colour are transparent.
// Transparent pixels get a white mask and black colour, the form DrawIconEx and QIconOf read.
static int addCells(HIMAGELIST list, const QImage &color, const QImage *maskImage, QRgb key,
                    bool keyed)
{
    if (!list || color.isNull())
        return -1;
    const int first = int(list->images.size());
    const int cells = std::max(1, color.width() / list->cx);
    for (int n = 0; n < cells; ++n) {
        QImage c =
            color.copy(n * list->cx, 0, list->cx, list->cy).convertToFormat(QImage::Format_RGB32);
        QImage m(list->cx, list->cy, QImage::Format_RGB32);
        m.fill(0xFF000000);
        for (int y = 0; y < list->cy; ++y)
            for (int x = 0; x < list->cx; ++x) {
                bool transparent = false;
                if (maskImage && n * list->cx + x < maskImage->width() && y < maskImage->height())
                    transparent = (maskImage->pixel(n * list->cx + x, y) & 0xFFFFFF) != 0;
                else if (keyed)
                    transparent = (c.pixel(x, y) & 0xFFFFFF) == key;
                if (transparent) {
                    m.setPixel(x, y, 0xFFFFFFFF);
                    c.setPixel(x, y, 0xFF000000);
                }
            }
        list->images.push_back(cellIcon(c, m));
    }
    return first;
}

int CImageList::Add(CBitmap *pbmImage, COLORREF crMask)
{
    auto *bm = pbmImage ? static_cast<HBITMAP>(afx::LiveObject(pbmImage->m_hObject)) : nullptr;
    if (!bm || bm->kind != afx::GdiKind::Bitmap)
        return -1;
    return addCells(m_hImageList, bm->image, nullptr, afx::ToRgb(crMask) & 0xFFFFFF, true);
}

int CImageList::Add(CBitmap *pbmImage, CBitmap *pbmMask)
{
    auto *bm = pbmImage ? static_cast<HBITMAP>(afx::LiveObject(pbmImage->m_hObject)) : nullptr;
    auto *mask = pbmMask ? static_cast<HBITMAP>(afx::LiveObject(pbmMask->m_hObject)) : nullptr;
    if (!bm || bm->kind != afx::GdiKind::Bitmap)
        return -1;
    const QImage *maskImage = mask && mask->kind == afx::GdiKind::Bitmap ? &mask->image : nullptr;
    return addCells(m_hImageList, bm->image, maskImage, 0, false);
}

int CImageList::Add(HICON hIcon)
{
    if (!m_hImageList || !hIcon)
        return -1;
    HICON copy = CopyIcon(hIcon);
    if (!copy)
        return -1;
    // The copy is stretched to the cell size and its hotspot recentred.
    copy->color = copy->color.scaled(m_hImageList->cx, m_hImageList->cy);
    copy->mask = copy->mask.scaled(m_hImageList->cx, m_hImageList->cy);
    copy->hotX = m_hImageList->cx / 2;
    copy->hotY = m_hImageList->cy / 2;
    m_hImageList->images.push_back(copy);
    return int(m_hImageList->images.size()) - 1;
}

BOOL CImageList::Replace(int nImage, HICON hIcon)
{
    if (!m_hImageList || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // The new icon is appended, then moved into slot nImage in place of the destroyed old handle,
    // so the count and every other index stay unchanged; cached toolkit pictures are cleared.
    if (Add(hIcon) < 0)
        return FALSE;
    DestroyIcon(m_hImageList->images[size_t(nImage)]);
    m_hImageList->images[size_t(nImage)] = m_hImageList->images.back();
    m_hImageList->images.pop_back();
    m_hImageList->icons.clear();
    return TRUE;
}

BOOL CImageList::Remove(int nImage)
{
    if (!m_hImageList || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // Images after nImage shift down one index, which is why the cached pictures are cleared.
    DestroyIcon(m_hImageList->images[size_t(nImage)]);
    m_hImageList->images.erase(m_hImageList->images.begin() + nImage);
    m_hImageList->icons.clear();
    return TRUE;
}

HICON CImageList::ExtractIcon(int nImage)
{
    if (!m_hImageList || nImage < 0 || nImage >= GetImageCount())
        return nullptr;
    // A new, non-system copy that the caller must destroy.
    return CopyIcon(m_hImageList->images[size_t(nImage)]);
}

BOOL CImageList::Draw(CDC *pDC, int nImage, POINT pt, UINT)
{
    if (!pDC || !m_hImageList || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // Sizes of 0 draw the image at its cell size with both mask and image.
    return DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, m_hImageList->images[size_t(nImage)], 0, 0, 0,
                      nullptr, DI_NORMAL);
}

QIcon afx::ImageListIcon(HIMAGELIST hList, int nImage)
{
    if (!hList || nImage < 0 || nImage >= int(hList->images.size()))
        return QIcon();
    // The cache grows lazily to the image count; a picture is built once per index and reused
    // until Replace or Remove clears the cache.
    if (hList->icons.size() < hList->images.size())
        hList->icons.resize(hList->images.size());
    QIcon &icon = hList->icons[size_t(nImage)];
    if (icon.isNull())
        icon = IconOf(hList->images[size_t(nImage)]);
    return icon;
}
