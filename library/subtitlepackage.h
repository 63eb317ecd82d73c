#pragma once
// Subtitle packages: zip archives that carry a talk's subtitle database. The first entry whose
// name ends in ".script" is the database; other entries are ignored.

#include "library/ziphandle.h"
#include "platform/platform.h"

// Unzips the package's first ".script" entry to strTarget, deleting a stale target first, so a
// file found there afterwards was unpacked now. false when the package is no archive, holds no
// such entry or the entry could not be written.
bool UnzipPackageScript(const CString &strPackagePath, const CString &strTarget);

// Closes a reader or a writer handle, whichever it is.
void CloseZip(ZipHandle *hZip);
