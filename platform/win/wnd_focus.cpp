// The keyboard focus as the framework keeps it: a window that hides or is destroyed with the
// focus inside gives the focus to its frame's active view (or the frame), never to the next
// widget of the toolkit's focus chain.

#include <QApplication>
#include <QWidget>

#include "platform/win/docview.h"
#include "platform/win/wnd_internal.h"

namespace afx {
namespace {

bool isAtOrInside(const QWidget *outer, const QWidget *w)
{
    return w && (w == outer || outer->isAncestorOf(w));
}

bool isLive(const CWnd *pWnd)
{
    const WndRecord *rec = pWnd ? Record(pWnd->m_hWnd) : nullptr;
    return rec && !rec->destroying && rec->widget;
}

} // namespace

void KeepFocusInFrame(QWidget *hiding)
{
    // A top-level window hands the activation on through the window system, and the children of
    // a window that hides keep their focus for its next showing.
    QWidget *top = hiding->window();
    if (hiding == top || !top->isVisible() || !isAtOrInside(hiding, QApplication::focusWidget()))
        return;
    auto *frame = dynamic_cast<CFrameWnd *>(CWnd::FromHandle(HandleOf(top)));
    if (!isLive(frame) || Widget(frame->m_hWnd) != top)
        return;
    CView *view = frame->GetActiveView();
    QWidget *shown = isLive(view) ? Widget(view->m_hWnd) : nullptr;
    if (shown && shown->isVisible() && shown->isEnabled() && !isAtOrInside(hiding, shown))
        view->SetFocus();
    else
        frame->SetFocus();
}

} // namespace afx
