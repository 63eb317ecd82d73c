#include "platform/win/translation.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/core/trace.h"
#include "platform/win/wnd_p.h"

namespace {

constexpr const char *kToolkitTranslation = "qtbase_zh_CN";

QTranslator *&installedTranslation()
{
    static QTranslator *translator = nullptr;
    return translator;
}

} // namespace

BOOL AfxLoadToolkitTranslation(const char *osFolder)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return FALSE;
    const QString folder = osFolder && *osFolder
                               ? QString::fromUtf8(osFolder)
                               : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>(app);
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
}

} // namespace afx
