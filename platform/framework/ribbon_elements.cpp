// The ribbon's elements and the widgets that show them; panels and categories.

#include <algorithm>
#include <functional>
#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVariant>

#include "platform/framework/ribbon_internal.h"
#include "platform/gdi/icons_p.h"
#include "platform/win/docview.h"
#include "platform/win/wnd_p.h"

using namespace afx;

namespace {

// The items of a ribbon box's list keep the look the toolkit gives them, sized by their text:
// at the height of a menu's items, a line of the list's font with room above and below.
class ListItemSize : public QAbstractItemDelegate
{
public:
    ListItemSize(QAbstractItemDelegate *base, QObject *parent)
        : QAbstractItemDelegate(parent), m_base(base)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_base->paint(painter, option, index);
    }
    // As wide as the item's text with margins (the list is at least that wide, so no item
    // runs past it), as high as a menu's item.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize base = m_base->sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        return QSize(option.fontMetrics.horizontalAdvance(text) + 2 * kItemMargin,
                     std::max(base.height(), option.fontMetrics.height() + kItemPadding));
    }

    static constexpr int kItemPadding = 8;
    static constexpr int kItemMargin = 12;

private:
    QPointer<QAbstractItemDelegate> m_base;
};

// A ribbon box's list opens under the box inside the screen, as the bar's other pop-ups do, on
// the item the box shows (none for a text no item has), scrolled into view. Its items are as wide
// as the box and as their longest text, beside the list's scroll bar.
class RibbonComboBox : public QComboBox
{
public:
    explicit RibbonComboBox(QWidget *parent) : QComboBox(parent)
    {
        setItemDelegate(new ListItemSize(view()->itemDelegate(), this));
    }
    void showPopup() override
    {
        // The element sets the field's text alone, so the toolkit's current item is stale; it
        // takes the shown text's item without a signal, and the field keeps the text as shown.
        const QString shown = currentText();
        {
            const QSignalBlocker block(this);
            setCurrentIndex(findText(shown, Qt::MatchFixedString));
            if (lineEdit() && lineEdit()->text() != shown)
                lineEdit()->setText(shown);
        }
        QAbstractItemView *list = view();
        int longest = 0;
        for (int i = 0; i < count(); ++i)
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(itemText(i)));
        const int items = std::max(width(), longest + 2 * ListItemSize::kItemMargin);
        list->setMinimumWidth(items + 2 * list->frameWidth()
                              + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        QComboBox::showPopup();
        QWidget *popup = list->window();
        if (popup != window())
            PlacePopup(popup, QRect(mapToGlobal(QPoint(0, 0)), size()));
    }
};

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
void sendElementCommand(const CMFCRibbonBaseElement *pElem, QWidget *shown = nullptr)
{
    if (pElem->IsDisabled())
        return;
    closeFoldedPanel(shown ? shown : widgetOf(pElem));
    sendCommand(pElem->m_hOwner, pElem->GetID());
}

// The text field of an edit or combo element: what the learner types stays there until Enter
// sends it (the element's command with exactly that text) or Esc or leaving the box gives the
// stored text back. After Enter and Esc the keys go to the frame's active view again.
class BoxKeyFilter : public QObject
{
public:
    BoxKeyFilter(QObject *parent, CMFCRibbonEdit *pEdit, QWidget *field, QLineEdit *line,
                 std::function<void()> onEnter)
        : QObject(parent), m_pEdit(pEdit), m_field(field), m_line(line),
          m_onEnter(std::move(onEnter))
    {}
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut) {
            // Leaving for the box's own list, or for another program, keeps the typed text.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
                && !m_pEdit->HasFocus())
                showStored();
            return false;
        }
        if (e->type() != QEvent::KeyPress || obj != m_field)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        const bool bEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!bEnter && key != Qt::Key_Escape)
            return false;
        if (bEnter) {
            QPointer<BoxKeyFilter> alive(this);
            m_onEnter();
            if (!alive)
                return true; // the command rebuilt the bar's widgets
        }
        giveFocusBack();
        showStored();
        return true;
    }

