/*
 * Sends keystrokes and a command on the user's behalf through Windows input and message functions.
 */
#include "vocabulary/webkeys.h"

#include "resources/resource.h"

void PressCtrlKey(BYTE bVk)
{
    // Each event carries the scan code mapped from its virtual key.
    const BYTE bCtrlScan = BYTE(MapVirtualKey(VK_CONTROL, MAPVK_VK_TO_VSC));
    const BYTE bKeyScan = BYTE(MapVirtualKey(bVk, MAPVK_VK_TO_VSC));
    keybd_event(VK_CONTROL, bCtrlScan, 0, 0);
    keybd_event(bVk, bKeyScan, 0, 0);
    keybd_event(bVk, bKeyScan, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, bCtrlScan, KEYEVENTF_KEYUP, 0);
}

void LookUpClipboardInMainWindow()
{
    // SendMessage returns only after the main window has handled the command.
    if (CWnd *pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, ID_LOOKUP_CLIPBOARD_TEXT, 0);
}
