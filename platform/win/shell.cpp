#include "platform/win/shell.h"

#include <string>
#include <vector>

#include <unistd.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/core/trace.h"
#include "platform/testing/hooks.h"
#include "platform/win/desktopapps_p.h"

namespace {

bool isWebAddress(const CString &target)
{
    CString lower = target;
    lower.MakeLower();
    return lower.Find("http://") == 0 || lower.Find("https://") == 0 || lower.Find("www.") == 0;
}

// A program of the original's kind: a name ending in ".exe" that may be executed. Any other
// file is a document, whatever its run bit or first bytes: it is never run itself.
bool isProgram(const CString &file, const QFileInfo &info)
{
    CString lower = file;
    lower.MakeLower();
    return lower.Right(4) == ".exe" && info.isFile() && info.isExecutable();
}

// A document or folder goes to the desktop's default application for its type, started in the
// item's folder; SE_ERR_NOASSOC when none takes the type, as on the original.
INT_PTR openWithDefaultApplication(const std::string &osPath)
{
    std::vector<std::string> command = desktopapps::OpenCommand(osPath);
    if (command.empty()) {
        AfxTrace(TraceLevel::Warning, "shell: no application opens %s", osPath.c_str());
        return SE_ERR_NOASSOC;
    }
    const std::string program = command.front();
    command.erase(command.begin());
    const QFileInfo info(QString::fromStdString(osPath));
    const std::string folder =
        (info.isDir() ? info.absoluteFilePath() : info.absolutePath()).toStdString();
    return AfxStartDetachedProcess(program, command, folder) != 0 ? 42 : SE_ERR_NOASSOC;
}

HINSTANCE result(INT_PTR code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

// "Explorer.exe" with "/select,<path>": the file manager showing the item. Answers the item.
bool fileManagerTarget(const CString &file, LPCTSTR lpParameters, CString &target)
{
    CString program = file;
    program.MakeLower();
    const CString parameters = lpParameters ? lpParameters : "";
    if (program != "explorer.exe" || parameters.Left(8) != "/select,")
        return false;
    target = parameters.Mid(8);
    return true;
}

} // namespace

HINSTANCE ShellExecute(HWND, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters,
                       LPCTSTR lpDirectory, int nShowCmd)
{
    CString file = lpFile ? lpFile : "";
    CString selected;
    if (fileManagerTarget(file, lpParameters, selected)) {
        // The item's folder is opened in the desktop's file manager; it succeeds when the
        // item exists.
        const QFileInfo item(QString::fromStdString(ToOsPath(selected)));
        const bool found = !selected.IsEmpty() && item.exists();
        if (afxtest::IsTestMode()) {
            afxtest::RecordShellOpen({lpOperation ? lpOperation : "open", file, lpParameters,
                                      lpDirectory ? lpDirectory : "", nShowCmd, found});
            return result(found ? 42 : SE_ERR_FNF);
        }
        if (!found) {
            AfxTrace(TraceLevel::Warning, "shell: %s not found", selected.GetString());
            return result(SE_ERR_FNF);
        }
        return result(openWithDefaultApplication(item.absolutePath().toStdString()));
    }
    const bool web = isWebAddress(file);
    const std::string osPath = web ? std::string() : ToOsPath(file);
    const bool exists =
        web || (!file.IsEmpty() && QFileInfo::exists(QString::fromStdString(osPath)));
    const afxtest::ShellRecord record{
        lpOperation ? lpOperation : "open", file,     lpParameters ? lpParameters : "",
        lpDirectory ? lpDirectory : "",     nShowCmd, exists};
    // Tests record every open; under the test switch a local file is also opened for real.
    if (afxtest::IsTestMode() && (web || !exists || !afxtest::ShellStartsPrograms())) {
        afxtest::RecordShellOpen(record);
        return result(exists ? 42 : SE_ERR_FNF);
    }
    if (!exists) {
        AfxTrace(TraceLevel::Warning, "shell: %s not found", file.GetString());
        return result(SE_ERR_FNF);
    }
    if (web) {
        QString address = QString::fromStdString(GbkToUtf8(file.GetString()));
        if (!address.contains(QLatin1String("://")))
            address.prepend(QLatin1String("http://"));
        return result(QDesktopServices::openUrl(QUrl(address)) ? 42 : SE_ERR_FNF);
    }
    const QFileInfo info(QString::fromStdString(osPath));
    INT_PTR code = 0;
    if (isProgram(file, info)) {
        std::vector<std::string> args;
        if (lpParameters && *lpParameters) {
            for (const QString &arg :
                 QProcess::splitCommand(QString::fromStdString(GbkToUtf8(lpParameters))))
                args.push_back(arg.toStdString());
        }
        std::string dir =
            lpDirectory && *lpDirectory ? ToOsPath(lpDirectory) : info.absolutePath().toStdString();
        code = AfxStartDetachedProcess(info.absoluteFilePath().toStdString(), args, dir) != 0
                   ? 42
                   : SE_ERR_FNF;
    } else {
        code = openWithDefaultApplication(info.absoluteFilePath().toStdString());
    }
    if (afxtest::IsTestMode())
        afxtest::RecordShellOpen({record.verb, record.file, record.parameters, record.directory,
                                  record.nShowCmd, code > 32});
    return result(code);
}

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFO))
        return FALSE;
    info->hInstApp = ShellExecute(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters,
                                  info->lpDirectory, info->nShow);
    return reinterpret_cast<INT_PTR>(info->hInstApp) > 32;
}
