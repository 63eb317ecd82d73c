#include "platform/win/treectrl.h"

#include <unordered_map>
#include <utility>

#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/gdi/gdi.h"
#include "platform/gdi/icons_p.h"
#include "platform/win/wnd_p.h"

using namespace afx;

// ---- the tree ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

constexpr int kHandleRole = Qt::UserRole + 3;
constexpr int kHighlightRole = Qt::UserRole + 4; // the TVIS_SELECTED state

QTreeWidget *treeOf(HWND h)
{
    return qobject_cast<QTreeWidget *>(Widget(h));
}

// Item handles are numbers of our own, never reused and never addresses: a handle is looked up
// in its tree before use, so the handle of a deleted item, of an emptied tree or of another
// tree finds nothing.
struct ItemEntry
{
    HWND tree;
    QTreeWidgetItem *item;
    // The image indices live here rather than in the item: each value set on an item costs a
    // long listing more than a number in its entry.
    int nImage = 0;
    int nSelectedImage = 0;
};

std::unordered_map<UINT_PTR, ItemEntry> &items()
{
    static std::unordered_map<UINT_PTR, ItemEntry> map;
    return map;
}

UINT_PTR nextItemHandle = 0x1000;

ItemEntry &registerItem(HWND tree, QTreeWidgetItem *item)
{
    const UINT_PTR value = ++nextItemHandle;
    item->setData(0, kHandleRole, QVariant::fromValue<qulonglong>(value));
    return items()[value] = ItemEntry{tree, item};
}

ItemEntry *entryOf(HWND tree, HTREEITEM hItem)
{
    auto it = items().find(reinterpret_cast<UINT_PTR>(hItem));
    if (it == items().end() || it->second.tree != tree || !treeOf(tree))
        return nullptr;
    return &it->second;
}

QTreeWidgetItem *lookUp(HWND tree, HTREEITEM hItem)
{
    const ItemEntry *entry = entryOf(tree, hItem);
    return entry ? entry->item : nullptr;
}

HTREEITEM handleOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<HTREEITEM>(UINT_PTR(item->data(0, kHandleRole).toULongLong()))
                : nullptr;
}

// Before an item and its children are deleted.
void forgetItem(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forgetItem(item->child(i));
    items().erase(reinterpret_cast<UINT_PTR>(handleOf(item)));
}

void forgetTree(HWND tree)
{
    std::erase_if(items(), [tree](const auto &entry) { return entry.second.tree == tree; });
}

void setImages(ItemEntry &entry, CImageList *pImageList, int nImage, int nSelectedImage)
{
    entry.nImage = nImage;
    entry.nSelectedImage = nSelectedImage;
    entry.item->setIcon(0,
                        pImageList ? ImageListIcon(pImageList->GetSafeHandle(), nImage) : QIcon());
}

bool isHighlighted(const QTreeWidgetItem *item)
{
    return item->data(0, kHighlightRole).toBool();
}

void setHighlighted(QTreeWidgetItem *item, bool on)
{
    if (isHighlighted(item) == on)
        return;
    item->setData(0, kHighlightRole, on);
    if (QTreeWidget *tree = item->treeWidget())
        tree->viewport()->update();
}

// Visible: every ancestor expanded.
bool isShown(const QTreeWidgetItem *item)
{
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        if (!p->isExpanded())
            return false;
    return true;
}

