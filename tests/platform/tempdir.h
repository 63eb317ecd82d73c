#pragma once
// A temporary folder for one test, removed with everything in it at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/paths.h"
#include "tests/support/text.h"

class TempDir
{
public:
    TempDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quill-core-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // System form (UTF-8, slashes) of the folder or of a UTF-8 path inside it.
    std::string Os(const std::string &relative = std::string()) const
    {
        return relative.empty() ? m_path : m_path + "/" + relative;
    }
    // Program form (GBK, backslashes) of the folder, or of a program path inside it.
    CString Program(const char *relative = nullptr) const
    {
        CString path = FromOsPath(m_path);
        return relative != nullptr ? path + "\\" + relative : path;
    }

    void WriteFile(const std::string &relative, const std::string &bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Os(relative)).parent_path());
        std::ofstream(Os(relative), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string &relative) const
    {
        std::ifstream in(Os(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
};
