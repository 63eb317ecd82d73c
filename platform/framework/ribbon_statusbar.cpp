#include "platform/framework/ribbon.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <QWindow>

#include "platform/framework/framewndex.h"
#include "platform/framework/framewndex_p.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/icons_p.h"
#include "platform/win/wnd_p.h"

using namespace afx;

namespace {

std::map<UINT, std::vector<AfxRibbonResourceRow>> &ribbonResources()
{
    static std::map<UINT, std::vector<AfxRibbonResourceRow>> map;
    return map;
}

// What ties an element to its widget: the widget, and the context of the widget's connections,
// which goes with the element so that a widget that outlives it calls nothing.
struct ElementLink
{
    QPointer<QWidget> widget;
    QObject guard;
};

ElementLink *linkOf(const CMFCRibbonBaseElement *pElem)
{
    return static_cast<ElementLink *>(pElem->m_pWidget);
}

QWidget *widgetOf(const CMFCRibbonBaseElement *pElem)
{
    ElementLink *link = linkOf(pElem);
    return link ? link->widget.data() : nullptr;
}

// A fresh link for the element; the connections of its former widget end here.
QObject *newLink(CMFCRibbonBaseElement *pElem, HWND hOwner)
{
    delete linkOf(pElem);
    auto *link = new ElementLink;
    pElem->m_pWidget = link;
    pElem->m_hOwner = hOwner;
    return &link->guard;
}

void sendCommand(HWND hOwner, UINT nID)
{
    if (hOwner && nID)
        ::SendMessage(hOwner, WM_COMMAND, nID, 0);
}

// A click on an element: a disabled one sends nothing.
void sendElementCommand(const CMFCRibbonBaseElement *pElem)
{
    if (!pElem->IsDisabled())
        sendCommand(pElem->m_hOwner, pElem->GetID());
}

// Runs an action for Enter pressed in the watched widget, which then never sees the key.
class ReturnKeyFilter : public QObject
{
public:
    ReturnKeyFilter(QObject *parent, std::function<void()> onReturn)
        : QObject(parent), m_onReturn(std::move(onReturn))
    {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_onReturn();
        return true;
    }

private:
    std::function<void()> m_onReturn;
};

// Before a button's menu shows: each item's update handler runs, and its action takes the
// item's state.
void updateSubItems(CMFCRibbonButton *button, QMenu *menu)
{
    CWnd *owner = CWnd::FromHandle(button->m_hOwner);
    const QList<QAction *> actions = menu->actions();
    for (int i = 0; i < button->GetSubItemCount() && i < actions.size(); ++i) {
        CMFCRibbonBaseElement *sub = button->GetSubItem(i);
        if (owner)
            sub->OnUpdateCmdUI(owner, TRUE);
        actions[i]->setEnabled(!sub->IsDisabled());
        actions[i]->setCheckable(sub->IsChecked());
        actions[i]->setChecked(sub->IsChecked());
    }
}

// The property of a status-bar pane's widget that holds the widest its text has made it.
constexpr const char *kWidestPane = "quill_widestpane";

// A status bar lays its panes out when it is resized, each as wide as its text has ever been,
// and keeps those widths while texts change, so that a shorter text never moves the panes to
// its right.
class StatusPaneLayout : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            for (QWidget *pane : static_cast<QWidget *>(watched)->findChildren<QWidget *>())
                if (const QVariant widest = pane->property(kWidestPane); widest.isValid())
                    pane->setFixedWidth(std::max(widest.toInt(), pane->sizeHint().width()));
        return false;
    }
};

// The frame that receives a bar's commands: the bar's parent.
HWND ownerOf(HWND hBar)
{
    WndRecord *rec = Record(hBar);
    return rec ? rec->parent : nullptr;
}

// The picture of an icon at exactly the size asked; a null icon for no icon.
QIcon sizedIcon(HICON hIcon, int size)
{
    const QIcon icon = IconOf(hIcon);
    if (icon.isNull())
        return {};
    QPixmap pixmap = icon.pixmap(size, size);
    if (pixmap.isNull())
        return {};
    if (pixmap.width() != size || pixmap.height() != size)
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio,
                               pixmap.width() < size ? Qt::FastTransformation
                                                     : Qt::SmoothTransformation);
    return QIcon(pixmap);
}

