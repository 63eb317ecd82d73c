/*
 * Keeps, per icon id, a freedesktop theme name and the handle made from it on the first
 * AfxLoadIcon. That load asks the desktop's icon theme and, if the theme has no such icon, uses
 * drawnIcon's picture. The handle is owned by its entry, so it stays valid until the id is
 * registered again, which replaces the entry and frees the old handle.
 */
#include "platform/gdi/icon.h"

#include <map>
#include <memory>
#include <string>

#include <QPainter>
#include <QPixmap>

#include "platform/gdi/icon_p.h"

namespace {

struct IconEntry
{
    std::string themeName;
    std::unique_ptr<HICON__> loaded;
};

std::map<UINT, IconEntry> &icons()
{
    static std::map<UINT, IconEntry> map;
    return map;
}

// Our own drawings for the theme names the program uses, for desktops without an icon theme.
QIcon drawnIcon(const std::string &themeName)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // "window-close" gets a grey cross; every other name gets a grey square outline, both on a
    // transparent 32×32 pixmap.
    if (themeName == "window-close") {
        painter.setPen(QPen(QColor(80, 80, 80), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(8, 8, 24, 24);
        painter.drawLine(24, 8, 8, 24);
    } else {
        painter.setPen(QPen(QColor(80, 80, 80), 2));
        painter.drawRect(6, 6, 20, 20);
    }
    painter.end();
    return QIcon(pixmap);
}

} // namespace

void AfxRegisterIcon(UINT nID, const char *lpszThemeName)
{
    icons()[nID] = IconEntry{lpszThemeName ? lpszThemeName : "", nullptr};
}

HICON AfxLoadIcon(UINT nID)
{
    auto it = icons().find(nID);
    if (it == icons().end())
        return nullptr;
    IconEntry &entry = it->second;
    if (!entry.loaded) {
        QIcon icon = QIcon::fromTheme(QString::fromStdString(entry.themeName));
        entry.loaded =
            std::make_unique<HICON__>(HICON__{icon.isNull() ? drawnIcon(entry.themeName) : icon});
    }
    return entry.loaded.get();
}
