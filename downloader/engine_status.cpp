// The engine's status files, which report a task's progress to the player.

#include <algorithm>

#include "downloader/engine.h"
#include "downloader/engine_internal.h"
#include "downloader/folderfile.h"

namespace downloader {

namespace {

// Status files left unread (no player running) are capped: the oldest go first.
constexpr int kMaxStatusFiles = 120;
constexpr unsigned kStatusNumberLimit = 10000000;

// A task that failed or completed is reported by its last status this many times: the player
// drops the first few statuses after a request and reads one only while a later one exists, so a
// download that ends within those first seconds would otherwise never be seen.
constexpr int kEndStatusCopies = 6;

} // namespace
// The last status twice, as the player reads a status only while a later one exists; a failure
// or a completion more often, so that it outlasts the statuses the player drops after a request.
// A stopped task's last status is not repeated: the request that stopped it is not to mistake it
// for its own download.
void Engine::WriteFinalStatus(const Task &task)
{
    const bool ended = task.state == TaskState::Failed || task.state == TaskState::Done;
    const int copies = ended ? kEndStatusCopies : 2;
    for (int i = 0; i < copies; ++i)
        WriteStatus(task);
}

// One status file: ten fixed lines, then byte positions. Lines 3 and 4 are the bytes in the
// file and the bytes received by the current transfer, line 7 the task's state (0 queued,
// 1 running, 2 done, 3 failed, 4 stopped), line 8 the number of queued tasks. Line 11 is the
// number of bytes ready from the file's start and line 12 the position one past the end of the
// file, so the first position smaller than the one after it is the ready count.
void Engine::WriteStatus(const Task &task)
{
    const bool done = task.state == TaskState::Done;
    QByteArray percent;
    if (done) {
        percent = "100";
    } else if (task.total > 0) {
        qint64 permille = std::min<qint64>(task.ready * 1000 / task.total, 999);
        percent = QByteArray::number(permille / 10) + "." + QByteArray::number(permille % 10);
    } else {
        percent = "0";
    }
    int queued = 0;
    for (auto &other : m_tasks)
        queued += other->state == TaskState::Queued ? 1 : 0;

    QByteArray text;
    auto line = [&text](const QByteArray &value) { text += value + "\n"; };
    // One value per line: a control character in the path would move every later line.
    QByteArray path = QByteArray::fromStdString(task.targetPath);
    for (char &c : path) {
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = '?';
    }
    line(path);
    line(QByteArray::number(task.total));
    line(QByteArray::number(task.ready));
    line(QByteArray::number(task.fetched));
    line(percent);
    line(QByteArray::number(task.speed));
    line(QByteArray::number(int(task.state)));
    line(QByteArray::number(queued));
    line(task.state == TaskState::Running ? "1" : "0");
    line(QByteArray::fromStdString(task.id));
    line(QByteArray::number(task.ready));
    line(QByteArray::number(std::max(task.total, task.ready) + 1));

    // The file is written beside the status folder and renamed in, so the player never lists
    // it half-written; a link at either name is replaced, never written through.
    Folder data;
    Folder status;
    if (data.OpenOwn(m_programDir, DataFolder()) != Access::Done
        || status.OpenOwn(m_programDir, StatusFolder()) != Access::Done)
        return;
    if (m_nextStatus >= kStatusNumberLimit)
        ClearStatusFolder();
    const unsigned number = m_nextStatus++;
    if (data.Place(status, QByteArray::number(number) + ".data", text, false) != Access::Done)
        return;

    // Nobody reads them while the player is closed: keep the newest ones only.
    QList<QByteArray> names = status.Entries();
    names.removeIf([](const QByteArray &name) { return !name.endsWith(".data"); });
    if (names.size() > kMaxStatusFiles) {
        std::sort(names.begin(), names.end(), [](const QByteArray &a, const QByteArray &b) {
            return a.left(a.indexOf('.')).toLongLong() < b.left(b.indexOf('.')).toLongLong();
        });
        for (qsizetype i = 0; i < names.size() - kMaxStatusFiles; ++i)
            status.Remove(names[i]);
    }
}

// At start and when the numbers run out: the old files belong to an earlier run. The folder is
// the exchange's own: every entry in it but a folder goes, a link itself and never what it
// points to.
void Engine::ClearStatusFolder()
{
    Folder status;
    if (status.OpenOwn(m_programDir, StatusFolder()) == Access::Done) {
        for (const QByteArray &name : status.Entries())
            status.Remove(name);
    }
    m_nextStatus = 1;
}

} // namespace downloader
