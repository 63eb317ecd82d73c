/*
 * Keeps ribbon resource rows by ID and builds the ribbon bar's widgets from its categories, panels
 * and elements. LoadFromResource turns a registered flat row list into categories, panels and
 * elements, then Rebuild replaces the tab row and the stacked pages with new widgets. Each panel
 * reaches its PanelSlot through a PanelLink stored in its m_pWidget. The tab bar's change signal
 * is the one path that sets the active category, shows or hides the pages and sends
 * AFX_WM_ON_CHANGE_RIBBON_CATEGORY to the owner; m_building mutes it while Rebuild works. The
 * afxtest functions drive and read these widgets directly.
 */
#include "platform/framework/ribbon.h"

#include <algorithm>
#include <map>
#include <utility>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/framework/framewndex.h"
#include "platform/framework/framewndex_p.h"
#include "platform/framework/ribbon_internal.h"
#include "platform/gdi/icons_p.h"
#include "platform/testing/ribbon_hooks.h"
#include "platform/win/wnd_p.h"

using namespace afx;

namespace {

// A function-local static is built on first use, so registrations made from other static
// initializers find the map whatever their order. Rows are keyed by resource ID.
std::map<UINT, std::vector<AfxRibbonResourceRow>> &ribbonResources()
{
    static std::map<UINT, std::vector<AfxRibbonResourceRow>> map;
    return map;
}

} // namespace
void AfxRegisterRibbonResource(UINT nID, std::vector<AfxRibbonResourceRow> rows)
{
    // A second registration under the same ID replaces the earlier rows.
    ribbonResources()[nID] = std::move(rows);
}

// nullptr for an ID never registered. The pointer is to the map's own entry, so a later
// registration under the same ID changes the rows it points at.
const std::vector<AfxRibbonResourceRow> *AfxFindRibbonResource(UINT nID)
{
    auto it = ribbonResources().find(nID);
    return it == ribbonResources().end() ? nullptr : &it->second;
}

// ---- the ribbon bar ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMFCRibbonBar, CWnd)

namespace {

// Tabs over the panels of the active category; the application button and the tab elements sit
// at the ends of the tab row.
class RibbonWidget : public QWidget
{
public:
    // Rebuild later inserts the application button at the front of the tab row and appends tab
    // elements after the stretch, so they sit at the far right. The connection keeps the page
    // index equal to the tab index.
    explicit RibbonWidget(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        m_tabRow = new QHBoxLayout;
        m_tabs = new QTabBar(this);
        m_tabs->setDrawBase(false);
        m_tabs->setFocusPolicy(Qt::NoFocus); // a click on a tab leaves the focus where it was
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
    // The application button and tab element widgets, which Rebuild deletes and makes anew each
    // time.
    std::vector<QWidget *> m_extra;
    // Set while Rebuild removes and adds tabs, so the tab bar's change signal neither moves the
    // active category nor notifies the owner.
    bool m_building = false;
};

// One panel on its category page: its elements over its caption. Folded, the panel is a single
// button that drops the whole panel down; the elements keep their widgets either way.
class PanelSlot : public QWidget
{
public:
    // Builds the full box (element columns over the caption), then the hidden folded button and
    // its popup. Example of stacking: small A, B, C, D, then large L give the columns [A,B,C],
    // [D], [L].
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
            // The first button whose large icon is not null gives the folded button its picture.
            // With none, the folded button shows only text.
            if (firstIcon.isNull() && button)
                firstIcon = sizedIcon(button->GetIcon(), AFX_RIBBON_LARGE_IMAGE);
            // A separator stands between columns, as a large button takes one of its own.
            if ((button && button->IsLargeImage())
                || DYNAMIC_DOWNCAST(CMFCRibbonSeparator, element)) {
                items->addWidget(w);
                stack = nullptr;
                continue;
            }
            // Starts a new column when none is open (at the start, or after a large button or
            // separator) or when the open one already holds three.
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
        m_button->setFocusPolicy(Qt::NoFocus);
        m_button->hide();
        layout->addWidget(m_button, 0, Qt::AlignTop);

