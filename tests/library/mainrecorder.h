#pragma once
// A stand-in for the main window that records the string commands posted to it.

#include <string>
#include <vector>

#include "platform/platform.h"

class CMainRecorder : public CWnd
{
public:
    std::vector<std::string> commands;
    LRESULT OnStringCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
