#include "downloader/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include "downloader/taskfile.h"
#include "platform/core/codepage.h"
#include "platform/core/paths.h"
#include "platform/core/trace.h"
#include "platform/net/hosts.h"

namespace downloader {

namespace {

constexpr int kPollMs = 200;
constexpr int kTickMs = 1000;
// Status files left unread (no player running) are capped: the oldest go first.
constexpr int kMaxStatusFiles = 120;
constexpr unsigned kStatusNumberLimit = 10000000;
constexpr qint64 kMaxUpdateBytes = 64 * 1024 * 1024;
// The most of an answer held in memory: the network waits while that much is unread. Small
// pieces stay in the processor's cache on their way to the file.
constexpr qint64 kReadBufferBytes = 256 * 1024;
// Waits between attempts of a failing transfer, in retry units: 1, 2, 4, 8, 16, then 30.
constexpr int kMaxRetryShift = 5;
constexpr qint64 kMaxRetryUnits = 30;
// A task that failed is reported by its last status this many times: the player drops the first
// few statuses after a request and reads one only while a later one exists.
constexpr int kFailedStatusCopies = 6;

QString OsPath(const std::string &programPath)
{
    return QString::fromStdString(ToOsPath(programPath.c_str()));
}

std::string Gbk(const QString &text)
{
    return std::string(Utf8ToGbk(text.toStdString()).GetString());
}

QString FromGbk(const std::string &gbk)
{
    return QString::fromStdString(GbkToUtf8(gbk));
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

// "bytes 100-199/1000" gives 100 and 1000; "bytes */1000" gives -1 and 1000. A total of "*"
// gives 0.
bool ParseContentRange(const QByteArray &value, qint64 &first, qint64 &total)
{
    QByteArray text = value.trimmed();
    if (!text.startsWith("bytes "))
        return false;
    text = text.mid(6).trimmed();
    int slash = text.indexOf('/');
    if (slash < 0)
        return false;
    QByteArray range = text.left(slash);
    QByteArray size = text.mid(slash + 1);
    bool ok = true;
    total = size == "*" ? 0 : size.toLongLong(&ok);
    if (!ok)
        return false;
    if (range == "*") {
        first = -1;
        return true;
    }
    int dash = range.indexOf('-');
    if (dash <= 0)
        return false;
    first = range.left(dash).toLongLong(&ok);
    return ok;
}

bool HasControlCharacter(const std::string &text)
{
    // GBK trail bytes are 0x40 and above, so a byte below 0x20 is always a control character.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; });
}

// What identifies the version of the file an answer carries: its strong ETag, else its
// Last-Modified date; empty when it has neither. A weak ETag cannot vouch for ranges.
QByteArray ValidatorOf(const QNetworkReply *reply)
{
    const QByteArray etag = reply->rawHeader("ETag").trimmed();
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return etag;
    return reply->rawHeader("Last-Modified").trimmed();
}

// The validator is kept beside the partial file, hidden: ".<name>.validator". The file exists
// from the first answer until the download is complete, empty when the answer had no
// validator, so the player can tell a file still being written from a downloaded one.
QString ValidatorPath(const QString &osPath)
{
    const QFileInfo info(osPath);
    return info.absolutePath() + "/." + info.fileName() + ".validator";
}

QByteArray ReadValidator(const QString &osPath)
{
    QFile file(ValidatorPath(osPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(1024).trimmed();
}

// An empty validator cannot vouch for the bytes: the next resume starts from byte 0.
void WriteValidator(const QString &osPath, const QByteArray &validator)
{
    QSaveFile file(ValidatorPath(osPath));
    if (!file.open(QIODevice::WriteOnly) || file.write(validator) != validator.size()
        || !file.commit()) {
        QFile file(ValidatorPath(osPath));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close(); // at least the mark of a file being written
    }
}

// Errors of the network, after which the same request may well succeed later.
bool IsNetworkError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolFailure:
        return true;
    default:
        return false;
    }
}

QString HttpFailureText(int status)
{
    if (status == 404)
        return LocalText("服务器没有这个文件 (404)");
    if (status == 403)
        return LocalText("服务器拒绝下载这个文件 (403)");
    return LocalText("服务器出错 (%1)").arg(status);
}

qint64 EnvMs(const char *name, qint64 fallback)
{
    const char *value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    long long ms = std::atoll(value);
    return ms > 0 ? ms : fallback;
}

} // namespace

QString LocalText(const char *gbk)
{
    return QString::fromStdString(GbkToUtf8(gbk));
}

Engine::Engine(const QString &programDir, QObject *parent) : QObject(parent)
{
    m_programDir = QDir::cleanPath(QDir(programDir).absolutePath());
    m_program = std::string(FromOsPath(m_programDir.toStdString()).GetString()) + "\\";
    m_commandPath = m_programDir + "/AppData/CommandExchange/Player2Downloader/command.data";
    m_markerPath = m_programDir + "/AppData/CommandExchange/Player2Downloader/commandcopy.data";
    m_statusTempDir = m_programDir + "/AppData/DataExchange";
    m_statusDir = m_statusTempDir + "/DownloaderData";
    m_taskFilePath = m_statusTempDir + "/DownloaderTasks.data";
    QDir().mkpath(m_programDir + "/AppData/CommandExchange/Player2Downloader");
    QDir().mkpath(m_statusDir);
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
    connect(&m_pollTimer, &QTimer::timeout, this, &Engine::PollCommands);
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
    PollCommands();
}

// The unfinished downloads of an earlier run go on, under their ids. Their targets are checked
// as a request's are: the file is ours, but it lies in a folder anyone may write.
void Engine::LoadTasks()
{
    QFile file(m_taskFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::vector<SavedTask> saved = ParseTaskFile(file.read(1024 * 1024));
    file.close();
    for (const SavedTask &task : saved) {
        const size_t slash = task.target.rfind('\\');
        if (slash == std::string::npos || HasControlCharacter(task.target))
            continue;
        const QString osPath = QDir::cleanPath(OsPath(task.target));
        if (!osPath.startsWith(m_programDir + "/"))
            continue;
        Queue(task.id, task.url, task.target, FromGbk(task.target.substr(slash + 1)), osPath);
    }
    SaveTasks();
    StartNext();
}

// The queued and running downloads, written whole whenever they change.
void Engine::SaveTasks()
{
    std::vector<SavedTask> unfinished;
    for (auto &task : m_tasks) {
        if (!task->isUpdate && !task->refused
            && (task->state == TaskState::Queued || task->state == TaskState::Running))
            unfinished.push_back({task->id, task->url, task->targetPath});
    }
    const QByteArray text = FormatTaskFile(unfinished);
    if (text == m_savedTasks && QFileInfo::exists(m_taskFilePath))
        return;
    if (WriteTaskFile(m_taskFilePath, text))
        m_savedTasks = text;
    else
        AfxTrace(TraceLevel::Warning, "downloader: cannot write the task file");
}

void Engine::ClearStatusFolder()
{
    QDir dir(m_statusDir);
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
    m_nextStatus = 1;
}

// The player writes the command file, closes it, then creates the marker: a command is
// complete once its marker exists. Both files are removed once read, which lets the player
// write the next one. A marker without a command is removed and ignored.
void Engine::PollCommands()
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
        if (task->sinceProgress.elapsed() <= limit)
            continue;
        if (task->headersChecked)
            Retry(task, LocalText("连接中断"), "time-out: no data");
        else
            Retry(task, LocalText("无法连接服务器"), "time-out: no answer");
    }
    StartDueRetries();

