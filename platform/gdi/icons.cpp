#include "platform/gdi/icons.h"

#include <QPixmap>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/icons_p.h"

namespace afx {
namespace {

struct IconRecord
{
    UINT id = 0;
    QIcon icon;
};

struct Registry
{
    std::mutex mutex;
    std::map<UINT, AfxIconResource> resources;
    std::map<UINT, std::unique_ptr<IconRecord>> loaded;
};

Registry &registry()
{
    static Registry r;
    return r;
}

IconRecord *RecordOf(HICON hIcon)
{
    if (hIcon == nullptr)
        return nullptr;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    for (auto &[id, record] : r.loaded)
        if (reinterpret_cast<HICON>(record.get()) == hIcon)
            return record.get();
    return nullptr;
}

} // namespace

QIcon IconOf(HICON hIcon)
{
    IconRecord *record = RecordOf(hIcon);
    return record ? record->icon : QIcon();
}

} // namespace afx

using namespace afx;

void AfxRegisterIcon(const AfxIconResource &icon)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.resources[icon.nID] = icon;
}

HICON AfxLoadIcon(UINT nID)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.loaded.find(nID); it != r.loaded.end())
        return reinterpret_cast<HICON>(it->second.get());
    auto res = r.resources.find(nID);
    if (res == r.resources.end())
        return nullptr;
    auto record = std::make_unique<IconRecord>();
    record->id = nID;
    QIcon fallback = res->second.xpm ? QIcon(QPixmap(res->second.xpm)) : QIcon();
    record->icon = res->second.lpszThemeName
                       ? QIcon::fromTheme(QString::fromLatin1(res->second.lpszThemeName), fallback)
                       : fallback;
    HICON handle = reinterpret_cast<HICON>(record.get());
    r.loaded[nID] = std::move(record);
    return handle;
}

UINT AfxIconResourceId(HICON hIcon)
{
    IconRecord *record = RecordOf(hIcon);
    return record ? record->id : 0;
}
