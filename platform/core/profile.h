#pragma once
// The registry stand-in: the program's settings in an INI file, one per company key and
// application name. Section and entry names match ignoring ASCII case, as registry keys do.
// Texts are GBK in the program and UTF-8 in the file. Safe to call from any thread.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CProfileStore
{
public:
    // Chooses <config dir>/<companyKey>/<appName>.ini and loads it. The config dir is
    // $QUILLMERE_CONFIG_DIR, else $XDG_CONFIG_HOME/QuillmereReader, else
    // ~/.config/QuillmereReader, read at this call. Until it is called, reads give the
    // defaults and writes fail.
    void SetKey(LPCTSTR companyKey, LPCTSTR appName);

    UINT GetInt(LPCTSTR section, LPCTSTR entry, int nDefault) const;
    CString GetString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault = nullptr) const;
    // Writes go to disk at once (the whole file is replaced). A null value deletes the entry,
    // and a null entry with a null value deletes the section.
    BOOL WriteInt(LPCTSTR section, LPCTSTR entry, int nValue);
    BOOL WriteString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL DeleteEntry(LPCTSTR section, LPCTSTR entry);
    // The section exists (it has at least one entry).
    BOOL HasSection(LPCTSTR section) const;

    // The file in use (UTF-8 system path), empty before SetKey.
    std::string GetFilePath() const;

private:
    struct Section
    {
        std::string name; // UTF-8, as in the file
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const std::string *Find(const char *section, const char *entry) const;
    BOOL Save();

    mutable std::mutex m_mutex;
    std::string m_path;
    std::vector<Section> m_sections;
};