    if (!QFileInfo::exists(m_markerPath))
        return;
    QByteArray text;
    QFile file(m_commandPath);
    if (file.open(QIODevice::ReadOnly)) {
        text = file.readAll();
        file.close();
    }
    QFile::remove(m_commandPath);
    QFile::remove(m_markerPath);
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

QString Engine::ResolveTarget(const std::string &target, const Command &command) const
{
    if (HasControlCharacter(command.folder) || HasControlCharacter(command.name))
        return {};
    const QString osPath = QDir::cleanPath(OsPath(target));
    if (!osPath.startsWith(m_programDir + "/"))
        return {};
    return osPath;
}

void Engine::AddDownload(const Command &command)
{
    std::string folder = command.folder;
    if (folder[0] != '\\')
        folder = m_program + folder; // a relative folder is taken from the program folder
    std::string target = folder + "\\" + command.name;
    const QString osPath = ResolveTarget(target, command);

    // The same file requested while it is still queued or running: one writer per file.
    for (auto &task : m_tasks) {
        if (!task->isUpdate && task->targetPath == target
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

// A request that would write outside the program folder, or whose folder or name could break
// the status file's lines, is never run: it is listed as failed and its two final statuses say
// so.
void Engine::Refuse(std::unique_ptr<Task> task)
{
    AfxTrace(TraceLevel::Warning, "downloader: refused the target \"%s\"",
             task->targetPath.c_str());
    task->refused = true;
    task->state = TaskState::Failed;
    task->message = LocalText("不允许的保存位置");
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
    task->osPath = OsPath(task->targetPath);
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

// A transfer on which no byte arrived for a while (or one waiting to be tried again) is dropped
// and started again from the bytes already in the file; one that moves keeps its connection.
// The task keeps its id, so the player goes on treating it as the download it is playing. When
// nothing runs, the last download that failed is tried again.
void Engine::RestartTransfers()
{
    if (m_current) {
        if (m_current->sinceByte.elapsed() < m_stalledMs)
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
            task->failingSince.invalidate();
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

void Engine::Begin(Task *task)
{
    task->state = TaskState::Running;
    task->retryAtMs = -1;
    task->headersChecked = false;
    task->fetched = 0;
    task->body.clear();
    task->sinceProgress.start();

    QNetworkRequest request(QUrl(FromGbk(task->url)));
    // The bytes as stored: a compressed answer would not match its length or the ranges.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setMaximumRedirectsAllowed(10);
    if (!task->isUpdate) {
        QString folder = QFileInfo(task->osPath).absolutePath();
        if (!QDir().mkpath(folder)) {
            Fail(task, LocalText("无法建立文件夹"));
            return;
        }
        QFileInfo existing(task->osPath);
        // A new task trusts the bytes already in the file; a task that has written before
        // goes on from the bytes it wrote itself. Either only continues the version those
        // bytes came from: without its validator the file is fetched from byte 0, and with it
        // the server sends the whole file when its version changed.
        qint64 onDisk = existing.exists() ? existing.size() : 0;
        task->ready = task->started ? std::min(task->ready, onDisk) : onDisk;
        task->validator = ReadValidator(task->osPath);
        if (task->validator.isEmpty() || task->withoutRange)
            task->ready = 0;
        if (task->ready > 0) {
            request.setRawHeader("Range", "bytes=" + QByteArray::number(task->ready) + "-");
            request.setRawHeader("If-Range", task->validator);
        }
    }
    if (!request.url().isValid() || request.url().scheme().isEmpty()) {
        Fail(task, LocalText("下载地址无效"));
        return;
    }
    QNetworkReply *reply = m_net.get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    task->reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, task] { OnReadyRead(task); });
    connect(reply, &QNetworkReply::finished, this, [this, task] { OnFinished(task); });
}

// Decides from the answer's status what to do with its body. False when the transfer was
// ended or started again.
bool Engine::CheckHeaders(Task *task)
{
    QNetworkReply *reply = task->reply;
    int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return false; // no answer yet (or none at all: the finished handler reports it)
    task->headersChecked = true;
    task->sinceProgress.restart();
    QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);

    if (task->isUpdate) {
        if (status != 200) {
            Fail(task, HttpFailureText(status));
            return false;
        }
        task->total = length.isValid() ? length.toLongLong() : 0;
        return true;
    }

    qint64 offset = 0;
    if (status == 200) {
        // Once the file was rewritten from byte 0, whatever lies past the written bytes is
        // not trusted again for this task. The answer's version is kept before its first
        // byte is written, so a later resume continues only this version.
        task->fromStart = true;
        task->total = length.isValid() ? length.toLongLong() : 0;
        task->validator = ValidatorOf(reply);
        WriteValidator(task->osPath, task->validator);
    } else if (status == 206) {
        qint64 first = 0;
        qint64 total = 0;
        const QByteArray version = ValidatorOf(reply);
        if (!ParseContentRange(reply->rawHeader("Content-Range"), first, total)
            || first != task->ready || (!version.isEmpty() && version != task->validator)) {
            if (task->withoutRange || task->ready == 0) {
                // Asked for the whole file and still given a part.
                Fail(task, LocalText("服务器的回答与请求不符"));
                return false;
            }
            task->withoutRange = true;
            DropTransfer(task);
            Begin(task);
            return false;
        }
        offset = first;
        task->total = total;
    } else if (status == 416 && task->ready > 0) {
        // Nothing after the bytes we have: complete when the server's size says so.
        qint64 first = 0;
        qint64 total = 0;
        if (ParseContentRange(reply->rawHeader("Content-Range"), first, total)
            && total == task->ready) {
            task->total = total;
            DropTransfer(task);
            Finish(task);
        } else {
            task->withoutRange = true;
            DropTransfer(task);
            Begin(task);
        }
        return false;
    } else {
        // An error page is never written as the file.
        Fail(task, HttpFailureText(status));
        return false;
    }

    task->ready = offset;
    task->started = true;
    return true;
}

// The file is opened with the first byte of the body, so a failed request or an answer that
// never sends its body leaves no file behind. It is written unbuffered, so the bytes counted
// as ready are in the file when a status names them; it is not truncated, so an answer that
// starts again from byte 0 overwrites what is there rather than dropping it first.
bool Engine::OpenTarget(Task *task)
{
    auto *file = new QFile(task->osPath);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file->seek(task->ready)) {
        delete file;
        Fail(task, LocalText("无法写入文件"));
        return false;
    }
    task->file = file;
    return true;
}

// The answer is written as it arrives, a buffer at a time, so memory stays bounded whatever the
// file's size.
void Engine::OnReadyRead(Task *task)
{
    QNetworkReply *reply = task->reply;
    if (!reply)
        return;
    if (!task->headersChecked && !CheckHeaders(task))
        return;
    while (task->reply == reply) {
        // A piece the size of what arrived is handed over without a copy.
        const QByteArray piece = reply->read(std::min(reply->bytesAvailable(), kReadBufferBytes));
        if (piece.isEmpty())
            return;
        TakeBytes(task, piece.constData(), piece.size());
    }
}

void Engine::TakeBytes(Task *task, const char *data, qint64 size)
{
    task->fetched += size;
    task->sinceProgress.restart();
    task->sinceByte.restart();
    task->failingSince.invalidate();
    task->retries = 0;
    task->message.clear();
    if (task->isUpdate) {
        task->body.append(data, size);
        task->ready = task->body.size();
        if (task->body.size() > kMaxUpdateBytes)
            Fail(task, LocalText("更新文件过大"));
        return;
    }
    if (!task->file && !OpenTarget(task))
        return;
    if (task->file->write(data, size) != size) {
        Fail(task, LocalText("无法写入文件 (磁盘已满?)"));
        return;
    }
    task->ready += size;
}

void Engine::OnFinished(Task *task)
{
    QNetworkReply *reply = task->reply;
    if (!reply)
        return;
    if (!task->headersChecked) {
        if (reply->error() != QNetworkReply::NoError
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
            if (IsNetworkError(reply->error()))
                Retry(task, LocalText("无法连接服务器"), reply->errorString());
            else
                Fail(task, LocalText("无法下载 (%1)").arg(int(reply->error())));
            return;
        }
        if (!CheckHeaders(task))
            return;
    }
    OnReadyRead(task);
    if (task->reply != reply)
        return; // ended while writing
    if (reply->error() != QNetworkReply::NoError) {
        if (IsNetworkError(reply->error()))
            Retry(task, LocalText("连接中断"), reply->errorString());
        else
            Fail(task, LocalText("无法下载 (%1)").arg(int(reply->error())));
        return;
    }
    qint64 expected = task->total;
    qint64 have = task->isUpdate ? task->body.size() : task->ready;
    if (expected > 0 && have < expected) {
        Retry(task, LocalText("连接中断"), "the answer ended early");
        return;
    }
    DropTransfer(task);
    Finish(task);
}

void Engine::Finish(Task *task)
{
    if (task->isUpdate) {
        // Replaced whole or not at all.
        QSaveFile out(task->osPath);
        QDir().mkpath(QFileInfo(task->osPath).absolutePath());
        if (!out.open(QIODevice::WriteOnly) || out.write(task->body) != task->body.size()
            || !out.commit()) {
            Fail(task, LocalText("无法写入更新文件"));
            return;
        }
        task->total = task->body.size();
        task->body.clear();
        End(task, TaskState::Done, QString());
        return;
    }
    {
        // The answer may have been written over a longer older copy: drop what lies past its
        // end. An empty answer makes an empty file.
        QFile file(task->osPath);
        if (!file.open(QIODevice::ReadWrite)
            || (file.size() > task->ready && !file.resize(task->ready))) {
            Fail(task, LocalText("无法写入文件"));
            return;
        }
    }
    if (task->total == 0)
        task->total = task->ready;
    QFile::remove(ValidatorPath(task->osPath)); // complete: nothing left to continue
    End(task, TaskState::Done, QString());
}

void Engine::Fail(Task *task, const QString &message)
{
    AfxTrace(TraceLevel::Warning, "downloader: %s: %s", task->url.c_str(), Gbk(message).c_str());
    End(task, TaskState::Failed, message);
}

void Engine::Retry(Task *task, const QString &message, const QString &why)
{
    if (task->isUpdate) {
        Fail(task, message);
        return;
    }
    DropTransfer(task);
    if (!task->failingSince.isValid()) {
        task->failingSince.start();
        task->retries = 0;
    }
    if (task->failingSince.elapsed() >= m_retryForMs) {
        Fail(task, message);
        return;
    }
    const qint64 units =
        std::min<qint64>(qint64(1) << std::min(task->retries, kMaxRetryShift), kMaxRetryUnits);
    ++task->retries;
    task->retryAtMs = m_clock.elapsed() + units * m_retryUnitMs;
    task->message = message;
    task->speed = 0;
    AfxTrace(TraceLevel::Info, "downloader: %s: %s; trying again in %lld ms", task->url.c_str(),
             Gbk(why).c_str(), units * m_retryUnitMs);
    emit TasksChanged();
}

void Engine::StartDueRetries()
{
    for (auto &task : m_tasks) {
        if (task->Waiting() && m_clock.elapsed() >= task->retryAtMs)
            Begin(task.get());
    }
}

void Engine::End(Task *task, TaskState state, const QString &message)
{
    bool wasRunning = task->state == TaskState::Running;
    DropTransfer(task);
    if (task->fromStart && state != TaskState::Done) {
        // Past the bytes this transfer wrote lies an older copy that the server did not
        // continue: it is not part of the file.
        QFile file(task->osPath);
        if (file.exists() && file.size() > task->ready)
            file.resize(task->ready);
    }
    task->state = state;
    task->message = message;
    task->speed = 0;
    task->retryAtMs = -1;
    if (!task->isUpdate && wasRunning)
        WriteFinalStatus(*task);
    SaveTasks();
    if (task == m_current) {
        m_current = nullptr;
        QTimer::singleShot(0, this, [this] {
            StartNext();
            emit TasksChanged();
        });
    }
    emit TasksChanged();
}

// The last status twice, as the player reads a status only while a later one exists; a
// failure more often, so that it outlasts the statuses the player drops after a request.
void Engine::WriteFinalStatus(const Task &task)
{
    const int copies = task.state == TaskState::Failed ? kFailedStatusCopies : 2;
    for (int i = 0; i < copies; ++i)
        WriteStatus(task);
}

void Engine::DropTransfer(Task *task)
{
    if (task->reply) {
        QNetworkReply *reply = task->reply;
        task->reply = nullptr;
        reply->disconnect(this);
        // A reply that already failed (an error status) is only deleted: aborting it would
        // report a second error.
        if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
            reply->abort();
        reply->deleteLater();
    }
    if (task->file) {
        task->file->close();
        delete task->file;
        task->file = nullptr;
    }
}

void Engine::Tick()
{
    for (auto &task : m_tasks) {
        task->speed = task->ready - task->readyAtTick;
        if (task->speed < 0 || task->state != TaskState::Running)
            task->speed = 0;
        task->readyAtTick = task->ready;
    }
    if (m_current && m_current->state == TaskState::Running)
        WriteStatus(*m_current);
    emit TasksChanged();
}

// One status file: ten fixed lines, then byte positions. Lines 3 and 4 are the bytes in the
// file and the bytes received by the current transfer, line 7 the task's state (0 queued,
// 1 running, 2 done, 3 failed, 4 stopped), line 8 the number of queued tasks. Line 11 is the
// number of bytes ready from the file's start and line 12 the position one past the end of the
// file, so the first position smaller than the one after it is the ready count. The file is
// written beside the folder and renamed in, so it is never seen half-written.
void Engine::WriteStatus(const Task &task)
{
    const bool done = task.state == TaskState::Done;
    QByteArray percent;
    if (done) {
        percent = "100";
    } else if (task.total > 0) {
        qint64 permille = std::min<qint64>(task.ready * 1000 / task.total, 999);
        percent = QByteArray::number(permille / 10) + "." + QByteArray::number(permille % 10);
    } else {
        percent = "0";
    }
    int queued = 0;
    for (auto &other : m_tasks)
        queued += other->state == TaskState::Queued ? 1 : 0;

    QByteArray text;
    auto line = [&text](const QByteArray &value) { text += value + "\n"; };
    // One value per line: a control character in the path would move every later line.
    QByteArray path = QByteArray::fromStdString(task.targetPath);
    for (char &c : path) {
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = '?';
    }
    line(path);
    line(QByteArray::number(task.total));
    line(QByteArray::number(task.ready));
    line(QByteArray::number(task.fetched));
    line(percent);
    line(QByteArray::number(task.speed));
    line(QByteArray::number(int(task.state)));
    line(QByteArray::number(queued));
    line(task.state == TaskState::Running ? "1" : "0");
    line(QByteArray::fromStdString(task.id));
    line(QByteArray::number(task.ready));
    line(QByteArray::number(std::max(task.total, task.ready) + 1));

    QDir().mkpath(m_statusDir);
    if (m_nextStatus >= kStatusNumberLimit)
        ClearStatusFolder();
    const unsigned number = m_nextStatus++;
    QString temp = m_statusTempDir + QString("/.DownloaderData-%1.tmp").arg(number);
    QString final = m_statusDir + QString("/%1.data").arg(number);
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size()) {
        out.close();
        QFile::remove(temp);
        return;
    }
    out.close();
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(final).constData())
        != 0) {
        QFile::remove(temp);
        return;
    }

    // Nobody reads them while the player is closed: keep the newest ones only.
    QDir dir(m_statusDir);
    QStringList names = dir.entryList({"*.data"}, QDir::Files);
    if (names.size() > kMaxStatusFiles) {
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.section('.', 0, 0).toLongLong() < b.section('.', 0, 0).toLongLong();
        });
        for (int i = 0; i < names.size() - kMaxStatusFiles; ++i)
            dir.remove(names[i]);
    }
}

} // namespace downloader
