/*
 * Keeps each kind of registered resource in its own map keyed by id. Each map is a function-local
 * static, so it exists on first use whatever the order of start-up code. Registering an id again
 * assigns over the earlier entry in place, so a pointer returned by a lookup stays valid but then
 * shows the new contents. Lookups return nullptr for an unknown id.
 */
#include "platform/win/resources.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

std::map<UINT, AfxDialogTemplate> &dialogs()
{
    static std::map<UINT, AfxDialogTemplate> map;
    return map;
}

std::map<UINT, AfxMenuTemplate> &menus()
{
    static std::map<UINT, AfxMenuTemplate> map;
    return map;
}

std::map<UINT, AfxToolBarTemplate> &toolBars()
{
    static std::map<UINT, AfxToolBarTemplate> map;
    return map;
}

std::map<UINT, std::vector<ACCEL>> &accelerators()
{
    static std::map<UINT, std::vector<ACCEL>> map;
    return map;
}

} // namespace

void AfxRegisterDialogTemplate(const AfxDialogTemplate &tmpl)
{
    dialogs()[tmpl.nID] = tmpl;
}

const AfxDialogTemplate *AfxFindDialogTemplate(UINT nID)
{
    auto it = dialogs().find(nID);
    return it == dialogs().end() ? nullptr : &it->second;
}

// Scans the templates in id order and returns the first whose name matches exactly,
// case-sensitively. Templates without a name never match.
const AfxDialogTemplate *AfxFindDialogTemplate(const char *lpszName)
{
    if (!lpszName)
        return nullptr;
    for (auto &[id, tmpl] : dialogs())
        if (tmpl.lpszName && std::strcmp(tmpl.lpszName, lpszName) == 0)
            return &tmpl;
    return nullptr;
}

void AfxRegisterMenuTemplate(const AfxMenuTemplate &tmpl)
{
    menus()[tmpl.nID] = tmpl;
}

const AfxMenuTemplate *AfxFindMenuTemplate(UINT nID)
{
    auto it = menus().find(nID);
    return it == menus().end() ? nullptr : &it->second;
}

void AfxRegisterToolBarTemplate(const AfxToolBarTemplate &tmpl)
{
    toolBars()[tmpl.nID] = tmpl;
}

const AfxToolBarTemplate *AfxFindToolBarTemplate(UINT nID)
{
    auto it = toolBars().find(nID);
    return it == toolBars().end() ? nullptr : &it->second;
}

void AfxRegisterAcceleratorTable(UINT nID, std::vector<ACCEL> entries)
{
    accelerators()[nID] = std::move(entries);
}

const std::vector<ACCEL> *AfxFindAcceleratorTable(UINT nID)
{
    auto it = accelerators().find(nID);
    return it == accelerators().end() ? nullptr : &it->second;
}

// The dialog font's base units: 6 x 13 pixels per average character, a dialog unit being a
// quarter of the width and an eighth of the height.
int AfxDialogUnitsToPixelsX(int x)
{
    // Integer division truncates: 10 units give 10*6/4 = 15 pixels, 3 units give 18/4 = 4, and 10
    // vertical units give 130/8 = 16.
    return x * 6 / 4;
}
int AfxDialogUnitsToPixelsY(int y)
{
    return y * 13 / 8;
}
