/*
 * Keeps the test session's record of toolkit windows and fills it: RecordToolkitWindow reads a
 * window's visible texts, title, width and item cells into one record and appends it, while the
 * afxtest functions toggle, read or clear the shared state. That state lives in one function-local
 * static, so records accumulate in call order until ClearToolkitWindows empties them.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

#include "platform/testing/toolkit_hooks.h"
#include "platform/testing/toolkitwindows_p.h"
#include "platform/win/wnd_p.h"

namespace {

struct ToolkitWindowsState
{
    bool shown = false;
    std::vector<afxtest::ToolkitWindowRecord> records;
};

ToolkitWindowsState &toolkitWindows()
{
    // Created on first use and shared by the recorder and every afxtest accessor.
    static ToolkitWindowsState s;
    return s;
}

CString shownText(QString text)
{
    // Every '&' is removed, so a mnemonic marker and a doubled literal ampersand both vanish from
    // the text.
    return afx::FromQString(text.remove(QLatin1Char('&')));
}

// The cells of a shown table of items, row by row; those whose text needs more room than their
// column gives go to cut as well.
void recordCells(QTreeView *view, afxtest::ToolkitWindowRecord &record)
{
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    // Built like the view's own option and marked as having a decoration of the view's icon size,
    // so the delegate's size hint includes room for an icon beside the text.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.decorationSize = view->iconSize();
    option.features |= QStyleOptionViewItem::HasDecoration;
    // A view without a model yields no cells; hidden columns are skipped, so cells hold only
    // visible columns, row by row.
    for (int row = 0; model && row < model->rowCount(root); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            if (view->isColumnHidden(column))
                continue;
            const QModelIndex index = model->index(row, column, root);
            const CString text = afx::FromQString(index.data(Qt::DisplayRole).toString());
            record.cells.push_back(text);
            const int needed = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
            // A cell is cut when the delegate's wanted width exceeds its header section, for
            // example text needing 120 pixels in a 100-pixel column.
            if (needed > view->header()->sectionSize(column))
                record.cutCells.push_back(text);
        }
    }
}

} // namespace

namespace afx {

void RecordToolkitWindow(const char *kind, QWidget *window)
{
    afxtest::ToolkitWindowRecord record;
    record.kind = kind;
    // A menu keeps only its visible, non-separator actions' texts; its title stays empty and its
    // title width zero.
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        for (const QAction *action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                record.texts.push_back(shownText(action->text()));
    } else {
        record.title = FromQString(window->windowTitle());
        record.titleWidth = TitleBarTextWidth(window);
        for (QWidget *child : window->findChildren<QWidget *>()) {
            // Visibility is judged relative to the window, so children count if they would show
            // with it even before the window itself is on screen.
            if (!child->isVisibleTo(window))
                continue;
            // Each child adds through at most one branch: buttons and labels with non-empty text,
            // non-editable combo boxes with every item, tree views through recordCells; an
            // editable combo box adds nothing.
            if (auto *button = qobject_cast<QAbstractButton *>(child);
                button && !button->text().isEmpty())
                record.texts.push_back(shownText(button->text()));
            else if (auto *label = qobject_cast<QLabel *>(child); label && !label->text().isEmpty())
                record.texts.push_back(shownText(label->text()));
            else if (auto *combo = qobject_cast<QComboBox *>(child); combo && !combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    record.texts.push_back(shownText(combo->itemText(i)));
            else if (auto *view = qobject_cast<QTreeView *>(child))
                recordCells(view, record);
        }
    }
    // Read for menus and other windows alike, at its size at this moment.
    record.width = window->width();
    toolkitWindows().records.push_back(std::move(record));
}

} // namespace afx

namespace afxtest {

void SetToolkitWindowsShown(bool bShown)
{
    toolkitWindows().shown = bShown;
}

bool ToolkitWindowsShown()
{
    return toolkitWindows().shown;
}

const std::vector<ToolkitWindowRecord> &ToolkitWindows()
{
    return toolkitWindows().records;
}

void ClearToolkitWindows()
{
    toolkitWindows().records.clear();
}

} // namespace afxtest
