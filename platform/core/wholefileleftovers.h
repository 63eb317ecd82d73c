#pragma once
// The temporary files of whole-file writes (CWholeFile): their names, and the clean-up after
// writes that never reached their Commit.

#include <string>
#include <string_view>

#include "platform/core/types.h"

// A hidden name for a temporary file beside the file named strName, unique among this process's
// writers: ".<name>.quill-<pid>-<n>.tmp". The mark tells the program's temporary files from a
// learner's files, which are never removed. The name never passes the 255 bytes a file system
// holds: a longer target's name is cut to its first bytes (whole characters), "~" and its
// extension.
std::string AfxWholeFileTemporaryName(std::string_view strName);

// Removes the temporary files that writers ended before Commit (a crash, a kill) left in the
// folder, and with bSubfolders in its subfolders (links not followed): regular files named by
// AfxWholeFileTemporaryName whose process no longer runs: a process id as the system writes one
// (no leading zero, below its limit), a counter as the writer writes one, and a target name with
// an extension, as every file written whole has. Names of earlier versions,
// ".<name>.<pid>.<n>.tmp" without the mark, count only when a regular file <name> lies beside
// them. The temporary file of a running process, and every other entry, is left alone. Returns
// how many were removed.
int AfxRemoveWholeFileLeftovers(LPCTSTR lpszFolder, BOOL bSubfolders);
