/*
 * Gives the About dialog an empty message map, so every message goes to CDialogEx.
 */
#include "app/aboutdlg.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
END_MESSAGE_MAP()
