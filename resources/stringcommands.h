#pragma once
// The names of the string commands that the main frame dispatches (WM_STRING_COMMAND). The
// dispatcher looks for every name anywhere in a command's text, so data carried inside a command
// (a typed address) must hold none of them.

#include <array>

inline constexpr std::array<const char *, 25> kStringCommandNames{
    "DorvSoftUpdatePlaylistInfo:",  "AutoDorvSoftUpdate:",
    "ManualDorvSoftUpdate:",        "ManualDorvSoftNoUpdate:",
    "ManualDorvSoftNotConnected:",  "ManualDorvSoftNetException:",
    "ManualDorvSoftNoPrdID:",       "DorvSoftPlayerPlay:",
    "DorvSoftPlayerPause:",         "DorvSoftPlayerStop:",
    "DorvSoftPlayerReset:",         "DorvSoftPlayerSetVolume:",
    "DorvSoftPlayerPlayProgress:",  "LocalMediaPlaylistRefresh:",
    "OpenDownloaderWndFromPlayer:", "DorvSoftPlayerPlayPre:",
    "DorvSoftPlayerPlayNext:",      "SelectFirstPlayLocalPlaylistFile:",
    "DorvSoftPlayerPlayLocalFile:", "DorvSoftDlAndPlay:",
    "DorvSoftPlayerSetMiniStytle:", "DorvSoftPlayerCancelMiniStytle:",
    "MainFrameMiniMize:",           "MainFrameMormalMize:",
    "DorvSoftMaxPanPane:",
};
