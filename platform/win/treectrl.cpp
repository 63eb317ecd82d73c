#include "platform/win/treectrl.h"

#include <QTreeWidget>

#include "platform/gdi/gdi.h"
#include "platform/gdi/icons_p.h"
#include "platform/win/wnd_p.h"

using namespace afx;

// ---- the tree ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

QTreeWidget *treeOf(HWND h)
{
    return qobject_cast<QTreeWidget *>(Widget(h));
}
QTreeWidgetItem *itemOf(HTREEITEM h)
{
    return reinterpret_cast<QTreeWidgetItem *>(h);
}
HTREEITEM handleOf(QTreeWidgetItem *item)
{
    return reinterpret_cast<HTREEITEM>(item);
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
    auto *tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(cs.style & TVS_LINESATROOT);
    tree->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    return RegisterWindow(this, tree, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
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
    QTreeWidgetItem *parent = hParent == TVI_ROOT || !hParent ? nullptr : itemOf(hParent);
    auto *item = new QTreeWidgetItem(QStringList(ToQString(lpszItem)));
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    (void)hInsertAfter; // items are always appended
    SetItemImage(handleOf(item), nImage, nSelectedImage);
    return handleOf(item);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(lpszItem, 0, 0, hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (!treeOf(m_hWnd) || !hItem)
        return FALSE;
    delete itemOf(hItem);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    QTreeWidget *tree = treeOf(m_hWnd);
    if (!tree)
        return FALSE;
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
    QTreeWidgetItem *item = itemOf(hItem);
    return item && item->childCount() > 0 ? handleOf(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    QTreeWidgetItem *item = itemOf(hItem);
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
    QTreeWidgetItem *item = itemOf(hItem);
    return item ? handleOf(item->parent()) : nullptr;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    QTreeWidgetItem *item = itemOf(hItem);
    return item ? FromQString(item->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    QTreeWidgetItem *item = itemOf(hItem);
    if (!item)
        return FALSE;
    item->setData(0, kImageRole, nImage);
    item->setData(0, kSelectedImageRole, nSelectedImage);
    HICON icon = m_pImageList ? m_pImageList->ExtractIcon(nImage) : nullptr;
    item->setIcon(0, icon ? IconOf(icon) : QIcon());
    if (icon)
        DestroyIcon(icon);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int &nImage, int &nSelectedImage) const
{
    QTreeWidgetItem *item = itemOf(hItem);
    if (!item)
        return FALSE;
    nImage = item->data(0, kImageRole).toInt();
    nSelectedImage = item->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    QTreeWidget *tree = treeOf(m_hWnd);
    if (!tree || !hItem || nCode != TVGN_FIRSTVISIBLE)
        return FALSE;
    tree->scrollToItem(itemOf(hItem), QAbstractItemView::PositionAtTop);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    QTreeWidget *tree = treeOf(m_hWnd);
    return tree ? handleOf(tree->itemAt(0, 0)) : nullptr;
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
