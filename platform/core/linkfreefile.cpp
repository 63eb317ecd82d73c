#include "platform/core/linkfreefile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsLinkFreeEntryName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == name.npos
           && name.find('\0') == name.npos;
}

bool IsRefusedOpenError(int error)
{
    return error == ELOOP || error == EISDIR || error == ENOTDIR || error == ENXIO
           || error == ENODEV;
}

LinkFreeCheck CheckLinkFreeFile(int fd)
{
    struct stat st;
    LinkFreeCheck result = LinkFreeCheck::Plain;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0)
        result = LinkFreeCheck::Failed;
    // No name at all is still our own file: the other side took and removed it since it was
    // opened (the downloader removes the command marker the moment it sees it), and nothing
    // else is reached through it.
    else if (!S_ISREG(st.st_mode) || st.st_nlink > 1)
        result = LinkFreeCheck::Refused;
    else if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        result = LinkFreeCheck::Failed;
    if (result != LinkFreeCheck::Plain)
        close(fd);
    return result;
}

void ReadLinkFreeFile(int fd, size_t maxBytes, std::string &content)
{
    char buffer[4096];
    size_t have = 0;
    while (have < maxBytes) {
        const ssize_t got = read(fd, buffer, std::min(sizeof buffer, maxBytes - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer, size_t(got));
        have += size_t(got);
    }
}

bool RemoveLinkFreeEntry(int folderFd, std::string_view name)
{
    if (folderFd < 0 || !IsLinkFreeEntryName(name))
        return false;
    const std::string entry(name);
    return unlinkat(folderFd, entry.c_str(), 0) == 0 || errno == ENOENT;
}
