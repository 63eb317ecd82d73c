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
#define IDD_PUREWMPDIALOG 419
#define IDD_SHOWMSG 441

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
#define IDC_PUREWMP_VIDEO 1106
#define IDC_RICHEDIT_MSG 1014
#define IDC_EDIT_MSGFOCUS 1023
#define IDC_BUTTON_CLOSEMSG 1108

// Bitmaps of the seek bar: the played part, the rest, and the thumb's frames.
#define IDB_SEEK_PLAYED 488
#define IDB_SEEK_REST 489
#define IDB_SEEK_THUMB 491

// Icons.
#define IDI_MAINFRAME 128
#define IDI_CLOSEMSG 447

// Hidden update window and network-address bar.
#define IDD_UPDATE_FORM 424
#define IDD_INPUT_NETADRESS 494
#define IDD_DIALOG_NETADRESS 4038
#define IDD_DIALOG_DOWNLOAD 4039
#define IDC_RICHEDIT_UPDATE1 1014
#define IDC_PROGRESS_UPDATE1 1017
#define IDC_RICHEDIT_UPDATE2 1018
#define IDC_PROGRESS_UPDATE2 1097
#define IDC_PROGRESS_UPDATE3 1098
#define IDC_PROGRESS_UPDATE4 1099
#define IDC_PROGRESS_UPDATE5 1100
#define IDC_EDIT_NETADRESS 1109
#define IDC_BUTTON_NETGO 1110
#define IDC_BUTTON_NETHIDE 1111
#define IDI_ICON_NETGO 485
#define IDI_ICON_NETHIDE 486

// Chinese caption strip of the reading view.
#define IDD_SHOWCHN 373
#define IDC_RICHEDIT_CHNTIP 1014