private:
    void showStored()
    {
        if (m_line)
            m_line->setText(ToQString(m_pEdit->GetEditText()));
    }
    // A box in a dropped-down panel closes the panel, as a command chosen there does. The
    // frame's active view (or the frame) takes the keys again.
    void giveFocusBack()
    {
        if (m_field && m_field->window()->windowType() == Qt::Popup)
            m_field->window()->hide();
        CWnd *owner = CWnd::FromHandle(m_pEdit->m_hOwner);
        auto *frame = dynamic_cast<CFrameWnd *>(owner);
        if (CView *view = frame ? frame->GetActiveView() : nullptr)
            view->SetFocus();
        else if (owner)
            owner->SetFocus();
    }
    CMFCRibbonEdit *m_pEdit;
    QPointer<QWidget> m_field;
    QPointer<QLineEdit> m_line;
    std::function<void()> m_onEnter;
};

// A slider whose channel takes the learner to the place clicked: the thumb jumps there (the
// position changes as a drag's would) and the press goes on as a drag of the thumb from there.
class ChannelSlider : public QSlider
{
public:
    explicit ChannelSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent) {}

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton || minimum() == maximum()) {
            QSlider::mousePressEvent(e);
            return;
        }
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        const QPoint at = e->position().toPoint();
        if (handle.contains(at)) {
            QSlider::mousePressEvent(e);
            return;
        }
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const int span = std::max(1, groove.width() - handle.width());
        const int x = std::clamp(at.x() - groove.x() - handle.width() / 2, 0, span);
        setSliderPosition(
            QStyle::sliderValueFromPosition(minimum(), maximum(), x, span, opt.upsideDown));
        initStyleOption(&opt);
        const QPointF centre =
            QRectF(style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this))
                .center();
        QMouseEvent onThumb(e->type(), centre, e->scenePosition(), e->globalPosition(), e->button(),
                            e->buttons(), e->modifiers(), e->pointingDevice());
        QSlider::mousePressEvent(&onThumb);
        e->setAccepted(onThumb.isAccepted());
    }
};

} // namespace

namespace afx {

QWidget *widgetOf(const CMFCRibbonBaseElement *pElem)
{
    ElementLink *link = linkOf(pElem);
    return link ? link->widget.data() : nullptr;
}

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

// A dialog that a menu item's command opens while the menu's pop-up closes keeps the button from
// hearing the pointer leave it: it would stay drawn raised, like a pressed list button, until the
// pointer passes over it again. Once the command is done, a pointer no longer on it has left.
static void forgetPointerLeft(QToolButton *b)
{
    if (!b || !b->underMouse() || b->rect().contains(b->mapFromGlobal(QCursor::pos())))
        return;
    b->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b, &leave);
    b->update();
}

