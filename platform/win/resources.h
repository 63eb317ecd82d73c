#pragma once
// The program's resources as tables: dialog templates and menus, registered once at start-up by
// the resources library and looked up by id.

#include <vector>

#include "platform/core/types.h"

struct AfxDialogControl
{
    UINT nID;
    const char *lpszClass; // "Button", "Edit", "Static", "ComboBox", ...
    const char *lpszText;
    int x, y, cx, cy; // dialog units
    DWORD dwStyle;
    DWORD dwExStyle;
};

struct AfxDialogTemplate
{
    UINT nID;
    const char *lpszName; // templates stored under a name instead of a number, else nullptr
    DWORD dwStyle;
    DWORD dwExStyle;
    int x, y, cx, cy; // dialog units
    const char *lpszCaption;
    const char *lpszFont;
    int nFontSize;
    std::vector<AfxDialogControl> controls;
};

struct AfxMenuItem
{
    UINT nID; // 0 for a separator or a popup
    const char *lpszText;
    std::vector<AfxMenuItem> popup;

    // A popup has items or, when its items are added at run time, a text and no id.
    bool IsPopup() const { return !popup.empty() || (nID == 0 && lpszText && *lpszText); }
    bool IsSeparator() const { return nID == 0 && !IsPopup(); }
};

struct AfxMenuTemplate
{
    UINT nID;
    std::vector<AfxMenuItem> items;
};

void AfxRegisterDialogTemplate(const AfxDialogTemplate &tmpl);
const AfxDialogTemplate *AfxFindDialogTemplate(UINT nID);
const AfxDialogTemplate *AfxFindDialogTemplate(const char *lpszName);
void AfxRegisterMenuTemplate(const AfxMenuTemplate &tmpl);
const AfxMenuTemplate *AfxFindMenuTemplate(UINT nID);

// A toolbar: the image size and one command id per button (0 for a separator); its images are
// the bitmap resource of the same id, side by side.
struct AfxToolBarTemplate
{
    UINT nID;
    int cx, cy;
    std::vector<UINT> buttons;
};
void AfxRegisterToolBarTemplate(const AfxToolBarTemplate &tmpl);
const AfxToolBarTemplate *AfxFindToolBarTemplate(UINT nID);

// Accelerator tables: key combinations that send a command. A frame loads the table of the id it
// is loaded from (LoadFrame) and translates its keys before the window with the focus sees them.
#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL
{
    BYTE fVirt; // FVIRTKEY with the modifiers that must be held (and no others)
    WORD key;   // a virtual key
    WORD cmd;
};

void AfxRegisterAcceleratorTable(UINT nID, std::vector<ACCEL> entries);
const std::vector<ACCEL> *AfxFindAcceleratorTable(UINT nID);

// Converts dialog units of the dialog font ("MS Shell Dlg" 8) to pixels.
int AfxDialogUnitsToPixelsX(int x);
int AfxDialogUnitsToPixelsY(int y);
