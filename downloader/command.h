#pragma once
// The texts the player writes into the downloader's command file, taken apart.

#include <string>

namespace downloader {

enum class CommandKind {
    Unknown,
    DownloadAndPlay, // "DorvSoftDlAndPlay:"
    StopAll,         // "StopAllDownloadTask: "
    Update,          // "DorvSoftUpdate: "
    ShowWindow,      // "ShowDorvSoftDownloader: "
    DeleteFinished,  // "Delete0N1DownloaderTask: "
    Restart,         // "RestartDorvSoftDownloader: "
};

struct Command
{
    CommandKind kind = CommandKind::Unknown;
    // Download requests only (GBK, as sent): the address, the target folder in program form
    // without a trailing backslash, and the file name.
    std::string url;
    std::string folder;
    std::string name;
};

// Reads one command text. A download request is the command word, four blanks, the address
// (up to the next four blanks), four blanks, the folder (which may hold blanks) and, after the
// last four blanks, the file name. A request without an address, folder or name, or with a
// name that holds a separator or is "." or "..", is Unknown. Line ends around the text are
// ignored; control characters inside are kept for the engine to refuse.
Command ParseCommand(std::string text);

} // namespace downloader
