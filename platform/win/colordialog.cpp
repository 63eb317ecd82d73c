/*
 * Runs the colour dialog for the colour stored as a COLORREF. Outside test mode, DoModal converts
 * that colour to a QColor, asks the toolkit's colour chooser, and keeps the answer as red, green
 * and blue. In test mode no chooser waits for the user. Each call is appended to a record list and
 * takes the oldest answer queued by QueueColorDialogAnswer. ClearColorDialogs empties both the
 * records and the queue.
 */
#include "platform/win/colordialog.h"

#include <deque>

#include <QColorDialog>

#include "platform/testing/colordialog_hooks.h"
#include "platform/testing/hooks.h"
#include "platform/testing/toolkit_hooks.h"
#include "platform/testing/toolkitwindows_p.h"
#include "platform/win/wnd.h"
#include "platform/win/wnd_p.h"

namespace {

// First in, first out: answers are pushed at the back and taken from the front, so they are used
// in the order they were queued.
std::deque<COLORREF> &colorAnswers()
{
    static std::deque<COLORREF> queue;
    return queue;
}

std::vector<afxtest::ColorDialogRecord> &colorRecords()
{
    static std::vector<afxtest::ColorDialogRecord> list;
    return list;
}

} // namespace

IMPLEMENT_DYNAMIC(CColorDialog, CObject)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD, CWnd *pParentWnd)
    : m_color(clrInit), m_hOwner(pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr)
{}

INT_PTR CColorDialog::DoModal()
{
    const QColor initial(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color));
    QWidget *owner = m_hOwner ? afx::Widget(m_hOwner) : nullptr;
    if (afxtest::IsTestMode()) {
        // The chooser is shown only long enough to be recorded and is hidden again, so a test call
        // never waits for input.
        if (afxtest::ToolkitWindowsShown()) {
            QColorDialog dialog(initial, owner);
            dialog.show();
            afx::RecordToolkitWindow("colour dialog", &dialog);
            dialog.hide();
        }
        colorRecords().push_back({m_color, m_hOwner});
        // With no answer queued, the call counts as cancelled and m_color keeps the initial
        // colour.
        if (colorAnswers().empty())
            return IDCANCEL;
        const COLORREF chosen = colorAnswers().front();
        colorAnswers().pop_front();
        // A queued CLR_INVALID stands for the user cancelling; it is used up like any other
        // answer.
        if (chosen == CLR_INVALID)
            return IDCANCEL;
        m_color = chosen;
        return IDOK;
    }
    const QColor chosen = QColorDialog::getColor(initial, owner);
    // getColor answers an invalid colour when the user cancels, and m_color then stays unchanged.
    if (!chosen.isValid())
        return IDCANCEL;
    m_color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return IDOK;
}

void afxtest::QueueColorDialogAnswer(COLORREF color)
{
    colorAnswers().push_back(color);
}

const std::vector<afxtest::ColorDialogRecord> &afxtest::ColorDialogs()
{
    return colorRecords();
}

void afxtest::ClearColorDialogs()
{
    colorRecords().clear();
    colorAnswers().clear();
}
