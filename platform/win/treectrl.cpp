#include "platform/win/treectrl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/gdi/gdi.h"
#include "platform/gdi/icons_p.h"
#include "platform/win/wnd_p.h"

using namespace afx;

// ---- the tree ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// An item with its handle and the state the tree keeps beside the toolkit's.
class TreeItem : public QTreeWidgetItem
{
public:
    TreeItem(const QString &text, UINT_PTR handle)
        : QTreeWidgetItem(QStringList(text)), m_handle(handle)
    {}
    // Handles are numbers of our own, never reused and never addresses: a handle is looked up in
    // its tree before use, so the handle of a deleted item, of an emptied tree or of another tree
    // finds nothing.
    const UINT_PTR m_handle;
    int m_nImage = 0;
    int m_nSelectedImage = 0;
    bool m_bHighlighted = false; // the TVIS_SELECTED state
};

UINT_PTR nextItemHandle = 0x1000;

// Every item of these trees is a TreeItem (the header item is never asked).
TreeItem *treeItem(QTreeWidgetItem *item)
{
    return static_cast<TreeItem *>(item);
}
const TreeItem *treeItem(const QTreeWidgetItem *item)
{
    return static_cast<const TreeItem *>(item);
}

HTREEITEM handleOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<HTREEITEM>(treeItem(item)->m_handle) : nullptr;
}

void setImages(TreeItem *item, CImageList *pImageList, int nImage, int nSelectedImage)
{
    item->m_nImage = nImage;
    item->m_nSelectedImage = nSelectedImage;
    item->setIcon(0, pImageList ? ImageListIcon(pImageList->GetSafeHandle(), nImage) : QIcon());
}

bool isHighlighted(const QTreeWidgetItem *item)
{
    return treeItem(item)->m_bHighlighted;
}

void setHighlighted(QTreeWidgetItem *item, bool on)
{
    if (isHighlighted(item) == on)
        return;
    treeItem(item)->m_bHighlighted = on;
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
        m_caretWatch = connect(this, &QTreeWidget::currentItemChanged,
                               [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                                   if (previous && find(handleOf(previous)))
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
    ~TreeWidget() override
    {
        // The toolkit deletes the items after this part of the tree, and their handles with it.
        disconnect(m_caretWatch);
        qDeleteAll(m_pending);
    }

    HWND m_hWnd = nullptr;

    // A new item of this tree with the next handle, in no tree yet.
    TreeItem *newItem(const QString &text)
    {
        auto *item = new TreeItem(text, ++nextItemHandle);
        m_items.push_back(Entry{item->m_handle, item});
        return item;
    }
    // The live item of a handle of this tree; nullptr for any other handle.
    TreeItem *find(HTREEITEM hItem)
    {
        const auto it = entryOf(reinterpret_cast<UINT_PTR>(hItem));
        return it != m_items.end() ? it->item : nullptr;
    }
    // Takes the handles of an item and its children before they are deleted.
    void forget(QTreeWidgetItem *item)
    {
        for (int i = 0; i < item->childCount(); ++i)
            forget(item->child(i));
        if (const auto it = entryOf(treeItem(item)->m_handle); it != m_items.end()) {
            it->item = nullptr;
            // Entries of deleted items are dropped once they are half of all.
            if (++m_nForgotten * 2 > m_items.size()) {
                std::erase_if(m_items, [](const Entry &e) { return !e.item; });
                m_nForgotten = 0;
            }
        }
    }
    void forgetAll()
    {
        m_items.clear();
        m_nForgotten = 0;
        qDeleteAll(std::exchange(m_pending, {}));
    }
    // Items appended at the top level join the view together, in one model notification, when
    // anything else touches the tree or the event loop runs.
    void appendLater(TreeItem *item)
    {
        m_pending.push_back(item);
        if (m_pending.size() == 1)
            QMetaObject::invokeMethod(
                this, [this] { joinPending(); }, Qt::QueuedConnection);
    }
    void joinPending()
    {
        if (!m_pending.isEmpty())
            addTopLevelItems(std::exchange(m_pending, {}));
    }

protected:
    bool event(QEvent *event) override
    {
        joinPending();
        return QTreeWidget::event(event);
    }
    bool viewportEvent(QEvent *event) override
    {
        joinPending();
        return QTreeWidget::viewportEvent(event);
    }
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
    QMetaObject::Connection m_caretWatch;
    // The items by handle, ascending (handles only grow, so a new item goes last); a deleted
    // item's entry holds nullptr until the entries are compacted.
    struct Entry
    {
        UINT_PTR handle;
        TreeItem *item;
    };
    std::vector<Entry> m_items;
    size_t m_nForgotten = 0;
    // Top-level items inserted but not yet in the view, in order.
    QList<QTreeWidgetItem *> m_pending;

    LRESULT notify(UINT code)
    {
        NMHDR header{};
        return SendNotify(m_hWnd, code, &header);
    }
    std::vector<Entry>::iterator entryOf(UINT_PTR handle)
    {
        const auto it = std::lower_bound(m_items.begin(), m_items.end(), handle,
                                         [](const Entry &e, UINT_PTR v) { return e.handle < v; });
        return it != m_items.end() && it->handle == handle ? it : m_items.end();
    }
};

// The tree of a window, with every item it holds in the view.
TreeWidget *treeOf(HWND h)
{
    auto *tree = dynamic_cast<TreeWidget *>(Widget(h));
    if (tree)
        tree->joinPending();
    return tree;
}

QTreeWidgetItem *lookUp(HWND h, HTREEITEM hItem)
{
    TreeWidget *tree = treeOf(h);
    return tree ? tree->find(hItem) : nullptr;
}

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
    auto *tree = dynamic_cast<TreeWidget *>(Widget(m_hWnd));
    if (!tree)
        return nullptr;
    const bool bTopLevel = !hParent || hParent == TVI_ROOT;
    QTreeWidgetItem *parent = bTopLevel ? nullptr : lookUp(m_hWnd, hParent);
    if (!bTopLevel && !parent)
        return nullptr;
    // The item is complete before it joins the tree, so the view hears of it once rather than
    // of each of its values; a top-level item joins with the others of a fill.
    TreeItem *item = tree->newItem(ToQString(lpszItem));
    setImages(item, m_pImageList, nImage, nSelectedImage);
    if (parent)
        parent->addChild(item);
    else
        tree->appendLater(item);
    (void)hInsertAfter; // items are always appended
    return handleOf(item);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(lpszItem, 0, 0, hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    TreeWidget *tree = treeOf(m_hWnd);
    QTreeWidgetItem *item = tree ? tree->find(hItem) : nullptr;
    if (!item)
        return FALSE;
    tree->forget(item);
    // Out of the view before it is deleted: the caret leaves it while it is still a whole item
    // (the toolkit's own delete would tell of the move from a half-destroyed one).
    if (QTreeWidgetItem *parent = item->parent())
        parent->removeChild(item);
    else
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeWidget *tree = treeOf(m_hWnd);
    if (!tree)
        return FALSE;
    tree->forgetAll();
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
    QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!item)
        return FALSE;
    setImages(treeItem(item), m_pImageList, nImage, nSelectedImage);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int &nImage, int &nSelectedImage) const
{
    const QTreeWidgetItem *item = lookUp(m_hWnd, hItem);
    if (!item)
        return FALSE;
    nImage = treeItem(item)->m_nImage;
    nSelectedImage = treeItem(item)->m_nSelectedImage;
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
