#include "platform/win/shell.h"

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

namespace {

bool isWebAddress(const CString &target)
{
    CString lower = target;
    lower.MakeLower();
    return lower.Find("http://") == 0 || lower.Find("https://") == 0 || lower.Find("www.") == 0;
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
        return result(
            QDesktopServices::openUrl(QUrl::fromLocalFile(item.absolutePath())) ? 42 : SE_ERR_FNF);
    }
    const bool web = isWebAddress(file);
    const std::string osPath = web ? std::string() : ToOsPath(file);
    const bool exists =
        web || (!file.IsEmpty() && QFileInfo::exists(QString::fromStdString(osPath)));
    if (afxtest::IsTestMode()) {
        afxtest::RecordShellOpen({lpOperation ? lpOperation : "open", file,
                                  lpParameters ? lpParameters : "", lpDirectory ? lpDirectory : "",
                                  nShowCmd, exists});
        // Under the test switch a program is started for real; anything else stays recorded.
        const bool program = !web && exists && QFileInfo(QString::fromStdString(osPath)).isFile()
                             && QFileInfo(QString::fromStdString(osPath)).isExecutable();
        if (!program || !afxtest::ShellStartsPrograms())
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
    QFileInfo info(QString::fromStdString(osPath));
    if (info.isFile() && info.isExecutable()) {
        std::vector<std::string> args;
        if (lpParameters && *lpParameters) {
            for (const QString &arg :
                 QProcess::splitCommand(QString::fromStdString(GbkToUtf8(lpParameters))))
                args.push_back(arg.toStdString());
        }
        std::string dir =
            lpDirectory && *lpDirectory ? ToOsPath(lpDirectory) : info.absolutePath().toStdString();
        return result(AfxStartDetachedProcess(info.absoluteFilePath().toStdString(), args, dir) != 0
                          ? 42
                          : SE_ERR_FNF);
    }
    return result(
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? 42 : SE_ERR_FNF);
}

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFO))
        return FALSE;
    info->hInstApp = ShellExecute(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters,
                                  info->lpDirectory, info->nShow);
    return reinterpret_cast<INT_PTR>(info->hInstApp) > 32;
}
