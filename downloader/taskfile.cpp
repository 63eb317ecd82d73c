#include "downloader/taskfile.h"

#include <algorithm>

#include <QList>

namespace downloader {

namespace {

// Tasks beyond this many, and longer lines, are not read: the file is ours and small.
constexpr size_t kMaxTasks = 1000;
constexpr qsizetype kMaxLine = 16 * 1024;

} // namespace

QByteArray FormatTaskFile(const std::vector<SavedTask> &tasks)
{
    QByteArray text;
    for (const SavedTask &task : tasks) {
        text += QByteArray::fromStdString(task.id).toPercentEncoding() + ' '
                + QByteArray::fromStdString(task.url).toPercentEncoding() + ' '
                + QByteArray::fromStdString(task.target).toPercentEncoding();
        if (task.lengthBound >= 0)
            text += ' ' + QByteArray::number(task.lengthBound);
        text += '\n';
    }
    return text;
}

std::vector<SavedTask> ParseTaskFile(const QByteArray &text)
{
    std::vector<SavedTask> tasks;
    for (const QByteArray &line : text.split('\n')) {
        if (tasks.size() >= kMaxTasks)
            break;
        if (line.size() > kMaxLine)
            continue;
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != 3 && fields.size() != 4)
            continue;
        SavedTask task{QByteArray::fromPercentEncoding(fields[0]).toStdString(),
                       QByteArray::fromPercentEncoding(fields[1]).toStdString(),
                       QByteArray::fromPercentEncoding(fields[2]).toStdString()};
        if (task.id.empty() || task.url.empty() || task.target.empty())
            continue;
        if (fields.size() == 4) {
            // A bound that does not read as a length leaves the task with none: its file is
            // fetched whole.
            bool ok = false;
            const qint64 bound = fields[3].toLongLong(&ok);
            const bool digits = std::all_of(fields[3].begin(), fields[3].end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            if (ok && digits)
                task.lengthBound = bound;
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

} // namespace downloader