QFrame *makeSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The widget that shows one element; sub-items become menu items of their button.
QWidget *makeElementWidget(CMFCRibbonBaseElement *pElem, HWND hOwner, QWidget *parent,
                           bool bStatusBar)
{
    QWidget *w = nullptr;
    const UINT nID = pElem->GetID();
    QObject *ctx = newLink(pElem, hOwner);
    if (auto *slider = DYNAMIC_DOWNCAST(CMFCRibbonSlider, pElem)) {
        auto *s = new QSlider(Qt::Horizontal, parent);
        s->setFixedWidth(slider->GetWidth());
        QObject::connect(s, &QSlider::valueChanged, ctx, [slider](int value) {
            if (!slider->IsDisabled())
                slider->OnUserPos(value);
        });
        w = s;
    } else if (auto *edit = DYNAMIC_DOWNCAST(CMFCRibbonEdit, pElem)) {
        auto *box = new QWidget(parent);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        if (const QIcon icon = sizedIcon(edit->GetIcon(), AFX_RIBBON_SMALL_IMAGE); !icon.isNull()) {
            auto *image = new QLabel(box);
            image->setObjectName(QStringLiteral("quill_elementimage"));
            image->setPixmap(icon.pixmap(AFX_RIBBON_SMALL_IMAGE, AFX_RIBBON_SMALL_IMAGE));
            layout->addWidget(image);
        }
        if (!edit->GetText().IsEmpty())
            layout->addWidget(new QLabel(ToQString(edit->GetText()), box));
        if (auto *combo = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, pElem)) {
            auto *c = new QComboBox(box);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert); // a typed text is no new item
            c->setCompleter(nullptr);                // and stays as typed
            for (int i = 0; i < combo->GetCount(); ++i)
                c->addItem(ToQString(combo->GetItem(i)));
            QObject::connect(c, &QComboBox::activated, ctx, [combo, c](int index) {
                combo->SelectItem(index);
                combo->SetEditText(FromQString(c->itemText(index)));
                sendElementCommand(combo);
            });
            // Enter sends whatever was typed, an item's text or not, as the edit text; the
            // toolkit's own handling of the key (activating a matching item) does not run.
            // The combo passes its keys on to its edit field: the filter watches the combo.
            c->installEventFilter(new ReturnKeyFilter(ctx, [combo, c]() {
                const CString strText = FromQString(c->currentText());
                combo->SetEditText(strText);
                combo->SelectItem(combo->FindItem(strText));
                sendElementCommand(combo);
            }));
            layout->addWidget(c);
        } else {
            auto *line = new QLineEdit(box);
            line->setFixedWidth(60);
            QObject::connect(line, &QLineEdit::editingFinished, ctx, [edit, line]() {
                edit->SetEditText(FromQString(line->text()));
                sendElementCommand(edit);
            });
            layout->addWidget(line);
        }
        w = box;
    } else if (DYNAMIC_DOWNCAST(CMFCRibbonSeparator, pElem)) {
        w = makeSeparator(parent);
    } else if (auto *pane = DYNAMIC_DOWNCAST(CMFCRibbonStatusBarPane, pElem);
               pane && pane->IsStatic()) {
        w = new QLabel(parent);
    } else {
        auto *button = DYNAMIC_DOWNCAST(CMFCRibbonButton, pElem);
        auto *b = new QToolButton(parent);
        b->setAutoRaise(true);
        const bool bLarge = !bStatusBar && button && button->IsLargeImage();
        const int size = bLarge ? AFX_RIBBON_LARGE_IMAGE : AFX_RIBBON_SMALL_IMAGE;
        const QIcon icon = button ? sizedIcon(button->GetIcon(), size) : QIcon();
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setIconSize(QSize(size, size));
        }
        if (icon.isNull())
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        else if (DYNAMIC_DOWNCAST(CMFCRibbonApplicationButton, pElem))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        else
            b->setToolButtonStyle(bLarge ? Qt::ToolButtonTextUnderIcon
                                         : Qt::ToolButtonTextBesideIcon);
        if (bLarge) {
            // Large buttons stand out from the bar in the look's colours.
            b->setObjectName(QStringLiteral("quill_largebutton"));
            b->setAutoFillBackground(true);
            b->setBackgroundRole(QPalette::Midlight);
        }
        b->setCheckable(DYNAMIC_DOWNCAST(CMFCRibbonCheckBox, pElem) != nullptr);
        if (button && button->GetSubItemCount() > 0) {
            auto *menu = new QMenu(b);
            for (int i = 0; i < button->GetSubItemCount(); ++i) {
                CMFCRibbonBaseElement *sub = button->GetSubItem(i);
                sub->m_hOwner = hOwner;
                QAction *action = menu->addAction(ToQString(sub->GetText()));
                QObject::connect(action, &QAction::triggered, ctx,
                                 [sub]() { sendElementCommand(sub); });
            }
            QObject::connect(menu, &QMenu::aboutToShow, ctx,
                             [button, menu]() { updateSubItems(button, menu); });
            b->setMenu(menu);
            b->setPopupMode(nID ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        }
        QObject::connect(b, &QToolButton::clicked, ctx, [pElem]() { sendElementCommand(pElem); });
        w = b;
    }
    if (bStatusBar && !DYNAMIC_DOWNCAST(CMFCRibbonSlider, pElem))
        w->setProperty(kWidestPane, 0);
    linkOf(pElem)->widget = w;
    pElem->Redraw();
    return w;
}

} // namespace

void AfxRegisterRibbonResource(UINT nID, std::vector<AfxRibbonResourceRow> rows)
{
    ribbonResources()[nID] = std::move(rows);
}

const std::vector<AfxRibbonResourceRow> *AfxFindRibbonResource(UINT nID)
{
    auto it = ribbonResources().find(nID);
    return it == ribbonResources().end() ? nullptr : &it->second;
}

// ---- elements -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMFCRibbonBaseElement, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonButton, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonSeparator, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonCheckBox, CMFCRibbonButton)
IMPLEMENT_DYNAMIC(CMFCRibbonLabel, CMFCRibbonButton)
IMPLEMENT_DYNAMIC(CMFCRibbonColorButton, CMFCRibbonButton)

namespace {

std::map<COLORREF, CString> &colorNames()
{
    static std::map<COLORREF, CString> names;
    return names;
}

} // namespace

void CMFCRibbonColorButton::SetColorName(COLORREF color, const CString &strName)
{
    colorNames()[color] = strName;
}

CString CMFCRibbonColorButton::GetColorName(COLORREF color)
{
    const auto it = colorNames().find(color);
    return it == colorNames().end() ? CString() : it->second;
}

void CMFCRibbonColorButton::SetDocumentColors(LPCTSTR lpszLabel,
                                              CList<COLORREF, COLORREF> &lstColors)
{
    m_strDocColorsLabel = lpszLabel;
    m_docColors.clear();
    for (POSITION pos = lstColors.GetHeadPosition(); pos;)
        m_docColors.push_back(lstColors.GetNext(pos));
}

void CMFCRibbonColorButton::EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszToolTip)
{
    m_strOtherLabel = lpszLabel;
    m_strOtherToolTip = lpszToolTip ? lpszToolTip : "";
}
IMPLEMENT_DYNAMIC(CMFCRibbonEdit, CMFCRibbonButton)
IMPLEMENT_DYNAMIC(CMFCRibbonComboBox, CMFCRibbonEdit)
IMPLEMENT_DYNAMIC(CMFCRibbonFontComboBox, CMFCRibbonComboBox)
IMPLEMENT_DYNAMIC(CMFCRibbonSlider, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonStatusBarPane, CMFCRibbonButton)
IMPLEMENT_DYNAMIC(CMFCRibbonApplicationButton, CMFCRibbonButton)
IMPLEMENT_DYNAMIC(CMFCRibbonPanel, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonCategory, CObject)