// The widget that shows one element; sub-items become menu items of their button.
QWidget *makeElementWidget(CMFCRibbonBaseElement *pElem, HWND hOwner, QWidget *parent,
                           bool bStatusBar)
{
    QWidget *w = nullptr;
    const UINT nID = pElem->GetID();
    QObject *ctx = newLink(pElem, hOwner);
    if (auto *slider = DYNAMIC_DOWNCAST(CMFCRibbonSlider, pElem)) {
        auto *s = new ChannelSlider(parent);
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
        QWidget *field = nullptr;
        QLineEdit *line = nullptr;
        std::function<void()> onEnter;
        if (auto *combo = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, pElem)) {
            auto *c = new RibbonComboBox(box);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert); // a typed text is no new item
            c->setCompleter(nullptr);                // and stays as typed
            for (int i = 0; i < combo->GetCount(); ++i)
                c->addItem(ToQString(combo->GetItem(i)));
            // An item chosen from the list; the toolkit also "activates" an item whose text
            // the field holds when the focus leaves, which is no choice of the learner's.
            QObject::connect(c, &QComboBox::activated, ctx, [combo, c](int index) {
                if (!combo->HasFocus())
                    return;
                combo->SelectItem(index);
                combo->SetEditText(FromQString(c->itemText(index)));
                sendElementCommand(combo);
            });
            // Enter sends whatever was typed, an item's text or not, as the edit text; the
            // toolkit's own handling of the key (activating a matching item) does not run.
            onEnter = [combo, c]() {
                const CString strText = FromQString(c->currentText());
                combo->SetEditText(strText);
                combo->SelectItem(combo->FindItem(strText));
                sendElementCommand(combo);
            };
            field = c;
            line = c->lineEdit();
            layout->addWidget(c);
        } else {
            line = new QLineEdit(box);
            line->setFixedWidth(60);
            onEnter = [edit, line]() {
                edit->SetEditText(FromQString(line->text()));
                sendElementCommand(edit);
            };
            field = line;
            layout->addWidget(line);
        }
        // The combo passes its keys on to its edit field: the filter watches the combo, and
        // both for the focus leaving.
        field->setProperty(kOwnKeysProperty, true);
        auto *filter = new BoxKeyFilter(ctx, edit, field, line, std::move(onEnter));
        field->installEventFilter(filter);
        if (line != field)
            line->installEventFilter(filter);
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
                QObject::connect(action, &QAction::triggered, ctx, [sub, shown = QPointer(b)]() {
                    sendElementCommand(sub, shown);
                    forgetPointerLeft(shown);
                });
            }
            QObject::connect(menu, &QMenu::aboutToShow, ctx,
                             [button, menu]() { updateSubItems(button, menu); });
            b->setMenu(menu);
            b->setPopupMode(nID ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        }
        if (auto *color = DYNAMIC_DOWNCAST(CMFCRibbonColorButton, pElem))
            QObject::connect(b, &QToolButton::clicked, ctx,
                             [color, b]() { dropColorPalette(color, b); });
        else
            QObject::connect(b, &QToolButton::clicked, ctx,
                             [pElem]() { sendElementCommand(pElem); });
        w = b;
    }
    // Only the boxes take the keyboard focus: a click on a button, slider or pane leaves it where
    // it was, and the focus chain never passes through them, so the keys keep reaching the
    // window the learner works in.
    if (!DYNAMIC_DOWNCAST(CMFCRibbonEdit, pElem))
        w->setFocusPolicy(Qt::NoFocus);
    if (bStatusBar && !DYNAMIC_DOWNCAST(CMFCRibbonSlider, pElem))
        w->setProperty(kWidestPane, 0);
    linkOf(pElem)->widget = w;
    pElem->Redraw();
    return w;
}

} // namespace afx
// ---- elements -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMFCRibbonBaseElement, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonButton, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonSeparator, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonCheckBox, CMFCRibbonButton)
IMPLEMENT_DYNAMIC(CMFCRibbonLabel, CMFCRibbonButton)
IMPLEMENT_DYNAMIC(CMFCRibbonColorButton, CMFCRibbonButton)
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
    if (const QVariant widest = w->property(kWidestPane); widest.isValid()) {
        int cx = std::max(widest.toInt(), w->sizeHint().width());
        // A status pane with an almost large text is never narrower than it would be showing
        // that text, from its first layout on.
        const auto *pane = IsKindOf(RUNTIME_CLASS(CMFCRibbonStatusBarPane))
                               ? static_cast<const CMFCRibbonStatusBarPane *>(this)
                               : nullptr;
        auto *b = qobject_cast<QToolButton *>(w);
        auto *l = qobject_cast<QLabel *>(w);
        if (pane && (b || l) && !pane->GetAlmostLargeText().IsEmpty()) {
            // Measured once per text and font: the pane's own hint while showing that text.
            w->ensurePolished();
            const QString almost = ToQString(pane->GetAlmostLargeText());
            const QString key = almost + QLatin1Char('\n') + w->font().toString();
            if (w->property(kAlmostLargeKey).toString() != key) {
                const QString shown = b ? b->text() : l->text();
                b ? b->setText(almost) : l->setText(almost);
                w->setProperty(kAlmostLargeWidth, w->sizeHint().width());
                b ? b->setText(shown) : l->setText(shown);
                w->setProperty(kAlmostLargeKey, key);
            }
            const int cxAlmost = w->property(kAlmostLargeWidth).toInt();
            cx = std::max(cx, cxAlmost);
            if (w->minimumWidth() < cxAlmost)
                w->setMinimumWidth(cxAlmost);
        }
        w->setProperty(kWidestPane, cx);
    }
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
    // The box the learner is typing in keeps the typed text.
    const QString text = ToQString(m_strEdit);
    if (auto *line = w->findChild<QLineEdit *>(); line && line->text() != text && !HasFocus())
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
                                                 HICON hIcon, LPCTSTR lpszAlmostLargeText)
    : CMFCRibbonButton(nCmdID, lpszText, hIcon), m_bIsStatic(bIsStatic),
      m_strAlmostLargeText(lpszAlmostLargeText ? lpszAlmostLargeText : "")
{}

void CMFCRibbonStatusBarPane::SetAlmostLargeText(LPCTSTR lpszText)
{
    m_strAlmostLargeText = lpszText ? lpszText : "";
    UpdateWidget();
}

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
