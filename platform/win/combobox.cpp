/*
 * Implements the combo box operations on the QComboBox behind the window handle. Each method looks
 * the widget up again and answers CB_ERR, an empty string or nothing when the handle has no combo
 * box. Methods that change the list or open it hold an EditTextKeeper for their whole body. When
 * it goes out of scope, it puts back the edit field's text and caret if the toolkit replaced them
 * meanwhile.
 */
#include "platform/win/combobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {
QComboBox *comboOf(HWND h)
{
    return qobject_cast<QComboBox *>(Widget(h));
}

// The toolkit puts the first item into the edit field when the list gains or loses its items;
// the edit field of a combo box keeps what it holds, caret included.
class EditTextKeeper
{
public:
    explicit EditTextKeeper(QComboBox *combo)
        : m_edit(combo->lineEdit()), m_text(m_edit ? m_edit->text() : QString()),
          m_cursor(m_edit ? m_edit->cursorPosition() : 0)
    {}
    ~EditTextKeeper()
    {
        // Restores only when the text actually changed, so an untouched field keeps its own caret
        // and selection.
        if (m_edit && m_edit->text() != m_text) {
            m_edit->setText(m_text);
            m_edit->setCursorPosition(m_cursor);
        }
    }

private:
    QLineEdit *m_edit;
    QString m_text;
    int m_cursor;
};
} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox *combo = comboOf(m_hWnd);
    if (!combo)
        return CB_ERR;
    EditTextKeeper keep(combo);
    const QString text = ToQString(lpszString);
    int index = combo->count();
    // In a sorted box the new item goes after every item that compares lower or equal, ignoring
    // case. For example, with "apple" and "Berry", adding "banana" lands at index 1, and a
    // duplicate goes after its equals.
    if (combo->property(kComboSortedProperty).toBool()) {
        index = 0;
        while (index < combo->count()
               && combo->itemText(index).compare(text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    combo->insertItem(index, text);
    return index;
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox *combo = comboOf(m_hWnd);
    // An index equal to the count is allowed and appends; a larger one fails before anything is
    // inserted, and a negative one means the end.
    if (!combo || nIndex > combo->count())
        return CB_ERR;
    EditTextKeeper keep(combo);
    if (nIndex < 0)
        nIndex = combo->count();
    combo->insertItem(nIndex, ToQString(lpszString));
    return nIndex;
}

int CComboBox::GetCount() const
{
    QComboBox *combo = comboOf(m_hWnd);
    return combo ? combo->count() : CB_ERR;
}

CString CComboBox::GetLBText(int nIndex) const
{
    QComboBox *combo = comboOf(m_hWnd);
    return combo && nIndex >= 0 && nIndex < combo->count() ? FromQString(combo->itemText(nIndex))
                                                           : CString();
}

void CComboBox::ResetContent()
{
    if (QComboBox *combo = comboOf(m_hWnd)) {
        EditTextKeeper keep(combo);
        combo->clear();
    }
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    QComboBox *combo = comboOf(m_hWnd);
    // Asking for the state the list is already in does nothing, so an open list is not reopened
    // and a closed one is not hidden again.
    if (!combo || bool(bShowIt) == bool(GetDroppedState()))
        return;
    if (bShowIt) {
        EditTextKeeper keep(combo);
        combo->showPopup();
    } else {
        combo->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const
{
    QComboBox *combo = comboOf(m_hWnd);
    // Dropped means the popup's list view is currently visible.
    return combo && combo->view()->isVisible();
}
