#pragma once
// Deriving one file name of a talk from another (media, subtitle database, exports,
// recordings). Only the file name changes: a folder such as D:\my.script.files\ or
// D:\record-light\ is never touched.

#include "platform/platform.h"

// The text after the last backslash (or slash) of a path, the whole path without one.
CString FileNameOf(const CString &strPath);

// The path with its file name's extension (from the name's last '.') replaced by
// lpszNewExtension, which starts with '.' or carries a suffix such as "-480p.mp4"; a file name
// without '.' gets it appended.
CString ReplaceFileExtension(const CString &strPath, LPCTSTR lpszNewExtension);

// The path with every lpszFind in its file name replaced by lpszReplacement.
CString ReplaceInFileName(const CString &strPath, LPCTSTR lpszFind, LPCTSTR lpszReplacement);

// The lower-cased extension of the path's file name, from its last '.' ("d:\x.script.d\a.SRT"
// gives ".srt"); empty when the name has no '.' or starts with its only one (".srt"). File
// kinds are decided by this, never by a text found anywhere in the path.
CString FileExtensionOf(const CString &strPath);
