#pragma once
// Private to the layer: the web view widget behind HTML views and browser controls.

#include <QPointer>
#include <QTextBrowser>

class QLineEdit;

#include "platform/win/wnd.h"

namespace afx {

// Local pages (program paths or file: addresses) are read again on every navigation, since the
// program rewrites them in place; other addresses leave the view blank.
class WebView : public QTextBrowser
{
public:
    explicit WebView(QWidget *parent);
    void Navigate(const CString &url);

protected:
    // Ctrl+F opens the find box.
    void keyPressEvent(QKeyEvent *event) override;
    // The toolkit's menu of the page (copy, copy the link's address, select all), in the
    // program's language; a test session records it and closes it again.
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The browser's find box at the view's top right: typing selects the first match of the
    // text in the page, Enter the next one (from the start again after the last), Escape closes
    // it and gives the page the focus with the match still selected.
    void openFindBox();
    void findText(const QString &text, bool fromStart);
    QPointer<QLineEdit> m_findBox;

    // A click on a link: the owning HTML view may cancel it; a link that asks for a new window
    // (a target other than the page's own frames) asks the view, and opens nowhere else.
    void followLink(const QUrl &link);

    QStringList m_newWindowLinks; // hrefs of the page's links with a new-window target
};

// Navigates the web view of the window and records the navigation; false when the window is not
// a web view.
bool NavigateWindow(HWND hWnd, const CString &url);
// The title of the page the web view shows; empty when it has none.
CString DocumentTitle(HWND hWnd);

QWidget *MakeWebView(const CREATESTRUCT &cs, QWidget *parent);

} // namespace afx
