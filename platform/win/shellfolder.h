#pragma once
// The shell's folder picker. An item id list here is the chosen folder's program path in
// memory of its own; SHGetPathFromIDList reads it and CoTaskMemFree releases it. Tests answer
// the picker through afxtest::QueueFolderAnswer (platform/testing/hooks.h).

#include "platform/core/types.h"

struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST *;
using PIDLIST_ABSOLUTE = ITEMIDLIST *;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST *;
using LPCITEMIDLIST = const ITEMIDLIST *;

using BFFCALLBACK = int (*)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;

struct BROWSEINFO
{
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot; // nullptr: the whole file system, starting at the desktop
    LPSTR pszDisplayName;       // receives the chosen folder's name (MAX_PATH bytes), or nullptr
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn; // not supported: must be nullptr
    LPARAM lParam;
    int iImage;
};
using LPBROWSEINFO = BROWSEINFO *;

// Shows the modal folder picker over the owner window with the title; returns the chosen
// folder, or nullptr when the user cancels.
PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO lpbi);
// Copies the folder's program path (at most MAX_PATH bytes with the terminator) into pszPath;
// FALSE, with pszPath emptied, when the item is no existing folder of the file system.
BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath);
void CoTaskMemFree(LPVOID pv);
