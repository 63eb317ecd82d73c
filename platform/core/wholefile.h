#pragma once
// A file written whole: the program crashing or killed at any moment leaves either the old file
// or the complete new one, never an empty or cut-off file.

#include <string>

#include "platform/core/file.h"

// Open creates a temporary file beside the target and leaves the target untouched; writes go
// to the temporary file. Commit flushes the buffered bytes to the system and renames the
// temporary file over the target in one step. Close, Abort or destruction without Commit
// remove the temporary file, so the target keeps its old content. A target that is a symbolic
// link is replaced where the link points; an existing target's permissions carry over.
class CWholeFile : public CStdioFile
{
public:
    CWholeFile() = default;
    ~CWholeFile() override;

    // For writing only (modeWrite, with typeText or typeBinary as CStdioFile); modeNoTruncate
    // and reading modes fail. FALSE, with one log line, when the temporary file cannot be made.
    // The temporary files that ended writers left in the target's folder are removed first.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException *pError = nullptr) override;
    // TRUE when every byte written reached the system and the target was replaced. On FALSE
    // (a write, flush or rename failed; logged) the target is as it was and the temporary file
    // is gone. The file is closed either way.
    BOOL Commit();
    // Commit for a file the program makes again whenever it is needed (the pages its browsers
    // show): the new file changes places with the old one, which is then removed. A rename that
    // replaces a file makes ext4 write the new data to the disk first, so Commit waits for the
    // disk; this does not. A killed program leaves the old or the new file as with Commit; after
    // a power cut the file may be empty.
    BOOL CommitWithoutWriteOut();
    // Discard what was written.
    void Close() override;
    void Abort() override;

private:
    BOOL Finish(bool bExchange);
    void Discard();

    std::string m_strTempOsPath;
    std::string m_strTargetOsPath;
};
