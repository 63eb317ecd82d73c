#pragma once
// Automation types for embedded controls: class ids, dispatch ids and VARIANT arguments.

#include "platform/core/types.h"

struct GUID
{
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using CLSID = GUID;
using REFCLSID = const CLSID &;
inline bool operator==(const GUID &a, const GUID &b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}

using DISPID = LONG;
using VARTYPE = WORD;
using BSTR = wchar_t *;

#define VT_EMPTY 0
#define VT_I4 3
#define VT_BSTR 8
#define VT_BOOL 11
#define VT_VARIANT 12
#define VT_BYREF 0x4000

// Parameter descriptions of InvokeHelper: one byte per argument, the string ends the list.
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08" // a narrow string (LPCSTR)
#define VTS_BOOL "\x0B"
#define VTS_PVARIANT "\x4C"

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4

struct VARIANT
{
    VARTYPE vt = VT_EMPTY;
    LONG lVal = 0;
    BSTR bstrVal = nullptr;
};
using LPVARIANT = VARIANT *;