BOOL CMFCRibbonFontComboBox::m_bDrawUsingFont = FALSE;

CMFCRibbonBaseElement::~CMFCRibbonBaseElement()
{
    delete linkOf(this);
}

void CMFCRibbonBaseElement::SetText(LPCTSTR lpszText)
{
    m_strText = lpszText ? lpszText : "";
    UpdateWidget();
}

void CMFCRibbonBaseElement::SetVisible(BOOL bIsVisible)
{
    m_bIsVisible = bIsVisible;
    UpdateWidget();
}

BOOL CMFCRibbonBaseElement::HasFocus() const
{
    QWidget *w = widgetOf(this);
    QWidget *focus = QApplication::focusWidget();
    return w && focus && (focus == w || w->isAncestorOf(focus));
}

BOOL CMFCRibbonBaseElement::IsDroppedDown() const
{
    QWidget *w = widgetOf(this);
    auto *c = w ? w->findChild<QComboBox *>() : nullptr;
    return c && c->view() && c->view()->isVisible();
}

void CMFCRibbonBaseElement::Redraw()
{
    UpdateWidget();
}

CMFCRibbonBaseElement *CMFCRibbonBaseElement::FindByID(UINT nID)
{
    return nID && m_nID == nID ? this : nullptr;
}

// The state that update handlers set: a disabled element's widget ignores input, a checked one
// shows pressed.
class CMFCRibbonCmdUI : public CCmdUI
{
public:
    explicit CMFCRibbonCmdUI(CMFCRibbonBaseElement *pElement) : m_pElement(pElement)
    {
        m_nID = pElement->GetID();
    }
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_pElement->m_bIsDisabled = !bOn;
    }
    void SetCheck(int nCheck) override
    {
        CCmdUI::SetCheck(nCheck);
        m_pElement->m_bIsChecked = nCheck != 0;
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }

private:
    CMFCRibbonBaseElement *m_pElement;
};

void CMFCRibbonBaseElement::OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler)
{
    const bool bStaticPane = IsKindOf(RUNTIME_CLASS(CMFCRibbonStatusBarPane))
                             && static_cast<CMFCRibbonStatusBarPane *>(this)->IsStatic();
    if (!pTarget || m_nID == 0 || m_nID == UINT(-1) || bStaticPane
        || IsKindOf(RUNTIME_CLASS(CMFCRibbonLabel)))
        return;
    CMFCRibbonCmdUI state(this);
    state.DoUpdate(pTarget, bDisableIfNoHndler);
    UpdateWidget();
}

void CMFCRibbonBaseElement::UpdateWidget()
{
    QWidget *w = widgetOf(this);
    if (!w)
        return;
    w->setEnabled(!m_bIsDisabled);
    if (auto *b = qobject_cast<QToolButton *>(w)) {
        // The application button without a text of its own shows a menu sign.
        const bool bMainButton = IsKindOf(RUNTIME_CLASS(CMFCRibbonApplicationButton));
        b->setText(m_strText.IsEmpty() && bMainButton && b->icon().isNull()
                       ? QStringLiteral("\u2630")
                       : ToQString(m_strText));
        // The state changes while the button is checkable, so that it is painted again; a button
        // that is no check box is checkable only while checked, so a click does not unpress it.
        if (b->isChecked() != m_bIsChecked) {
            b->setCheckable(true);
            b->setChecked(m_bIsChecked);
        }
        if (!IsKindOf(RUNTIME_CLASS(CMFCRibbonCheckBox)))
            b->setCheckable(m_bIsChecked);
    } else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(ToQString(m_strText));
    if (const QVariant widest = w->property(kWidestPane); widest.isValid())
        w->setProperty(kWidestPane, std::max(widest.toInt(), w->sizeHint().width()));
    QString tip = ToQString(m_strToolTip.IsEmpty() ? m_strDescription : m_strToolTip);
    w->setToolTip(tip.replace('\n', QStringLiteral(" - ")));
    w->setVisible(m_bIsVisible);
}

CMFCRibbonButton::CMFCRibbonButton(UINT nID, LPCTSTR lpszText, HICON hIcon) : m_hIcon(hIcon)
{
    m_nID = nID;
    m_strText = lpszText ? lpszText : "";
}

void CMFCRibbonButton::AddSubItem(CMFCRibbonBaseElement *pSubItem)
{
    m_subItems.emplace_back(pSubItem);
}

CMFCRibbonBaseElement *CMFCRibbonButton::FindByID(UINT nID)
{
    if (CMFCRibbonBaseElement *self = CMFCRibbonBaseElement::FindByID(nID))
        return self;
    for (auto &sub : m_subItems)
        if (CMFCRibbonBaseElement *found = sub->FindByID(nID))
            return found;
    return nullptr;
}

CMFCRibbonEdit::CMFCRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel)
    : CMFCRibbonButton(nID, lpszLabel), m_nWidth(nWidth)
{}

void CMFCRibbonEdit::SetEditText(CString strText)
{
    m_strEdit = strText;
    UpdateWidget();
}

void CMFCRibbonEdit::UpdateWidget()
{
    QWidget *w = widgetOf(this);
    if (!w)
        return;
    w->setVisible(m_bIsVisible);
    w->setEnabled(!m_bIsDisabled);
    const QString text = ToQString(m_strEdit);
    if (auto *line = w->findChild<QLineEdit *>(); line && line->text() != text)
        line->setText(text);
}

int CMFCRibbonComboBox::AddItem(LPCTSTR lpszItem)
{
    return int(m_items.Add(lpszItem));
}

int CMFCRibbonComboBox::FindItem(LPCTSTR lpszText) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[i].CompareNoCase(lpszText ? lpszText : "") == 0)
            return i;
    return -1;
}

BOOL CMFCRibbonComboBox::SelectItem(int i)
{
    if (i < 0 || i >= GetCount())
        return FALSE;
    m_nCurSel = i;
    SetEditText(m_items[i]);
    return TRUE;
}

