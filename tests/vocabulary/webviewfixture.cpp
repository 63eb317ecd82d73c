/*
 * Routes the frame's clipboard look-up command to its recording handler, and registers the ribbon
 * the fixture loads: one category holding one panel with the address combo box.
 */
#include "tests/vocabulary/webviewfixture.h"

BEGIN_MESSAGE_MAP(LookupRecordingFrame, CFrameWndEx)
    ON_COMMAND(ID_LOOKUP_CLIPBOARD_TEXT, &LookupRecordingFrame::OnLookupClipboardText)
END_MESSAGE_MAP()

void WebViewTest::RegisterRibbon()
{
    using R = AfxRibbonRow;
    AfxRegisterRibbonResource(kRibbonId, {
                                             {R::Category, 0, "浏览"},
                                             {R::Panel, 0, "浏览控制"},
                                             {R::ComboBox, ID_ADDRESS_GO, ""},
                                         });
}
