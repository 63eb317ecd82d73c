#pragma once
// Private to the layer: the record behind each window handle and the toolkit side of windows.

#include <functional>
#include <map>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/win/wnd.h"

class QTimer;

struct AfxDialogTemplate;

namespace afx {

struct WndRecord
{
    CWnd *owner = nullptr;       // the CWnd that receives this window's messages
    bool ownerIsGeneric = false; // owner was made by the layer for a control without a member
    QPointer<QWidget> widget;    // the window itself (moved, shown, destroyed)
    QPointer<QWidget> client;    // where child windows go (the central area of a frame)
    HWND parent = nullptr;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::map<UINT_PTR, QTimer *> timers;
    std::map<UINT_PTR, UINT> timerPeriods;
    bool destroying = false;
    QImage surface;       // what the window's device contexts draw on
    HFONT font = nullptr; // WM_SETFONT's font (not owned); null: the system font
    CString className;    // the class it was created by ("Edit", "ComboBox" ...); empty for
                          // windows that the layer's classes make themselves
};

// Handle registry.
HWND RegisterWindow(CWnd *owner, QWidget *widget, QWidget *client, HWND parent, UINT id,
                    DWORD style, DWORD exStyle);
WndRecord *Record(HWND hWnd);
HWND HandleOf(const QObject *object); // nearest registered window at or above the object
QWidget *Widget(HWND hWnd);
QWidget *ClientWidget(HWND hWnd);
std::vector<HWND> Children(HWND hWnd);
// Sends a WM_NOTIFY notification from a control: header gets the sender, its id and code; it is
// offered to the control's own ON_NOTIFY_REFLECT entry first, which keeps it from the parent.
LRESULT SendNotify(HWND hWnd, UINT code, NMHDR *header);

// Window classes: a factory makes the toolkit widget for a class name ("Edit", "Button" ...);
// the connect step wires the widget's signals to WM_COMMAND notifications once it has a handle.
using WidgetFactory = std::function<QWidget *(const CREATESTRUCT &cs, QWidget *parent)>;
void RegisterWindowClass(const char *className, WidgetFactory factory);
QWidget *CreateWidgetForClass(const CREATESTRUCT &cs, QWidget *parent);
QWidget *MakeTrackbar(const CREATESTRUCT &cs, QWidget *parent);
QWidget *MakeProgressBar(const CREATESTRUCT &cs, QWidget *parent);
QWidget *MakeListView(const CREATESTRUCT &cs, QWidget *parent);
QWidget *MakeListBox(const CREATESTRUCT &cs, QWidget *parent);
void ConnectControl(QWidget *widget, HWND hWnd);

// A widget that carries the window procedure of its own class (the rich edit's EM_ messages):
// DefWindowProc offers every message to it first, and it learns its handle when registered.
class NativeControl
{
public:
    virtual ~NativeControl() = default;
    virtual void AttachHandle(HWND hWnd) = 0;
    // TRUE when the message belongs to the control; *pResult is its result.
    virtual bool ControlProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) = 0;
};

// Sends WM_COMMAND(id, code) from a control to its parent.
void NotifyParent(HWND hControl, UINT nCode);

// Converts program text to the toolkit's and back.
QString ToQString(const char *gbk);
QString ToQString(const CString &gbk);
CString FromQString(const QString &text);

// The text a window shows: an edit's or button's text, a label's, else the window title.
QString WidgetText(const QWidget *widget);
void SetWidgetText(QWidget *widget, const QString &text);

// Mouse tracking (TrackMouseEvent): the pointer moved in, or left, a window.
void NoteMouseMove(HWND hWnd, const QPoint &clientPos);
void NoteMouseLeave(HWND hWnd);
void ForgetMouseTracking(HWND hWnd);

// Installs the application-wide input filter and the posted-message dispatcher.
void InstallEventPlumbing();

// The toolkit application of the program and of the tests. The toolkit hands an input event
// that a widget leaves alone on to its parents; this application marks where each dispatch
// begins, so the input filter delivers the event to one window only, however the toolkit
// allocated or stamped it.
// It speaks the program's language (UseProgramLanguage) from the start.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The screen area a pop-up opened at the point stays inside: the test session's screen, else
// the available area of the screen there.
QRect PopupScreenArea(const QPoint &at);
// Moves a sized pop-up under the anchor (screen coordinates), left edges aligned, as the
// toolkit's own pop-ups open: shifted left where it would cross the screen's right edge, and
// flipped above the anchor where it would cross the bottom edge.
void PlacePopup(QWidget *popup, const QRect &anchor);

// The width of a window's title in the bold font of a title bar, and what a title bar takes
// beside its title (the window's icon and its buttons), so that a window of the layer's own is
// made wide enough to show its whole title.
int TitleBarTextWidth(const QWidget *window);
inline constexpr int kTitleBarControlsWidth = 140;

// Makes simplified Chinese the toolkit's language: its default locale, and its own texts through
// AfxLoadToolkitTranslation.
void UseProgramLanguage();

// The property that marks a combo box created with CBS_SORT.
inline constexpr const char *kComboSortedProperty = "afxComboSorted";

// The property that marks a text field of the layer's own (a ribbon box) whose keys belong to it
// alone: while it or a widget inside it has the focus, no window pre-translates, translates or
// receives the keys as messages.
inline constexpr const char *kOwnKeysProperty = "afxOwnKeys";

// Creates the controls of a dialog template as children of the window (dialogs and form views).
void CreateTemplateControls(CWnd *pParent, const ::AfxDialogTemplate &tmpl);

} // namespace afx
