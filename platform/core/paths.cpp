/*
 * Maps program paths (GBK text, backslashes, names matched ignoring case) to system paths (UTF-8,
 * slashes) and back, and builds the host API's file and folder calls on that mapping. ToOsPath
 * converts the text; when the exact name is missing, ResolveCase walks the path segment by segment
 * and picks the existing entries that match ignoring ASCII case. The program directory comes from
 * an override set through AfxSetProgramDirectory, else from an environment variable, else from the
 * executable's folder. The override is guarded by a mutex and the default is computed once.
 * Failing calls log errno's text through Fail and return FALSE.
 */
#include "platform/core/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/codepage.h"
#include "platform/core/textchecks.h"
#include "platform/core/trace.h"
#include "platform/testing/hooks.h"

namespace {

bool NameExists(const std::string &osPath)
{
    struct stat st;
    // lstat lets a dangling link count as an existing name.
    return lstat(osPath.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals name ignoring case; the first in byte order when
// several do.
std::optional<std::string> FindIgnoringCase(const std::string &dir, std::string_view name)
{
    // An empty folder, as for the first segment of a relative path, means the current directory.
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent *e = readdir(d)) {
        // The byte-order tie-break keeps the choice independent of readdir order: "README" and
        // "Readme" both match "readme", and "README" wins because 'E' sorts before 'e'.
        if (SameIgnoringAsciiCase(e->d_name, name) && (!found || *found > e->d_name))
            found = e->d_name;
    }
    closedir(d);
    return found;
}

std::string ResolveCase(const std::string &path)
{
    std::string out;
    size_t pos = 0;
    while (pos < path.size()) {
        size_t slash = path.find('/', pos);
        size_t end = slash == std::string::npos ? path.size() : slash;
        std::string_view seg(path.data() + pos, end - pos);
        // Empty segments (from a leading or doubled slash), "." and ".." are copied unchanged.
        if (!seg.empty() && seg != "." && seg != "..") {
            std::string candidate = out + std::string(seg);
            if (NameExists(candidate)) {
                out = std::move(candidate);
            } else if (auto match = FindIgnoringCase(out, seg)) {
                out += *match;
            } else {
                // When no entry matches, the rest of the path is kept as given, so a new file can
                // still be created under its given name.
                out.append(path, pos, std::string::npos);
                return out;
            }
        } else {
            out += seg;
        }
        if (slash == std::string::npos)
            break;
        out += '/';
        pos = slash + 1;
    }
    return out;
}

std::string ExecutablePath()
{
    std::error_code ec;
    // Reads the Linux procfs link; on failure the error is logged and the path is empty.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        AfxTrace(TraceLevel::Error, "cannot read /proc/self/exe: %s", ec.message().c_str());
        return std::string();
    }
    return exe.string();
}

// Program form of either kind of path, absolute, without a trailing backslash.
CString NormalizeDirectory(const char *programPathOrOsPath)
{
    std::string_view text(programPathOrOsPath);
    // Only text with a slash and no backslash is taken as a system path; anything else is
    // converted as a program path.
    bool isOsPath =
        text.find('/') != std::string_view::npos && text.find('\\') == std::string_view::npos;
    std::string osPath = isOsPath ? std::string(text) : ToOsPath(programPathOrOsPath);
    if (!osPath.empty() && osPath[0] != '/') {
        std::error_code ec;
        // A relative path is made absolute against the current directory.
        osPath = (std::filesystem::current_path(ec) / osPath).lexically_normal().string();
    }
    // Trailing slashes are dropped, except for a lone "/".
    while (osPath.size() > 1 && osPath.back() == '/')
        osPath.pop_back();
    return FromOsPath(osPath);
}

std::mutex g_dirMutex;
std::optional<CString> g_overrideDir;

CString DefaultProgramDirectory()
{
    // This runs once, so later changes to the environment are not seen; an empty variable falls
    // back to the executable's folder.
    static const CString dir = [] {
        if (const char *env = std::getenv("QUILLMERE_PROGRAM_DIR"); env != nullptr && *env)
            return NormalizeDirectory(env);
        std::string exe = ExecutablePath();
        return FromOsPath(std::filesystem::path(exe).parent_path().string());
    }();
    return dir;
}

BOOL Fail(const char *what, LPCTSTR path)
{
    // Callers set errno before the call, since the message reads it.
    AfxTrace(TraceLevel::Warning, "%s %s: %s", what, path != nullptr ? path : "(null)",
             std::strerror(errno));
    return FALSE;
}

} // namespace

