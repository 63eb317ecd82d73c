#pragma once
// Resource data: the registered tables (menu templates, bitmap resources, toolbars) served in
// the system's standard byte layouts, as the code that parses resources expects them.
//  - RT_MENU: the standard menu template: two 16-bit header words (version 0, offset 0), then
//    per item an option word (MF_POPUP for a popup, MF_END on the last item of a level), the
//    command id unless it is a popup, and its text as NUL-terminated UTF-16; a popup's items
//    follow it.
//  - RT_BITMAP: a packed device-independent bitmap: BITMAPINFOHEADER, the colour table (16 or
//    256 entries for a bitmap registered with 4 or 8 bits, none otherwise: 24 bits), bottom-up
//    rows padded to 4 bytes.
//  - RT_TOOLBAR: 16-bit words: version 1, image width, image height, button count, the ids.
// The bytes are built from the tables when a resource is loaded and stay valid for the run.

#include "platform/gdi/gdi.h"
#include "platform/win/resources.h"

#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

#define BI_RGB 0

#pragma pack(push, 2)
struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
#pragma pack(pop)
using LPBITMAPINFOHEADER = BITMAPINFOHEADER *;

struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct HRSRC__;
using HRSRC = HRSRC__ *;
using HGLOBAL = void *;
using HMODULE = HINSTANCE;

// The module of the program's resources (AfxGetResourceHandle()) and nullptr (the executable)
// both hold every registered resource. A name is an id (MAKEINTRESOURCE) or "#id".
HRSRC FindResource(HMODULE hModule, LPCTSTR lpName, LPCTSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL FreeResource(HGLOBAL hResData); // nothing to free: the data lives for the run
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// A bitmap resource with the button colours of its colour table (1, 4 or 8 bits) mapped to the
// system's: black to COLOR_BTNTEXT, 128-grey to COLOR_BTNSHADOW, 192-grey to COLOR_BTNFACE,
// white to COLOR_BTNHIGHLIGHT; 24 and 32 bits have no table and load unchanged. A colour
// bitmap, or with bMono a monochrome one (mean >= 128 is white); nullptr for a missing or
// damaged resource.
HBITMAP AfxLoadSysColorBitmap(HINSTANCE hInst, HRSRC hRsrc, BOOL bMono = FALSE);
