/*
 * Picks the host[:port] setting for a server name by trying, in turn, an environment variable
 * named from the upper-cased name, a matching line in hosts.ini, the built-in table, and finally
 * "<lower-cased name>.invalid". Each of the first two sources is used only if IsValidSetting
 * accepts it; otherwise a warning is traced and the next source is tried. Nothing is cached, so
 * every call re-reads the environment and the file. The remaining functions split a setting at its
 * first colon and resolve the host part to an IPv4 address text.
 */
#include "platform/net/hosts.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/paths.h"
#include "platform/core/trace.h"
#include "platform/net/winsock.h"

namespace {

// One built-in default: a setting name and the host returned when neither the environment nor
// hosts.ini gives a valid value.
struct DefaultHost
{
    const char *name;
    const char *host;
};

constexpr DefaultHost kDefaults[] = {
    {HOST_UPDATE_SERVER, "update.quillmere.invalid"},
    {HOST_DOMAIN_SERVER, "www.quillmere.invalid"},
    {HOST_MEDIA_SERVER, "media.talks.invalid"},
    {HOST_PODCAST_SERVER, "podcast.talks.invalid"},
    {HOST_SUBTITLE_SERVER, "subtitles.quillmere.invalid"},
    {HOST_DICTIONARY_PAGE, "dictionary.invalid"},
    {HOST_TRANSLATION_PAGE, "translation.invalid"},
    {HOST_TRANSLATION_SITE, "translation-site.invalid"},
    {HOST_CLOUD_SITE, "cloud.invalid"},
};

// ASCII-only lower-casing: bytes outside 'A'..'Z' stay as they are, so "MediaServer" gives
// "mediaserver".
std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return text;
}

// Strips blanks, tabs, CR and LF from both ends, so "  a b \r" gives "a b"; an all-blank text
// gives the empty text.
std::string TrimmedField(const std::string &text)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// A host name or IPv4 address (letters, digits, '-' and '.') with an optional port 1..65535:
// nothing that could add a scheme, a user, a path or a second address to a URL built from it.
bool IsValidSetting(const std::string &value)
{
    // Only the first colon splits; with no colon, substr(0, npos) takes the whole text. A second
    // colon ends up in the port, where the digit check rejects it ("h:80:90").
    size_t colon = value.find(':');
    std::string host = value.substr(0, colon);
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-')
        return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                  || c == '-' || c == '.';
        if (!ok)
            return false;
    }
    if (colon == std::string::npos)
        return true;
    std::string port = value.substr(colon + 1);
    // At most five digits, so strtol cannot overflow; "0" and "65536" pass this check but fail the
    // range test below.
    if (port.empty() || port.size() > 5
        || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long number = std::strtol(port.c_str(), nullptr, 10);
    return number >= 1 && number <= 65535;
}

// "<Name>=<value>" in hosts.ini of the program folder; names ignore ASCII case, lines starting
// with ';' or '#' and section headers are skipped.
bool ReadFromFile(const std::string &name, std::string &value)
{
    // The file is opened and scanned again on every call; a missing or unreadable file just yields
    // false.
    CString path = AfxGetProgramDirectory() + "\\hosts.ini";
    std::ifstream file(ToOsPath(path));
    if (!file)
        return false;
    std::string line;
    const std::string key = Lower(name);
    // The first line whose name matches wins, and later duplicates are never read; its value may
    // be empty, which the caller then rejects.
    while (std::getline(file, line)) {
        line = TrimmedField(line);
        if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[')
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos || Lower(TrimmedField(line.substr(0, eq))) != key)
            continue;
        value = TrimmedField(line.substr(eq + 1));
        return true;
    }
    return false;
}

} // namespace

CString AfxGetServerHost(LPCTSTR lpszName)
{
    const std::string name = lpszName ? lpszName : "";
    // Upper-cased for the environment variable name, e.g. "MediaServer" looks up the suffix
    // "MEDIASERVER".
    std::string upper = name;
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    std::string value;
    // A null name becomes the empty text, which ends in the fallback ".invalid".
    if (const char *env = std::getenv(("QUILLMERE_HOST_" + upper).c_str())) {
        value = TrimmedField(env);
        if (IsValidSetting(value))
            return CString(value.c_str());
        AfxTrace(TraceLevel::Warning, "hosts: QUILLMERE_HOST_%s=\"%s\" is not host[:port]",
                 upper.c_str(), value.c_str());
    }
    if (ReadFromFile(name, value)) {
        if (IsValidSetting(value))
            return CString(value.c_str());
        AfxTrace(TraceLevel::Warning, "hosts: %s=\"%s\" in hosts.ini is not host[:port]",
                 name.c_str(), value.c_str());
    }
    // Built-in defaults are returned without validation; the name is matched ignoring ASCII case.
    for (const DefaultHost &host : kDefaults) {
        if (Lower(host.name) == Lower(name))
            return CString(host.host);
    }
    // A name missing from the table, e.g. "Foo", gives "foo.invalid".
    return CString((Lower(name) + ".invalid").c_str());
}

// A null setting gives the empty text; "host:8080" gives "host".
CString AfxGetHostPart(LPCTSTR lpszHostSetting)
{
    CString setting(lpszHostSetting ? lpszHostSetting : "");
    int colon = setting.Find(':');
    return colon < 0 ? setting : setting.Left(colon);
}

UINT AfxGetHostPort(LPCTSTR lpszHostSetting)
{
    CString setting(lpszHostSetting ? lpszHostSetting : "");
    int colon = setting.Find(':');
    if (colon < 0)
        return 0;
    // strtol reads only the leading digits, so "h:80x" gives 80, while "h:" or "h:abc" give 0, the
    // value that means no port.
    long port = std::strtol(setting.Mid(colon + 1).GetString(), nullptr, 10);
    return port > 0 && port <= 65535 ? UINT(port) : 0;
}

// Only the first address of the host entry is used; inet_ntoa's text is copied into a CString at
// once. A port of 0 means none is appended.
CString AfxResolveServerHost(LPCTSTR lpszHostSetting)
{
    CString host = AfxGetHostPart(lpszHostSetting);
    hostent *entry = gethostbyname(host.GetString());
    if (!entry || !entry->h_addr_list[0])
        return CString();
    CString address(inet_ntoa(*reinterpret_cast<in_addr *>(entry->h_addr_list[0])));
    if (UINT port = AfxGetHostPort(lpszHostSetting)) {
        CString withPort;
        withPort.Format("%s:%u", address.GetString(), port);
        return withPort;
    }
    return address;
}
