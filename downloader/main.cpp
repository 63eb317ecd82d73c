// The downloader program. It runs hidden, one instance per user and program folder, and takes
// the player's commands until it is ended.

#include <cstdlib>

#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>

#include "downloader/engine.h"
#include "downloader/folderfile.h"
#include "downloader/window.h"
#include "platform/core/paths.h"
#include "platform/core/trace.h"

namespace {

// The program folder: the same override the main program honours, else the folder above the
// downloader's own Downloader folder.
QString ProgramFolder()
{
    const char *overridden = std::getenv("QUILLMERE_PROGRAM_DIR");
    if (overridden && *overridden)
        return QDir(QString::fromLocal8Bit(overridden)).absolutePath();
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.absolutePath();
}

} // namespace

int main(int argc, char **argv)
{
    // Started without a display (a session without one, or a test): no window can be shown,
    // but downloads still run.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")
        && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    app.setApplicationName("DorvSoftDownloader");
    app.setQuitOnLastWindowClosed(false);

    const QString program = ProgramFolder();
    AfxSetProgramDirectory(program.toUtf8().constData());

    // One instance per user and program folder: a second start leaves at once. The lock is a
    // file in the program folder's exchange area held with flock, which the system lets go
    // when the process ends however it ends. A link at its name is replaced, never opened. A
    // lock taken on a file no longer at the name (removed and made anew by another start
    // meanwhile) holds nothing: it is taken again on the file there now.
    downloader::Folder exchange;
    const QByteArray lockName = "Downloader-" + QByteArray::number(getuid()) + ".lock";
    int lockFd = -1;
    for (int attempt = 0;; ++attempt) {
        downloader::Access access = exchange.OpenOwn(program, downloader::DataFolder());
        if (access == downloader::Access::Done)
            access = exchange.OpenFile(lockName, &lockFd);
        if (access == downloader::Access::Refused) {
            AfxTrace(TraceLevel::Warning,
                     "downloader: a link or another entry at the lock, replaced");
            exchange.Remove(lockName);
            access = exchange.OpenFile(lockName, &lockFd);
        }
        if (access != downloader::Access::Done || attempt == 3) {
            AfxTrace(TraceLevel::Warning, "downloader: cannot make the lock, not started");
            return 1;
        }
        if (flock(lockFd, LOCK_EX | LOCK_NB) != 0)
            return 0;
        if (exchange.Holds(lockName, lockFd))
            break;
        close(lockFd);
    }

    downloader::Engine engine(program);
    downloader::Window window(engine);
    QObject::connect(&engine, &downloader::Engine::TasksChanged, &window, [&window] {
        if (window.isVisible())
            window.Refresh();
    });
    QObject::connect(&engine, &downloader::Engine::ShowWindowRequested, &window, [&window] {
        window.Refresh();
        window.show();
        window.raise();
        window.activateWindow();
    });
    engine.Start();
    return app.exec();
}
