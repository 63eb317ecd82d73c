// The pending status message: one slot that any operation (and the start-up update check's
// worker thread) fills, and that the main frame's one-second timers take.

#include "app/quillmerereader.h"

void CQuillmereReaderApp::PostStatusMessage(CString strText, CString strKindWord, int nMilliseconds)
{
    const int nKind = strKindWord == "error" ? 1 : strKindWord == "warning" ? 2 : 3;
    std::lock_guard lock(m_statusMutex);
    m_nStatusSeconds = nMilliseconds / 1000;
    m_strStatusText = std::move(strText);
    m_nStatusKind = nKind;
}

// The kind is stored as given; the consumers expect 1 error, 2 warning or 3 other.
void CQuillmereReaderApp::PostStatusMessageKind(int nKind, CString strText, int nSeconds)
{
    std::lock_guard lock(m_statusMutex);
    m_nStatusKind = nKind;
    m_nStatusSeconds = nSeconds;
    m_strStatusText = std::move(strText);
}

BOOL CQuillmereReaderApp::TakeStatusMessage(CString &strText, int &nKind, int &nSeconds)
{
    std::lock_guard lock(m_statusMutex);
    if (m_strStatusText.GetLength() < 2)
        return FALSE;
    strText = m_strStatusText;
    nKind = m_nStatusKind;
    nSeconds = m_nStatusSeconds;
    m_strStatusText.Empty();
    return TRUE;
}
