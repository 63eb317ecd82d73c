#pragma once
// The program's own window messages: every window that posts or handles one takes its number
// from here.

#include "platform/platform.h"

// A string command ("DorvSoftPlayerPause:" ...) posted to the main frame; both parameters point
// to copies of the text.
#define WM_STRING_COMMAND (WM_USER + 100)
// The player window asks the main frame to update the pointer over the video.
#define WM_PLAYER_CURSOR (WM_APP + 1)
// A view asks the main frame to open a local media file into the reading view; lParam points to
// the path (program text), valid while the message is sent.
#define WM_OPEN_LOCAL_MEDIA (WM_APP + 2)