CMFCRibbonFontComboBox::CMFCRibbonFontComboBox(UINT nID, int nWidth, LPCTSTR lpszLabel)
    : CMFCRibbonComboBox(nID, nWidth, lpszLabel)
{
    // Families whose names the program's code page cannot hold are left out.
    for (const QString &family : QFontDatabase::families()) {
        const CString strName = FromQString(family);
        if (ToQString(strName) == family)
            AddItem(strName);
    }
}

BOOL CMFCRibbonFontComboBox::SetFont(LPCTSTR lpszName, BYTE, BOOL)
{
    return SelectItem(FindItem(lpszName));
}

CMFCRibbonSlider::CMFCRibbonSlider(UINT nID, int nWidth) : m_nWidth(nWidth)
{
    m_nID = nID;
}

void CMFCRibbonSlider::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
    m_nPos = std::clamp(m_nPos, std::min(nMin, nMax), std::max(nMin, nMax));
    UpdateWidget();
}

void CMFCRibbonSlider::SetPos(int nPos, BOOL)
{
    m_nPos = std::clamp(nPos, std::min(m_nMin, m_nMax), std::max(m_nMin, m_nMax));
    UpdateWidget();
}

void CMFCRibbonSlider::OnUserPos(int nPos)
{
    if (nPos == m_nPos)
        return;
    m_nPos = nPos;
    sendCommand(m_hOwner, m_nID);
}

void CMFCRibbonSlider::UpdateWidget()
{
    auto *s = qobject_cast<QSlider *>(widgetOf(this));
    if (!s)
        return;
    QSignalBlocker block(s);
    s->setRange(std::min(m_nMin, m_nMax), std::max(m_nMin, m_nMax));
    s->setValue(m_nPos);
    s->setVisible(m_bIsVisible);
    s->setEnabled(!m_bIsDisabled);
    s->setToolTip(ToQString(m_strDescription));
}

CMFCRibbonStatusBarPane::CMFCRibbonStatusBarPane(UINT nCmdID, LPCTSTR lpszText, BOOL bIsStatic,
                                                 HICON hIcon, LPCTSTR)
    : CMFCRibbonButton(nCmdID, lpszText, hIcon), m_bIsStatic(bIsStatic)
{}

CMFCRibbonStatusBarPane::CMFCRibbonStatusBarPane(UINT nCmdID, LPCTSTR lpszText,
                                                 UINT uiAnimationListResID, int cxAnimation,
                                                 COLORREF clrTransp, HICON hIcon, BOOL bIsStatic)
    : CMFCRibbonButton(nCmdID, lpszText, hIcon), m_bIsStatic(bIsStatic),
      m_nAnimationList(uiAnimationListResID), m_cxAnimation(cxAnimation),
      m_clrTransparent(clrTransp)
{}

void CMFCRibbonApplicationButton::SetVisible(BOOL bIsVisible)
{
    CMFCRibbonBaseElement::SetVisible(bIsVisible);
}

// ---- panels, categories --------------------------------------------------------------------

void CMFCRibbonPanel::Add(CMFCRibbonBaseElement *pElem)
{
    m_elements.emplace_back(pElem);
}

CMFCRibbonBaseElement *CMFCRibbonPanel::FindByID(UINT nID) const
{
    for (auto &e : m_elements)
        if (CMFCRibbonBaseElement *found = e->FindByID(nID))
            return found;
    return nullptr;
}

CMFCRibbonPanel *CMFCRibbonCategory::AddPanel(LPCTSTR lpszName)
{
    m_panels.push_back(std::make_unique<CMFCRibbonPanel>(lpszName));
    return m_panels.back().get();
}

CMFCRibbonBaseElement *CMFCRibbonCategory::FindByID(UINT nID) const
{
    for (auto &p : m_panels)
        if (CMFCRibbonBaseElement *found = p->FindByID(nID))
            return found;
    return nullptr;
}

void CMFCRibbonCategory::GetElements(std::vector<CMFCRibbonBaseElement *> &elements) const
{
    for (auto &p : m_panels)
        for (int i = 0; i < p->GetCount(); ++i)
            elements.push_back(p->GetElement(i));
}

// ---- the ribbon bar ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMFCRibbonBar, CWnd)

