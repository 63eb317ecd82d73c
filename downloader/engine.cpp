#include "downloader/engine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QNetworkRequest>

#include "downloader/engine_internal.h"
#include "downloader/folderfile.h"
#include "downloader/taskfile.h"
#include "platform/core/paths.h"
#include "platform/core/textchecks.h"
#include "platform/core/trace.h"
#include "platform/net/hosts.h"

namespace downloader {

namespace {

constexpr int kPollMs = 200;
constexpr int kTickMs = 1000;
const char kCommandName[] = "command.data";
const char kMarkerName[] = "commandcopy.data";
const char kTaskFileName[] = "DownloaderTasks.data";

QString OsPath(const std::string &programPath)
{
    return QString::fromStdString(ToOsPath(programPath.c_str()));
}

// Loopback addresses go direct; everything else through the system's proxy settings.
class ProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        if (host == "127.0.0.1" || host == "localhost" || host == "::1")
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

qint64 EnvMs(const char *name, qint64 fallback)
{
    const char *value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    long long ms = std::atoll(value);
    return ms > 0 ? ms : fallback;
}

// The file and its hidden mark ".<name>.validator" must each fit in the 255 bytes a file system
// gives a name, in the system's encoding of the name.
bool IsNameTooLong(const QString &name)
{
    constexpr qsizetype kMaxNameBytes = 255;
    constexpr qsizetype kMarkBytes = 11; // "." before the name, ".validator" after it
    return QFile::encodeName(name).size() + kMarkBytes > kMaxNameBytes;
}

} // namespace
QStringList CommandFolder()
{
    return {"AppData", "CommandExchange", "Player2Downloader"};
}

QStringList DataFolder()
{
    return {"AppData", "DataExchange"};
}

QStringList StatusFolder()
{
    return DataFolder() << "DownloaderData";
}

QString LocalText(const char *gbk)
{
    return QString::fromStdString(GbkToUtf8(gbk));
}

Engine::Engine(const QString &programDir, QObject *parent) : QObject(parent)
{
    m_programDir = QDir::cleanPath(QDir(programDir).absolutePath());
    m_program = std::string(FromOsPath(m_programDir.toStdString()).GetString()) + "\\";
    m_downloadDir = QDir::cleanPath(OsPath(m_program + "Playlist"));
    // The exchange's folders are made (a link at one replaced) before the player writes there.
    Folder commands;
    commands.OpenOwn(m_programDir, CommandFolder());
    ClearStatusFolder();

    // Time-outs: the answer's headers within 10 s, then no more than 20 s without a byte.
    // QUILLMERE_NET_TIMEOUT_MS sets both (tests use short ones).
    m_headersMs = EnvMs("QUILLMERE_NET_TIMEOUT_MS", m_headersMs);
    m_idleMs = EnvMs("QUILLMERE_NET_TIMEOUT_MS", m_idleMs);
    // Tests shorten the retry waits and period and the quiet time before a restart.
    m_retryUnitMs = EnvMs("QUILLMERE_RETRY_UNIT_MS", m_retryUnitMs);
    m_retryForMs = EnvMs("QUILLMERE_RETRY_FOR_MS", m_retryForMs);
    m_stalledMs = EnvMs("QUILLMERE_STALLED_MS", m_stalledMs);
    m_clock.start();

    QNetworkProxyFactory::setApplicationProxyFactory(new ProxyFactory);
    m_net.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_net.setAutoDeleteReplies(false);

    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &Engine::Poll);
    connect(&m_commandWatch, &QFileSystemWatcher::directoryChanged, this, &Engine::TakeCommand);
    m_tickTimer.setInterval(kTickMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &Engine::Tick);
}

Engine::~Engine()
{
    for (auto &task : m_tasks)
        DropTransfer(task.get());
}

void Engine::Start()
{
    m_pollTimer.start();
    m_tickTimer.start();
    LoadTasks();
    WatchCommands();
    TakeCommand();
}

