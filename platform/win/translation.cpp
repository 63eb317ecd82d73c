/*
 * Loads the toolkit's Simplified Chinese translation and adds the file dialog's missing type
 * names. AfxLoadToolkitTranslation installs one translator file, replacing the one it installed
 * before, and UseProgramLanguage sets the default locale, loads that file and installs
 * FileTypeNames, which answers only the file icon provider's context.
 */
#include "platform/win/translation.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/core/trace.h"
#include "platform/win/wnd_p.h"

namespace {

// Base name of the translation file that QTranslator::load looks for in the chosen folder.
constexpr const char *kToolkitTranslation = "qtbase_zh_CN";

// Remembers the last installed translator so a later load can remove and delete it.
QTranslator *&installedTranslation()
{
    static QTranslator *translator = nullptr;
    return translator;
}

// The file dialog's type names, which the toolkit's translation of this version lacks (their
// context was renamed); any other text is left to the toolkit's translation.
class FileTypeNames : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // The translator loads no file, so it reports itself non-empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const struct
        {
            const char *source;
            const char16_t *chinese;
        } names[] = {
            {"Folder", u"文件夹"},   {"File Folder", u"文件夹"}, {"File", u"文件"},
            {"%1 File", u"%1 文件"}, {"Drive", u"驱动器"},       {"Shortcut", u"快捷方式"},
            {"Alias", u"快捷方式"},
        };
        // Other contexts, and texts not in the table, answer empty so the next translator is
        // consulted.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !sourceText)
            return QString();
        for (const auto &name : names)
            if (qstrcmp(sourceText, name.source) == 0)
                return QString::fromUtf16(name.chinese);
        return QString();
    }
};

} // namespace

BOOL AfxLoadToolkitTranslation(const char *osFolder)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return FALSE;
    // A null or empty folder falls back to the toolkit's own translations folder.
    const QString folder = osFolder && *osFolder
                               ? QString::fromUtf8(osFolder)
                               : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>(app);
    // On failure the earlier translator, if any, stays installed.
    if (!translator->load(QString::fromLatin1(kToolkitTranslation), folder)) {
        AfxTrace(TraceLevel::Info, "toolkit translation %s not found in %s", kToolkitTranslation,
                 folder.toUtf8().constData());
        return FALSE;
    }
    if (QTranslator *old = installedTranslation()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    QCoreApplication::installTranslator(translator.get());
    // Ownership passes to the static pointer; the application is also the translator's parent.
    installedTranslation() = translator.release();
    return TRUE;
}

namespace afx {

void UseProgramLanguage()
{
    // Dates, sizes and numbers in the toolkit's windows as a Chinese desktop shows them.
    QLocale::setDefault(
        QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    AfxLoadToolkitTranslation();
    // Installed after the file, so the toolkit consults it first for the file type names.
    if (QCoreApplication *app = QCoreApplication::instance())
        QCoreApplication::installTranslator(new FileTypeNames(app));
}

} // namespace afx
