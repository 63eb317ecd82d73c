#pragma once
// File-system faults for tests that run as root: a small disk that fills up, and permission bits
// that hold. Both act on the calling thread only (the thread that runs the program's code) and
// are undone when the object goes.

#include <filesystem>
#include <string>

// A tmpfs of nBytes mounted on the folder (created when missing) in a mount namespace of the
// calling thread's own, so no other process or thread sees it and nothing of it outlives the
// test process. Failure() says why it could not be made (no CAP_SYS_ADMIN): the test skips.
class SmallDisk
{
public:
    SmallDisk(const std::filesystem::path &folder, size_t nBytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    const std::string &Failure() const { return m_strFailure; }

private:
    std::filesystem::path m_folder;
    int m_fdHomeNamespace = -1;
    bool m_bMounted = false;
    std::string m_strFailure;
};

// Drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the calling thread's effective set, so a
// root thread meets permission bits as the files' owner does; restored on destruction. Without
// those capabilities (not root) it changes nothing.
class WithoutFileOverride
{
public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride &) = delete;
    WithoutFileOverride &operator=(const WithoutFileOverride &) = delete;

private:
    unsigned m_nSavedEffective = 0;
    bool m_bChanged = false;
};