// The unfinished downloads of an earlier run go on, under their ids. Their targets are checked
// as a request's are: the file is ours, but it lies in a folder anyone may write. A refused line
// is reported failed, as a refused request is. A link at the task file is not read: the next
// save replaces it with a file of our own.
void Engine::LoadTasks()
{
    Folder folder;
    QByteArray text;
    if (folder.OpenOwn(m_programDir, DataFolder()) != Access::Done
        || folder.Read(kTaskFileName, 1024 * 1024, &text) == Access::Refused)
        AfxTrace(TraceLevel::Warning, "downloader: the task file is no file of ours, not read");
    for (const SavedTask &task : ParseTaskFile(text)) {
        const size_t slash = task.target.rfind('\\');
        const std::string name = task.target.substr(slash == std::string::npos ? 0 : slash + 1);
        const QString osPath = ResolveTarget(task.target);
        if (Queue(task.id, task.url, task.target, FromGbk(name), osPath) && task.lengthBound >= 0) {
            m_tasks.back()->lengthBound = task.lengthBound;
            m_written.insert(osPath, {task.lengthBound, false});
        }
    }
    SaveTasks();
    StartNext();
}

// The queued and running downloads, written whole whenever they change. Whatever stands at the
// task file's name but a folder (a link among them) is replaced, never written through.
void Engine::SaveTasks()
{
    std::vector<SavedTask> unfinished;
    for (auto &task : m_tasks) {
        if (!task->isUpdate && !task->refused
            && (task->state == TaskState::Queued || task->state == TaskState::Running))
            unfinished.push_back({task->id, task->url, task->targetPath, task->lengthBound});
    }
    const QByteArray text = FormatTaskFile(unfinished);
    Folder folder;
    qint64 size = -1;
    Access access = folder.OpenOwn(m_programDir, DataFolder());
    if (access == Access::Done)
        access = folder.Inspect(kTaskFileName, false, &size);
    if (access == Access::Done && size >= 0 && text == m_savedTasks)
        return;
    if (access == Access::Refused)
        AfxTrace(TraceLevel::Warning, "downloader: a link or another entry at the task file, "
                                      "replaced");
    if (access != Access::Failed
        && folder.Place(folder, kTaskFileName, text, false) == Access::Done)
        m_savedTasks = text;
    else
        AfxTrace(TraceLevel::Warning, "downloader: cannot write the task file");
}

void Engine::WatchCommands()
{
    const QString folder = m_programDir + "/" + CommandFolder().join('/');
    if (m_commandWatch.directories().isEmpty() && QFileInfo(folder).isDir())
        m_commandWatch.addPath(folder);
}

void Engine::Poll()
{
    if (!QFileInfo::exists(m_programDir)) {
        // The program folder is gone (uninstalled, or a test's folder removed): nothing left
        // to serve.
        AfxTrace(TraceLevel::Warning, "downloader: program folder gone, exiting");
        m_pollTimer.stop();
        QCoreApplication::exit(0);
        return;
    }

    // Time-outs of the running transfers and the due retries are checked here, five times a
    // second.
    for (auto &owned : m_tasks) {
        Task *task = owned.get();
        if (task->state != TaskState::Running || !task->reply)
            continue;
        qint64 limit = task->headersChecked ? m_idleMs : m_headersMs;
        if (task->sinceActivity.elapsed() <= limit)
            continue;
        if (task->headersChecked)
            Retry(task, LocalText("连接中断"), "time-out: no data");
        else
            Retry(task, LocalText("无法连接服务器"), "time-out: no answer");
    }
    StartDueRetries();
    // A folder made anew since is watched again.
    WatchCommands();
    TakeCommand();
}

