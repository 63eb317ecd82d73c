#pragma once
// Paths between the program and the system. Inside the program a path is GBK text with
// backslashes (AppData\UserData\UI.data, or \home\user\... when absolute); the system gets
// UTF-8 with slashes. Names are matched case-insensitively when the exact one does not exist,
// because the program's code relies on a file system that ignores case.

#include <string>
#include <string_view>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// The system form of a program path: '\' becomes '/', GBK becomes UTF-8. When that path does
// not exist, each component is looked up case-insensitively (ASCII letters) in its folder;
// from the first component that matches nothing on, the rest is kept as given (a path being
// created). Relative paths stay relative to the current directory.
std::string ToOsPath(const char *programPath);

// The program form of a path from the system: '/' becomes '\', UTF-8 becomes GBK.
CString FromOsPath(std::string_view utf8);

// The program directory, in program form without a trailing backslash. It is the folder of the
// running executable, unless the environment variable QUILLMERE_PROGRAM_DIR names another
// folder (read on first use) or AfxSetProgramDirectory was called.
CString AfxGetProgramDirectory();

// Points the program directory elsewhere, for tests and tools. Takes a program path (GBK, with
// backslashes) or a system path (UTF-8, with slashes); a relative one is taken from the current
// directory. nullptr or "" returns to the default above.
void AfxSetProgramDirectory(const char *programPathOrOsPath);

// <program directory>\<executable file name>; the module handle is ignored. Returns the length
// copied, or nSize when the name was cut to fit (still terminated), as the original does; 0 when
// the executable's name cannot be read (or afxtest::FailModuleFileName is set).
DWORD GetModuleFileName(HINSTANCE hModule, char *lpFilename, DWORD nSize);

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// File calls on program paths, with the original results (FALSE / INVALID_FILE_ATTRIBUTES on
// failure). GetFileAttributes reports a file without the owner's write permission as
// read-only and a name starting with '.' as hidden; a plain file is FILE_ATTRIBUTE_NORMAL. A
// symbolic link adds FILE_ATTRIBUTE_REPARSE_POINT to what it points at; a link to nothing gives
// that bit alone.
BOOL PathFileExists(LPCTSTR pszPath);
DWORD GetFileAttributes(LPCTSTR lpFileName);
BOOL DeleteFile(LPCTSTR lpFileName);
BOOL CreateDirectory(LPCTSTR lpPathName, void *lpSecurityAttributes);
BOOL RemoveDirectory(LPCTSTR lpPathName);
// Fails when the destination exists; moves files across file systems too.
BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName);
// With MOVEFILE_REPLACE_EXISTING an existing file of the new name is replaced in one step (never
// a folder); without it, as MoveFile. On failure both files stay as they were.
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
BOOL MoveFileEx(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, DWORD dwFlags);
BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists);
// Returns the length written, or the size needed (with the terminator) when the buffer is
// too small.
DWORD GetCurrentDirectory(DWORD nBufferLength, char *lpBuffer);
BOOL SetCurrentDirectory(LPCTSTR lpPathName);
