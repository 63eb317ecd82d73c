#pragma once
// What the programs that play a user on the real program share: the start with a driver window,
// and the double-click on the playlist's first talk.

#include <cstdio>
#include <functional>
#include <string>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/driver.h"
#include "platform/testing/input.h"
#include "resources/resources.h"

namespace driver {

// Starts the program on the command line less its first argument, which is the driver's (USAGE
// names it). MakeDriver gets it once the toolkit is up and makes the driver's window, which lives
// as long as the program does and is never deleted.
inline int RunProgram(int argc, char **argv, const char *pszUsage,
                      const std::function<bool(const std::string &)> &makeDriver)
{
    if (AfxGetApp() != &theApp)
        return 1;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", pszUsage);
        return 2;
    }
    const std::string arg = argv[1];
    // The program sees its own arguments only.
    argv[1] = argv[0];
    RegisterProgramResources();
    return AfxWinMainWithDriver(argc - 1, argv + 1, [&] {
        if (!makeDriver(arg))
            std::fprintf(stderr, "%s: cannot make the driver window\n", argv[0]);
    });
}

// Double-clicks the first talk of the playlist pane as a user does; false when it shows none.
inline bool DoubleClickFirstTalk(CMainFrame &frame, CString *pName = nullptr)
{
    CTreeCtrl &tree = frame.m_wndPlaylistPane.m_wndTalkTree;
    const HTREEITEM hTalk = tree.GetRootItem();
    CRect rc;
    if (!hTalk || !tree.GetItemRect(hTalk, &rc, TRUE))
        return false;
    const POINT at{rc.left + 3, rc.top + rc.Height() / 2};
    afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONDOWN, at);
    afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, at);
    afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONDBLCLK, at);
    afxtest::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, at);
    if (pName)
        *pName = tree.GetItemText(hTalk);
    return true;
}

} // namespace driver
