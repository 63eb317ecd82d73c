/*
 * Maps window class names to toolkit widgets and connects each widget back to its window handle.
 * CreateWidgetForClass lower-cases the class name and looks it up in a factory table, which is
 * filled with the standard classes on first use and extended by RegisterWindowClass. An unknown
 * class falls back to a plain QWidget, and the function then applies top-level window flags, the
 * initial text and, for icon statics, an icon resource. ConnectControl turns widget signals into
 * parent notifications, and WidgetText and SetWidgetText read and write text according to the
 * widget's kind. The CEdit, CButton and CStatic methods act on the widget behind m_hWnd and do
 * nothing when it is not of the expected kind.
 */
#include "platform/win/controls.h"

#include <cstdlib>
#include <map>
#include <string>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/gdi/icons_p.h"
#include "platform/richedit/richeditwidget_p.h"
#include "platform/web/webview_p.h"
#include "platform/win/combobox.h"
#include "platform/win/wnd_p.h"

namespace afx {
namespace {

// Keyed by lower-case class name, so lookups ignore the case in which the program spelled the
// class.
std::map<std::string, WidgetFactory> &factories()
{
    static std::map<std::string, WidgetFactory> map;
    return map;
}

std::string lowerName(const char *name)
{
    // A null name is treated as an empty string rather than dereferenced.
    std::string s = name ? name : "";
    // The cast to unsigned char keeps characters above 127 from reaching std::tolower as negative
    // values, which it does not accept.
    for (char &c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

bool ownerDrawn(const QWidget *w)
{
    // Reads the style stored in the window's record at each call, so a style changed after
    // creation takes effect on the next hit test.
    WndRecord *rec = Record(HandleOf(w));
    return rec && (rec->style & BS_TYPEMASK) == BS_OWNERDRAW;
}

// A check box made owner-drawn after its creation is pressed anywhere on its face.
class CheckBoxWidget : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override
    {
        // When the button is not owner-drawn, the toolkit's own hit test applies.
        return ownerDrawn(this) ? rect().contains(pos) : QCheckBox::hitButton(pos);
    }
};

QWidget *makeButton(const CREATESTRUCT &cs, QWidget *parent)
{
    // Only the type bits of the style pick the widget; any type not listed here, owner-drawn
    // included, becomes a QPushButton.
    switch (cs.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return new CheckBoxWidget(parent);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return new QRadioButton(parent);
    case BS_GROUPBOX:
        return new QGroupBox(parent);
    default:
        return new QPushButton(parent);
    }
}

QWidget *makeEdit(const CREATESTRUCT &cs, QWidget *parent)
{
    // A multi-line edit becomes a QPlainTextEdit and takes only the read-only style; password,
    // alignment and the missing frame apply to single-line edits only.
    if (cs.style & ES_MULTILINE) {
        auto *edit = new QPlainTextEdit(parent);
        edit->setReadOnly(cs.style & ES_READONLY);
        return edit;
    }
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(cs.style & ES_READONLY);
    edit->setFrame(false);
    if (cs.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    // ES_CENTER wins when both alignment bits are set.
    if (cs.style & ES_CENTER)
        edit->setAlignment(Qt::AlignCenter);
    else if (cs.style & ES_RIGHT)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

QWidget *makeStatic(const CREATESTRUCT &cs, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The low five bits hold the static's kind as a value, not a set of flags, so the code
    // compares them for equality.
    const DWORD kind = cs.style & 0x1F;
    if (kind == SS_CENTER)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    else if (kind == SS_RIGHT)
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    else
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only kinds whose value is at most SS_RIGHT wrap their words; every higher kind, SS_ICON
    // included, stays on one line.
    label->setWordWrap(kind <= SS_RIGHT);
    return label;
}

// Watches the drop-down list of a combo box: its closing notifies CBN_CLOSEUP, and while it is
// open the keys that do not move in the list go on to the edit field, as typing does in a
// drop-down combo box whose list is open.
class DropDownFilter : public QObject
{
public:
    // Parented to the combo box, so the filter is deleted together with it.
    DropDownFilter(QComboBox *combo, HWND hWnd) : QObject(combo), m_combo(combo), m_hWnd(hWnd) {}

    bool eventFilter(QObject *obj, QEvent *e) override
    {
        // Hiding the list view is the one event seen for every close, whether the program or the
        // user closes it, so CBN_CLOSEUP is sent from here.
        if (e->type() == QEvent::Hide && obj == m_combo->view()) {
            NotifyParent(m_hWnd, CBN_CLOSEUP);
            // Returning false lets the view still handle its own hide.
            return false;
        }
        // Keys are redirected only when the combo box has an edit field, that is when it is
        // editable.
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            && m_combo->lineEdit()) {
            const int nKey = static_cast<QKeyEvent *>(e)->key();
            // Enter with no entry of the list chosen keeps the typed text: the list closes, as
            // the toolkit closes it only over a chosen entry, and the key goes on to the program.
            if (e->type() == QEvent::KeyPress && (nKey == Qt::Key_Return || nKey == Qt::Key_Enter)
                && !m_combo->view()->currentIndex().isValid())
                m_combo->hidePopup();
            // Navigation, Enter, Escape and F4 stay with the list. Every other key is sent to the
            // edit field and consumed here, so the list does not act on it as well.
            switch (nKey) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_F4:
                return false;
            default:
                // sendEvent delivers synchronously, so the edit field has handled the key before
                // this filter returns.
                QCoreApplication::sendEvent(m_combo->lineEdit(), e);
                return true;
            }
        }
        return false;
    }

private:
    QComboBox *m_combo;
    HWND m_hWnd;
};

QWidget *makeComboBox(const CREATESTRUCT &cs, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    // The low two style bits give the kind. Only CBS_DROPDOWN gets an editable field; every other
    // value, CBS_SIMPLE included, gives a non-editable box.
    combo->setEditable((cs.style & 0x3) == CBS_DROPDOWN);
    // AddString reads this property to decide whether to insert in sorted position.
    combo->setProperty(kComboSortedProperty, bool(cs.style & CBS_SORT));
    // The height a program gives a combo box includes its drop-down list; the box itself keeps
    // the height of one line, so it never covers the windows below it.
    combo->setFixedHeight(combo->sizeHint().height());
    return combo;
}

void registerStandardClasses()
{
    // Fills the table once, on the first call to either public entry point. A class registered
    // through RegisterWindowClass therefore replaces a standard one and is never overwritten by it
    // later.
    static bool done = false;
    if (done)
        return;
    done = true;
    factories()["button"] = makeButton;
    factories()["edit"] = makeEdit;
    factories()["static"] = makeStatic;
    factories()["combobox"] = makeComboBox;
    RegisterRichEditClasses();
    factories()["msctls_trackbar32"] = MakeTrackbar;
    factories()["msctls_progress32"] = MakeProgressBar;
    factories()["syslistview32"] = MakeListView;
    factories()["webbrowser"] = MakeWebView;
    factories()["listbox"] = MakeListBox;
}

} // namespace

void RegisterWindowClass(const char *className, WidgetFactory factory)
{
    registerStandardClasses();
    factories()[lowerName(className)] = std::move(factory);
}

QWidget *CreateWidgetForClass(const CREATESTRUCT &cs, QWidget *parent)
{
    registerStandardClasses();
    auto it = factories().find(lowerName(cs.lpszClass));
    // An unknown class gets a bare QWidget, and the check on it below skips setting its initial
    // text.
    QWidget *w = it != factories().end() ? it->second(cs, parent) : new QWidget(parent);
    // Only windows without WS_CHILD become top-level. A popup without a caption loses its frame,
    // and the tool-window extended style adds Qt::Tool.
    if (!(cs.style & WS_CHILD)) {
        Qt::WindowFlags flags = Qt::Window;
        if ((cs.style & WS_POPUP) && !(cs.style & WS_CAPTION))
            flags |= Qt::FramelessWindowHint;
        if (cs.dwExStyle & WS_EX_TOOLWINDOW)
            flags |= Qt::Tool;
        w->setWindowFlags(flags);
    }
    if (cs.lpszName && it != factories().end())
        SetWidgetText(w, ToQString(cs.lpszName));
    // An icon static names its icon resource in its text ("#128") and shows the icon.
    if (auto *label = qobject_cast<QLabel *>(w);
        label && (cs.style & 0x1F) == SS_ICON && cs.lpszName && cs.lpszName[0] == '#') {
        constexpr int kIconSize = 32;
        // atoi stops at the first non-digit, so "#12x" loads icon 12 and a text with no leading
        // digits loads icon 0.
        label->setPixmap(
            IconOf(AfxLoadIcon(UINT(std::atoi(cs.lpszName + 1)))).pixmap(kIconSize, kIconSize));
    }
    return w;
}

void ConnectControl(QWidget *widget, HWND hWnd)
{
    // A native control learns its handle before any signal is wired.
    if (auto *native = dynamic_cast<NativeControl *>(widget))
        native->AttachHandle(hWnd);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked,
                         [hWnd] { NotifyParent(hWnd, BN_CLICKED); });
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Only user edits notify; text set by the program does not.
        QObject::connect(edit, &QLineEdit::textEdited, [hWnd] { NotifyParent(hWnd, EN_CHANGE); });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // activated fires only for choices the user makes, not when the program changes the
        // current item, so CBN_SELCHANGE reports user selections only.
        QObject::connect(combo, &QComboBox::activated,
                         [hWnd] { NotifyParent(hWnd, CBN_SELCHANGE); });
        if (combo->lineEdit())
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited,
                             [hWnd] { NotifyParent(hWnd, CBN_EDITCHANGE); });
        // The filter goes on the popup's list view, the object whose hide and key events it
        // watches.
        combo->view()->installEventFilter(new DropDownFilter(combo, hWnd));
    }
}