// The player writes the command file, closes it, then creates the marker: a command is
// complete once its marker exists. Both files are removed once read, which lets the player
// write the next one. A marker without a command is removed and ignored. The folder is watched,
// so a command is taken as soon as its marker is made; the poll takes one the watch missed.
// A link at either name is removed, never read through. The folder is only opened here, never
// made: the watch fires when it is removed, and making it again would keep the program folder
// from being deleted.
void Engine::TakeCommand()
{
    Folder folder;
    qint64 marker = -1;
    if (folder.OpenOwn(m_programDir, CommandFolder(), false) != Access::Done)
        return;
    const Access found = folder.Inspect(kMarkerName, false, &marker);
    if (found == Access::Failed || (found == Access::Done && marker < 0))
        return;
    QByteArray text;
    if (folder.Read(kCommandName, 64 * 1024, &text) == Access::Refused)
        AfxTrace(TraceLevel::Warning, "downloader: the command file is no file, not read");
    folder.Remove(kCommandName);
    folder.Remove(kMarkerName);
    AfxTrace(TraceLevel::Debug, "downloader: command \"%s\"", text.constData());
    if (!text.isEmpty())
        Execute(ParseCommand(text.toStdString()));
}

void Engine::Execute(const Command &command)
{
    switch (command.kind) {
    case CommandKind::DownloadAndPlay:
        AddDownload(command);
        break;
    case CommandKind::StopAll:
        StopAll();
        break;
    case CommandKind::Update:
        StartUpdate();
        break;
    case CommandKind::ShowWindow:
        emit ShowWindowRequested();
        break;
    case CommandKind::DeleteFinished:
        RemoveEnded();
        break;
    case CommandKind::Restart:
        RestartTransfers();
        break;
    case CommandKind::Unknown:
        break;
    }
    emit TasksChanged();
}

// Only files directly in the download folder are written: the program's own data (its
// databases, settings, this program) lie elsewhere in the program folder. Only media files are
// downloaded, as the program's requests name them: the subtitle databases and exports beside
// them are never replaced. Names beginning with "." are the downloader's own marks, and a link
// could lead anywhere. The name is taken as given: the program matches names ignoring case, so
// a file whose name differs only in case would be taken for this one.
QString Engine::ResolveTarget(const std::string &target) const
{
    const size_t slash = target.rfind('\\');
    if (HasControlCharacter(target) || slash == std::string::npos)
        return {};
    const QString folder = QDir::cleanPath(OsPath(target.substr(0, slash)));
    const QString name = FromGbk(target.substr(slash + 1));
    if (folder != m_downloadDir || name.startsWith('.') || name.contains('/')
        || !(name.endsWith(".mp4") || name.endsWith(".mp3")) || IsNameTooLong(name))
        return {};
    // The folder may not exist yet: it is made when the download begins, and checked again
    // there, as is the file at every open.
    Folder dir;
    const Access opened = dir.Open(m_programDir, FoldersTo(folder + "/" + name), false);
    if (opened == Access::Refused
        || (opened == Access::Done
            && dir.Inspect(QFile::encodeName(name), true, nullptr) == Access::Refused))
        return {};
    return folder + "/" + name;
}

QStringList Engine::FoldersTo(const QString &osPath) const
{
    const QString relative = QDir(m_programDir).relativeFilePath(QFileInfo(osPath).absolutePath());
    return relative == "." ? QStringList() : relative.split('/');
}

void Engine::AddDownload(const Command &command)
{
    std::string folder = command.folder;
    if (folder[0] != '\\')
        folder = m_program + folder; // a relative folder is taken from the program folder
    std::string target = folder + "\\" + command.name;
    const QString osPath = ResolveTarget(target);

    // The same file requested while it is still queued or running: one writer per file.
    for (auto &task : m_tasks) {
        if (!task->isUpdate && !osPath.isEmpty() && task->osPath == osPath
            && (task->state == TaskState::Queued || task->state == TaskState::Running))
            return;
    }

    std::string id =
        std::to_string(QDateTime::currentMSecsSinceEpoch()) + "-" + std::to_string(++m_taskCount);
    if (!Queue(std::move(id), command.url, target, FromGbk(command.name), osPath))
        return;
    SaveTasks();
    StartNext();
}

bool Engine::Queue(std::string id, const std::string &url, const std::string &target,
                   const QString &name, const QString &osPath)
{
    auto task = std::make_unique<Task>();
    task->id = std::move(id);
    task->url = url;
    task->targetPath = target;
    task->osPath = osPath;
    task->name = name;
    task->sinceByte.start();
    if (osPath.isEmpty()) {
        Refuse(std::move(task));
        return false;
    }
    m_tasks.push_back(std::move(task));
    return true;
}