namespace {

// Tabs over the panels of the active category; the application button and the tab elements sit
// at the ends of the tab row.
class RibbonWidget : public QWidget
{
public:
    explicit RibbonWidget(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        m_tabRow = new QHBoxLayout;
        m_tabs = new QTabBar(this);
        m_tabs->setDrawBase(false);
        m_tabRow->addWidget(m_tabs);
        m_tabRow->addStretch(1);
        layout->addLayout(m_tabRow);
        m_pages = new QStackedWidget(this);
        layout->addWidget(m_pages);
        QObject::connect(m_tabs, &QTabBar::currentChanged, m_pages,
                         &QStackedWidget::setCurrentIndex);
    }
    QTabBar *m_tabs;
    QHBoxLayout *m_tabRow;
    QStackedWidget *m_pages;
    std::vector<QWidget *> m_extra;
    bool m_building = false;
};

// One panel on its category page: its elements over its caption. Folded, the panel is a single
// button that drops the whole panel down; the elements keep their widgets either way.
class PanelSlot : public QWidget
{
public:
    PanelSlot(CMFCRibbonPanel *panel, HWND hOwner, QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_box = new QWidget(this);
        auto *column = new QVBoxLayout(m_box);
        column->setContentsMargins(4, 0, 4, 0);
        column->setSpacing(1);
        auto *items = new QHBoxLayout;
        // Large buttons take a column each; the other elements stack three to a column.
        QVBoxLayout *stack = nullptr;
        QIcon firstIcon;
        for (int i = 0; i < panel->GetCount(); ++i) {
            CMFCRibbonBaseElement *element = panel->GetElement(i);
            auto *button = DYNAMIC_DOWNCAST(CMFCRibbonButton, element);
            QWidget *w = makeElementWidget(element, hOwner, m_box, false);
            if (firstIcon.isNull() && button)
                firstIcon = sizedIcon(button->GetIcon(), AFX_RIBBON_LARGE_IMAGE);
            // A separator stands between columns, as a large button takes one of its own.
            if ((button && button->IsLargeImage())
                || DYNAMIC_DOWNCAST(CMFCRibbonSeparator, element)) {
                items->addWidget(w);
                stack = nullptr;
                continue;
            }
            if (!stack || stack->count() == 3) {
                stack = new QVBoxLayout;
                stack->setSpacing(1);
                items->addLayout(stack);
            }
            stack->addWidget(w, 0, Qt::AlignLeft);
        }
        // Keep the stacks at the top of the panel.
        for (int i = 0; i < items->count(); ++i)
            if (auto *l = qobject_cast<QVBoxLayout *>(items->itemAt(i)->layout()))
                l->addStretch(1);
        column->addLayout(items, 1);
        auto *caption = m_caption = new QLabel(ToQString(panel->GetName()), m_box);
        caption->setObjectName(QStringLiteral("quill_panelcaption"));
        caption->setAlignment(Qt::AlignHCenter);
        caption->setAutoFillBackground(true);
        caption->setBackgroundRole(QPalette::Mid);
        column->addWidget(caption);
        layout->addWidget(m_box);
        // Elements keep their full text.
        for (QToolButton *b : m_box->findChildren<QToolButton *>())
            b->setMinimumSize(b->sizeHint());

        m_button = new QToolButton(this);
        m_button->setObjectName(QStringLiteral("quill_foldedpanel"));
        m_button->setText(ToQString(panel->GetName()));
        m_button->setIcon(firstIcon);
        m_button->setIconSize(QSize(AFX_RIBBON_LARGE_IMAGE, AFX_RIBBON_LARGE_IMAGE));
        m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_button->setAutoFillBackground(true);
        m_button->setBackgroundRole(QPalette::Midlight);
        m_button->hide();
        layout->addWidget(m_button, 0, Qt::AlignTop);

        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::StyledPanel);
        m_popup->setAutoFillBackground(true);
        auto *popupLayout = new QVBoxLayout(m_popup);
        popupLayout->setContentsMargins(2, 2, 2, 2);

        m_fullWidth = m_box->sizeHint().width();
        m_foldedWidth = m_button->sizeHint().width();
        QObject::connect(m_button, &QToolButton::clicked, this, [this]() { dropDown(); });
        // A command chosen from the dropped-down panel closes it, as a menu does.
        for (QToolButton *b : m_box->findChildren<QToolButton *>())
            QObject::connect(b, &QToolButton::clicked, this, [this]() { m_popup->hide(); });
    }
    bool folded() const { return m_folded; }
    int widthWhen(bool bFolded) const { return bFolded ? m_foldedWidth : m_fullWidth; }
    void setFolded(bool bFolded)
    {
        if (bFolded == m_folded)
            return;
        m_folded = bFolded;
        if (bFolded) {
            layout()->removeWidget(m_box);
            m_popup->layout()->addWidget(m_box);
            m_box->show();
            m_button->show();
        } else {
            m_popup->hide();
            m_popup->layout()->removeWidget(m_box);
            m_box->setParent(this);
            static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_box);
            m_box->show();
            m_button->hide();
        }
    }
    void dropDown()
    {
        if (!m_folded)
            return;
        m_popup->adjustSize();
        m_popup->move(m_button->mapToGlobal(QPoint(0, m_button->height())));
        m_popup->show();
    }
    QToolButton *m_button;
    QFrame *m_popup;
    QLabel *m_caption;

private:
    QWidget *m_box;
    int m_fullWidth = 0;
    int m_foldedWidth = 0;
    bool m_folded = false;
};

// A category's panels in one row. When the row is wider than the ribbon, panels fold from the
// right into single buttons; the page never asks for more width than it gets.
class RibbonPage : public QWidget
{
public:
    RibbonPage()
    {
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(2, 2, 2, 2);
        m_row->setSizeConstraint(QLayout::SetNoConstraint);
    }
    void addPanel(PanelSlot *slot)
    {
        if (!m_slots.empty()) {
            QFrame *line = makeSeparator(this);
            m_row->addWidget(line);
            m_fixedWidth += line->sizeHint().width() + m_row->spacing();
        }
        m_row->addWidget(slot);
        m_slots.push_back(slot);
        if (m_slots.size() > 1)
            m_fixedWidth += m_row->spacing();
    }
    void finish()
    {
        m_row->addStretch(1);
        int height = sizeHint().height();
        for (PanelSlot *slot : m_slots)
            height = std::max(height, slot->m_button->sizeHint().height() + 4);
        setFixedHeight(height);
    }
    QSize minimumSizeHint() const override { return QSize(0, height()); }
    // Folds as few panels as the width allows, the rightmost first.
    void refold(int available)
    {
        const int n = int(m_slots.size());
        const QMargins m = m_row->contentsMargins();
        int folds = 0;
        for (; folds < n; ++folds) {
            int needed = m.left() + m.right() + m_fixedWidth;
            for (int i = 0; i < n; ++i)
                needed += m_slots[size_t(i)]->widthWhen(i >= n - folds);
            if (needed <= available)
                break;
        }
        for (int i = 0; i < n; ++i)
            m_slots[size_t(i)]->setFolded(i >= n - folds);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        refold(width());
        QWidget::resizeEvent(event);
    }
    // A page shown again may have been resized while another category was active.
    void showEvent(QShowEvent *event) override
    {
        refold(width());
        QWidget::showEvent(event);
    }

private:
    QHBoxLayout *m_row;
    std::vector<PanelSlot *> m_slots;
    int m_fixedWidth = 0;
};

// What ties a panel to its slot; the slot may go first (the bar rebuilt or destroyed).
struct PanelLink
{
    QPointer<PanelSlot> slot;
};

PanelSlot *slotOf(const CMFCRibbonPanel *panel)
{
    auto *link = static_cast<PanelLink *>(panel->m_pWidget);
    return link ? link->slot.data() : nullptr;
}

} // namespace

CMFCRibbonPanel::~CMFCRibbonPanel()
{
    delete static_cast<PanelLink *>(m_pWidget);
}

