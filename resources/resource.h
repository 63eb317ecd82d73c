#pragma once
// Resource ids of the program: strings, dialog templates, menus, controls and commands.

// Strings.
#define IDP_OLE_INIT_FAILED 100
#define IDR_MAINFRAME 128
#define IDS_EDIT_MENU 306
#define IDR_QUILLMERETYPE 128

// Menus.
#define IDR_POPUP_EDIT 119

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_SEARCH 395
#define IDD_MINIHTML 409

// Controls.
#define IDC_SEARCH_EDIT 1023
#define IDC_EXPLORER1 1001
#define IDC_BUTTON_PREWORD 1094
#define IDC_BUTTON_NEXTWORD 1126
#define IDC_BUTTON_UNUSED1 1127
#define IDC_BUTTON_UNUSED2 1128
#define IDC_BUTTON_SAVEWORD 1129
#define IDC_BUTTON_DELWORD 1130
#define IDC_BUTTON_CLOSE 1131

// Bitmaps of the seek bar: the played part, the rest, and the thumb's frames.
#define IDB_SEEK_PLAYED 488
#define IDB_SEEK_REST 489
#define IDB_SEEK_THUMB 491

// Icons.
#define IDI_MAINFRAME 128
