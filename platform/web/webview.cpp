/*
 * Drives the QTextBrowser that stands in for a web browser. Navigate reads a local page from disk
 * and lists its new-window links. followLink sends clicks back through the owning HTML view, or
 * through NavigateWindow when there is none. A find box and a context menu act like a browser's.
 * In the shown code, NavigateWindow is the only place that appends to the navigation record the
 * afxtest functions read. That record is a function-local static shared by every window, and it
 * only grows until ClearNavigations.
 */
#include <algorithm>
#include <memory>

#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QUrl>

#include "platform/core/paths.h"
#include "platform/core/trace.h"
#include "platform/testing/hooks.h"
#include "platform/testing/toolkitwindows_p.h"
#include "platform/web/htmlview.h"
#include "platform/web/navigation.h"
#include "platform/web/webview_p.h"
#include "platform/win/wnd_p.h"

namespace {

std::vector<afxtest::NavigationRecord> &navigations()
{
    static std::vector<afxtest::NavigationRecord> records;
    return records;
}

} // namespace

namespace afx {

WebView::WebView(QWidget *parent) : QTextBrowser(parent)
{
    // The widget does not follow links itself: anchorClicked hands them to followLink, so the
    // owner's events and history run first.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &WebView::followLink);
}

void WebView::followLink(const QUrl &link)
{
    const HWND hWnd = HandleOf(this);
    WndRecord *rec = Record(hWnd);
    auto *owner = rec ? dynamic_cast<CHtmlView *>(rec->owner) : nullptr;
    const QUrl target = source().resolved(link);
    const CString url = FromQString(
        target.isLocalFile() ? QString("file:///" + target.toLocalFile()) : target.toString());
    // The list holds raw hrefs, so the unresolved link text is compared here, not the resolved
    // address.
    if (m_newWindowLinks.contains(link.toString())) {
        BOOL cancel = FALSE;
        if (owner)
            owner->OnNewWindow3(nullptr, &cancel, 0, FromQString(source().toString()), url);
        // The link then opens nowhere; only a cancel by the owner skips the trace.
        if (!cancel)
            AfxTrace(TraceLevel::Info, "web view: no new window for %s", url.GetString());
        return;
    }
    if (owner) {
        BOOL cancel = FALSE;
        owner->OnBeforeNavigate2(url, 0, nullptr, nullptr, nullptr, &cancel);
        if (!cancel)
            owner->Navigate2(url);
    } else {
        // Without an HTML view owner, as for a browser control, the window is navigated directly
        // and no event is raised.
        NavigateWindow(hWnd, url);
    }
}

void WebView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier)) {
        openFindBox();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!menu)
        return;
    // The menu is shown without blocking, recorded and hidden at once, so a test never enters a
    // modal loop.
    if (afxtest::IsTestMode()) {
        menu->popup(event->globalPos());
        RecordToolkitWindow("menu", menu.get());
        menu->hide();
        return;
    }
    // exec blocks until the menu closes; the unique_ptr then deletes it, since
    // createStandardContextMenu gives ownership to the caller.
    menu->exec(event->globalPos());
}

void WebView::openFindBox()
{
    constexpr int kFindBoxWidth = 200;
    // The box is made once and reused; QPointer turns null if it is deleted.
    if (!m_findBox) {
        m_findBox = new QLineEdit(this);
        m_findBox->installEventFilter(this);
        connect(m_findBox, &QLineEdit::textEdited, this,
                [this](const QString &text) { findText(text, true); });
        connect(m_findBox, &QLineEdit::returnPressed, this,
                [this] { findText(m_findBox->text(), false); });
    }
    const int height = m_findBox->sizeHint().height();
    // Example: a view 500 wide puts the 200-wide box at x 298; a view 150 wide gets x 0 and width
    // 150.
    m_findBox->setGeometry(std::max(0, width() - kFindBoxWidth - 2), 2,
                           std::min(kFindBoxWidth, width()), height);
    m_findBox->show();
    m_findBox->raise();
    m_findBox->setFocus();
    m_findBox->selectAll();
}

void WebView::findText(const QString &text, bool fromStart)
{
    // Typing restarts from the top so the first match is selected; Enter searches on from the
    // current match.
    if (fromStart)
        moveCursor(QTextCursor::Start);
    if (text.isEmpty() || find(text))
        return;
    // With no match after the cursor, the search wraps to the start and tries once more, so the
    // last match leads back to the first.
    moveCursor(QTextCursor::Start);
    find(text);
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_findBox && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // The page keeps the match: focus moved by hiding the box would reset its cursor.
        const QTextCursor match = textCursor();
        setFocus();
        m_findBox->hide();
        setTextCursor(match);
        return true;
    }
    return QTextBrowser::eventFilter(watched, event);
}

void WebView::Navigate(const CString &url)
{
    CString address = url;
    if (address.Left(8).CompareNoCase("file:///") == 0)
        address = address.Mid(8);
    const bool remote = address.Find("://") > 0;
    if (remote || address.IsEmpty() || !PathFileExists(address)) {
        setSource(QUrl());
        clear();
        return;
    }
    const QUrl local = QUrl::fromLocalFile(QString::fromStdString(ToOsPath(address)));
    // The link list is rebuilt on each navigation to a local page, even when the file then cannot
    // be opened.
    m_newWindowLinks.clear();
    QFile page(local.toLocalFile());
    if (page.open(QIODevice::ReadOnly)) {
        static const QRegularExpression anchor(R"(<a\s[^>]*>)",
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression href(R"(href\s*=\s*["']([^"']*)["'])",
                                             QRegularExpression::CaseInsensitiveOption);
        // A target value that does not start with _self, _top or _parent marks a new-window link:
        // target="_blank" matches, target="_self" does not.
        static const QRegularExpression frameTarget(
            R"(target\s*=\s*["']?(?!_self|_top|_parent)[^"'\s>])",
            QRegularExpression::CaseInsensitiveOption);
        const QString html = QString::fromUtf8(page.readAll());
        // Only anchors with a quoted href are recorded, by their raw href text.
        for (auto it = anchor.globalMatch(html); it.hasNext();) {
            const QString tag = it.next().captured(0);
            const QRegularExpressionMatch ref = href.match(tag);
            if (ref.hasMatch() && frameTarget.match(tag).hasMatch())
                m_newWindowLinks << ref.captured(1);
        }
    }
    // The same address is reloaded rather than set again, so the file is read anew each time.
    if (source() == local)
        reload();
    else
        setSource(local);
}

bool NavigateWindow(HWND hWnd, const CString &url)
{
    auto *view = dynamic_cast<WebView *>(Widget(hWnd));
    if (!view)
        return false;
    // Every address is appended before the view loads, blank and remote ones included.
    navigations().push_back({hWnd, url});
    view->Navigate(url);
    return true;
}

CString DocumentTitle(HWND hWnd)
{
    auto *view = dynamic_cast<WebView *>(Widget(hWnd));
    return view ? FromQString(view->documentTitle()) : CString();
}

QWidget *MakeWebView(const CREATESTRUCT &, QWidget *parent)
{
    return new WebView(parent);
}

} // namespace afx

namespace afxtest {

const std::vector<NavigationRecord> &Navigations()
{
    return navigations();
}

void ClearNavigations()
{
    navigations().clear();
}

CString WebViewText(HWND hWnd)
{
    auto *view = dynamic_cast<afx::WebView *>(afx::Widget(hWnd));
    return view ? afx::FromQString(view->toPlainText()) : CString();
}

} // namespace afxtest