QString WidgetText(const QWidget *widget)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->toPlainText();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    // Other widgets fall back to the window title, which is also where SetWidgetText stores their
    // text.
    return widget->windowTitle();
}

void SetWidgetText(QWidget *widget, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setPlainText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->isEditable())
        combo->setEditText(text);
    else
        widget->setWindowTitle(text);
}

} // namespace afx

using namespace afx;

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    auto *edit = qobject_cast<QLineEdit *>(Widget(m_hWnd));
    if (!edit)
        return;
    const int length = int(edit->text().size());
    // A negative start removes the selection; a negative or too-large end means the end of the
    // text. For example, with "hello", SetSel(2, -1) selects from 2 with length 3, giving "llo".
    if (nStartChar < 0) {
        edit->deselect();
        return;
    }
    if (nEndChar < 0 || nEndChar > length)
        nEndChar = length;
    nStartChar = std::min(nStartChar, length);
    edit->setSelection(nStartChar, nEndChar - nStartChar);
}

void CEdit::GetSel(int &nStartChar, int &nEndChar) const
{
    // Zeroed first, so callers get 0 and 0 when the window is no line edit. Without a selection,
    // both ends equal the caret.
    nStartChar = nEndChar = 0;
    auto *edit = qobject_cast<QLineEdit *>(Widget(m_hWnd));
    if (!edit)
        return;
    if (edit->hasSelectedText()) {
        nStartChar = int(edit->selectionStart());
        nEndChar = nStartChar + int(edit->selectionLength());
    } else {
        nStartChar = nEndChar = int(edit->cursorPosition());
    }
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    // QLineEdit::insert replaces any selected text, or inserts at the caret when nothing is
    // selected.
    if (auto *edit = qobject_cast<QLineEdit *>(Widget(m_hWnd)))
        edit->insert(ToQString(lpszNewText));
}

