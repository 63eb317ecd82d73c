#pragma once
// A folder below the program folder that other programs share with this one (the downloader's
// exchange), reached one folder at a time without following a link, and the files in it read,
// made and removed without following one. Anyone may place a link there; followed, it would
// lead a write or a removal to the learner's own files.

#include <string>
#include <string_view>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CLinkFreeFolder
{
public:
    CLinkFreeFolder() = default;
    ~CLinkFreeFolder();
    CLinkFreeFolder(const CLinkFreeFolder &) = delete;
    CLinkFreeFolder &operator=(const CLinkFreeFolder &) = delete;

    // Opens strFolder (program form): the part above its last nOwnLevels folders as the system
    // names it (the program folder may lie below a linked folder), those folders, the shared
    // ones, one at a time without following a link. FALSE when one is missing; FALSE with a
    // log line of the cause otherwise (a link, no folder, the system's error), logged once
    // while the same cause stays.
    BOOL Open(const CString &strFolder, int nOwnLevels);
    // An entry of that name exists (a link included, never followed).
    BOOL Exists(LPCTSTR lpszName) const;
    // At most nMaxBytes of a regular file of that one name. FALSE when there is none or it
    // cannot be opened; FALSE with one log line, and *pbRefused set, when the name is a link or
    // no plain file.
    BOOL ReadFile(LPCTSTR lpszName, size_t nMaxBytes, std::string &content,
                  BOOL *pbRefused = nullptr) const;
    // Makes the file, or empties the one there, and writes the bytes. FALSE, with nothing
    // written, when the name is a link or no plain file (logged) or a write fails.
    BOOL WriteFile(LPCTSTR lpszName, std::string_view content) const;
    // Removes the entry, a link itself and never what it points to; TRUE when none is left.
    BOOL Remove(LPCTSTR lpszName) const;

    // The folder and the name of a file's program path: what lies before and after its last
    // backslash.
    static CString FolderOf(const CString &strPath);
    static CString NameOf(const CString &strPath);
    // Removes the file at strPath as Remove does, its folder opened as Open does; TRUE when
    // none is left.
    static BOOL RemoveFile(const CString &strPath, int nOwnLevels);

private:
    int m_fd = -1;
};
