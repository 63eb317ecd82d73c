#pragma once
// Private to the layer: the objects behind drawing handles, and window surfaces.

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPointer>

#include "platform/gdi/gdi.h"

class QWidget;

namespace afx {

enum class GdiKind { Bitmap, Pen, Brush, Font };

struct GdiObject
{
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
    int selections = 0; // contexts holding this object
};

// A handle that is not (or no longer) a live object of the kind gives nullptr.
GdiObject *LiveObject(HGDIOBJ h);

} // namespace afx

struct HBITMAP__ : afx::GdiObject
{
    HBITMAP__() : GdiObject(afx::GdiKind::Bitmap) {}
    QImage image; // RGB32; a monochrome bitmap holds only black and white
    bool mono = false;
};

struct HPEN__ : afx::GdiObject
{
    HPEN__() : GdiObject(afx::GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct HBRUSH__ : afx::GdiObject
{
    HBRUSH__() : GdiObject(afx::GdiKind::Brush) {}
    bool hollow = false;
    COLORREF color = 0;
    int hatch = -1; // HS_ style of a hatched brush
};

struct HFONT__ : afx::GdiObject
{
    HFONT__() : GdiObject(afx::GdiKind::Font) {}
    LOGFONT log{};
    QFont font;
};

struct HICON__
{
    QImage color; // RGB32 XOR image
    QImage mask;  // RGB32, white where transparent (AND mask)
    int hotX = 0, hotY = 0;
    bool cursor = false;
    bool system = false; // a shared system cursor, never destroyed
    int shape = 0;       // the toolkit's cursor shape of a system cursor
};

struct HDC__
{
    HBITMAP bitmap = nullptr; // memory contexts
    HWND window = nullptr;    // window contexts; neither: the screen
    bool memory = false;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF text = 0;
    COLORREF bk = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    bool clipped = false;
    RECT clip{0, 0, 0, 0}; // device coordinates
    POINT current{0, 0};
    // The surface's resolution and size as GetDeviceCaps reports them; a printer's context sets
    // them, a window's takes them from the window.
    int dpiX = 96;
    int dpiY = 96;
    int cx = 0;
    int cy = 0;
    bool printing = false;
};

namespace afx {

// Icons shared with the toolkit: a program icon made from a picture (shared, never destroyed),
// and the picture of any live icon (a null icon for anything else).
HICON MakeSharedIcon(const QImage &image);
QIcon QIconOf(HICON hIcon);

bool LiveDC(HDC h);
HDC NewWindowDC(HWND hWnd);
void FreeDC(HDC h);

// The persistent image a window's contexts draw on; the paint event puts it on the window.
QImage &WindowSurface(HWND hWnd);

// Paints a window through its message map (WM_ERASEBKGND, WM_PAINT, or WM_DRAWITEM for an
// owner-drawn button); false when the toolkit paints it itself.
bool PaintWindow(HWND hWnd, QWidget *widget);
// The same onto the surface only (UpdateWindow): false when the toolkit paints the window.
bool RenderWindow(HWND hWnd);
bool InPaint(HWND hWnd);
// The WM_PAINT handler left painting to the toolkit (the base OnPaint).
void NotePaintDefault();

// The window whose WM_SETCURSOR is being answered: SetCursor shows the cursor there.
extern QPointer<QWidget> cursorTarget;

QRgb ToRgb(COLORREF c);
COLORREF FromRgb(QRgb c);

} // namespace afx