BOOL CMFCRibbonPanel::IsCollapsed() const
{
    PanelSlot *slot = slotOf(this);
    return slot && slot->folded();
}

CMFCRibbonBar::CMFCRibbonBar(BOOL bReplaceFrameCaption)
    : m_bReplaceFrameCaption(bReplaceFrameCaption)
{}

CMFCRibbonBar::~CMFCRibbonBar() = default;

BOOL CMFCRibbonBar::Create(CWnd *pParentWnd, DWORD dwStyle, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

HWND CMFCRibbonBar::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    auto *frame = qobject_cast<QMainWindow *>(Widget(cs.hwndParent));
    auto *w = new RibbonWidget(frame ? static_cast<QWidget *>(frame) : ClientWidget(cs.hwndParent));
    w->m_tabs->setDocumentMode(m_bWindows7Look);
    if (frame)
        AddFrameTopBar(frame, w, true);
    HWND h = RegisterWindow(this, w, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
    if (auto *ex = dynamic_cast<CFrameWndEx *>(CWnd::FromHandle(cs.hwndParent)))
        ex->OnRibbonCreated(this);
    QObject::connect(w->m_tabs, &QTabBar::currentChanged, w, [h, w](int index) {
        auto *bar = dynamic_cast<CMFCRibbonBar *>(CWnd::FromHandle(h));
        if (!bar || w->m_building || index < 0)
            return;
        bar->m_nActive = index;
        bar->ApplyElementsShown();
        if (HWND owner = ownerOf(h))
            ::SendMessage(owner, AFX_WM_ON_CHANGE_RIBBON_CATEGORY, 0, 0);
    });
    return h;
}

BOOL CMFCRibbonBar::LoadFromResource(UINT uiXMLResID, LPCTSTR)
{
    const std::vector<AfxRibbonResourceRow> *rows = AfxFindRibbonResource(uiXMLResID);
    if (!rows)
        return FALSE;
    m_categories.clear();
    m_tabElements.clear();
    m_ownMainButton.reset();
    m_pMainButton = nullptr;
    m_nActive = 0;
    CMFCRibbonCategory *category = nullptr;
    CMFCRibbonPanel *panel = nullptr;
    CMFCRibbonButton *lastButton = nullptr;
    for (const AfxRibbonResourceRow &row : *rows) {
        CMFCRibbonBaseElement *element = nullptr;
        switch (row.kind) {
        case AfxRibbonRow::Category:
            m_categories.push_back(std::make_unique<CMFCRibbonCategory>(row.lpszText));
            category = m_categories.back().get();
            category->m_pParentRibbonBar = this;
            panel = nullptr;
            lastButton = nullptr;
            continue;
        case AfxRibbonRow::Panel:
            panel = category ? category->AddPanel(row.lpszText) : nullptr;
            lastButton = nullptr;
            continue;
        case AfxRibbonRow::MainButton:
            m_ownMainButton = std::make_unique<CMFCRibbonApplicationButton>();
            m_ownMainButton->SetID(row.nID);
            m_ownMainButton->SetToolTipText(row.lpszText);
            if (row.nImage)
                m_ownMainButton->SetIcon(AfxLoadIcon(row.nImage));
            m_pMainButton = m_ownMainButton.get();
            continue;
        case AfxRibbonRow::TabElement:
            m_tabElements.push_back(std::make_unique<CMFCRibbonButton>(
                row.nID, row.lpszText, row.nImage ? AfxLoadIcon(row.nImage) : nullptr));
            lastButton = static_cast<CMFCRibbonButton *>(m_tabElements.back().get());
            continue;
        case AfxRibbonRow::Separator:
            if (panel)
                panel->AddSeparator();
            lastButton = nullptr;
            continue;
        case AfxRibbonRow::SubItem:
            if (lastButton)
                lastButton->AddSubItem(new CMFCRibbonButton(row.nID, row.lpszText));
            continue;
        case AfxRibbonRow::Button:
            element = lastButton = new CMFCRibbonButton(row.nID, row.lpszText);
            break;
        case AfxRibbonRow::CheckBox:
            element = lastButton = new CMFCRibbonCheckBox(row.nID, row.lpszText);
            break;
        case AfxRibbonRow::ColorButton:
            element = lastButton = new CMFCRibbonColorButton(row.nID, row.lpszText);
            break;
        case AfxRibbonRow::Label:
            element = lastButton = new CMFCRibbonLabel(row.nID, row.lpszText);
            break;
        case AfxRibbonRow::Edit:
            element = lastButton = new CMFCRibbonEdit(row.nID, 60, row.lpszText);
            break;
        case AfxRibbonRow::ComboBox:
            element = lastButton = new CMFCRibbonComboBox(row.nID, 60, row.lpszText);
            break;
        case AfxRibbonRow::FontComboBox:
            element = lastButton = new CMFCRibbonFontComboBox(row.nID, 120, row.lpszText);
            break;
        }
        if (row.nImage)
            lastButton->SetIcon(AfxLoadIcon(row.nImage));
        lastButton->SetAlwaysLargeImage(row.bLarge);
        if (panel)
            panel->Add(element);
        else
            delete element;
    }
    Rebuild();
    return TRUE;
}

void CMFCRibbonBar::Rebuild()
{
    auto *w = dynamic_cast<RibbonWidget *>(Widget(m_hWnd));
    if (!w)
        return;
    const HWND owner = ownerOf(m_hWnd);
    w->m_building = true;
    while (w->m_tabs->count() > 0)
        w->m_tabs->removeTab(0);
    while (QWidget *page = w->m_pages->widget(0)) {
        w->m_pages->removeWidget(page);
        delete page;
    }
    for (QWidget *extra : w->m_extra)
        delete extra;
    w->m_extra.clear();
    if (m_pMainButton) {
        QWidget *b = makeElementWidget(m_pMainButton, owner, w, false);
        w->m_tabRow->insertWidget(0, b);
        w->m_extra.push_back(b);
    }
    for (auto &element : m_tabElements) {
        QWidget *b = makeElementWidget(element.get(), owner, w, false);
        static_cast<QToolButton *>(b)->setPopupMode(QToolButton::InstantPopup);
        w->m_tabRow->addWidget(b);
        w->m_extra.push_back(b);
    }
    for (auto &category : m_categories) {
        w->m_tabs->addTab(ToQString(category->GetName()));
        auto *page = new RibbonPage;
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            CMFCRibbonPanel *panel = category->GetPanel(p);
            auto *slot = new PanelSlot(panel, owner, page);
            delete static_cast<PanelLink *>(panel->m_pWidget);
            panel->m_pWidget = new PanelLink{slot};
            page->addPanel(slot);
        }
        page->finish();
        w->m_pages->addWidget(page);
    }
    w->m_tabs->setCurrentIndex(m_nActive);
    w->m_pages->setCurrentIndex(m_nActive);
    w->m_building = false;
    ApplyElementsShown();
    // A hidden tab bar does not tell its layout that its tabs changed.
    w->m_tabs->updateGeometry();
    w->layout()->invalidate();
}

