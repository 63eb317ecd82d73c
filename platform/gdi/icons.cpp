#include "platform/gdi/icons.h"

#include <QPixmap>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_p.h"
#include "platform/gdi/icons_p.h"

namespace afx {
namespace {

struct Registry
{
    std::mutex mutex;
    std::map<UINT, AfxIconResource> resources;
    std::map<UINT, HICON> loaded;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

QIcon IconOf(HICON hIcon) { return QIconOf(hIcon); }

} // namespace afx

using namespace afx;

void AfxRegisterIcon(const AfxIconResource &icon)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.resources[icon.nID] = icon;
}

// A registered icon becomes a shared icon of the drawing layer the first time it is loaded; an
// id registered with the drawing layer's own resources (drawn by code) is loaded from there.
HICON AfxLoadIcon(UINT nID)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.loaded.find(nID); it != r.loaded.end())
        return it->second;
    HICON handle = nullptr;
    if (auto res = r.resources.find(nID); res != r.resources.end()) {
        QIcon fallback = res->second.xpm ? QIcon(QPixmap(res->second.xpm)) : QIcon();
        QIcon icon = res->second.lpszThemeName
                         ? QIcon::fromTheme(QString::fromLatin1(res->second.lpszThemeName),
                                            fallback)
                         : fallback;
        if (!icon.isNull())
            handle = MakeSharedIcon(icon.pixmap(32, 32).toImage());
    } else {
        handle = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nID));
    }
    if (handle)
        r.loaded[nID] = handle;
    return handle;
}

UINT AfxIconResourceId(HICON hIcon)
{
    if (hIcon == nullptr)
        return 0;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    for (auto &[id, handle] : r.loaded)
        if (handle == hIcon)
            return id;
    return 0;
}