std::string ToOsPath(const char *programPath)
{
    if (programPath == nullptr)
        return std::string();
    // Converting first: a 0x5C trail byte of a GBK character is not a separator.
    std::string path = GbkToUtf8(programPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    // An exact match skips the directory scans; an empty path passes through unchanged.
    if (path.empty() || NameExists(path))
        return path;
    return ResolveCase(path);
}

CString FromOsPath(std::string_view utf8)
{
    CString path = Utf8ToGbk(utf8);
    // '/' is never part of a GBK or GB18030 multi-byte character.
    path.Replace('/', '\\');
    return path;
}

CString AfxGetProgramDirectory()
{
    {
        std::lock_guard lock(g_dirMutex);
        if (g_overrideDir)
            return *g_overrideDir;
    }
    return DefaultProgramDirectory();
}

void AfxSetProgramDirectory(const char *programPathOrOsPath)
{
    std::optional<CString> dir;
    // A null or empty argument clears the override and restores the default.
    if (programPathOrOsPath != nullptr && *programPathOrOsPath != '\0')
        dir = NormalizeDirectory(programPathOrOsPath);
    std::lock_guard lock(g_dirMutex);
    g_overrideDir = std::move(dir);
}

DWORD GetModuleFileName(HINSTANCE hModule, char *lpFilename, DWORD nSize)
{
    (void)hModule;
    if (lpFilename == nullptr || nSize == 0 || afxtest::ModuleFileNameFails())
        return 0;
    std::string exe = ExecutablePath();
    if (exe.empty())
        return 0;
    // The name joins the current program directory, which may be overridden, with the executable's
    // file name.
    CString name = AfxGetProgramDirectory() + "\\"
                   + FromOsPath(std::filesystem::path(exe).filename().string());
    DWORD nLength = DWORD(name.GetLength());
    // On truncation the call returns nSize: with nSize 10 and a 15-character name it copies 9
    // bytes plus the NUL. When the name fits, it returns the length without the NUL.
    DWORD nCopy = std::min(nLength, nSize - 1);
    std::memcpy(lpFilename, name.GetString(), nCopy);
    lpFilename[nCopy] = '\0';
    return nLength < nSize ? nLength : nSize;
}

BOOL PathFileExists(LPCTSTR pszPath)
{
    if (pszPath == nullptr || *pszPath == '\0')
        return FALSE;
    struct stat st;
    // stat follows links, so a dangling link reports FALSE.
    return stat(ToOsPath(pszPath).c_str(), &st) == 0;
}

DWORD GetFileAttributes(LPCTSTR lpFileName)
{
    if (lpFileName == nullptr || *lpFileName == '\0')
        return INVALID_FILE_ATTRIBUTES;
    std::string osPath = ToOsPath(lpFileName);
    struct stat st;
    // The lstat marks links; a dangling link reports only FILE_ATTRIBUTE_REPARSE_POINT.
    const bool link = lstat(osPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (stat(osPath.c_str(), &st) != 0)
        return link ? FILE_ATTRIBUTE_REPARSE_POINT : INVALID_FILE_ATTRIBUTES;
    DWORD attributes = link ? FILE_ATTRIBUTE_REPARSE_POINT : 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Read-only is taken from the owner's write bit alone.
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    std::string name = std::filesystem::path(osPath).filename().string();
    // Names starting with a dot are hidden; "." fails the length test and ".." is excluded by
    // name.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL DeleteFile(LPCTSTR lpFileName)
{
    if (lpFileName == nullptr)
        return FALSE;
    std::string osPath = ToOsPath(lpFileName);
    struct stat st;
    // lstat means a link to a folder is unlinked rather than refused.
    if (lstat(osPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Fail("DeleteFile", lpFileName);
    }
    return unlink(osPath.c_str()) == 0 ? TRUE : Fail("DeleteFile", lpFileName);
}

BOOL CreateDirectory(LPCTSTR lpPathName, void *lpSecurityAttributes)
{
    (void)lpSecurityAttributes;
    if (lpPathName == nullptr)
        return FALSE;
    // The mode 0777 is reduced by the umask.
    return mkdir(ToOsPath(lpPathName).c_str(), 0777) == 0 ? TRUE
                                                          : Fail("CreateDirectory", lpPathName);
}

BOOL RemoveDirectory(LPCTSTR lpPathName)
{
    if (lpPathName == nullptr)
        return FALSE;
    return rmdir(ToOsPath(lpPathName).c_str()) == 0 ? TRUE : Fail("RemoveDirectory", lpPathName);
}

BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName)
{
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr)
        return FALSE;
    std::string from = ToOsPath(lpExistingFileName);
    std::string to = ToOsPath(lpNewFileName);
    // A case-only rename of one file resolves both names to the same entry.
    if (NameExists(to) && from != to) {
        errno = EEXIST;
        return Fail("MoveFile", lpNewFileName);
    }
    if (from == to) {
        // A case-only rename: keep the resolved folder and take the new name as given.
        std::string given = GbkToUtf8(lpNewFileName);
        std::replace(given.begin(), given.end(), '\\', '/');
        // Renaming "\a\file.txt" to "\a\FILE.txt" resolves both to "/a/file.txt"; the target
        // becomes "/a/FILE.txt".
        to = (std::filesystem::path(to).parent_path() / std::filesystem::path(given).filename())
                 .string();
    }
    if (rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    // Across file systems the fallback copies and then removes the source, and only for regular
    // files.
    if (errno != EXDEV)
        return Fail("MoveFile", lpExistingFileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec) || !std::filesystem::copy_file(from, to, ec)
        || !std::filesystem::remove(from, ec))
        return Fail("MoveFile", lpExistingFileName);
    return TRUE;
}

BOOL MoveFileEx(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, DWORD dwFlags)
{
    // Without the flag, MoveFile refuses a target that exists.
    if ((dwFlags & MOVEFILE_REPLACE_EXISTING) == 0)
        return MoveFile(lpExistingFileName, lpNewFileName);
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr)
        return FALSE;
    const std::string from = ToOsPath(lpExistingFileName);
    const std::string to = ToOsPath(lpNewFileName);
    std::error_code ec;
    // A folder target or a source that is not a regular file is refused, with errno set to EISDIR
    // or ENOENT.
    if (std::filesystem::is_directory(to, ec) || !std::filesystem::is_regular_file(from, ec)) {
        errno = std::filesystem::is_directory(to, ec) ? EISDIR : ENOENT;
        return Fail("MoveFileEx", lpNewFileName);
    }
    if (rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    if (errno != EXDEV)
        return Fail("MoveFileEx", lpExistingFileName);
    // Across file systems: a copy beside the target replaces it by a rename, so the target is
    // either the old file or the whole new one.
    const std::string temp = to + ".moving";
    if (!std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing,
                                    ec)
        || rename(temp.c_str(), to.c_str()) != 0) {
        std::filesystem::remove(temp, ec);
        errno = EIO;
        return Fail("MoveFileEx", lpExistingFileName);
    }
    // If the source cannot be removed after the copy, the call still returns TRUE.
    std::filesystem::remove(from, ec);
    return TRUE;
}

BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists)
{
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr)
        return FALSE;
    std::error_code ec;
    // With copy_options::none, copy_file fails when the target exists.
    auto options = bFailIfExists ? std::filesystem::copy_options::none
                                 : std::filesystem::copy_options::overwrite_existing;
    if (!std::filesystem::copy_file(ToOsPath(lpExistingFileName), ToOsPath(lpNewFileName), options,
                                    ec)) {
        // The copy's error code goes into errno for Fail's message.
        errno = ec.value();
        return Fail("CopyFile", lpExistingFileName);
    }
    return TRUE;
}

DWORD GetCurrentDirectory(DWORD nBufferLength, char *lpBuffer)
{
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec)
        return 0;
    CString dir = FromOsPath(cwd.string());
    DWORD nLength = DWORD(dir.GetLength());
    // A buffer that is too small gets the size needed including the NUL: a 5-character folder and
    // a buffer of 5 return 6. Success returns the length without the NUL.
    if (lpBuffer == nullptr || nBufferLength <= nLength)
        return nLength + 1;
    std::memcpy(lpBuffer, dir.GetString(), nLength + 1);
    return nLength;
}

BOOL SetCurrentDirectory(LPCTSTR lpPathName)
{
    if (lpPathName == nullptr)
        return FALSE;
    // Changing the current directory changes how later relative paths resolve, including in
    // ResolveCase and NormalizeDirectory.
    return chdir(ToOsPath(lpPathName).c_str()) == 0 ? TRUE
                                                    : Fail("SetCurrentDirectory", lpPathName);
}
