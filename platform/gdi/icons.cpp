#include "platform/gdi/icons.h"

#include <map>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_p.h"
#include "platform/gdi/icons_p.h"

namespace afx {
namespace {

// The handles AfxLoadIcon gave out, by id (the icons themselves are registered with the drawing
// layer's resources).
struct Registry
{
    std::mutex mutex;
    std::map<UINT, HICON> loaded;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

QIcon IconOf(HICON hIcon)
{
    return QIconOf(hIcon);
}

} // namespace afx

using namespace afx;

// One shared handle per id, made the first time the id is loaded.
HICON AfxLoadIcon(UINT nID)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.loaded.find(nID); it != r.loaded.end())
        return it->second;
    HICON handle = static_cast<HICON>(
        LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nID), IMAGE_ICON, 0, 0, LR_SHARED));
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