        // A Qt::Popup frame closes itself when the user clicks outside it. The object name is how
        // closeFoldedPanel recognizes it.
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QLatin1String(kFoldedPanelPopup));
        m_popup->setFrameShape(QFrame::StyledPanel);
        m_popup->setAutoFillBackground(true);
        auto *popupLayout = new QVBoxLayout(m_popup);
        popupLayout->setContentsMargins(2, 2, 2, 2);

        // Both widths are measured once, here. refold uses these cached values, so a later change
        // in element text does not change when the panel folds.
        m_fullWidth = m_box->sizeHint().width();
        m_foldedWidth = m_button->sizeHint().width();
        QObject::connect(m_button, &QToolButton::clicked, this, [this]() { dropDown(); });
        // A command chosen from the dropped-down panel closes it, as a menu does.
        for (QToolButton *b : m_box->findChildren<QToolButton *>())
            QObject::connect(b, &QToolButton::clicked, this, [this]() { m_popup->hide(); });
    }
    bool folded() const { return m_folded; }
    int widthWhen(bool bFolded) const { return bFolded ? m_foldedWidth : m_fullWidth; }
    // Folding moves the box into the popup's layout, which reparents it to the popup. Unfolding
    // needs an explicit setParent, because removeWidget does not reparent.
    void setFolded(bool bFolded)
    {
        if (bFolded == m_folded)
            return;
        m_folded = bFolded;
        if (bFolded) {
            layout()->removeWidget(m_box);
            m_popup->layout()->addWidget(m_box);
            // Reparenting hides a widget, so it is shown again in either direction.
            m_box->show();
            m_button->show();
        } else {
            m_popup->hide();
            m_popup->layout()->removeWidget(m_box);
            m_box->setParent(this);
            // Index 0 puts the box back in front of the folded button.
            static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_box);
            m_box->show();
            m_button->hide();
        }
    }
    // Does nothing while unfolded. The popup is sized to the box first, so PlacePopup can position
    // it against the button's screen rectangle.
    void dropDown()
    {
        if (!m_folded)
            return;
        m_popup->adjustSize();
        PlacePopup(m_popup, QRect(m_button->mapToGlobal(QPoint(0, 0)), m_button->size()));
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
    // With no size constraint the layout lets the page be narrower than its panels, which refold
    // needs in order to be reached.
    RibbonPage()
    {
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(2, 2, 2, 2);
        m_row->setSizeConstraint(QLayout::SetNoConstraint);
    }
    // m_fixedWidth sums everything in the row but the panels. With 3 panels, separators 2 wide and
    // spacing 6: the second panel adds 2+6+6=14 and the third another 14, so 28, matching 2
    // separators plus 4 gaps of 6.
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
    // The trailing stretch keeps panels at the left. The height is at least each folded button's
    // height plus 4, so folding never changes the page height.
    void finish()
    {
        m_row->addStretch(1);
        int height = sizeHint().height();
        for (PanelSlot *slot : m_slots)
            height = std::max(height, slot->m_button->sizeHint().height() + 4);
        setFixedHeight(height);
    }
    // A zero width lets the ribbon shrink the page freely; the panels fold instead of pushing the
    // window wider.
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
    // Refolds before the base handler, so the fold state already matches the new width.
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

// Hides the window w sits in only if that window is a folded panel's popup; for any other window,
// or a null w, it does nothing.
void afx::closeFoldedPanel(QWidget *w)
{
    QWidget *popup = w ? w->window() : nullptr;
    if (popup && popup->objectName() == QLatin1String(kFoldedPanelPopup))
        popup->hide();
}

CMFCRibbonPanel::~CMFCRibbonPanel()
{
    delete static_cast<PanelLink *>(m_pWidget);
}

// FALSE while the panel has no slot, that is, before the bar has built it or after its slot is
// gone.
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
    // The zero rectangle is a placeholder; the bar's size comes from the layout it is placed in.
    return CWnd::Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

HWND CMFCRibbonBar::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    // On a QMainWindow the ribbon becomes the frame's top bar; under any other parent it goes into
    // that parent's client widget.
    auto *frame = qobject_cast<QMainWindow *>(Widget(cs.hwndParent));
    auto *w = new RibbonWidget(frame ? static_cast<QWidget *>(frame) : ClientWidget(cs.hwndParent));
    w->m_tabs->setDocumentMode(m_bWindows7Look);
    if (frame)
        AddFrameTopBar(frame, w, true);
    HWND h = RegisterWindow(this, w, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
    // The frame is told only after RegisterWindow, so it can already reach the bar through its
    // handle.
    if (auto *ex = dynamic_cast<CFrameWndEx *>(CWnd::FromHandle(cs.hwndParent)))
        ex->OnRibbonCreated(this);
    // The lambda looks the bar up by handle on every change, so it does nothing once the CWnd is
    // gone. Index -1 comes from a tab bar that has just been emptied.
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

// An unregistered ID returns FALSE and leaves the bar as it was; otherwise the old contents are
// cleared before the rows are read. Category starts a category, Panel starts a panel in it, and
// element rows go into the current panel.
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
            // A Panel row before any Category row yields no panel, so the element rows after it
            // are not kept until a usable Panel row.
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
            // A tab element becomes lastButton, so SubItem rows right after it fill its menu.
            lastButton = static_cast<CMFCRibbonButton *>(m_tabElements.back().get());
            continue;
        case AfxRibbonRow::Separator:
            if (panel)
                panel->AddSeparator();
            lastButton = nullptr;
            continue;
        // A sub-item attaches to the most recent element row. After a Category, Panel or Separator
        // row there is none, and the row is skipped.
        case AfxRibbonRow::SubItem:
            // Under a combo box a row is an item of its list.
            if (auto *combo = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, lastButton))
                combo->AddItem(row.lpszText);
            else if (lastButton)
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
            // The numbers are the width arguments of the edit, combo and font combo constructors.
            element = lastButton = new CMFCRibbonEdit(row.nID, 60, row.lpszText);
            break;
        case AfxRibbonRow::ComboBox:
            element = lastButton = new CMFCRibbonComboBox(row.nID, 60, row.lpszText);
            break;
        case AfxRibbonRow::FontComboBox:
            element = lastButton = new CMFCRibbonFontComboBox(row.nID, 120, row.lpszText);
            break;
        }
        // The image and the large flag apply to every element kind that reaches this point.
        if (row.nImage)
            lastButton->SetIcon(AfxLoadIcon(row.nImage));
        lastButton->SetAlwaysLargeImage(row.bLarge);
        // An element row with no current panel is deleted here.
        if (panel)
            panel->Add(element);
        else
            delete element;
    }
    // Rebuild returns at once if the window does not exist yet. In that case the loaded contents
    // show only once something rebuilds after Create.
    Rebuild();
    return TRUE;
}

