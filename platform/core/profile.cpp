/*
 * Keeps one INI file of settings in memory as an ordered list of sections, each an ordered list of
 * key/value pairs. SetKey chooses the file and parses it. Reads search the list through Find, and
 * a write edits the list and then rewrites the whole file through Save. The public methods lock
 * m_mutex, WriteInt and DeleteEntry through WriteString, while Find and Save expect it to be held
 * already. Names and values are kept as UTF-8 and converted from and to GBK at the calls.
 */
#include "platform/core/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/textchecks.h"
#include "platform/core/trace.h"

namespace {

std::string Trimmed(std::string_view text)
{
    // Strips spaces, tabs and CR at both ends, which also removes the CR of CRLF line ends: " a=b
    // \r" gives "a=b".
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Values that would not survive a plain line are written quoted, with \\ \" \n \r \t.
std::string EncodeValue(const std::string &value)
{
    // A value is written bare unless it has a CR, LF or tab, starts or ends with a space that
    // trimming on load would drop, or starts with a quote that DecodeValue would take as quoting.
    bool plain =
        value.find_first_of("\r\n\t") == std::string::npos
        && (value.empty() || (value.front() != ' ' && value.back() != ' ' && value.front() != '"'));
    if (plain)
        return value;
    std::string out = "\"";
    for (char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

std::string DecodeValue(const std::string &text)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return text;
    std::string out;
    // Walks the text between the outer quotes. A backslash turns the next character into itself
    // except n, r and t, so \" gives " and \n a line feed. A backslash just before the closing
    // quote is kept as it is.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 2 < text.size()) {
            char e = text[++i];
            c = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
        out += c;
    }
    return out;
}

std::string ConfigDirectory()
{
    if (const char *dir = std::getenv("QUILLMERE_CONFIG_DIR"); dir != nullptr && *dir)
        return dir;
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg)
        return std::string(xdg) + "/QuillmereReader";
    const char *home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config/QuillmereReader";
}

std::string FileComponent(LPCTSTR text)
{
    std::string name = GbkToUtf8(text != nullptr ? text : "");
    // Slashes of either kind become '_', so each name stays a single path component: "A/B" gives
    // "A_B".
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    return name;
}

} // namespace

void CProfileStore::SetKey(LPCTSTR companyKey, LPCTSTR appName)
{
    std::lock_guard lock(m_mutex);
    m_path =
        ConfigDirectory() + "/" + FileComponent(companyKey) + "/" + FileComponent(appName) + ".ini";
    // Earlier contents are dropped first; a file that does not exist leaves the store empty,
    // because the stream then yields no lines.
    m_sections.clear();

    std::ifstream in(m_path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::string text = Trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            m_sections.push_back({Trimmed(std::string_view(text).substr(1, text.size() - 2)), {}});
            continue;
        }
        size_t eq = text.find('=');
        // Lines without '=' and entries before the first header are ignored. A repeated header
        // starts a second section of the same name; Find searches them in order, and writes use
        // the first.
        if (eq == std::string::npos || m_sections.empty())
            continue;
        m_sections.back().entries.emplace_back(Trimmed(std::string_view(text).substr(0, eq)),
                                               DecodeValue(Trimmed(text.substr(eq + 1))));
    }
}

const std::string *CProfileStore::Find(const char *section, const char *entry) const
{
    // Runs with m_mutex held; the pointer returned points into m_sections and stays valid only
    // until the next change.
    std::string sectionName = GbkToUtf8(section != nullptr ? section : "");
    std::string entryName = GbkToUtf8(entry != nullptr ? entry : "");
    for (const Section &s : m_sections) {
        if (!SameIgnoringAsciiCase(s.name, sectionName))
            continue;
        for (const auto &[key, value] : s.entries) {
            if (SameIgnoringAsciiCase(key, entryName))
                return &value;
        }
    }
    return nullptr;
}

