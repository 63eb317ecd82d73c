#pragma once
// What tests use to answer popup menus: the next popup calls the queued answer while it is open
// (its owner's drawing can be checked then) and the command id the answer returns is chosen;
// 0 dismisses the popup, and so does an id that no enabled item of the menu carries. A popup
// without an answer is dismissed. Before the answer runs, the owner has had WM_INITMENUPOPUP for
// the popup and then for each sub-popup in item order, as if the user had opened them all, so the
// answer sees the states the owner's update handlers set. Each popup shown is recorded, with the
// sizes its owner-drawn items were measured at.

#include <functional>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/types.h"

namespace afxtest {

struct PopupMenuRecord
{
    HMENU hMenu;
    UINT flags;
    int x;
    int y;
    HWND owner;
    std::vector<SIZE> ownerDrawnSizes; // in item order
};
void QueuePopupMenuAnswer(std::function<UINT(const PopupMenuRecord &)> answer);
const std::vector<PopupMenuRecord> &PopupMenus();
void ClearPopupMenus();

} // namespace afxtest
