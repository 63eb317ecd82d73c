/*
 * Holds the program-wide look: the manager class chosen through SetDefaultManager and the Office
 * 2007 style, both kept in statics. colorsOf turns the two into a face, a text and a highlight
 * colour. The Get colour functions and ApplyLook read these through current() on every call, and
 * SetDefaultManager and SetStyle call ApplyLook so the application palette follows at once.
 * GetGlobalData builds the shared font data on first use.
 */
#include "platform/framework/visualmanager.h"

#include <QApplication>
#include <QPalette>

IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOfficeXP, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2003, CMFCVisualManagerOfficeXP)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2005, CMFCVisualManagerOffice2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2008, CMFCVisualManagerVS2005)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CMFCVisualManagerOffice2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows7, CMFCVisualManagerWindows)

BOOL CMFCVisualManagerWindows::m_b3DTabsXPTheme = FALSE;
CMFCVisualManagerOffice2007::Style CMFCVisualManagerOffice2007::m_curStyle =
    CMFCVisualManagerOffice2007::Office2007_LunaBlue;

namespace {

// Stays nullptr until SetDefaultManager is called; until then GetDefaultManagerClass reports the
// base manager.
CRuntimeClass *defaultManager = nullptr;

// Face, text and highlight of a look (COLORREF, red in the low byte).
struct LookColors
{
    COLORREF face;
    COLORREF text;
    COLORREF highlight;
};

// Classes are compared by identity, not by derivation. VS2008 has its own colours though it
// derives from VS2005, and an unlisted class gets the last fallback. The style counts only for the
// Office 2007 manager; a style outside the four falls through to the fallback.
LookColors colorsOf(CRuntimeClass *manager, CMFCVisualManagerOffice2007::Style style)
{
    if (manager == RUNTIME_CLASS(CMFCVisualManagerOffice2007)) {
        switch (style) {
        case CMFCVisualManagerOffice2007::Office2007_LunaBlue:
            return {RGB(191, 219, 255), RGB(21, 66, 139), RGB(255, 214, 120)};
        case CMFCVisualManagerOffice2007::Office2007_ObsidianBlack:
            return {RGB(83, 83, 83), RGB(240, 240, 240), RGB(255, 190, 90)};
        case CMFCVisualManagerOffice2007::Office2007_Aqua:
            return {RGB(190, 226, 226), RGB(30, 80, 90), RGB(90, 170, 200)};
        case CMFCVisualManagerOffice2007::Office2007_Silver:
            return {RGB(208, 212, 221), RGB(76, 83, 92), RGB(255, 214, 120)};
        }
    }
    if (manager == RUNTIME_CLASS(CMFCVisualManagerWindows7))
        return {RGB(223, 233, 245), RGB(30, 57, 91), RGB(51, 153, 255)};
    if (manager == RUNTIME_CLASS(CMFCVisualManagerVS2008))
        return {RGB(233, 236, 250), RGB(0, 0, 0), RGB(193, 210, 238)};
    if (manager == RUNTIME_CLASS(CMFCVisualManagerVS2005))
        return {RGB(238, 238, 229), RGB(0, 0, 0), RGB(193, 210, 238)};
    if (manager == RUNTIME_CLASS(CMFCVisualManagerOffice2003))
        return {RGB(196, 218, 250), RGB(0, 0, 0), RGB(255, 238, 194)};
    if (manager == RUNTIME_CLASS(CMFCVisualManagerWindows))
        return {RGB(236, 233, 216), RGB(0, 0, 0), RGB(49, 106, 197)};
    if (manager == RUNTIME_CLASS(CMFCVisualManagerOfficeXP))
        return {RGB(219, 216, 209), RGB(0, 0, 0), RGB(182, 189, 210)};
    return {RGB(212, 208, 200), RGB(0, 0, 0), RGB(10, 36, 106)};
}

LookColors current()
{
    return colorsOf(CMFCVisualManager::GetDefaultManagerClass(),
                    CMFCVisualManagerOffice2007::GetStyle());
}

QColor qcolor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

void CMFCVisualManager::SetDefaultManager(CRuntimeClass *pRTI)
{
    defaultManager = pRTI;
    ApplyLook();
}

CRuntimeClass *CMFCVisualManager::GetDefaultManagerClass()
{
    return defaultManager ? defaultManager : RUNTIME_CLASS(CMFCVisualManager);
}

COLORREF CMFCVisualManager::GetFaceColor()
{
    return current().face;
}
COLORREF CMFCVisualManager::GetFaceTextColor()
{
    return current().text;
}
COLORREF CMFCVisualManager::GetHighlightColor()
{
    return current().highlight;
}

// The application palette carries the look: bars, tabs, panes and buttons draw with the window
// and button roles. Edit fields and lists keep their base colours, which the program sets itself.
void CMFCVisualManager::ApplyLook()
{
    // Without a QApplication there is no widget palette to set, but the Get colour functions still
    // answer.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const LookColors colors = current();
    const QColor face = qcolor(colors.face);
    const QColor text = qcolor(colors.text);
    // A face with HSL lightness below 128 counts as dark. ObsidianBlack (83, 83, 83) does, so its
    // Light role is lighter(160) and its disabled text lighter(170) rather than darker(170).
    const bool dark = face.lightness() < 128;
    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Light, dark ? face.lighter(160) : face.lighter(115));
        palette.setColor(group, QPalette::Midlight, face.lighter(108));
        palette.setColor(group, QPalette::Mid, face.darker(125));
        palette.setColor(group, QPalette::Dark, face.darker(160));
        palette.setColor(group, QPalette::Shadow, face.darker(250));
        palette.setColor(group, QPalette::Highlight, qcolor(colors.highlight));
        // Text on the highlight is black or white depending on the highlight's lightness. (51,
        // 153, 255) has (255 + 51) / 2 = 153 and gets black; (49, 106, 197) has 123 and gets
        // white.
        palette.setColor(group, QPalette::HighlightedText,
                         qcolor(colors.highlight).lightness() < 128 ? Qt::white : Qt::black);
    }
    // The disabled group keeps the face and only dims the text; its other roles stay as they were
    // in the previous application palette.
    palette.setColor(QPalette::Disabled, QPalette::Window, face);
    palette.setColor(QPalette::Disabled, QPalette::Button, face);
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     dark ? face.lighter(170) : face.darker(170));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     dark ? face.lighter(170) : face.darker(170));
    QApplication::setPalette(palette);
    // The windows take the new palette now rather than at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

void CMFCVisualManagerOffice2007::SetStyle(Style style)
{
    m_curStyle = style;
    // Under another manager the style is only stored, and it takes effect when Office 2007 becomes
    // the manager.
    if (GetDefaultManagerClass() == RUNTIME_CLASS(CMFCVisualManagerOffice2007))
        ApplyLook();
}

AFX_GLOBAL_DATA *GetGlobalData()
{
    // Built once on the first call and kept for the whole run; the regular font copies the LOGFONT
    // of the stock DEFAULT_GUI_FONT.
    static AFX_GLOBAL_DATA *data = [] {
        auto *d = new AFX_GLOBAL_DATA;
        LOGFONT lf{};
        ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        d->fontRegular.CreateFontIndirect(&lf);
        return d;
    }();
    return data;
}