UINT CProfileStore::GetInt(LPCTSTR section, LPCTSTR entry, int nDefault) const
{
    std::lock_guard lock(m_mutex);
    const std::string *value = Find(section, entry);
    if (value == nullptr || value->empty())
        return UINT(nDefault);
    errno = 0;
    char *end = nullptr;
    // strtoll ignores trailing text, so "12px" gives 12. No digits, or a number out of range,
    // gives the default, and the result is cut to UINT, so "-1" gives 0xFFFFFFFF.
    long long n = std::strtoll(value->c_str(), &end, 10);
    if (end == value->c_str() || errno != 0)
        return UINT(nDefault);
    return UINT(n);
}

CString CProfileStore::GetString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault) const
{
    std::lock_guard lock(m_mutex);
    const std::string *value = Find(section, entry);
    // An entry that exists but is empty returns "", not the default.
    return value != nullptr ? Utf8ToGbk(*value) : CString(lpszDefault);
}

BOOL CProfileStore::WriteInt(LPCTSTR section, LPCTSTR entry, int nValue)
{
    return WriteString(section, entry, std::to_string(nValue).c_str());
}

BOOL CProfileStore::WriteString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    if (section == nullptr)
        return FALSE;
    std::lock_guard lock(m_mutex);
    if (m_path.empty()) {
        AfxTrace(TraceLevel::Warning, "profile: write of [%s] before SetKey", section);
        return FALSE;
    }
    std::string sectionName = GbkToUtf8(section);
    auto s = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section &x) {
        return SameIgnoringAsciiCase(x.name, sectionName);
    });
    if (entry == nullptr) {
        // A null entry can only delete the section, so a value with it is refused; the file is
        // saved even when no such section existed.
        if (value != nullptr)
            return FALSE;
        if (s != m_sections.end())
            m_sections.erase(s);
        return Save();
    }
    if (s == m_sections.end()) {
        if (value == nullptr)
            return TRUE;
        // A new section is appended under the name as given, while an existing one keeps the case
        // of its stored name.
        s = m_sections.insert(m_sections.end(), Section{sectionName, {}});
    }
    std::string entryName = GbkToUtf8(entry);
    auto e = std::find_if(s->entries.begin(), s->entries.end(),
                          [&](const auto &x) { return SameIgnoringAsciiCase(x.first, entryName); });
    if (value == nullptr) {
        if (e == s->entries.end())
            return TRUE;
        s->entries.erase(e);
    } else if (e == s->entries.end()) {
        s->entries.emplace_back(entryName, GbkToUtf8(value));
    } else {
        e->second = GbkToUtf8(value);
    }
    return Save();
}

BOOL CProfileStore::DeleteEntry(LPCTSTR section, LPCTSTR entry)
{
    if (entry == nullptr)
        return FALSE;
    return WriteString(section, entry, nullptr);
}

BOOL CProfileStore::HasSection(LPCTSTR section) const
{
    std::lock_guard lock(m_mutex);
    std::string name = GbkToUtf8(section != nullptr ? section : "");
    // Sections without entries count as absent, so an empty header in the file does not make a
    // section exist.
    for (const Section &s : m_sections)
        if (SameIgnoringAsciiCase(s.name, name) && !s.entries.empty())
            return TRUE;
    return FALSE;
}

std::string CProfileStore::GetFilePath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

BOOL CProfileStore::Save()
{
    std::ostringstream text;
    for (const Section &s : m_sections) {
        text << '[' << s.name << "]\n";
        for (const auto &[key, value] : s.entries)
            text << key << '=' << EncodeValue(value) << '\n';
        text << '\n';
    }
    // Written beside the file and renamed over it, so a crash never leaves half a file.
    std::error_code ec;
    std::filesystem::path path(m_path);
    // The folder's error goes into ec and is overwritten by the rename below; a missing folder
    // shows up as the failed write of the temporary file.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string temp = m_path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text.str();
        if (!out.flush()) {
            AfxTrace(TraceLevel::Error, "profile: cannot write %s", FromOsPath(temp).GetString());
            return FALSE;
        }
    }
    // rename replaces the old file in one step; when writing or renaming fails, the .tmp file is
    // left beside it.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        AfxTrace(TraceLevel::Error, "profile: cannot replace %s: %s",
                 FromOsPath(m_path).GetString(), ec.message().c_str());
        return FALSE;
    }
    return TRUE;
}
