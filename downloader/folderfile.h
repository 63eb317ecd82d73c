#pragma once
// The files the downloader writes, reached from the program folder one folder at a time without
// following a link. The folders it writes into lie where anyone may place a link; a link found
// on the way or at the file, whenever it was made, refuses the file and leaves everything as it
// was, where a check of the name ahead of the open would be too early. In the exchange with the
// player, whose folders and files are the downloader's own, a link is replaced instead (OpenOwn,
// Place), never followed.

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace downloader {

enum class Access {
    Done,
    Refused, // a link, or no plain file of our own: never written, never read
    Failed,  // the system's error (permissions, a full disk)
};

// One folder below the program folder, held open: the files named in it are opened relative to
// it, never through a link.
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    // Opens root/components: root as the system names it (the program folder may lie below a
    // linked folder), every component below it without following a link. With create, missing
    // folders are made. Refused when a component is a link or no folder.
    Access Open(const QString &root, const QStringList &components, bool create);
    // Opens a folder of the exchange with the player; with create, made when missing. The first
    // component (the program's data folder) is passed as Open does; below it the folders are
    // the exchange's own: a link found there is logged and removed (the link, never what it
    // points to) and, with create, the folder made anew.
    Access OpenOwn(const QString &root, const QStringList &components, bool create = true);

    // The entry's size, -1 when there is none. Refused when it is a link, anything but a
    // regular file, or a file with another name (a hard link); with caseTwins also when another
    // entry's name differs from it only in letter case (ASCII), which the program would take
    // for the same file.
    Access Inspect(const QByteArray &name, bool caseTwins, qint64 *size) const;
    // Opens the file for reading and writing, made empty when missing; *fd on Done. Refused as
    // Inspect (a link made meanwhile included), with nothing made or changed.
    Access OpenFile(const QByteArray &name, int *fd) const;
    // At most maxBytes of the file; empty when there is none.
    Access Read(const QByteArray &name, qsizetype maxBytes, QByteArray *content) const;
    // Replaces the file whole: a hidden temporary file beside it, renamed over it. With sync the
    // bytes reach the disk before the name changes. Refused when the file is a link or no plain
    // file; a link made meanwhile is replaced, never written through.
    Access WriteWhole(const QByteArray &name, const QByteArray &content, bool sync) const;
    // Writes a new marked temporary file in this folder and renames it to name in the folder
    // to (this one, or another on the same file system): whatever entry but a folder stands
    // there is replaced, a link included, never written through.
    Access Place(const Folder &to, const QByteArray &name, const QByteArray &content,
                 bool sync) const;
    // The names of the entries in the folder but its folders (links among them).
    QList<QByteArray> Entries() const;
    // Removes the entry (a link itself, never what it points to); true when none is left.
    bool Remove(const QByteArray &name) const;
    // The entry of that name (not followed) is the file open at fd.
    bool Holds(const QByteArray &name, int fd) const;

private:
    Access OpenBelow(const QString &root, const QStringList &components, bool create,
                     qsizetype ownFrom);
    // Calls visit with each entry's name until it answers false; false when the folder cannot
    // be listed.
    bool List(const std::function<bool(const char *)> &visit) const;

    int m_fd = -1;
};

} // namespace downloader
