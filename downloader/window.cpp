/*
 * Builds the task table once and rewrites it from Engine::Tasks on each Refresh. Rows follow the
 * task list by index, so row i shows task i as of the last refresh. Refresh reuses the progress
 * bar already in a row and replaces the text items and cancel button. ShownState reads the state
 * column back as UTF-8.
 */
#include "downloader/window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "downloader/engine.h"

namespace downloader {

namespace {

// A running task that is Waiting shows its retry message instead of the running text; a state
// outside the switch gives an empty string.
QString StateText(const Task &task)
{
    switch (task.state) {
    case TaskState::Queued:
        return LocalText("等待");
    case TaskState::Running:
        return task.Waiting() ? LocalText("等待重试：") + task.message : LocalText("下载中");
    case TaskState::Done:
        return LocalText("完成");
    case TaskState::Failed:
        return LocalText("下载失败：") + task.message;
    case TaskState::Stopped:
        return LocalText("已停止");
    }
    return QString();
}

QString SpeedText(qint64 bytesPerSecond)
{
    // Integer division truncates: 1500 bytes per second shows 1 KB/s, and anything under 1024
    // shows 0.
    return QString("%1 KB/s").arg(bytesPerSecond / 1024);
}

} // namespace

Window::Window(Engine &engine) : m_engine(engine)
{
    setWindowTitle(LocalText("下载管理"));
    resize(640, 300);
    m_table = new QTableWidget(0, 5, this);
    m_table->setHorizontalHeaderLabels(
        {LocalText("文件"), LocalText("进度"), LocalText("速度"), LocalText("状态"), QString()});
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
}

void Window::Refresh()
{
    const auto &tasks = m_engine.Tasks();
    // Shrinking the row count drops trailing rows together with their widgets, so tasks gone from
    // the engine vanish from the table.
    m_table->setRowCount(int(tasks.size()));
    for (int row = 0; row < int(tasks.size()); ++row) {
        Task *task = tasks[size_t(row)].get();
        auto *name = new QTableWidgetItem(task->name);
        name->setToolTip(QString::fromStdString(task->url));
        m_table->setItem(row, 0, name);

        // A bar left in this row by an earlier refresh is reused; only a new row gets one, ranged
        // 0 to 1000 for tenths of a percent.
        auto *bar = qobject_cast<QProgressBar *>(m_table->cellWidget(row, 1));
        if (!bar) {
            bar = new QProgressBar;
            bar->setRange(0, 1000);
            m_table->setCellWidget(row, 1, bar);
        }
        // Done always shows full. Otherwise ready/total is taken in thousandths, capped at 1000
        // when ready outruns total, and 0 when total is unknown. For example, ready 512 and total
        // 2048 gives 250, shown as 25.0%.
        int permille = task->state == TaskState::Done ? 1000
                       : task->total > 0
                           ? int(std::min<qint64>(task->ready * 1000 / task->total, 1000))
                           : 0;
        bar->setValue(permille);
        bar->setFormat(QString("%1%").arg(permille / 10.0, 0, 'f', 1));

        m_table->setItem(row, 2, new QTableWidgetItem(SpeedText(task->speed)));
        m_table->setItem(row, 3, new QTableWidgetItem(StateText(*task)));

        bool active = task->state == TaskState::Running || task->state == TaskState::Queued;
        // Update tasks and finished tasks get no button. Each refresh makes a new button, which
        // replaces the row's previous cell widget.
        if (active && !task->isUpdate) {
            auto *cancel = new QPushButton(LocalText("取消"));
            connect(cancel, &QPushButton::clicked, this, [this, task] { m_engine.Cancel(task); });
            m_table->setCellWidget(row, 4, cancel);
        } else {
            m_table->removeCellWidget(row, 4);
        }
    }
}

// Reports the text written by the last Refresh, not the engine's current state.
std::string Window::ShownState(int nRow) const
{
    const QTableWidgetItem *state = m_table->item(nRow, 3);
    return state ? state->text().toStdString() : std::string();
}

void Window::closeEvent(QCloseEvent *event)
{
    hide();
    event->ignore();
}

} // namespace downloader