// The toolkit side of the tree: the toolkit's own selection is off, the highlight is drawn from
// the item state, and clicks are reported as the notifications the parent expects.
class TreeWidget : public QTreeWidget
{
public:
    explicit TreeWidget(QWidget *parent) : QTreeWidget(parent)
    {
        setSelectionMode(QAbstractItemView::NoSelection);
        // The caret carries its highlight: the old caret loses it, the new one gets it.
        connect(this, &QTreeWidget::currentItemChanged,
                [](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                    if (previous && items().count(UINT_PTR(handleOf(previous))))
                        setHighlighted(previous, false);
                    if (current)
                        setHighlighted(current, true);
                });
        // A caret hidden by a collapse moves to the collapsed item.
        connect(this, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem *item) {
            for (QTreeWidgetItem *p = currentItem() ? currentItem()->parent() : nullptr; p;
                 p = p->parent())
                if (p == item) {
                    setCurrentItem(item);
                    break;
                }
        });
    }
    HWND m_hWnd = nullptr;

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        if (const QTreeWidgetItem *item = itemFromIndex(index); item && isHighlighted(item))
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        QTreeView::drawRow(painter, opt, index);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A right press leaves the caret where it is.
        if (event->button() == Qt::RightButton) {
            setFocus(Qt::MouseFocusReason);
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QTreeWidget::mouseReleaseEvent(event);
        // The release that ends a double-click is not a click of its own.
        if (event->button() == Qt::LeftButton && !std::exchange(m_endsDoubleClick, false))
            notify(NM_CLICK);
        else if (event->button() == Qt::RightButton && notify(NM_RCLICK) == 0 && Record(m_hWnd)) {
            // A right click that no NM_RCLICK handler took asks for a context menu.
            const QPoint g = event->globalPosition().toPoint();
            ::SendMessage(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                          MAKELPARAM(g.x(), g.y()));
        }
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QTreeWidget::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton) {
            m_endsDoubleClick = true;
            notify(NM_DBLCLK);
        }
    }

private:
    bool m_endsDoubleClick = false;
    LRESULT notify(UINT code)
    {
        NMHDR header{};
        return SendNotify(m_hWnd, code, &header);
    }
};

QColor colorOf(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create("SysTreeView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

HWND CTreeCtrl::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = cs.hwndParent ? ClientWidget(cs.hwndParent) : nullptr;
    if (cs.hwndParent && !parent)
        return nullptr;
    auto *tree = new TreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(cs.style & TVS_LINESATROOT);
    tree->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    HWND hWnd =
        RegisterWindow(this, tree, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
    tree->m_hWnd = hWnd;
    QObject::connect(tree, &QObject::destroyed, [hWnd] { forgetTree(hWnd); });
    return hWnd;
}

CImageList *CTreeCtrl::SetImageList(CImageList *pImageList, int)
{
    CImageList *previous = m_pImageList;
    m_pImageList = pImageList;
    int cx = 0, cy = 0;
    if (QTreeWidget *tree = treeOf(m_hWnd); tree && pImageList && pImageList->GetIconSize(cx, cy))
        tree->setIconSize(QSize(cx, cy));
    return previous;
}

CImageList *CTreeCtrl::GetImageList(int) const
{
    return m_pImageList;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    QTreeWidget *tree = treeOf(m_hWnd);
    if (!tree)
        return nullptr;
    QTreeWidgetItem *parent = nullptr;
    if (hParent && hParent != TVI_ROOT && !(parent = lookUp(m_hWnd, hParent)))
        return nullptr;
    // The item is complete before it joins the tree, so the view hears of it once rather than
    // of each of its values (a long listing is filled item by item).
    auto *item = new QTreeWidgetItem(QStringList(ToQString(lpszItem)));
    ItemEntry &entry = registerItem(m_hWnd, item);
    setImages(entry, m_pImageList, nImage, nSelectedImage);
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    (void)hInsertAfter; // items are always appended
    return handleOf(item);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(lpszItem, 0, 0, hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!item)
        return FALSE;
    forgetItem(item);
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    QTreeWidget *tree = treeOf(m_hWnd);
    if (!tree)
        return FALSE;
    forgetTree(m_hWnd);
    tree->clear();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    if (!tree)
        return 0;
    UINT n = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    return tree && tree->topLevelItemCount() > 0 ? handleOf(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    return item && item->childCount() > 0 ? handleOf(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!tree || !item)
        return nullptr;
    if (QTreeWidgetItem *parent = item->parent()) {
        const int i = parent->indexOfChild(item) + 1;
        return i < parent->childCount() ? handleOf(parent->child(i)) : nullptr;
    }
    const int i = tree->indexOfTopLevelItem(item) + 1;
    return i < tree->topLevelItemCount() ? handleOf(tree->topLevelItem(i)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    return item ? handleOf(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!tree || !item || !isShown(item))
        return nullptr;
    if (item->isExpanded() && item->childCount() > 0)
        return handleOf(item->child(0));
    for (; item; item = item->parent()) {
        if (QTreeWidgetItem *parent = item->parent()) {
            const int i = parent->indexOfChild(item) + 1;
            if (i < parent->childCount())
                return handleOf(parent->child(i));
        } else {
            const int i = tree->indexOfTopLevelItem(item) + 1;
            return i < tree->topLevelItemCount() ? handleOf(tree->topLevelItem(i)) : nullptr;
        }
    }
    return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!tree || !item || !isShown(item))
        return nullptr;
    QTreeWidgetItem *parent = item->parent();
    const int i = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    if (i == 0)
        return handleOf(parent);
    // The last visible item below the previous sibling.
    QTreeWidgetItem *prev = parent ? parent->child(i - 1) : tree->topLevelItem(i - 1);
    while (prev->isExpanded() && prev->childCount() > 0)
        prev = prev->child(prev->childCount() - 1);
    return handleOf(prev);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    return item ? FromQString(item->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!item)
        return FALSE;
    item->setText(0, ToQString(lpszItem));
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!item)
        return 0;
    UINT state = 0;
    if (isHighlighted(item))
        state |= TVIS_SELECTED;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    return state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!item)
        return FALSE;
    if (nStateMask & TVIS_SELECTED)
        setHighlighted(item, nState & TVIS_SELECTED);
    if (nStateMask & TVIS_EXPANDED)
        item->setExpanded(nState & TVIS_EXPANDED);
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    QTreeWidget *tree = treeOf(m_hWnd);
    if (!tree)
        return FALSE;
    if (!hItem) {
        tree->setCurrentItem(nullptr);
        return TRUE;
    }
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!item)
        return FALSE;
    tree->setCurrentItem(item);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    return tree ? handleOf(tree->currentItem()) : nullptr;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!item || nCode < TVE_COLLAPSE || nCode > TVE_TOGGLE)
        return FALSE;
    const bool expand = nCode == TVE_TOGGLE ? !item->isExpanded() : nCode == TVE_EXPAND;
    item->setExpanded(expand);
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    ItemEntry *entry = entryOf(m_hWnd, hItem);
    if (!entry)
        return FALSE;
    setImages(*entry, m_pImageList, nImage, nSelectedImage);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int &nImage, int &nSelectedImage) const
{
    const ItemEntry *entry = entryOf(m_hWnd, hItem);
    if (!entry)
        return FALSE;
    nImage = entry->nImage;
    nSelectedImage = entry->nSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    QTreeWidget *tree = treeOf(m_hWnd);
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!tree || !item || nCode != TVGN_FIRSTVISIBLE)
        return FALSE;
    tree->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    return tree ? handleOf(tree->itemAt(0, 0)) : nullptr;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT *pFlags) const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    QTreeWidgetItem *item =
        tree ? tree->itemAt(tree->viewport()->mapFrom(tree, QPoint(pt.x, pt.y))) : nullptr;
    if (pFlags)
        *pFlags = item ? TVHT_ONITEM : TVHT_NOWHERE;
    return handleOf(item);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL) const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!tree || !item || !lpRect || !isShown(item))
        return FALSE;
    QRect r = tree->visualItemRect(item);
    if (r.isEmpty())
        return FALSE;
    r.moveTopLeft(tree->viewport()->mapTo(tree, r.topLeft()));
    *lpRect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