void CMFCRibbonBar::Rebuild()
{
    auto *w = dynamic_cast<RibbonWidget *>(Widget(m_hWnd));
    if (!w)
        return;
    const HWND owner = ownerOf(m_hWnd);
    // Set before the tabs are removed, since removing them emits currentChanged.
    w->m_building = true;
    while (w->m_tabs->count() > 0)
        w->m_tabs->removeTab(0);
    // widget(0) returns nullptr once the stack is empty, which ends the loop. Deleting a page
    // deletes its PanelSlots, which clears their QPointers.
    while (QWidget *page = w->m_pages->widget(0)) {
        w->m_pages->removeWidget(page);
        delete page;
    }
    for (QWidget *extra : w->m_extra)
        delete extra;
    w->m_extra.clear();
    if (m_pMainButton) {
        QWidget *b = makeElementWidget(m_pMainButton, owner, w, false);
        // Index 0 puts the application button ahead of the tab bar.
        w->m_tabRow->insertWidget(0, b);
        w->m_extra.push_back(b);
    }
    for (auto &element : m_tabElements) {
        QWidget *b = makeElementWidget(element.get(), owner, w, false);
        // InstantPopup makes a click on a tab element open its menu at once.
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
            // Each rebuild gives the panel a fresh link; the old one only pointed at a slot
            // already deleted with its page.
            delete static_cast<PanelLink *>(panel->m_pWidget);
            panel->m_pWidget = new PanelLink{slot};
            page->addPanel(slot);
        }
        page->finish();
        w->m_pages->addWidget(page);
    }
    w->m_tabs->setCurrentIndex(m_nActive);
    // The page is set as well because, when the tab index already equals m_nActive, the tab bar
    // emits no signal.
    w->m_pages->setCurrentIndex(m_nActive);
    w->m_building = false;
    ApplyElementsShown();
    // A hidden tab bar does not tell its layout that its tabs changed.
    w->m_tabs->updateGeometry();
    // Invalidating the layout makes it pick up the new tab row at once.
    w->layout()->invalidate();
}

