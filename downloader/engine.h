#pragma once
// The downloader's work: takes commands from the player's command file, runs the download
// tasks one after another, fetches the update file, and writes the numbered status files the
// player follows.

#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "downloader/command.h"

class QFile;
class QNetworkReply;

namespace downloader {

// An attempt makes progress when it moves the file this far past its furthest point (a transfer
// that starts again from byte 0 must pass it again); a task fails after kMaxFailures failed
// attempts, or the retry period, without progress.
constexpr qint64 kProgressBytes = 64 * 1024;
constexpr int kMaxFailures = 30;

enum class TaskState { Queued = 0, Running = 1, Done = 2, Failed = 3, Stopped = 4 };

struct Task
{
    std::string id;         // unique per request, kept when a transfer is restarted
    std::string url;        // GBK, as requested
    std::string targetPath; // program form (GBK, backslashes)
    QString osPath;         // the file on the system
    QString name;           // the file name, for the window
    bool isUpdate = false;  // the update file: kept in memory, saved whole at the end
    TaskState state = TaskState::Queued;
    QString message; // why a task failed or waits to be tried again, for the window

    // A transfer that failed from the network is tried again after a wait: while it waits the
    // task stays running without a reply. Only progress (the file moved past its furthest point
    // by kProgressBytes) renews the attempts and the retry period.
    qint64 progressMark = -1;   // the furthest the file reached at the last progress; -1: not yet
    QElapsedTimer failingSince; // valid from the first failed attempt since the last progress
    int failures = 0;           // failed attempts since the last progress
    qint64 retryAtMs = -1;      // engine clock time of the next attempt; -1 when none waits
    bool Waiting() const { return state == TaskState::Running && retryAtMs >= 0; }

    // The file is never longer than this without the task file saying so: a downloader killed
    // while writing resumes no file that grew past it. -1 while the task wrote nothing.
    qint64 lengthBound = -1;

    qint64 total = 0;   // size of the whole file; 0 while unknown
    qint64 ready = 0;   // bytes in the file from its start
    qint64 fetched = 0; // bytes received by the current transfer
    qint64 speed = 0;   // bytes per second over the last second
    qint64 readyAtTick = 0;

    // The current transfer.
    QNetworkReply *reply = nullptr;
    QFile *file = nullptr;
    QByteArray body; // the update file
    bool headersChecked = false;
    bool withoutRange = false;   // the server's range answer did not fit: fetch from byte 0
    bool replacing = false;      // the current answer starts the file again from byte 0
    bool refused = false;        // its file is not the download's to write: never run again
    QByteArray validator;        // ETag or Last-Modified of the version the file holds
    QElapsedTimer sinceActivity; // since the request, its headers or its last byte
    QElapsedTimer sinceByte;     // since the task was queued, its attempt began or its last byte
};

// The exchange's folders, below the program folder: the player's commands, and the status
// files with the downloader's own files beside them.
QStringList CommandFolder();
QStringList DataFolder();
QStringList StatusFolder();

// A literal text of this program (GBK bytes, as its sources are compiled) for Qt.
QString LocalText(const char *gbk);

class Engine : public QObject
{
    Q_OBJECT
public:
    // programDir: the program folder on the system. The status folder is emptied: its old
    // files belong to an earlier run.
    explicit Engine(const QString &programDir, QObject *parent = nullptr);
    ~Engine() override;

    void Start();
    void Execute(const Command &command);

    const std::vector<std::unique_ptr<Task>> &Tasks() const { return m_tasks; }
    // Stops one queued or running task (the window's cancel button).
    void Cancel(Task *task);

signals:
    void TasksChanged();
    void ShowWindowRequested();

private:
    // Every fifth of a second: the program folder still there, time-outs, due retries, and a
    // command the folder's watch missed.
    void Poll();
    // Takes a complete command from the command folder, when there is one.
    void TakeCommand();
    void WatchCommands();
    void Tick();
    void AddDownload(const Command &command);
    // Queues a download of the given id; false when its target is refused.
    bool Queue(std::string id, const std::string &url, const std::string &target,
               const QString &name, const QString &osPath);
    void LoadTasks();
    void SaveTasks();
    // The request's target on the system, or "" when it is not a media file directly in the
    // download folder (a control character, a hidden name, another folder, another kind of
    // file, a link, a file whose name differs from it only in case).
    QString ResolveTarget(const std::string &target) const;
    // The folders from the program folder down to the file's.
    QStringList FoldersTo(const QString &osPath) const;
    void Refuse(std::unique_ptr<Task> task);
    void StartUpdate();
    void StopAll();
    void RestartTransfers();
    void RemoveEnded();

    void StartNext();
    void Begin(Task *task);
    bool CheckHeaders(Task *task);
    // A link or another entry found where the task's file is opened: the task fails as a
    // refused request does, and is never tried again.
    void RefuseAtOpen(Task *task);
    // Opens the file for the current answer's bytes, from the program folder without following
    // a link; an answer that replaces the content cuts it to 0 and records its validator first.
    // False (the task failed) when it cannot.
    bool OpenTarget(Task *task);
    // The file moved far enough past its furthest point: attempts and retry period start anew.
    void NoteProgress(Task *task);
    void OnReadyRead(Task *task);
    // Bytes of the current transfer's body: the update file's are kept, the others written.
    void TakeBytes(Task *task, const char *data, qint64 size);
    void OnFinished(Task *task);
    void Finish(Task *task);
    void Fail(Task *task, const QString &message);
    // A transfer that failed from the network: tried again later, or failed for good after the
    // retry period or kMaxFailures attempts without progress.
    void Retry(Task *task, const QString &message, const QString &why);
    void StartDueRetries();
    void End(Task *task, TaskState state, const QString &message);
    void DropTransfer(Task *task);

    void WriteStatus(const Task &task);
    void WriteFinalStatus(const Task &task);
    void ClearStatusFolder();

    QString m_programDir;    // system form, no trailing slash
    QString m_downloadDir;   // the program's Playlist folder, system form: the only place written
    std::string m_program;   // program form with a trailing backslash
    QByteArray m_savedTasks; // the task file's content as last written
    // The length this run last left each file it wrote (exactly, once its transfer ended), or
    // the bound the task file gave it: bytes on disk are continued only when their length
    // agrees, never bytes another program added or cut.
    struct WrittenLength
    {
        qint64 length = 0;
        bool exact = false;
    };
    QHash<QString, WrittenLength> m_written;

    QNetworkAccessManager m_net;
    QFileSystemWatcher m_commandWatch; // the command folder: a command is taken as it is made
    QTimer m_pollTimer;
    QTimer m_tickTimer;
    std::vector<std::unique_ptr<Task>> m_tasks;
    Task *m_current = nullptr;
    unsigned m_nextStatus = 1;
    unsigned m_taskCount = 0;
    qint64 m_headersMs = 10000;
    qint64 m_idleMs = 20000;
    QElapsedTimer m_clock;
    qint64 m_retryUnitMs = 1000;  // the first wait; later waits double up to 30 of them
    qint64 m_retryForMs = 600000; // how long a task may go without progress while failing
    qint64 m_stalledMs = 10000;   // a restart request re-opens only a transfer this quiet
};

} // namespace downloader
