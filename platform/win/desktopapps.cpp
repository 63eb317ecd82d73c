#include <map>
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include "platform/win/desktopapps_p.h"

namespace desktopapps {

namespace {

using Group = std::map<QString, QString>;
using IniFile = std::map<QString, Group>;

// Groups of "key=value" lines; comments, blank lines and lines before the first group are
// skipped, a key seen twice keeps its first value.
IniFile ReadIni(const QString &path)
{
    IniFile ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ini;
    QTextStream in(&file);
    Group *group = nullptr;
    // Desktop entries are small; a huge file is no desktop entry.
    for (int n = 0; n < 10000 && !in.atEnd(); ++n) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = &ini[line.mid(1, line.size() - 2)];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (group != nullptr && eq > 0)
            group->emplace(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return ini;
}

QString Value(const IniFile &ini, const QString &group, const QString &key)
{
    const auto g = ini.find(group);
    if (g == ini.end())
        return QString();
    const auto v = g->second.find(key);
    return v == g->second.end() ? QString() : v->second;
}

QStringList List(const QString &value)
{
    return value.split(u';', Qt::SkipEmptyParts);
}

QStringList Folders(const char *homeVariable, const QString &homeDefault, const char *dirsVariable,
                    const QString &dirsDefault)
{
    const QString home = qEnvironmentVariable(homeVariable);
    QStringList folders{home.isEmpty() ? homeDefault : home};
    const QString dirs = qEnvironmentVariable(dirsVariable);
    folders += (dirs.isEmpty() ? dirsDefault : dirs).split(u':', Qt::SkipEmptyParts);
    return folders;
}

// Where desktop entries live, most preferred first.
QStringList ApplicationFolders()
{
    QStringList folders;
    for (const QString &data : Folders("XDG_DATA_HOME", QDir::homePath() + "/.local/share",
                                       "XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        folders += data + "/applications";
    return folders;
}

// The association lists, most preferred first.
QStringList MimeAppsLists()
{
    QStringList lists;
    for (const QString &config :
         Folders("XDG_CONFIG_HOME", QDir::homePath() + "/.config", "XDG_CONFIG_DIRS", "/etc/xdg"))
        lists += config + "/mimeapps.list";
    for (const QString &folder : ApplicationFolders())
        lists += folder + "/mimeapps.list";
    return lists;
}

// An installed application: a shown desktop entry of type Application whose program exists.
// Answers its command for the file, or nothing.
std::vector<std::string> CommandOf(const QString &entryPath, const std::string &osPath)
{
    const IniFile entry = ReadIni(entryPath);
    const QString group = "Desktop Entry";
    if (Value(entry, group, "Type") != "Application" || Value(entry, group, "Hidden") == "true")
        return {};
    std::vector<std::string> command =
        ExpandExec(Value(entry, group, "Exec").toStdString(), osPath);
    if (command.empty())
        return {};
    const QString program = QString::fromStdString(command[0]);
    const QString found = program.contains(u'/')
                              ? (QFileInfo(program).isExecutable() ? program : QString())
                              : QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return {};
    command[0] = found.toStdString();
    return command;
}

// The application of a desktop-file id, from the first folder holding its entry.
std::vector<std::string> CommandOfId(const QString &id, const std::string &osPath)
{
    if (!id.endsWith(".desktop") || id.contains(u'/'))
        return {};
    for (const QString &folder : ApplicationFolders())
        if (QFileInfo::exists(folder + "/" + id))
            return CommandOf(folder + "/" + id, osPath);
    return {};
}

std::vector<std::string> CommandForType(const QString &type, const std::string &osPath)
{
    std::vector<IniFile> lists;
    for (const QString &path : MimeAppsLists())
        lists.push_back(ReadIni(path));
    // The defaults first, then the added associations, each list before the less preferred
    // ones; an association a more preferred list removed does not count.
    for (const char *section : {"Default Applications", "Added Associations"}) {
        std::set<QString> removed;
        for (const IniFile &list : lists) {
            for (const QString &id : List(Value(list, section, type)))
                if (!removed.count(id))
                    if (std::vector<std::string> command = CommandOfId(id, osPath);
                        !command.empty())
                        return command;
            for (const QString &id : List(Value(list, "Removed Associations", type)))
                removed.insert(id);
        }
    }
    // Then every installed application that declares the type.
    std::set<QString> removed;
    for (const IniFile &list : lists)
        for (const QString &id : List(Value(list, "Removed Associations", type)))
            removed.insert(id);
    for (const QString &folder : ApplicationFolders()) {
        const QStringList entries = QDir(folder).entryList({"*.desktop"}, QDir::Files, QDir::Name);
        for (const QString &id : entries) {
            if (removed.count(id))
                continue;
            const IniFile entry = ReadIni(folder + "/" + id);
            if (!List(Value(entry, "Desktop Entry", "MimeType")).contains(type))
                continue;
            if (std::vector<std::string> command = CommandOf(folder + "/" + id, osPath);
                !command.empty())
                return command;
        }
    }
    return {};
}

// A string value's escapes: \s, \n, \t, \r and \\.
std::string Unescape(const std::string &value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 's'   ? ' '
               : next == 'n' ? '\n'
               : next == 't' ? '\t'
               : next == 'r' ? '\r'
                             : next;
    }
    return out;
}

} // namespace

std::vector<std::string> ExpandExec(const std::string &exec, const std::string &osPath)
{
    const std::string text = Unescape(exec);
    const std::string url = QUrl::fromLocalFile(QString::fromStdString(osPath))
                                .toString(QUrl::FullyEncoded)
                                .toStdString();
    std::vector<std::string> args;
    bool named = false;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        bool quoted = false, fileCode = false;
        // A quoted argument: a backslash takes the next character as it is; no field codes.
        if (text[i] == '"') {
            quoted = true;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                arg += text[i];
            }
            if (i == text.size())
                return {}; // no closing quote
            ++i;
        } else {
            for (; i < text.size() && text[i] != ' '; ++i) {
                if (text[i] != '%' || i + 1 == text.size()) {
                    arg += text[i];
                    continue;
                }
                const char code = text[++i];
                if (code == '%')
                    arg += '%';
                else if (code == 'f' || code == 'F')
                    arg += osPath, fileCode = true;
                else if (code == 'u' || code == 'U')
                    arg += url, fileCode = true;
                // Every other code (icon, name, entry file, deprecated ones) is dropped.
            }
        }
        named |= fileCode;
        if (quoted || !arg.empty())
            args.push_back(arg);
    }
    if (args.empty())
        return {};
    if (!named)
        args.push_back(osPath);
    return args;
}

std::vector<std::string> OpenCommand(const std::string &osPath)
{
    const QFileInfo info(QString::fromStdString(osPath));
    // The type comes from the name only (a folder is a folder): the content never decides.
    const QMimeDatabase mimes;
    const QMimeType mime = info.isDir()
                               ? mimes.mimeTypeForName("inode/directory")
                               : mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    if (!mime.isValid())
        return {};
    QStringList types{mime.name()};
    types += mime.allAncestors();
    for (const QString &type : types)
        if (std::vector<std::string> command = CommandForType(type, osPath); !command.empty())
            return command;
    return {};
}

} // namespace desktopapps
