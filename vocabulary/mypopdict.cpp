/*
 * Registers runtime class information for the no-data pop-up dialog.
 */
#include "vocabulary/mypopdict.h"

IMPLEMENT_DYNAMIC(CMyPopDict, CDialogEx)
