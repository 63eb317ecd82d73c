/*
 * Backs CListBox with a QListWidget subclass that MakeListBox creates. Each public method finds
 * that widget through the window handle and answers LB_ERR, or does nothing, when the handle has
 * none. Colours are settled at paint time: the widget sends WM_CTLCOLORLISTBOX to its parent and
 * copies the answer into its palette.
 */
#include "platform/win/listbox.h"

#include <QListWidget>
#include <QPaintEvent>

#include "platform/gdi/gdi_p.h"
#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// Builds an opaque colour from the red, green and blue bytes of the COLORREF.
QColor toQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Asks the parent window for its colours before every paint, as the window system does.
class ListBoxWidget : public QListWidget
{
public:
    explicit ListBoxWidget(QWidget *parent) : QListWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        applyParentColors();
        QListWidget::paintEvent(event);
    }

private:
    void applyParentColors()
    {
        const HWND hSelf = HandleOf(this);
        WndRecord *rec = Record(hSelf);
        // A widget without a window record or a parent object keeps its current palette.
        CWnd *pParent = rec ? CWnd::FromHandle(rec->parent) : nullptr;
        if (!pParent)
            return;
        // The context starts with the system's text and ground colours, so a parent that only
        // returns a brush still leaves a defined text colour.
        const HDC hDC = GetDC(hSelf);
        ::SetTextColor(hDC, GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(hDC, GetSysColor(COLOR_WINDOW));
        const LRESULT result = pParent->SendMessage(
            WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hSelf));
        // The text colour is read before ReleaseDC, while the context the parent may have changed
        // is still held.
        const COLORREF crText = hDC ? hDC->text : GetSysColor(COLOR_WINDOWTEXT);
        ReleaseDC(hSelf, hDC);
        QColor ground = toQColor(GetSysColor(COLOR_WINDOW));
        QColor text = toQColor(GetSysColor(COLOR_WINDOWTEXT));
        auto *brush = dynamic_cast<HBRUSH__ *>(LiveObject(reinterpret_cast<HGDIOBJ>(result)));
        // Only a live brush counts as an answer; any other result, such as 0, keeps both system
        // colours and ignores the context's text colour. A hollow brush keeps the system ground
        // but still takes the text colour.
        if (brush) {
            if (!brush->hollow)
                ground = toQColor(brush->color);
            text = toQColor(crText);
        }
        // A palette that changes schedules another paint; an unchanged one must not.
        QPalette palette = this->palette();
        if (palette.color(QPalette::Base) == ground && palette.color(QPalette::Text) == text)
            return;
        palette.setColor(QPalette::Base, ground);
        palette.setColor(QPalette::Text, text);
        setPalette(palette);
        // The rows are drawn on the viewport, so it gets the same palette.
        viewport()->setPalette(palette);
    }
};

QListWidget *listOf(HWND hWnd)
{
    return qobject_cast<QListWidget *>(Widget(hWnd));
}

} // namespace

namespace afx {

QWidget *MakeListBox(const CREATESTRUCT &, QWidget *parent)
{
    return new ListBoxWidget(parent);
}

} // namespace afx

BOOL CListBox::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::AddString(LPCTSTR lpszString)
{
    QListWidget *list = listOf(m_hWnd);
    if (!list)
        return LB_ERR;
    list->addItem(ToQString(lpszString ? lpszString : ""));
    // Items are appended, so the new index is the old count: a list of 3 answers 3.
    return list->count() - 1;
}

int CListBox::GetCount() const
{
    QListWidget *list = listOf(m_hWnd);
    return list ? list->count() : LB_ERR;
}

int CListBox::GetText(int nIndex, CString &rString) const
{
    QListWidget *list = listOf(m_hWnd);
    if (!list || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    rString = FromQString(list->item(nIndex)->text());
    // Answers the text's length on success.
    return rString.GetLength();
}

void CListBox::ResetContent()
{
    if (QListWidget *list = listOf(m_hWnd))
        list->clear();
}
