#pragma once
// The desktop's default application for a file's type, found as freedesktop desktops find it:
// the type from the file's name (shared MIME database), the application from mimeapps.list
// files and the desktop entries of the XDG configuration and data folders.

#include <string>
#include <vector>

namespace desktopapps {

// The command line (program first) that opens the file or folder at osPath with the default
// application of its type, or of the nearest type it belongs to; empty when no installed
// application takes it. Nothing is run here.
std::vector<std::string> OpenCommand(const std::string &osPath);

// The arguments of a desktop entry's Exec value for one file: quoting and escapes undone, the
// file's field codes (%f %F %u %U) replaced by the file, the others dropped; the file is added
// at the end when the value names none. Empty for a value that is not well formed.
std::vector<std::string> ExpandExec(const std::string &exec, const std::string &osPath);

} // namespace desktopapps
