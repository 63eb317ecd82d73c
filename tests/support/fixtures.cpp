/*
 * Makes a fresh program folder under /tmp and registers it as the program directory. Writes files
 * into it by program-style paths, and reads files and string arrays back for comparison.
 */
#include "tests/support/fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"

TempProgramDir::TempProgramDir()
{
    char tmpl[] = "/tmp/quill-program-XXXXXX";
    // mkdtemp fills in the XXXXXX of tmpl in place and creates the folder.
    const char *dir = mkdtemp(tmpl);
    if (!dir)
        throw std::runtime_error("cannot make a temporary program folder");
    m_path = dir;
    AfxSetProgramDirectory(dir);
}

TempProgramDir::~TempProgramDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ec);
}

CString TempProgramDir::programPath() const
{
    return AfxGetProgramDirectory() + "\\";
}

void TempProgramDir::writeFile(const char *relative, const std::string &content) const
{
    // The path is built from the layer's own program directory and turned into a file-system path
    // by ToOsPath.
    std::filesystem::path file = ToOsPath(programPath() + relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

std::string ReadBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<CString> ArrayItems(const CStringArray &items)
{
    std::vector<CString> out;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        out.push_back(items[i]);
    return out;
}
