#pragma once
// The downloader's own list of unfinished downloads, kept so that a downloader that was killed
// or restarted goes on with them. One task a line: its id, address and target (program form),
// each percent-encoded, separated by one blank, then, once the task has written its file, the
// length the file has not passed (decimal). Lines of three fields come from earlier versions.

#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

namespace downloader {

struct SavedTask
{
    std::string id;
    std::string url;         // GBK, as requested
    std::string target;      // program form (GBK, backslashes)
    qint64 lengthBound = -1; // the file is at most this long; -1: not written by the task
};

QByteArray FormatTaskFile(const std::vector<SavedTask> &tasks);
// The tasks of a task file; a line that does not hold three non-empty fields, and perhaps a
// length, is skipped.
std::vector<SavedTask> ParseTaskFile(const QByteArray &text);

} // namespace downloader
