#pragma once
// Shared test helpers: a temporary program folder, a file's bytes.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/collections.h"
#include "platform/core/cstring.h"

// A fresh program folder under /tmp that the layer uses as the program directory for the test's
// lifetime; removed afterwards.
class TempProgramDir
{
public:
    TempProgramDir();
    ~TempProgramDir();
    TempProgramDir(const TempProgramDir &) = delete;
    TempProgramDir &operator=(const TempProgramDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    // The folder as the program writes it (GBK, backslashes), with a trailing backslash.
    CString programPath() const;
    // Writes a file under the folder, creating its folders; the relative path is program text
    // (GBK, backslashes).
    void writeFile(const char *relative, const std::string &content) const;

private:
    std::filesystem::path m_path;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path &file);

// The items of an array, in order, for comparing with a list.
std::vector<CString> ArrayItems(const CStringArray &items);
