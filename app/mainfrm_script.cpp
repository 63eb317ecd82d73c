// The subtitle database that goes with a media file about to be opened.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "library/talkcatalogue.h"

// The database beside the media (Foo.mp4, Foo-light.mp4, Foo-480p.mp4 all share Foo.script), or
// the blank one when there is none; a folder of that name counts as found, as a directory
// listing shows it. Timer 2300 opens the media once the chosen file exists: restarting it makes a
// second request within the second replace the first.
void CMainFrame::FindScriptForMedia(CString strMediaPath)
{
    theApp.m_strFoundScriptPath = SubtitleScriptPathOf(strMediaPath);
    if (PathFileExists(theApp.m_strFoundScriptPath)) {
        theApp.m_strCurScriptPath = theApp.m_strFoundScriptPath;
        theApp.m_bHasScript = 1;
    } else {
        theApp.m_strCurScriptPath = theApp.m_strBlankScriptPath;
        theApp.m_bHasScript = 0;
    }
    KillTimer(TIMER_OPEN_SCRIPT_MEDIA);
    m_nScriptWaitTicks = 0;
    m_bAwaitingNetStart = FALSE;
    m_bNetFileArriving = FALSE;
    SetTimer(TIMER_OPEN_SCRIPT_MEDIA, 1000, nullptr);
}
