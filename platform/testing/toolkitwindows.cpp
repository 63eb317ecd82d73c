#include <QAbstractButton>
#include <QLabel>
#include <QMenu>

#include "platform/testing/toolkit_hooks.h"
#include "platform/testing/toolkitwindows_p.h"
#include "platform/win/wnd_p.h"

namespace {

struct State
{
    bool shown = false;
    std::vector<afxtest::ToolkitWindowRecord> records;
};

State &state()
{
    static State s;
    return s;
}

CString shownText(QString text)
{
    return afx::FromQString(text.remove(QLatin1Char('&')));
}

} // namespace

namespace afx {

void RecordToolkitWindow(const char *kind, QWidget *window)
{
    afxtest::ToolkitWindowRecord record;
    record.kind = kind;
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        for (const QAction *action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                record.texts.push_back(shownText(action->text()));
    } else {
        record.title = FromQString(window->windowTitle());
        record.titleWidth = TitleBarTextWidth(window);
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (!child->isVisibleTo(window))
                continue;
            if (auto *button = qobject_cast<QAbstractButton *>(child);
                button && !button->text().isEmpty())
                record.texts.push_back(shownText(button->text()));
            else if (auto *label = qobject_cast<QLabel *>(child); label && !label->text().isEmpty())
                record.texts.push_back(shownText(label->text()));
        }
    }
    record.width = window->width();
    state().records.push_back(std::move(record));
}

} // namespace afx

namespace afxtest {

void SetToolkitWindowsShown(bool bShown)
{
    state().shown = bShown;
}

bool ToolkitWindowsShown()
{
    return state().shown;
}

const std::vector<ToolkitWindowRecord> &ToolkitWindows()
{
    return state().records;
}

void ClearToolkitWindows()
{
    state().records.clear();
}

} // namespace afxtest
