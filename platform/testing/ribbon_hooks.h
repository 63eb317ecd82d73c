#pragma once
// Ribbon and status-bar hooks for tests: the user's clicks and slider moves on elements, played
// on the elements' toolkit widgets.

#include "platform/core/geometry.h"

class CMFCRibbonBar;
class CMFCRibbonBaseElement;
class CMFCRibbonPanel;
class CMFCRibbonSlider;
class CWnd;

namespace afxtest {

// Clicks the element as the user would; FALSE when it is not shown by any bar.
bool ClickElement(CMFCRibbonBaseElement *pElement);
// Chooses the menu item with the id under the element; FALSE when there is none.
bool ChooseSubItem(CMFCRibbonBaseElement *pElement, unsigned nSubID);
// Types GBK text into an edit or combo element as the user would, in place of its text, and
// presses Enter; FALSE when the element shows no edit field.
bool EnterElementText(CMFCRibbonBaseElement *pElement, const char *gbk);
// Drops the menu of a button element down (its items' update handlers run as it shows) or closes
// it; FALSE when the element shows no menu.
bool DropDownElementMenu(CMFCRibbonBaseElement *pElement, bool bDown);
// Drops the list of a combo element down (TRUE) or closes it; FALSE when it shows no list.
bool DropDownElement(CMFCRibbonBaseElement *pElement, bool bDown);
// Where the item shows in the combo element's dropped-down list; FALSE when the list or the item
// does not show.
bool ListItemScreenRect(CMFCRibbonBaseElement *pElement, int nItem, RECT *pRect);
// The item the combo element's dropped-down list shows selected; -1 for none, or when the list
// does not show.
int ListSelection(CMFCRibbonBaseElement *pElement);
// Moves the slider to the position as the user would; FALSE when it is not shown.
bool MoveSlider(CMFCRibbonSlider *pSlider, int nPos);
// The edge in pixels of the square image the element shows; 0 for none, -1 for one not square.
int ShownImageSize(CMFCRibbonBaseElement *pElement);
// Where the element shows on the screen; FALSE when it is not shown (also while its panel is
// folded and not dropped down).
bool ElementScreenRect(CMFCRibbonBaseElement *pElement, RECT *pRect);
// Where the tab of the bar's category (by index) shows on the screen; FALSE when it does not show.
bool CategoryTabScreenRect(CMFCRibbonBar *pBar, int nCategory, RECT *pRect);
// Where the button of a folded panel shows on the screen; FALSE when the panel is not folded.
bool FoldedPanelScreenRect(CMFCRibbonPanel *pPanel, RECT *pRect);
// Where a panel's caption shows on the screen; FALSE when it is not shown.
bool PanelCaptionScreenRect(CMFCRibbonPanel *pPanel, RECT *pRect);
// Clicks a folded panel's button; TRUE when the panel dropped down.
bool ClickFoldedPanel(CMFCRibbonPanel *pPanel);
// Whether a scroll bar shows anywhere in the bar.
bool BarHasScrollBar(CWnd *pBar);
// What the element's widget shows (an edit or combo box: the text in its field).
const char *ShownText(CMFCRibbonBaseElement *pElement);
// Whether the element's button shows pressed.
bool ShownPressed(CMFCRibbonBaseElement *pElement);
// Where the entry that chooses the colour shows in the colour button's dropped-down palette
// ((COLORREF)-1: the automatic entry); FALSE when no palette or no such entry shows.
bool PaletteEntryScreenRect(CMFCRibbonBaseElement *pElement, COLORREF color, RECT *pRect);
// Where the palette's entry that opens the colour dialog shows; FALSE when none shows.
bool PaletteOtherScreenRect(CMFCRibbonBaseElement *pElement, RECT *pRect);

} // namespace afxtest