// Only the pages are hidden when the active category hides its elements; the tab row stays. With
// no active category the pages show.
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
    // For a category that is not active the flag is only recorded. ApplyElementsShown applies it
    // when the category's tab is chosen.
    if (m_pParentRibbonBar && m_pParentRibbonBar->GetActiveCategory() == this)
        m_pParentRibbonBar->ApplyElementsShown();
}

CMFCRibbonCategory *CMFCRibbonBar::GetCategory(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCategoryCount())
        return nullptr;
    return m_categories[size_t(nIndex)].get();
}

// FALSE for a category not on this bar. TRUE without notification if it is already active.
// Otherwise, when a widget exists, the change goes through the tab bar so that its handler does
// the work.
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

// Every element of every category is collected first and then updated, after the tab elements.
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

// The idle update is answered here with the bar's owner as the target; wParam carries the
// disable-if-no-handler flag. All other messages go on to CWnd.
LRESULT CMFCRibbonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        OnUpdateCmdUI(CWnd::FromHandle(ownerOf(m_hWnd)), BOOL(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// A button made by LoadFromResource is deleted; the one given here is only pointed to.
void CMFCRibbonBar::SetApplicationButton(CMFCRibbonApplicationButton *pButton)
{
    m_ownMainButton.reset();
    m_pMainButton = pButton;
    Rebuild();
}

// Searches the application button, then the tab elements, then the categories. The first element
// with the ID decides: if it is hidden while bVisibleOnly is set, the result is nullptr.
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
    // Before Create only the flag is kept; CreateNativeWindow applies it to the new tab bar.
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
    // Rebuild makes all element widgets anew, so widgets looked up before this call are no longer
    // the element's widgets.
    Rebuild();
    if (QWidget *w = Widget(m_hWnd))
        w->updateGeometry();
}

// ---- test hooks ------------------------------------------------------------------------------
// The toolkit's window-system entry for keys, as its own test library declares it.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers mods, const QString &text, bool autorep,
                                    ushort count);