// A request that would write outside the download folder, or whose folder or name could break
// the status file's lines, is never run: it is listed as failed and its final statuses say so.
void Engine::Refuse(std::unique_ptr<Task> task)
{
    AfxTrace(TraceLevel::Warning, "downloader: refused the target \"%s\"",
             task->targetPath.c_str());
    task->refused = true;
    task->state = TaskState::Failed;
    task->message =
        IsNameTooLong(task->name) ? LocalText("文件名过长") : LocalText("不允许的保存位置");
    WriteFinalStatus(*task);
    m_tasks.push_back(std::move(task));
}

void Engine::StartUpdate()
{
    for (auto &task : m_tasks) {
        if (task->isUpdate && task->state == TaskState::Running)
            return;
    }
    std::string productId;
    QFile idFile(OsPath(m_program + "AppData\\CommonData\\PrdID.data"));
    if (idFile.open(QIODevice::ReadOnly))
        productId = idFile.readLine().trimmed().toStdString();
    if (productId.empty() || productId.find_first_of("/\\?#% ") != std::string::npos) {
        AfxTrace(TraceLevel::Warning, "downloader: no usable product id for the update");
        return;
    }

    auto task = std::make_unique<Task>();
    task->id = "update-" + std::to_string(++m_taskCount);
    task->isUpdate = true;
    task->url = "http://" + std::string(AfxGetServerHost(HOST_UPDATE_SERVER).GetString())
                + "/update/" + productId + "/update.data";
    task->targetPath = m_program + "AppData\\CommonData\\update.data";
    task->osPath = QDir::cleanPath(OsPath(m_program + "AppData\\CommonData")) + "/update.data";
    task->name = "update.data";
    Task *raw = task.get();
    m_tasks.push_back(std::move(task));
    Begin(raw);
}

void Engine::StopAll()
{
    for (auto &task : m_tasks) {
        if (task->isUpdate)
            continue;
        if (task->state == TaskState::Running || task->state == TaskState::Queued)
            End(task.get(), TaskState::Stopped, QString());
    }
}

void Engine::Cancel(Task *task)
{
    if (task->state == TaskState::Running || task->state == TaskState::Queued) {
        End(task, TaskState::Stopped, QString());
        StartNext();
        emit TasksChanged();
    }
}

// A transfer on which no byte arrived for a while since it began (or one waiting to be tried
// again) is dropped and started again from the bytes already in the file; one that moves, or
// began too lately to have been answered, keeps its connection. The task keeps its id, so the
// player goes on treating it as the download it is playing. When nothing runs, the last
// download that failed is tried again.
void Engine::RestartTransfers()
{
    if (m_current) {
        if (!m_current->Waiting() && m_current->sinceByte.elapsed() < m_stalledMs)
            return;
        DropTransfer(m_current);
        Begin(m_current);
        return;
    }
    for (auto it = m_tasks.rbegin(); it != m_tasks.rend(); ++it) {
        Task *task = it->get();
        if (task->isUpdate)
            continue;
        if (task->state == TaskState::Failed && !task->refused) {
            task->state = TaskState::Queued;
            task->message.clear();
            task->progressMark = -1;
            task->failingSince.invalidate();
            task->failures = 0;
            task->sinceByte.start();
            SaveTasks();
            StartNext();
        }
        break;
    }
}

// Removes the downloads that are done or were stopped from the list; their files stay. Failed
// ones stay for a restart request to try again.
void Engine::RemoveEnded()
{
    std::erase_if(m_tasks, [](const std::unique_ptr<Task> &task) {
        return task->state == TaskState::Done || task->state == TaskState::Stopped;
    });
}

void Engine::StartNext()
{
    if (m_current)
        return;
    for (auto &task : m_tasks) {
        if (!task->isUpdate && task->state == TaskState::Queued) {
            m_current = task.get();
            Begin(m_current);
            return;
        }
    }
}

} // namespace downloader
