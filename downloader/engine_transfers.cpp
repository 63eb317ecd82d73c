// The engine's transfers: requests, their answers and the files they write, retries and
// failures.

#include <algorithm>
#include <memory>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "downloader/engine.h"
#include "downloader/engine_internal.h"
#include "downloader/folderfile.h"
#include "platform/core/trace.h"

namespace downloader {

namespace {

constexpr qint64 kMaxUpdateBytes = 64 * 1024 * 1024;
// The most of an answer held in memory: the network waits while that much is unread. Small
// pieces stay in the processor's cache on their way to the file.
constexpr qint64 kReadBufferBytes = 256 * 1024;
// How far past its bytes a file's length bound is set: the task file is written again once the
// file passes it.
constexpr qint64 kLengthAllowance = 16 * 1024 * 1024;
// Waits between attempts of a failing transfer, in retry units: 1, 2, 4, 8, 16, then 30.
constexpr int kMaxRetryShift = 5;
constexpr qint64 kMaxRetryUnits = 30;
// The program's name, as the program's own update checks send it.
const char kUserAgent[] = "QuillmereReader";

std::string Gbk(const QString &text)
{
    return std::string(Utf8ToGbk(text.toStdString()).GetString());
}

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
    if (!ok || total < 0)
        return false;
    if (range == "*") {
        first = -1;
        return true;
    }
    int dash = range.indexOf('-');
    if (dash <= 0)
        return false;
    first = range.left(dash).toLongLong(&ok);
    return ok && first >= 0;
}

// The answer's Content-Length; 0 (unknown) when it is missing, unparsable or negative.
qint64 ContentLengthOf(const QNetworkReply *reply)
{
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok && length > 0 ? length : 0;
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

// The validator is kept beside the partial file, hidden: ".<name>.validator". The mark exists
// from the first byte written until the download is complete, empty when the answer had no
// validator, so the player can tell a file still being written from a downloaded one. The bytes
// in the file always belong to the version the mark names. An empty validator cannot vouch for
// the bytes: the next resume starts from byte 0.
QByteArray ValidatorName(const QByteArray &name)
{
    return "." + name + ".validator";
}

// The task's file name in its folder, as the system names it.
QByteArray FileNameOf(const Task *task)
{
    return QFile::encodeName(QFileInfo(task->osPath).fileName());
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

} // namespace
void Engine::Begin(Task *task)
{
    task->state = TaskState::Running;
    task->retryAtMs = -1;
    task->headersChecked = false;
    task->replacing = false;
    task->fetched = 0;
    task->body.clear();
    task->sinceActivity.start();
    // A new attempt has had no time to be answered: a restart waits for it as for a byte.
    task->sinceByte.start();

    QNetworkRequest request(QUrl(FromGbk(task->url)));
    request.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    // The bytes as stored: a compressed answer would not match its length or the ranges.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setMaximumRedirectsAllowed(10);
    if (!task->isUpdate) {
        // The bytes on disk belong to the version their mark names (another version's answer
        // cuts the file to 0 before its first byte), so they are continued only with that
        // validator: the server sends the whole file when its version changed. Without a
        // validator the file is fetched from byte 0. A link or another name in the file's way
        // ends the task before anything is fetched.
        Folder folder;
        Access access = folder.Open(m_programDir, FoldersTo(task->osPath), true);
        if (access == Access::Failed) {
            Fail(task, LocalText("无法建立文件夹"));
            return;
        }
        const QByteArray name = FileNameOf(task);
        qint64 size = -1;
        QByteArray validator;
        if (access == Access::Done)
            access = folder.Inspect(name, true, &size);
        if (access == Access::Done)
            access = folder.Read(ValidatorName(name), 1024, &validator);
        if (access == Access::Refused) {
            RefuseAtOpen(task);
            return;
        }
        task->validator = validator.trimmed();
        // Only bytes this downloader wrote are continued: a file whose length is not the one
        // its last transfer left (or grew past the task file's bound after a kill) was changed
        // by someone else and is fetched whole.
        const auto written = m_written.constFind(task->osPath);
        const bool ours = written != m_written.cend()
                          && (written->exact ? size == written->length : size <= written->length);
        if (size > 0 && !ours)
            AfxTrace(TraceLevel::Info, "downloader: %s: not the file it wrote, fetched whole",
                     task->url.c_str());
        task->ready =
            size > 0 && ours && !task->validator.isEmpty() && !task->withoutRange ? size : 0;
        if (task->ready > 0) {
            request.setRawHeader("Range", "bytes=" + QByteArray::number(task->ready) + "-");
            request.setRawHeader("If-Range", task->validator);
        }
    }
    if (task->progressMark < 0)
        task->progressMark = task->ready;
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
    task->sinceActivity.restart();
    // The network library drops every header of an answer whose headers are too large, its
    // length among them: where such an answer ends cannot be told.
    if (reply->rawHeaderList().isEmpty()) {
        Fail(task, LocalText("服务器的回答无效"));
        return false;
    }

    if (task->isUpdate) {
        if (status != 200) {
            Fail(task, HttpFailureText(status));
            return false;
        }
        task->total = ContentLengthOf(reply);
        return true;
    }

    // The answer's version: a continued file keeps the one it has, a new content brings its
    // own.
    const QByteArray version = ValidatorOf(reply);
    qint64 offset = 0;
    if (status == 200) {
        task->total = ContentLengthOf(reply);
        task->validator = version;
    } else if (status == 206) {
        qint64 first = 0;
        qint64 total = 0;
        if (!ParseContentRange(reply->rawHeader("Content-Range"), first, total)
            || first != task->ready
            || (first > 0 && !version.isEmpty() && version != task->validator)) {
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
        if (first == 0)
            task->validator = version;
    } else if (status == 416 && task->ready > 0) {
        // Nothing after the bytes we have: complete when the server's size for the same
        // version says so.
        qint64 first = 0;
        qint64 total = 0;
        if (ParseContentRange(reply->rawHeader("Content-Range"), first, total)
            && total == task->ready && (version.isEmpty() || version == task->validator)) {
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
    task->replacing = offset == 0;
    return true;
}

void Engine::RefuseAtOpen(Task *task)
{
    task->refused = true;
    Fail(task, LocalText("不允许的保存位置"));
}

// The file is opened with the first byte of the body, so a failed request or an answer that
// never sends its body leaves no file behind. It is written unbuffered, so the bytes counted
// as ready are in the file when a status names them. An answer that replaces the content first
// empties the mark (nothing to continue), then cuts the file to 0, then records its own
// validator: a kill between any two steps leaves bytes that belong to the version their mark
// names, or a mark that continues nothing. The folder and the file are opened anew for each
// answer, so a link placed since the task was queued is found here.
bool Engine::OpenTarget(Task *task)
{
    Folder folder;
    const QByteArray name = FileNameOf(task);
    Access access = folder.Open(m_programDir, FoldersTo(task->osPath), false);
    if (access == Access::Done)
        access = folder.Inspect(name, true, nullptr);
    if (access == Access::Done && task->replacing)
        access = folder.WriteWhole(ValidatorName(name), {}, false);
    int fd = -1;
    if (access == Access::Done)
        access = folder.OpenFile(name, &fd);
    if (access == Access::Refused) {
        RefuseAtOpen(task);
        return false;
    }
    auto file = std::make_unique<QFile>();
    bool opened = access == Access::Done
                  && file->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered,
                                QFileDevice::AutoCloseHandle);
    if (!opened && fd >= 0)
        close(fd);
    if (opened && task->replacing) {
        task->lengthBound = -1;
        opened = ftruncate(fd, 0) == 0
                 && folder.WriteWhole(ValidatorName(name), task->validator, false) == Access::Done;
    } else if (opened) {
        opened = file->size() == task->ready && file->seek(task->ready);
    }
    if (!opened) {
        Fail(task, LocalText("无法写入文件"));
        return false;
    }
    task->replacing = false;
    task->file = file.release();
    return true;
}

void Engine::NoteProgress(Task *task)
{
    task->progressMark = task->ready;
    task->failingSince.invalidate();
    task->failures = 0;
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
    task->sinceActivity.restart();
    task->sinceByte.restart();
    task->message.clear();
    if (task->isUpdate) {
        task->body.append(data, size);
        task->ready = task->body.size();
        if (task->body.size() > kMaxUpdateBytes) {
            Fail(task, LocalText("更新文件过大"));
            return;
        }
    } else {
        if (!task->file && !OpenTarget(task))
            return;
        if (task->ready + size > task->lengthBound) {
            // Recorded ahead of the bytes, so a kill never leaves the file past its bound.
            task->lengthBound = task->ready + size + kLengthAllowance;
            SaveTasks();
        }
        if (task->file->write(data, size) != size) {
            Fail(task, LocalText("无法写入文件 (磁盘已满?)"));
            return;
        }
        task->ready += size;
    }
    if (task->ready >= task->progressMark + kProgressBytes)
        NoteProgress(task);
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
    // A body of another length than announced is a failed attempt, never a complete file.
    qint64 expected = task->total;
    qint64 have = task->isUpdate ? task->body.size() : task->ready;
    if (expected > 0 && have != expected) {
        Retry(task, LocalText("连接中断"), "the answer's length was not its announced one");
        return;
    }
    DropTransfer(task);
    Finish(task);
}

void Engine::Finish(Task *task)
{
    Folder folder;
    if (task->isUpdate) {
        // Replaced whole or not at all, never through a link.
        Access access = folder.Open(m_programDir, FoldersTo(task->osPath), true);
        if (access == Access::Done)
            access = folder.WriteWhole(FileNameOf(task), task->body, true);
        if (access == Access::Refused) {
            RefuseAtOpen(task);
            return;
        }
        if (access != Access::Done) {
            Fail(task, LocalText("无法写入更新文件"));
            return;
        }
        task->total = task->body.size();
        task->body.clear();
        End(task, TaskState::Done, QString());
        return;
    }
    // An answer without a body still replaces the content: an empty file.
    if (task->replacing) {
        if (!OpenTarget(task))
            return;
        DropTransfer(task);
    }
    const QByteArray name = FileNameOf(task);
    qint64 size = -1;
    Access access = folder.Open(m_programDir, FoldersTo(task->osPath), false);
    if (access == Access::Done)
        access = folder.Inspect(name, false, &size);
    if (access == Access::Refused) {
        RefuseAtOpen(task);
        return;
    }
    if (access != Access::Done || size != task->ready) {
        Fail(task, LocalText("无法写入文件")); // changed by someone else meanwhile
        return;
    }
    if (task->total == 0)
        task->total = task->ready;
    folder.Remove(ValidatorName(name)); // complete: nothing left to continue
    m_written.remove(task->osPath);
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
    if (!task->failingSince.isValid())
        task->failingSince.start();
    ++task->failures;
    if (task->failures >= kMaxFailures || task->failingSince.elapsed() >= m_retryForMs) {
        Fail(task, message);
        return;
    }
    const qint64 units =
        std::min<qint64>(qint64(1) << std::min(task->failures - 1, kMaxRetryShift), kMaxRetryUnits);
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
        m_written.insert(task->osPath, {task->ready, true});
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

} // namespace downloader
