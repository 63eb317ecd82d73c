/*
 * Backs CListCtrl's report view with a QTableWidget subclass that CreateNativeWindow builds and
 * registers as the control's window. Every method resolves the table from the handle and
 * range-checks indexes, answering 0, -1, FALSE or an empty string when the table or cell is
 * missing. Each column's format is kept on its heading item and copied to a cell's alignment
 * whenever SetItemText writes that cell; the extended style lives in a widget property. Selection
 * is read from the table's selection model, and POSITION values encode a row so the selected rows
 * can be walked in order.
 */
#include "platform/win/listctrl.h"

#include <algorithm>
#include <utility>

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

#include "platform/win/treectrl.h"
#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Dynamic property on the widget that holds the extended style; an unset property reads as 0.
constexpr const char *kExStyleProperty = "afxListExStyle";
// Data role on a heading item that stores the column's LVCFMT value.
constexpr int kFormatRole = Qt::UserRole + 1;

// The report view: a table without row headings whose rows are selected whole.
class ListWidget : public QTableWidget
{
public:
    explicit ListWidget(QWidget *parent) : QTableWidget(parent)
    {
        verticalHeader()->hide();
        horizontalHeader()->setStretchLastSection(false);
        // A minimum of 0 lets a column of width 0 vanish; with no stretching, every width stays
        // exactly as set.
        horizontalHeader()->setMinimumSectionSize(0);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Cells change only through SetItemText.
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setShowGrid(false);
        setWordWrap(false);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base class runs first, so the selection already reflects the click when the parent
        // is notified.
        QTableWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            if (HWND hWnd = HandleOf(this)) {
                NMHDR header{};
                SendNotify(hWnd, NM_CLICK, &header);
            }
    }
};

} // namespace