CToolTipCtrl *CTreeCtrl::SetToolTips(CToolTipCtrl *pWndTip)
{
    return std::exchange(m_pToolTip, pWndTip);
}

void CTreeCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (HTREEITEM hItem = HitTest(point))
        SelectItem(hItem);
    Default();
}

COLORREF CTreeCtrl::SetBkColor(COLORREF clr)
{
    const COLORREF previous = m_crBack;
    m_crBack = clr;
    ApplyColors();
    return previous;
}

COLORREF CTreeCtrl::SetTextColor(COLORREF clr)
{
    const COLORREF previous = m_crText;
    m_crText = clr;
    ApplyColors();
    return previous;
}

COLORREF CTreeCtrl::SetLineColor(COLORREF clr)
{
    const COLORREF previous = m_crLine;
    m_crLine = clr;
    return previous;
}

void CTreeCtrl::ApplyColors()
{
    QTreeWidget *tree = treeOf(m_hWnd);
    if (!tree)
        return;
    QPalette palette = tree->palette();
    if (m_crBack != COLORREF(-1))
        palette.setColor(QPalette::Base, colorOf(m_crBack));
    if (m_crText != COLORREF(-1))
        palette.setColor(QPalette::Text, colorOf(m_crText));
    tree->setPalette(palette);
}
