#pragma once
// Ribbon and status-bar hooks for tests: the user's clicks and slider moves on elements, played
// on the elements' toolkit widgets.

class CMFCRibbonBaseElement;
class CMFCRibbonSlider;

namespace afxtest {

// Clicks the element as the user would; FALSE when it is not shown by any bar.
bool ClickElement(CMFCRibbonBaseElement *pElement);
// Chooses the menu item with the id under the element; FALSE when there is none.
bool ChooseSubItem(CMFCRibbonBaseElement *pElement, unsigned nSubID);
// Moves the slider to the position as the user would; FALSE when it is not shown.
bool MoveSlider(CMFCRibbonSlider *pSlider, int nPos);
// What the element's widget shows.
const char *ShownText(CMFCRibbonBaseElement *pElement);

} // namespace afxtest
