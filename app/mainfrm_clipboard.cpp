// The clipboard look-up the web views ask for once they copied a selection.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "playback/vlcplayer.h"

namespace {
constexpr UINT kResumeDelayMs = 200;
} // namespace

// A text with a blank after its first character is a phrase and is translated; anything else is
// a word. A clipboard that cannot be opened leaves the text read the last time.
void CMainFrame::LookupClipboardText()
{
    AfxReadClipboardText(GetSafeHwnd(), m_strClipText);
    if (m_strClipText.IsEmpty() || m_strClipText == m_strLastClipText)
        return;
    if (m_strClipText.Find(' ') > 0)
        m_wndWordPane.TranslateOnWeb(m_strClipText);
    else
        m_wndWordPane.ShowWord(m_strClipText);
    m_wndWordPane.m_comboWord.SetWindowText(m_strClipText);
    m_wndWordPane.m_comboWord.SetFocus();
    m_strLastClipText = m_strClipText;
    m_wndWordPane.ShowPane(TRUE, FALSE, FALSE);
    m_nPlayerStateRead = MainPlayer().GetState();
    if (m_nPlayerStateRead == CVlcPlayer::kPlaying) {
        OnPause();
        SetTimer(500, kResumeDelayMs, nullptr);
    }
}