void CMFCRibbonBar::ApplyElementsShown()
{
    auto *w = dynamic_cast<RibbonWidget *>(Widget(m_hWnd));
    const CMFCRibbonCategory *active = GetActiveCategory();
    if (w)
        w->m_pages->setVisible(!active || active->IsElementsShown());
}

void CMFCRibbonCategory::ShowElements(BOOL bShow)
{
    m_bShowElements = bShow;
    if (m_pParentRibbonBar && m_pParentRibbonBar->GetActiveCategory() == this)
        m_pParentRibbonBar->ApplyElementsShown();
}

CMFCRibbonCategory *CMFCRibbonBar::GetCategory(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCategoryCount())
        return nullptr;
    return m_categories[size_t(nIndex)].get();
}

BOOL CMFCRibbonBar::SetActiveCategory(CMFCRibbonCategory *pCategory, BOOL)
{
    for (int i = 0; i < GetCategoryCount(); ++i) {
        if (m_categories[size_t(i)].get() != pCategory)
            continue;
        if (i == m_nActive)
            return TRUE;
        auto *w = dynamic_cast<RibbonWidget *>(Widget(m_hWnd));
        if (w && w->m_tabs->currentIndex() != i) {
            w->m_tabs->setCurrentIndex(i); // the tab bar's change notifies the owner
        } else {
            m_nActive = i;
            if (HWND owner = ownerOf(m_hWnd))
                ::SendMessage(owner, AFX_WM_ON_CHANGE_RIBBON_CATEGORY, 0, 0);
        }
        return TRUE;
    }
    return FALSE;
}

