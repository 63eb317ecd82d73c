#pragma once
// Icons of the program. The resources library registers each icon by id with a freedesktop
// theme name, used when the desktop's icon theme has it, and a small picture of our own in XPM
// rows, used otherwise; such an icon and one drawn by code (AfxRegisterIconResource) share one
// table, so LoadIcon, LoadImage and AfxLoadIcon all find either. Loading an icon gives a shared
// handle, one per id, valid for the whole run (so it is never destroyed by the program).

#include "platform/core/types.h"

struct AfxIconResource
{
    UINT nID;
    const char *lpszThemeName; // may be nullptr
    const char *const *xpm;    // the fallback picture; must outlive the program (static data)
};

// Registers an icon; an id that was already loaded keeps the picture it was loaded with.
void AfxRegisterIcon(const AfxIconResource &icon);

// The shared handle of a registered icon; nullptr for an id nobody registered.
HICON AfxLoadIcon(UINT nID);

// The id a handle was loaded from; 0 for nullptr or a handle the layer did not make.
UINT AfxIconResourceId(HICON hIcon);
