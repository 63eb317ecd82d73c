/*
 * Serves a small registry API under HKEY_CURRENT_USER from one CProfileStore. Each key path is an
 * INI section, and each value is an entry named "value:<name>" that holds typed text. RegOpenKeyEx
 * and RegCreateKeyEx hand out heap HKEY__ objects carrying the path, which RegCloseKey frees. A
 * subkey path is used whole as a section name, matched ignoring ASCII case.
 */
#include "platform/core/registry.h"

#include <cstring>
#include <string>

#include "platform/core/cstring.h"
#include "platform/core/profile.h"

struct HKEY__
{
    std::string path; // key path below HKEY_CURRENT_USER, backslash separated
};

namespace {

constexpr LSTATUS kInvalidHandle = 6; // ERROR_INVALID_HANDLE

// The marker entry that makes a key exist even without values.
const char *const kKeyMarker = "(key)";

CProfileStore &store()
{
    static CProfileStore s;
    // Static initialisation runs once, on the first call, so the file <config
    // dir>/Registry/HKEY_CURRENT_USER.ini is chosen a single time.
    static const bool ready = (s.SetKey("Registry", "HKEY_CURRENT_USER"), true);
    (void)ready;
    return s;
}

std::string valueEntry(LPCSTR name)
{
    return std::string("value:") + (name ? name : "");
}

} // namespace

LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    if (!phkResult)
        return kInvalidHandle;
    *phkResult = nullptr;
    if (hKey != HKEY_CURRENT_USER || !lpSubKey)
        return ERROR_FILE_NOT_FOUND;
    if (!store().HasSection(lpSubKey))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = new HKEY__{lpSubKey};
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, void *,
                       PHKEY phkResult, LPDWORD lpdwDisposition)
{
    if (!phkResult || hKey != HKEY_CURRENT_USER || !lpSubKey)
        return ERROR_FILE_NOT_FOUND;
    const bool existed = store().HasSection(lpSubKey);
    if (!existed)
        store().WriteString(lpSubKey, kKeyMarker, "1");
    if (lpdwDisposition)
        *lpdwDisposition = existed ? 2 : 1; // REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY
    *phkResult = new HKEY__{lpSubKey};
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                        LPDWORD lpcbData)
{
    if (!hKey || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE)
        return kInvalidHandle;
    // Passed as the default, so a result equal to it means the entry is absent.
    const char *missing = "\x01missing";
    CString stored =
        store().GetString(hKey->path.c_str(), valueEntry(lpValueName).c_str(), missing);
    if (stored == missing)
        return ERROR_FILE_NOT_FOUND;
    DWORD type = REG_SZ;
    std::string bytes;
    // "dword:123" is returned as a REG_DWORD in this machine's byte order. "sz:abc", or text
    // without a prefix, becomes a REG_SZ of 4 bytes including its NUL.
    if (stored.Left(6) == "dword:") {
        type = REG_DWORD;
        DWORD v = DWORD(std::strtoul(stored.Mid(6).GetString(), nullptr, 10));
        bytes.assign(reinterpret_cast<const char *>(&v), sizeof v);
    } else {
        CString text = stored.Left(3) == "sz:" ? stored.Mid(3) : stored;
        bytes.assign(text.GetString(), size_t(text.GetLength()) + 1);
    }
    if (lpType)
        *lpType = type;
    if (!lpcbData)
        return lpData ? kInvalidHandle : ERROR_SUCCESS;
    // *lpcbData receives the size needed, so a null lpData or a buffer that is too small
    // (ERROR_MORE_DATA) tells the caller how much to provide.
    const DWORD room = *lpcbData;
    *lpcbData = DWORD(bytes.size());
    if (!lpData)
        return ERROR_SUCCESS;
    if (room < bytes.size())
        return ERROR_MORE_DATA;
    std::memcpy(lpData, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE *lpData,
                      DWORD cbData)
{
    if (!hKey || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE || !lpData)
        return kInvalidHandle;
    CString value;
    // A REG_DWORD shorter than four bytes, like any other type, is stored as text cut at its first
    // NUL or after cbData bytes.
    if (dwType == REG_DWORD && cbData >= sizeof(DWORD)) {
        DWORD v;
        std::memcpy(&v, lpData, sizeof v);
        value.Format("dword:%u", v);
    } else {
        const char *text = reinterpret_cast<const char *>(lpData);
        size_t n = strnlen(text, cbData);
        value = CString("sz:") + CString(text, int(n));
    }
    return store().WriteString(hKey->path.c_str(), valueEntry(lpValueName).c_str(), value)
               ? ERROR_SUCCESS
               : ERROR_FILE_NOT_FOUND;
}

LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName)
{
    if (!hKey || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE)
        return kInvalidHandle;
    // Through WriteString this also reports success when the value or its key does not exist.
    return store().DeleteEntry(hKey->path.c_str(), valueEntry(lpValueName).c_str())
               ? ERROR_SUCCESS
               : ERROR_FILE_NOT_FOUND;
}

LSTATUS RegCloseKey(HKEY hKey)
{
    if (!hKey || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE)
        return kInvalidHandle;
    delete hKey;
    return ERROR_SUCCESS;
}
