// Paint events of windows whose message map paints: WM_ERASEBKGND and WM_PAINT (or WM_DRAWITEM
// for an owner-drawn button) draw on the window's surface, which then goes on the window.
// Windows without such entries keep the toolkit's own painting.

#include <set>

#include <QAbstractButton>
#include <QPainter>

#include "platform/gdi/gdi_p.h"
#include "platform/win/controls.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

std::set<HWND> &painting()
{
    static std::set<HWND> set;
    return set;
}

bool paintDefault = false;

UINT buttonState(QAbstractButton *button)
{
    UINT state = 0;
    if (button->isDown())
        state |= ODS_SELECTED;
    if (button->hasFocus())
        state |= ODS_FOCUS;
    if (!button->isEnabled())
        state |= ODS_DISABLED;
    return state;
}

} // namespace

bool InPaint(HWND hWnd)
{
    return painting().count(hWnd) != 0;
}

void NotePaintDefault()
{
    paintDefault = true;
}

bool PaintWindow(HWND hWnd, QWidget *widget)
{
    if (!RenderWindow(hWnd))
        return false;
    QPainter p(widget);
    p.drawImage(0, 0, WindowSurface(hWnd));
    return true;
}

bool RenderWindow(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    if (!rec || !rec->owner || InPaint(hWnd))
        return false;
    QWidget *widget = rec->client ? rec->client.data() : rec->widget.data();
    if (!widget)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(widget);
    const bool ownerDraw = button && (rec->style & BS_TYPEMASK) == BS_OWNERDRAW;
    const bool hasPaint = rec->owner->FindMessageEntry(WM_PAINT, 0, 0) != nullptr;
    const bool hasErase = rec->owner->FindMessageEntry(WM_ERASEBKGND, 0, 0) != nullptr;
    if (!ownerDraw && !hasPaint && !hasErase)
        return false;
    painting().insert(hWnd);
    paintDefault = false;
    WindowSurface(hWnd);
    if (hasErase) {
        HDC dc = NewWindowDC(hWnd);
        ::SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        FreeDC(dc);
    }
    if (ownerDraw && Record(hWnd)) {
        HDC dc = NewWindowDC(hWnd);
        DRAWITEMSTRUCT dis{ODT_BUTTON,
                           rec->id,
                           0,
                           ODA_DRAWENTIRE,
                           buttonState(button),
                           hWnd,
                           dc,
                           RECT{0, 0, widget->width(), widget->height()},
                           0};
        if (rec->parent && Record(rec->parent))
            ::SendMessage(rec->parent, WM_DRAWITEM, rec->id, reinterpret_cast<LPARAM>(&dis));
        else if (CWnd *owner = rec->owner)
            owner->OnDrawItem(int(rec->id), &dis);
        FreeDC(dc);
    } else if (hasPaint && Record(hWnd)) {
        ::SendMessage(hWnd, WM_PAINT, 0, 0);
    }
    painting().erase(hWnd);
    if (!Record(hWnd))
        return true;
    // A handler that left painting to the toolkit (the base OnPaint) keeps the toolkit's look.
    return !(paintDefault && !hasErase && !ownerDraw);
}

} // namespace afx
