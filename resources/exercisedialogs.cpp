/*
 * Builds the exercise window's and the exercise history window's dialog templates, and the
 * history's context menu, and registers them with the layer. The exercise template gets its fixed
 * controls first, then the question buttons made in a loop.
 */
#include "resources/exercisedialogs.h"

#include "platform/platform.h"
#include "resources/resource.h"

void RegisterExerciseResources()
{
    // Style for the two large views, the web browser and the video area, which start visible.
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Without WS_VISIBLE, so the rich edit controls start hidden until the window shows them.
    const DWORD rich = WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL;
    // The window lays its controls out itself; the template only makes them.
    AfxDialogTemplate exercise{
        IDD_EXERCISE,
        nullptr,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
        0,
        0,
        0,
        600,
        400,
        "单词练习",
        "MS Shell Dlg",
        9,
        {{IDC_EXER_QUESTION, "RichEdit20A", "", 7, 65, 580, 40, rich, 0},
         {IDC_EXER_SEARCH, "RichEdit20A", "", 0, 0, 10, 10, rich, 0},
         {IDC_EXER_ANSWER, "Edit", "", 25, 110, 100, 16,
          WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0},
         {IDC_EXER_PREV, "Button", "", 7, 110, 16, 16, WS_CHILD | BS_PUSHBUTTON | BS_ICON, 0},
         {IDC_EXER_NEXT, "Button", "", 127, 110, 16, 16, WS_CHILD | BS_PUSHBUTTON | BS_ICON, 0},
         {IDC_EXER_HANDIN, "Button", "交卷", 150, 110, 48, 16, WS_CHILD | BS_OWNERDRAW, 0},
         {IDC_EXER_RESULT, "RichEdit20A", "", 200, 110, 380, 20,
          WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, 0},
         {IDC_EXPLORER1, "WebBrowser", "", 7, 135, 290, 250, child, 0},
         {IDC_EXER_VIDEO, "Static", "", 300, 135, 290, 250, child, 0}}};
    // Captions indexed by the offset from IDC_EXER_QBUTTON_FIRST; with 60 entries, the id range
    // may span at most 60 ids.
    static const char *const kCaptions[] = {
        "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15",
        "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30",
        "31", "32", "33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45",
        "46", "47", "48", "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59", "60"};
    for (UINT id = IDC_EXER_QBUTTON_FIRST; id <= IDC_EXER_QBUTTON_LAST; ++id) {
        const int k = int(id - IDC_EXER_QBUTTON_FIRST);
        // Rows of 20 buttons, 20 dialog units apart from (5, 5): k = 0 sits at (5, 5), k = 19 at
        // (385, 5), k = 20 at (5, 25).
        exercise.controls.push_back({id, "Button", kCaptions[k], 5 + (k % 20) * 20,
                                     5 + (k / 20) * 20, 15, 15, WS_CHILD | BS_OWNERDRAW, 0});
    }
    // Registered only after the loop so that the template carries the question buttons.
    AfxRegisterDialogTemplate(exercise);

    // The history window holds one report-style list that fills its 500 x 300 area.
    AfxRegisterDialogTemplate(
        {IDD_EXERHISTORY,
         nullptr,
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         0,
         0,
         0,
         500,
         300,
         "做题履历",
         "MS Shell Dlg",
         9,
         {{IDC_HISTORY_LIST, "SysListView32", "", 5, 0, 490, 300,
           child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0}}});
    // One popup holding a single delete item.
    AfxRegisterMenuTemplate({IDR_HISTORY_POPUP, {{0, "履历", {{ID_HISTORY_DELETE, "删除", {}}}}}});
}
