#pragma once
// The pieces of reaching a shared folder's files without following a link, in the system's
// terms (names in the system's encoding, descriptors), for the program and the downloader alike.

#include <cstddef>
#include <string>
#include <string_view>

enum class LinkFreeCheck {
    Plain,   // a regular file with no second name, ready for blocking reads and writes
    Refused, // a link, a folder, another kind of entry, or a file with a second name
    Failed,  // the system could not tell
};

// A name of one entry: no folder, no way up.
bool IsLinkFreeEntryName(std::string_view name);
// The open's errno tells a link (O_NOFOLLOW), a folder or another kind of entry where a file was
// asked for.
bool IsRefusedOpenError(int error);
// Checks a file opened with O_NOFOLLOW | O_NONBLOCK and takes back O_NONBLOCK (which keeps the
// open of a FIFO from waiting); closes it unless it is Plain.
LinkFreeCheck CheckLinkFreeFile(int fd);
// Appends at most maxBytes of the file to content, growing as the data arrives.
void ReadLinkFreeFile(int fd, size_t maxBytes, std::string &content);
// Removes the entry below the folder, a link itself and never what it points to; true when none
// is left.
bool RemoveLinkFreeEntry(int folderFd, std::string_view name);
