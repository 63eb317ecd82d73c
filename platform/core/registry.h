#pragma once
// The registry: keys and values of the current user kept in an INI file of the user's
// configuration folder (<config dir>/Registry/HKEY_CURRENT_USER.ini, one section per key path).
// Other root keys read as empty. Values are texts (REG_SZ) or numbers (REG_DWORD); the default
// value of a key has the empty name.

#include "platform/core/types.h"

struct HKEY__;
using HKEY = HKEY__ *;
using PHKEY = HKEY *;
using LSTATUS = long;
using REGSAM = DWORD;
using LPBYTE = BYTE *;
using LPDWORD = DWORD *;

#define HKEY_CLASSES_ROOT ((HKEY)(UINT_PTR)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(UINT_PTR)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(UINT_PTR)0x80000002)
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define REG_NONE 0
#define REG_SZ 1
#define REG_DWORD 4
#define REG_OPTION_NON_VOLATILE 0
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_MORE_DATA 234L

LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                     PHKEY phkResult);
LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                       REGSAM samDesired, void *lpSecurityAttributes, PHKEY phkResult,
                       LPDWORD lpdwDisposition);
LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                        LPBYTE lpData, LPDWORD lpcbData);
LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                      const BYTE *lpData, DWORD cbData);
LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName);
LSTATUS RegCloseKey(HKEY hKey);
