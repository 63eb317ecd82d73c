#pragma once
// The clean-up after whole-file writes (CWholeFile) that never reached their Commit.

#include "platform/core/types.h"

// Removes the temporary files that writers ended before Commit (a crash, a kill) left in the
// folder, and with bSubfolders in its subfolders (links not followed): regular files named as
// CWholeFile::Open names them, ".<name>.<pid>.<n>.tmp", whose process no longer runs. The
// temporary file of a running process, and every other entry, is left alone. Returns how many
// were removed.
int AfxRemoveWholeFileLeftovers(LPCTSTR lpszFolder, BOOL bSubfolders);
