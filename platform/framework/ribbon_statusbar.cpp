// The ribbon-style status bar: a row of element panes.

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QVariant>

#include "platform/framework/ribbon_internal.h"
#include "platform/win/wnd_p.h"

using namespace afx;

namespace {

// A status bar lays its panes out when it is resized, each as wide as its text has ever been,
// and keeps those widths while texts change, so that a shorter text never moves the panes to
// its right.
class StatusPaneLayout : public QObject
{
public:
    using QObject::QObject;
    // On each resize of the watched bar, every descendant carrying kWidestPane is fixed to the
    // larger of that stored width and its current size hint. Returning false lets the bar handle
    // the resize as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            for (QWidget *pane : static_cast<QWidget *>(watched)->findChildren<QWidget *>())
                if (const QVariant widest = pane->property(kWidestPane); widest.isValid())
                    pane->setFixedWidth(std::max(widest.toInt(), pane->sizeHint().width()));
        return false;
    }
};

} // namespace
IMPLEMENT_DYNAMIC(CMFCRibbonStatusBar, CWnd)

CMFCRibbonStatusBar::~CMFCRibbonStatusBar() = default;

BOOL CMFCRibbonStatusBar::Create(CWnd *pParentWnd, DWORD dwStyle, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// A QMainWindow parent gets a QStatusBar, without a size grip, set as its status bar. Any other
// non-null parent needs a client widget, and without one creation fails with nullptr; a null
// parent gives a top-level widget.
HWND CMFCRibbonStatusBar::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    auto *frame = qobject_cast<QMainWindow *>(Widget(cs.hwndParent));
    QWidget *w = nullptr;
    if (frame) {
        auto *bar = new QStatusBar(frame);
        bar->setSizeGripEnabled(false);
        frame->setStatusBar(bar);
        w = bar;
    } else {
        if (cs.hwndParent && !ClientWidget(cs.hwndParent))
            return nullptr;
        w = new QWidget(cs.hwndParent ? ClientWidget(cs.hwndParent) : nullptr);
    }
    // The filter is parented to the bar, so it is deleted together with the bar.
    w->installEventFilter(new StatusPaneLayout(w));
    auto *row = new QWidget(w);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The trailing stretch is what Add and AddSeparator insert before, which keeps the elements
    // packed to the left.
    layout->addStretch(1);
    // Only a QStatusBar takes the row into its layout, with stretch 1 so that the row spans the
    // bar.
    if (auto *bar = qobject_cast<QStatusBar *>(w))
        bar->addWidget(row, 1);
    row->setObjectName(QStringLiteral("quill_statusrow"));
    return RegisterWindow(this, w, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
}

void CMFCRibbonStatusBar::Add(CMFCRibbonBaseElement *pElement, LPCTSTR lpszLabel, BOOL bVisible,
                              BOOL bDynamic, BOOL bExtended)
{
    Entry entry;
    // The entry takes the element over, and the element is shown or hidden before any widget
    // exists for it.
    entry.element.reset(pElement);
    entry.label = lpszLabel ? lpszLabel : "";
    entry.dynamic = bDynamic;
    entry.extended = bExtended;
    pElement->SetVisible(bVisible);
    // A widget is made only when the window and its row already exist; the element is recorded
    // either way.
    QWidget *row = Widget(m_hWnd)
                       ? Widget(m_hWnd)->findChild<QWidget *>(QStringLiteral("quill_statusrow"))
                       : nullptr;
    if (row) {
        auto *layout = static_cast<QHBoxLayout *>(row->layout());
        // Elements stay left of the closing stretch, in the order they were added.
        layout->insertWidget(layout->count() - 1,
                             makeElementWidget(pElement, ownerOf(m_hWnd), row, true));
    }
    m_elements.push_back(std::move(entry));
}

void CMFCRibbonStatusBar::AddElement(CMFCRibbonBaseElement *pElement, LPCTSTR lpszLabel,
                                     BOOL bIsVisible)
{
    Add(pElement, lpszLabel, bIsVisible, FALSE, FALSE);
}

void CMFCRibbonStatusBar::AddExtendedElement(CMFCRibbonBaseElement *pElement, LPCTSTR lpszLabel,
                                             BOOL bIsVisible)
{
    Add(pElement, lpszLabel, bIsVisible, FALSE, TRUE);
}

void CMFCRibbonStatusBar::AddDynamicElement(CMFCRibbonBaseElement *pElement)
{
    Add(pElement, nullptr, TRUE, TRUE, FALSE);
}

void CMFCRibbonStatusBar::AddSeparator()
{
    // No separator goes before the first element and never two in a row: a second call without an
    // Add in between does nothing.
    if (m_elements.empty() || m_elements.back().separatorAfter)
        return;
    m_elements.back().separatorAfter = TRUE;
    QWidget *row = Widget(m_hWnd)
                       ? Widget(m_hWnd)->findChild<QWidget *>(QStringLiteral("quill_statusrow"))
                       : nullptr;
    if (row) {
        auto *layout = static_cast<QHBoxLayout *>(row->layout());
        layout->insertWidget(layout->count() - 1, makeSeparator(row));
    }
}

CMFCRibbonBaseElement *CMFCRibbonStatusBar::GetElement(int nIndex) const
{
    // Out-of-range indexes, negative ones included, give nullptr.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_elements[size_t(nIndex)].element.get();
}

CMFCRibbonBaseElement *CMFCRibbonStatusBar::FindElement(UINT uiID) const
{
    // Each element searches by id through FindByID, and the first hit in the order of adding wins.
    for (const Entry &entry : m_elements)
        if (CMFCRibbonBaseElement *found = entry.element->FindByID(uiID))
            return found;
    return nullptr;
}

void CMFCRibbonStatusBar::RemoveAll()
{
    // Releases the entries and the elements they hold.
    m_elements.clear();
}

void CMFCRibbonStatusBar::OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler)
{
    for (const Entry &entry : m_elements)
        entry.element->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

LRESULT CMFCRibbonStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The idle update goes to the elements, with the owner window as the command target and wParam
    // as the disable-if-no-handler flag.
    if (message == WM_IDLEUPDATECMDUI) {
        OnUpdateCmdUI(CWnd::FromHandle(ownerOf(m_hWnd)), BOOL(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