namespace afxtest {

// false when the element has no tool-button widget, for example before the bar is built.
bool ClickElement(CMFCRibbonBaseElement *pElement)
{
    auto *b = qobject_cast<QToolButton *>(pElement ? widgetOf(pElement) : nullptr);
    if (!b)
        return false;
    b->click();
    return true;
}

// Matches sub-items to menu actions by position and triggers the first action whose sub-item has
// nSubID.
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

// Needs a visible line edit with a native window. Keys go through the window system, so the edit
// receives them as typed: the field is selected, Backspace clears it, each character follows, and
// Return ends the entry. gbk is taken through ToQString.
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

bool DropDownElementMenu(CMFCRibbonBaseElement *pElement, bool bDown)
{
    auto *b = qobject_cast<QToolButton *>(pElement ? widgetOf(pElement) : nullptr);
    if (!b || !b->menu() || !b->isVisible())
        return false;
    // The menu opens below the button, at its bottom-left corner.
    if (bDown)
        b->menu()->popup(b->mapToGlobal(QPoint(0, b->height())));
    else
        b->menu()->hide();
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

// false while the list is not shown, for an index outside the items, or when the item's centre is
// scrolled out of view. The rectangle is in screen coordinates, with right and bottom at left plus
// width and top plus height.
bool ListItemScreenRect(CMFCRibbonBaseElement *pElement, int nItem, RECT *pRect)
{
    QWidget *w = pElement ? widgetOf(pElement) : nullptr;
    auto *c = w ? w->findChild<QComboBox *>() : nullptr;
    QAbstractItemView *view = c ? c->view() : nullptr;
    if (!view || !view->isVisible() || nItem < 0 || nItem >= c->count())
        return false;
    const QRect item = view->visualRect(c->model()->index(nItem, 0));
    if (!view->viewport()->rect().contains(item.center()))
        return false;
    const QPoint tl = view->viewport()->mapToGlobal(item.topLeft());
    *pRect = RECT{tl.x(), tl.y(), tl.x() + item.width(), tl.y() + item.height()};
    return true;
}

// -1 unless the list is shown and exactly one item is selected.
int ListSelection(CMFCRibbonBaseElement *pElement)
{
    QWidget *w = pElement ? widgetOf(pElement) : nullptr;
    auto *c = w ? w->findChild<QComboBox *>() : nullptr;
    QAbstractItemView *view = c ? c->view() : nullptr;
    if (!view || !view->isVisible())
        return -1;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    return selected.size() == 1 ? selected.front().row() : -1;
}

bool MoveSlider(CMFCRibbonSlider *pSlider, int nPos)
{
    auto *s = qobject_cast<QSlider *>(pSlider ? widgetOf(pSlider) : nullptr);
    if (!s)
        return false;
    // QSlider keeps the position within its range.
    s->setSliderPosition(nPos);
    return true;
}

// 0 when no image is shown, -1 when the image is not square, otherwise its side: a 32×32 icon
// gives 32. Tool buttons report their icon at the button's icon size; other elements report their
// image label's pixmap.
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

// false for a missing or hidden widget; the rectangle is in screen coordinates.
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

bool CategoryTabScreenRect(CMFCRibbonBar *pBar, int nCategory, RECT *pRect)
{
    // Tab rectangles are known only for a tab bar that is shown.
    auto *w = pBar ? dynamic_cast<RibbonWidget *>(Widget(pBar->GetSafeHwnd())) : nullptr;
    if (!w || !w->m_tabs->isVisible() || nCategory < 0 || nCategory >= w->m_tabs->count())
        return false;
    const QRect tab = w->m_tabs->tabRect(nCategory);
    const QPoint tl = w->m_tabs->mapToGlobal(tab.topLeft());
    *pRect = RECT{tl.x(), tl.y(), tl.x() + tab.width(), tl.y() + tab.height()};
    return true;
}

bool FoldedPanelScreenRect(CMFCRibbonPanel *pPanel, RECT *pRect)
{
    PanelSlot *slot = pPanel ? slotOf(pPanel) : nullptr;
    // Only a folded panel has a rectangle; its folded button stands for it.
    return slot && slot->folded() && screenRect(slot->m_button, pRect);
}

bool PanelCaptionScreenRect(CMFCRibbonPanel *pPanel, RECT *pRect)
{
    PanelSlot *slot = pPanel ? slotOf(pPanel) : nullptr;
    return slot && screenRect(slot->m_caption, pRect);
}

// Reports whether the click left the popup open.
bool ClickFoldedPanel(CMFCRibbonPanel *pPanel)
{
    PanelSlot *slot = pPanel ? slotOf(pPanel) : nullptr;
    if (!slot || !slot->folded() || !slot->m_button->isVisible())
        return false;
    slot->m_button->click();
    return slot->m_popup->isVisible();
}

// TRUE when any descendant scroll bar of the bar's widget is shown.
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
    // The returned text lives in this static, so it stays valid only until the next call.
    static CString text;
    QWidget *w = pElement ? widgetOf(pElement) : nullptr;
    auto *line = w ? w->findChild<QLineEdit *>() : nullptr; // an edit or combo box's field
    // An edit or combo box reports its field's text; any other element reports its widget's text;
    // no widget gives an empty string.
    text = line ? FromQString(line->text()) : w ? FromQString(WidgetText(w)) : CString();
    return text;
}

} // namespace afxtest
