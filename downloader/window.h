#pragma once
// The downloader's own window: one row per task with its progress, speed and state, and a
// button that cancels a task. Closing the window hides it; the program keeps running.

#include <string>

#include <QWidget>

class QTableWidget;

namespace downloader {

class Engine;

class Window : public QWidget
{
    Q_OBJECT
public:
    explicit Window(Engine &engine);

    void Refresh();
    // The state text the window shows for a task's row, as UTF-8; empty for no such row.
    std::string ShownState(int nRow) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Engine &m_engine;
    QTableWidget *m_table;
};

} // namespace downloader