namespace afx {

QWidget *MakeListView(const CREATESTRUCT &cs, QWidget *parent)
{
    auto *list = new ListWidget(parent);
    // Only LVS_SINGLESEL is read from the style; otherwise several rows may be selected.
    if (cs.style & LVS_SINGLESEL)
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace afx

namespace {

QTableWidget *tableOf(HWND hWnd)
{
    return qobject_cast<QTableWidget *>(Widget(hWnd));
}

Qt::Alignment alignmentOf(int nFormat)
{
    // Only the low two bits choose the alignment: LVCFMT_RIGHT | 0x4 gives kind 1, right, while
    // kind 3 matches neither test and falls to left.
    const int kind = nFormat & 0x3;
    return Qt::AlignVCenter
           | (kind == LVCFMT_CENTER  ? Qt::AlignHCenter
              : kind == LVCFMT_RIGHT ? Qt::AlignRight
                                     : Qt::AlignLeft);
}

bool validCell(const QTableWidget *list, int nItem, int nSubItem)
{
    return list && nItem >= 0 && nItem < list->rowCount() && nSubItem >= 0
           && nSubItem < list->columnCount();
}

} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create("SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

HWND CListCtrl::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = cs.hwndParent ? ClientWidget(cs.hwndParent) : nullptr;
    // A parent handle without a client widget fails creation with a null handle instead of making
    // a top-level widget.
    if (cs.hwndParent && !parent)
        return nullptr;
    QWidget *list = MakeListView(cs, parent);
    // Negative sizes are clamped to 0.
    list->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
    return RegisterWindow(this, list, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
}

DWORD CListCtrl::GetExtendedStyle() const
{
    QTableWidget *list = tableOf(m_hWnd);
    return list ? DWORD(list->property(kExStyleProperty).toUInt()) : 0;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    QTableWidget *list = tableOf(m_hWnd);
    if (!list)
        return 0;
    const DWORD previous = GetExtendedStyle();
    list->setProperty(kExStyleProperty, uint(dwNewStyle));
    // Only LVS_EX_GRIDLINES changes the display; other bits are just stored and returned.
    list->setShowGrid(dwNewStyle & LVS_EX_GRIDLINES);
    return previous;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszHeading, int nFormat, int nWidth)
{
    QTableWidget *list = tableOf(m_hWnd);
    if (!list || nCol < 0)
        return -1;
    // Positions past the end are clamped: with 3 columns, nCol 10 inserts at and answers 3.
    // Existing rows get no cell in the new column, which reads as empty text.
    nCol = std::min(nCol, list->columnCount());
    list->insertColumn(nCol);
    auto *heading = new QTableWidgetItem(ToQString(lpszHeading));
    heading->setData(kFormatRole, nFormat);
    heading->setTextAlignment(alignmentOf(nFormat));
    list->setHorizontalHeaderItem(nCol, heading);
    // A negative width keeps the table's default width.
    if (nWidth >= 0)
        list->setColumnWidth(nCol, nWidth);
    return nCol;
}

int CListCtrl::GetColumnCount() const
{
    QTableWidget *list = tableOf(m_hWnd);
    return list ? list->columnCount() : 0;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    QTableWidget *list = tableOf(m_hWnd);
    return list && nCol >= 0 && nCol < list->columnCount() ? list->columnWidth(nCol) : 0;
}

CString CListCtrl::GetColumnHeading(int nCol) const
{
    QTableWidget *list = tableOf(m_hWnd);
    const QTableWidgetItem *heading = list && nCol >= 0 && nCol < list->columnCount()
                                          ? list->horizontalHeaderItem(nCol)
                                          : nullptr;
    return heading ? FromQString(heading->text()) : CString();
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    QTableWidget *list = tableOf(m_hWnd);
    // A row needs a column to hold its text, which goes into column 0.
    if (!list || nItem < 0 || list->columnCount() == 0)
        return -1;
    nItem = std::min(nItem, list->rowCount());
    list->insertRow(nItem);
    SetItemText(nItem, 0, lpszItem);
    return nItem;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    QTableWidget *list = tableOf(m_hWnd);
    if (!validCell(list, nItem, nSubItem))
        return FALSE;
    // Each call replaces the cell's item, and the table takes ownership of it. The alignment comes
    // from the column's format at the time of writing.
    auto *item = new QTableWidgetItem(ToQString(lpszText));
    if (const QTableWidgetItem *heading = list->horizontalHeaderItem(nSubItem))
        item->setTextAlignment(alignmentOf(heading->data(kFormatRole).toInt()));
    list->setItem(nItem, nSubItem, item);
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    QTableWidget *list = tableOf(m_hWnd);
    const QTableWidgetItem *item =
        validCell(list, nItem, nSubItem) ? list->item(nItem, nSubItem) : nullptr;
    return item ? FromQString(item->text()) : CString();
}

int CListCtrl::GetItemCount() const
{
    QTableWidget *list = tableOf(m_hWnd);
    return list ? list->rowCount() : 0;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    QTableWidget *list = tableOf(m_hWnd);
    if (!list || nItem < 0 || nItem >= list->rowCount())
        return FALSE;
    list->removeRow(nItem);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTableWidget *list = tableOf(m_hWnd);
    if (!list)
        return FALSE;
    // Removes rows only; the columns and their headings stay.
    list->setRowCount(0);
    return TRUE;
}

namespace {

std::vector<int> selectedRows(const QTableWidget *list)
{
    std::vector<int> rows;
    if (!list)
        return rows;
    // selectedRows answers only rows whose every column is selected, which holds under whole-row
    // selection; the sort puts them in list order.
    for (const QModelIndex &index : list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A position is the selected row's index plus one.
POSITION positionOf(int row)
{
    // Row 0 must not encode as null, because null ends the walk: row 0 gives 1, and row 4 gives 5.
    return reinterpret_cast<POSITION>(INT_PTR(row) + 1);
}

} // namespace

UINT CListCtrl::GetSelectedCount() const
{
    return UINT(selectedRows(tableOf(m_hWnd)).size());
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const std::vector<int> rows = selectedRows(tableOf(m_hWnd));
    return rows.empty() ? nullptr : positionOf(rows.front());
}

int CListCtrl::GetNextSelectedItem(POSITION &pos) const
{
    // The selection is read afresh on each call, and the next position is the first selected row
    // above the one returned. With rows 1, 4 and 7 selected, a position encoding 4 answers 4 and
    // moves to 7; after 7 the position becomes null.
    const int row = int(reinterpret_cast<INT_PTR>(pos)) - 1;
    const std::vector<int> rows = selectedRows(tableOf(m_hWnd));
    const auto it = std::upper_bound(rows.begin(), rows.end(), row);
    pos = it == rows.end() ? nullptr : positionOf(*it);
    return row;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nStateMask)
{
    QTableWidget *list = tableOf(m_hWnd);
    if (!list || nItem < 0 || nItem >= list->rowCount())
        return FALSE;
    if (nStateMask & LVIS_SELECTED) {
        // The selection spans the whole row, column 0 to the last, and Select adds to the
        // selection without clearing other rows.
        const QItemSelection row(list->model()->index(nItem, 0),
                                 list->model()->index(nItem, list->columnCount() - 1));
        list->selectionModel()->select(row, (nState & LVIS_SELECTED)
                                                ? QItemSelectionModel::Select
                                                : QItemSelectionModel::Deselect);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nStateMask) const
{
    QTableWidget *list = tableOf(m_hWnd);
    if (!list || nItem < 0 || nItem >= list->rowCount())
        return 0;
    // A row counts as selected when all its columns are; masking drops the answer unless
    // nStateMask asks for LVIS_SELECTED.
    const bool selected = list->selectionModel()->isRowSelected(nItem, QModelIndex());
    return (selected ? LVIS_SELECTED : 0) & nStateMask;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const
{
    QTableWidget *list = tableOf(m_hWnd);
    if (!list || !lpRect || nItem < 0 || nItem >= list->rowCount())
        return FALSE;
    // The viewport's offset within the table covers the frame and the header, so the rectangle is
    // in the table's own coordinates.
    const QPoint origin = list->viewport()->mapTo(list, QPoint(0, 0));
    // rowViewportPosition already subtracts the vertical scroll, so a row scrolled above the view
    // has a negative top. With origin (1, 25) and row 2 at viewport y 40, 20 high, the rectangle
    // runs from y 65 to y 85.
    const int top = list->rowViewportPosition(nItem) + origin.y();
    int width = 0;
    // The width is the sum of all column widths, hidden ones adding 0, and ignores horizontal
    // scrolling; nCode is not read.
    for (int c = 0; c < list->columnCount(); ++c)
        width += list->columnWidth(c);
    *lpRect = RECT{origin.x(), top, origin.x() + width, top + list->rowHeight(nItem)};
    return TRUE;
}
