/*
 * Defines the plain POINT, SIZE and RECT structs and the CPoint, CSize and CRect classes built on
 * them. The classes add constructors, comparisons and arithmetic but no data members, so each one
 * can go wherever its plain struct is expected. CRect also converts itself to LPRECT and LPCRECT
 * for calls that take a rectangle pointer.
 */
#pragma once
// Points, sizes and rectangles with the original value semantics (right and bottom exclusive).

#include <algorithm>
#include <utility>

#include "platform/core/types.h"

struct POINT
{
    LONG x;
    LONG y;
};
struct SIZE
{
    LONG cx;
    LONG cy;
};
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT *;
using LPCRECT = const RECT *;
using LPPOINT = POINT *;

class CPoint : public POINT
{
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
    explicit CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}
    void Offset(int dx, int dy) { x += dx, y += dy; }
    bool operator==(const CPoint &o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint &o) const { return !(*this == o); }
};

class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(SIZE s) : SIZE(s) {}
    bool operator==(const CSize &o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize &o) const { return !(*this == o); }
};

class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT &r) : RECT(r) {}
    CRect(LPCRECT r) : RECT(*r) {}
    // The size is added to the point, so point (10,20) with size (5,3) gives {10,20,15,23}.
    CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division truncates toward zero, so {-3,0,0,0} has a center x of -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // A width or height of zero or less counts as empty, so {5,0,5,10} is empty.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Only the all-zero rectangle is null; the empty {5,5,5,5} is not.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT p) const
    {
        // The right and bottom edges are excluded: {0,0,10,10} contains (9,9) but not (10,5).
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    // Each side moves by the amount, so the width grows by 2*dx.
    void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void CopyRect(LPCRECT r) { *static_cast<RECT *>(this) = *r; }
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // All four arguments are read before SetRect writes, so a or b may be this rectangle itself.
    BOOL IntersectRect(LPCRECT a, LPCRECT b)
    {
        SetRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        // Rectangles that do not overlap are reset to zeros. {0,0,5,5} and {10,10,20,20} first
        // give {10,10,5,5}, which is empty, so the result becomes {0,0,0,0} and the call returns
        // FALSE.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }
    bool operator==(const RECT &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT &o) const { return !(*this == o); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
