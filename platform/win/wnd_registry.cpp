// The handle registry: the record behind each window handle, and the text conversions
// every window uses.

#include <cstring>
#include <string>
#include <unordered_map>

#include <QVariant>
#include <QWidget>

#include "platform/core/codepage.h"
#include "platform/win/wnd_internal.h"

namespace afx {

// One map for the whole process, made on first use and keyed by handle value. Every lookup below
// goes through it, so a handle counts as live exactly while its key is present.
std::unordered_map<UINT_PTR, WndRecord> &WindowRegistry()
{
    static std::unordered_map<UINT_PTR, WndRecord> map;
    return map;
}

namespace {

// Handle values start here and grow by 4 for each window. The first handle is 0x10004, every
// handle is a multiple of 4, and a later window always gets a larger value.
UINT_PTR nextHandle = 0x10000;

} // namespace
// Stores the window under a fresh value and stamps that value on the widget as a property, which
// is how HandleOf maps a widget back to its handle. Without a client widget, the window's own
// widget serves as its client.
HWND RegisterWindow(CWnd *owner, QWidget *widget, QWidget *client, HWND parent, UINT id,
                    DWORD style, DWORD exStyle)
{
    UINT_PTR value = (nextHandle += 4);
    WndRecord &rec = WindowRegistry()[value];
    rec.owner = owner;
    rec.widget = widget;
    rec.client = client ? client : widget;
    rec.parent = parent;
    rec.id = id;
    rec.style = style;
    rec.exStyle = exStyle;
    widget->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(value));
    return reinterpret_cast<HWND>(value);
}

WndRecord *Record(HWND hWnd)
{
    auto it = WindowRegistry().find(reinterpret_cast<UINT_PTR>(hWnd));
    return it == WindowRegistry().end() ? nullptr : &it->second;
}

// Walks from the object up through its Qt parents and returns the first handle whose property
// still names a live record. A property left on a widget whose record is gone is passed over.
// Returns null when no ancestor qualifies.
HWND HandleOf(const QObject *object)
{
    for (; object; object = object->parent()) {
        QVariant v = object->property(kHandleProperty);
        if (v.isValid()) {
            HWND h = reinterpret_cast<HWND>(UINT_PTR(v.toULongLong()));
            if (Record(h))
                return h;
        }
    }
    return nullptr;
}

QWidget *Widget(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    return rec ? rec->widget.data() : nullptr;
}

// Fills the header's sender, id and code, then gives the owner's reflected WM_NOTIFY entry for
// that code the first chance. When such an entry exists, its result is returned and the parent
// never sees the message. Otherwise the message goes to the parent, and the call returns 0 without
// a parent or a record.
LRESULT SendNotify(HWND hWnd, UINT code, NMHDR *header)
{
    WndRecord *rec = Record(hWnd);
    if (!rec)
        return 0;
    header->hwndFrom = hWnd;
    header->idFrom = rec->id;
    header->code = code;
    // Read from the record before any handler runs.
    const UINT id = rec->id;
    const HWND parent = rec->parent;
    if (CWnd *owner = rec->owner) {
        if (const AFX_MSGMAP_ENTRY *e =
                owner->FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, code, 0)) {
            LRESULT result = 0;
            e->pfn(owner, AFX_MSGCALL{WM_NOTIFY, id, reinterpret_cast<LPARAM>(header), id, header,
                                      &result});
            return result;
        }
    }
    return parent ? ::SendMessage(parent, WM_NOTIFY, id, reinterpret_cast<LPARAM>(header)) : 0;
}

QWidget *ClientWidget(HWND hWnd)
{
    WndRecord *rec = Record(hWnd);
    return rec ? rec->client.data() : nullptr;
}

std::vector<HWND> Children(HWND hWnd)
{
    std::vector<HWND> children;
    for (auto &[value, rec] : WindowRegistry())
        if (rec.parent == hWnd)
            children.push_back(reinterpret_cast<HWND>(value));
    // Handle values only grow, so ascending value is the order in which the children were
    // registered.
    std::sort(children.begin(), children.end()); // creation order
    return children;
}

// Null gives a null QString. A string with no byte at or above 0x80 is taken as Latin-1 up to its
// terminator, skipping the GBK decoder; any other string is decoded whole by GbkToUtf16.
QString ToQString(const char *gbk)
{
    if (!gbk)
        return QString();
    // ASCII text reads the same in both encodings.
    const char *p = gbk;
    while (*p && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    if (!*p)
        return QString::fromLatin1(gbk, qsizetype(p - gbk));
    std::u16string text = GbkToUtf16(gbk);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString ToQString(const CString &gbk)
{
    return ToQString(gbk.GetString());
}

CString FromQString(const QString &text)
{
    // The view covers the QString's UTF-16 code units, text.size() of them, not its characters.
    return Utf16ToGbk(
        std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
}

// WM_COMMAND carries the control id in the low word of wParam and nCode in the high word. Nothing
// is sent for an unknown handle or one without a parent.
void NotifyParent(HWND hControl, UINT nCode)
{
    WndRecord *rec = Record(hControl);
    if (!rec || !rec->parent)
        return;
    ::SendMessage(rec->parent, WM_COMMAND, MAKEWPARAM(rec->id, nCode),
                  reinterpret_cast<LPARAM>(hControl));
}

} // namespace afx

using namespace afx;

BOOL IsWindow(HWND hWnd)
{
    return Record(hWnd) != nullptr;
}

// Copies at most nMaxCount - 1 bytes and always terminates. The result counts the bytes copied,
// without the terminator. With a ten-byte name and nMaxCount 4, it writes three bytes and a zero
// and returns 3. Returns 0 without a record, a buffer or room.
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    WndRecord *rec = Record(hWnd);
    if (!rec || !lpClassName || nMaxCount <= 0)
        return 0;
    const int n = std::min(rec->className.GetLength(), nMaxCount - 1);
    std::memcpy(lpClassName, rec->className.GetString(), size_t(n));
    lpClassName[n] = '\0';
    return n;
}