void CEdit::SetReadOnly(BOOL bReadOnly)
{
    if (auto *edit = qobject_cast<QLineEdit *>(Widget(m_hWnd)))
        edit->setReadOnly(bReadOnly);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(Widget(m_hWnd)))
        plain->setReadOnly(bReadOnly);
}

void CEdit::SetLimitText(UINT nMax)
{
    // Zero sets a limit of 32767 characters rather than leaving no room at all.
    if (auto *edit = qobject_cast<QLineEdit *>(Widget(m_hWnd)))
        edit->setMaxLength(nMax ? int(nMax) : 32767);
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT &rect, CWnd *pParentWnd,
                     UINT nID)
{
    return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const
{
    auto *button = qobject_cast<QAbstractButton *>(Widget(m_hWnd));
    // A missing button and any state other than checked both read as BST_UNCHECKED.
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    // Any value other than BST_CHECKED unchecks the button.
    if (auto *button = qobject_cast<QAbstractButton *>(Widget(m_hWnd)))
        button->setChecked(nCheck == BST_CHECKED);
}

namespace {
// The icon handle is kept as a dynamic property on the button, so GetIcon can return the exact
// handle that SetIcon received.
const char *const kIconProperty = "quill_hicon";
}

HICON CButton::SetIcon(HICON hIcon)
{
    auto *button = qobject_cast<QAbstractButton *>(Widget(m_hWnd));
    if (!button)
        return nullptr;
    HICON previous = GetIcon();
    // The pointer is stored as an unsigned integer so it survives the round trip through QVariant.
    button->setProperty(kIconProperty, QVariant::fromValue<qulonglong>(
                                           qulonglong(reinterpret_cast<UINT_PTR>(hIcon))));
    button->setIcon(IconOf(hIcon));
    return previous;
}

HICON CButton::GetIcon() const
{
    auto *button = qobject_cast<QAbstractButton *>(Widget(m_hWnd));
    if (!button)
        return nullptr;
    // A button that never had an icon has no such property; its invalid QVariant converts to 0,
    // which gives a null handle.
    return reinterpret_cast<HICON>(UINT_PTR(button->property(kIconProperty).toULongLong()));
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
}
