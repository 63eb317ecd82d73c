#pragma once
// The downloader's own list of unfinished downloads, kept so that a downloader that was killed
// or restarted goes on with them. One task a line: its id, address and target (program form),
// each percent-encoded, separated by one blank.

#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

namespace downloader {

struct SavedTask
{
    std::string id;
    std::string url;    // GBK, as requested
    std::string target; // program form (GBK, backslashes)
};

QByteArray FormatTaskFile(const std::vector<SavedTask> &tasks);
// The tasks of a task file; a line that does not hold three non-empty fields is skipped.
std::vector<SavedTask> ParseTaskFile(const QByteArray &text);

// Replaces the file whole (a temporary file renamed over it); false when it could not.
bool WriteTaskFile(const QString &path, const QByteArray &text);

} // namespace downloader
