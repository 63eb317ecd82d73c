#pragma once
// Private to the ribbon's files: the widgets that show elements, made and found.

#include <QIcon>

#include "platform/framework/ribbon.h"

class QFrame;
class QMenu;
class QWidget;

namespace afx {

// The property of a status-bar pane's widget that holds the widest its text has made it.
inline constexpr const char *kWidestPane = "quill_widestpane";
// A status pane's width showing its almost large text, and the text and font it was measured for.
inline constexpr const char *kAlmostLargeWidth = "quill_almostlargewidth";
inline constexpr const char *kAlmostLargeKey = "quill_almostlargekey";
// The name of a folded panel's drop-down window.
inline constexpr const char *kFoldedPanelPopup = "quill_foldedpanelpopup";

QWidget *widgetOf(const CMFCRibbonBaseElement *pElem);

// Closes the dropped-down folded panel that shows the widget, if any: a command chosen there
// closes it, as a menu closes.
void closeFoldedPanel(QWidget *w);

// Before a button's menu shows: each item's update handler runs, and its action takes the
// item's state.
void updateSubItems(CMFCRibbonButton *button, QMenu *menu);

// The frame that receives a bar's commands: the bar's parent.
HWND ownerOf(HWND hBar);

// The picture of an icon at exactly the size asked; a null icon for no icon.
QIcon sizedIcon(HICON hIcon, int size);

QFrame *makeSeparator(QWidget *parent);

// Drops the colour button's palette down under its widget, in place of one shown before.
void dropColorPalette(CMFCRibbonColorButton *pButton, QWidget *anchor);

// The widget that shows one element; sub-items become menu items of their button.
QWidget *makeElementWidget(CMFCRibbonBaseElement *pElem, HWND hOwner, QWidget *parent,
                           bool bStatusBar);

} // namespace afx