void CMFCRibbonBar::OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler)
{
    // The application button opens its menu; it is no command.
    for (auto &element : m_tabElements)
        element->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    std::vector<CMFCRibbonBaseElement *> elements;
    for (auto &category : m_categories)
        category->GetElements(elements);
    for (CMFCRibbonBaseElement *element : elements)
        element->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

LRESULT CMFCRibbonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        OnUpdateCmdUI(CWnd::FromHandle(ownerOf(m_hWnd)), BOOL(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CMFCRibbonBar::SetApplicationButton(CMFCRibbonApplicationButton *pButton)
{
    m_ownMainButton.reset();
    m_pMainButton = pButton;
    Rebuild();
}

CMFCRibbonBaseElement *CMFCRibbonBar::FindByID(UINT uiCmdID, BOOL bVisibleOnly) const
{
    auto visible = [bVisibleOnly](CMFCRibbonBaseElement *e) {
        return e && (!bVisibleOnly || e->IsVisible()) ? e : nullptr;
    };
    if (m_pMainButton && m_pMainButton->GetID() == uiCmdID)
        return visible(m_pMainButton);
    for (auto &element : m_tabElements)
        if (CMFCRibbonBaseElement *found = element->FindByID(uiCmdID))
            return visible(found);
    for (auto &category : m_categories)
        if (CMFCRibbonBaseElement *found = category->FindByID(uiCmdID))
            return visible(found);
    return nullptr;
}

void CMFCRibbonBar::SetWindows7Look(BOOL bWindows7Look, BOOL bRecalc)
{
    m_bWindows7Look = bWindows7Look;
    // The Windows 7 look draws the tabs flat on the bar.
    if (auto *w = dynamic_cast<RibbonWidget *>(Widget(m_hWnd)))
        w->m_tabs->setDocumentMode(bWindows7Look);
    if (bRecalc)
        RecalcLayout();
}

// Panels and elements added since the bar was built show from now on.
void CMFCRibbonBar::RecalcLayout()
{
    Rebuild();
    if (QWidget *w = Widget(m_hWnd))
        w->updateGeometry();
}

// ---- the status bar -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMFCRibbonStatusBar, CWnd)

CMFCRibbonStatusBar::~CMFCRibbonStatusBar() = default;

BOOL CMFCRibbonStatusBar::Create(CWnd *pParentWnd, DWORD dwStyle, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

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
    w->installEventFilter(new StatusPaneLayout(w));
    auto *row = new QWidget(w);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch(1);
    if (auto *bar = qobject_cast<QStatusBar *>(w))
        bar->addWidget(row, 1);
    row->setObjectName(QStringLiteral("quill_statusrow"));
    return RegisterWindow(this, w, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
}

void CMFCRibbonStatusBar::Add(CMFCRibbonBaseElement *pElement, LPCTSTR lpszLabel, BOOL bVisible,
                              BOOL bDynamic, BOOL bExtended)
{
    Entry entry;
    entry.element.reset(pElement);
    entry.label = lpszLabel ? lpszLabel : "";
    entry.dynamic = bDynamic;
    entry.extended = bExtended;
    pElement->SetVisible(bVisible);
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
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_elements[size_t(nIndex)].element.get();
}

CMFCRibbonBaseElement *CMFCRibbonStatusBar::FindElement(UINT uiID) const
{
    for (const Entry &entry : m_elements)
        if (CMFCRibbonBaseElement *found = entry.element->FindByID(uiID))
            return found;
    return nullptr;
}

void CMFCRibbonStatusBar::RemoveAll()
{
    m_elements.clear();
}

void CMFCRibbonStatusBar::OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler)
{
    for (const Entry &entry : m_elements)
        entry.element->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

LRESULT CMFCRibbonStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        OnUpdateCmdUI(CWnd::FromHandle(ownerOf(m_hWnd)), BOOL(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- test hooks ------------------------------------------------------------------------------

#include "platform/testing/ribbon_hooks.h"

// The toolkit's window-system entry for keys, as its own test library declares it.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers mods, const QString &text, bool autorep,
                                    ushort count);

namespace afxtest {

bool ClickElement(CMFCRibbonBaseElement *pElement)
{
    auto *b = qobject_cast<QToolButton *>(pElement ? widgetOf(pElement) : nullptr);
    if (!b)
        return false;
    b->click();
    return true;
}

bool ChooseSubItem(CMFCRibbonBaseElement *pElement, unsigned nSubID)
{
    auto *b = qobject_cast<QToolButton *>(pElement ? widgetOf(pElement) : nullptr);
    auto *button = DYNAMIC_DOWNCAST(CMFCRibbonButton, pElement);
    if (!b || !b->menu() || !button)
        return false;
    // The user opens the menu first.
    updateSubItems(button, b->menu());
    const QList<QAction *> actions = b->menu()->actions();
    for (int i = 0; i < button->GetSubItemCount() && i < actions.size(); ++i) {
        if (button->GetSubItem(i)->GetID() == nSubID) {
            actions[i]->trigger();
            return true;
        }
    }
    return false;
}

bool EnterElementText(CMFCRibbonBaseElement *pElement, const char *gbk)
{
    QWidget *w = pElement ? widgetOf(pElement) : nullptr;
    auto *line = w ? w->findChild<QLineEdit *>() : nullptr;
    if (!line || !line->isVisible() || !line->window()->windowHandle())
        return false;
    line->setFocus(Qt::OtherFocusReason);
    line->selectAll();
    QWindow *window = line->window()->windowHandle();
    auto key = [window](int nKey, const QString &text) {
        qt_handleKeyEvent(window, QEvent::KeyPress, nKey, Qt::NoModifier, text, false, 1);
        qt_handleKeyEvent(window, QEvent::KeyRelease, nKey, Qt::NoModifier, text, false, 1);
    };
    key(Qt::Key_Backspace, QString()); // the old text goes
    for (QChar ch : ToQString(gbk))
        key(Qt::Key_unknown, QString(ch));
    key(Qt::Key_Return, QStringLiteral("\r"));
    return true;
}

bool DropDownElement(CMFCRibbonBaseElement *pElement, bool bDown)
{
    QWidget *w = pElement ? widgetOf(pElement) : nullptr;
    auto *c = w ? w->findChild<QComboBox *>() : nullptr;
    if (!c || !c->isVisible())
        return false;
    if (bDown)
        c->showPopup();
    else
        c->hidePopup();
    return true;
}

bool MoveSlider(CMFCRibbonSlider *pSlider, int nPos)
{
    auto *s = qobject_cast<QSlider *>(pSlider ? widgetOf(pSlider) : nullptr);
    if (!s)
        return false;
    s->setSliderPosition(nPos);
    return true;
}

int ShownImageSize(CMFCRibbonBaseElement *pElement)
{
    QWidget *w = pElement ? widgetOf(pElement) : nullptr;
    if (auto *b = qobject_cast<QToolButton *>(w)) {
        if (b->icon().isNull() || b->toolButtonStyle() == Qt::ToolButtonTextOnly)
            return 0;
        const QSize size = b->icon().actualSize(b->iconSize());
        return size.width() == size.height() ? size.width() : -1;
    }
    auto *image = w ? w->findChild<QLabel *>(QStringLiteral("quill_elementimage")) : nullptr;
    if (!image || image->pixmap().isNull())
        return 0;
    const QSize size = image->pixmap().size();
    return size.width() == size.height() ? size.width() : -1;
}

static bool screenRect(QWidget *w, RECT *pRect)
{
    if (!w || !w->isVisible())
        return false;
    const QPoint tl = w->mapToGlobal(QPoint(0, 0));
    *pRect = RECT{tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height()};
    return true;
}

bool ElementScreenRect(CMFCRibbonBaseElement *pElement, RECT *pRect)
{
    return screenRect(pElement ? widgetOf(pElement) : nullptr, pRect);
}

bool FoldedPanelScreenRect(CMFCRibbonPanel *pPanel, RECT *pRect)
{
    PanelSlot *slot = pPanel ? slotOf(pPanel) : nullptr;
    return slot && slot->folded() && screenRect(slot->m_button, pRect);
}

bool PanelCaptionScreenRect(CMFCRibbonPanel *pPanel, RECT *pRect)
{
    PanelSlot *slot = pPanel ? slotOf(pPanel) : nullptr;
    return slot && screenRect(slot->m_caption, pRect);
}

bool ClickFoldedPanel(CMFCRibbonPanel *pPanel)
{
    PanelSlot *slot = pPanel ? slotOf(pPanel) : nullptr;
    if (!slot || !slot->folded() || !slot->m_button->isVisible())
        return false;
    slot->m_button->click();
    return slot->m_popup->isVisible();
}

bool BarHasScrollBar(CWnd *pBar)
{
    QWidget *w = pBar ? Widget(pBar->GetSafeHwnd()) : nullptr;
    if (!w)
        return false;
    for (QScrollBar *bar : w->findChildren<QScrollBar *>())
        if (bar->isVisible())
            return true;
    return false;
}

bool ShownPressed(CMFCRibbonBaseElement *pElement)
{
    auto *b = qobject_cast<QToolButton *>(pElement ? widgetOf(pElement) : nullptr);
    return b && b->isChecked();
}

const char *ShownText(CMFCRibbonBaseElement *pElement)
{
    static CString text;
    QWidget *w = pElement ? widgetOf(pElement) : nullptr;
    text = w ? FromQString(WidgetText(w)) : CString();
    return text;
}

} // namespace afxtest
