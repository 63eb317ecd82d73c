/*
 * Turns one command text into a Command. It trims the line ends, matches the command word at the
 * start, and for a download request splits the rest at four-blank separators. Text that fits no
 * rule gives Unknown with empty fields.
 */
#include "downloader/command.h"

namespace downloader {

namespace {

const std::string kSeparator = "    ";

bool StartsWith(const std::string &text, const char *word)
{
    return text.compare(0, std::char_traits<char>::length(word), word) == 0;
}

// A file name that stays inside its folder: no separators, not "." or "..". Control characters
// are left to the engine, which refuses such a request with a failed status.
bool IsPlainName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("\\/") == std::string::npos;
}

Command ParseDownload(const std::string &text)
{
    Command command;
    // Called only after the prefix matched, so the cut stays within the text.
    std::string rest = text.substr(std::char_traits<char>::length("DorvSoftDlAndPlay:"));
    size_t start = rest.find_first_not_of(' ');
    if (start == std::string::npos)
        return command;
    // urlEnd is the first separator after the address and nameStart the last one. When they are
    // equal there is no folder. For "u    f g    n", the address is "u", the folder is "f g" and
    // the name is "n".
    size_t urlEnd = rest.find(kSeparator, start);
    size_t nameStart = rest.rfind(kSeparator);
    if (urlEnd == std::string::npos || nameStart == urlEnd)
        return command;
    std::string url = rest.substr(start, urlEnd - start);
    std::string name = rest.substr(nameStart + kSeparator.size());
    std::string folder =
        rest.substr(urlEnd + kSeparator.size(), nameStart - urlEnd - kSeparator.size());
    // A folder made only of backslashes ends empty and is refused below.
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    if (url.empty() || folder.empty() || !IsPlainName(name))
        return command;
    command.kind = CommandKind::DownloadAndPlay;
    command.url = std::move(url);
    command.folder = std::move(folder);
    command.name = std::move(name);
    return command;
}

} // namespace

Command ParseCommand(std::string text)
{
    // Only line ends are trimmed; blanks stay part of the text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r'))
        text.erase(0, 1);

    Command command;
    if (StartsWith(text, "DorvSoftDlAndPlay:"))
        return ParseDownload(text);
    // For these words only the prefix counts; the text after it is ignored.
    if (StartsWith(text, "StopAllDownloadTask:"))
        command.kind = CommandKind::StopAll;
    else if (StartsWith(text, "DorvSoftUpdate:"))
        command.kind = CommandKind::Update;
    else if (StartsWith(text, "ShowDorvSoftDownloader:"))
        command.kind = CommandKind::ShowWindow;
    else if (StartsWith(text, "Delete0N1DownloaderTask:"))
        command.kind = CommandKind::DeleteFinished;
    else if (StartsWith(text, "RestartDorvSoftDownloader:"))
        command.kind = CommandKind::Restart;
    return command;
}

} // namespace downloader
