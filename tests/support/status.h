#pragma once
// The application's pending status message, as tests read it.

#include "app/quillmerereader.h"

// Takes the pending status message and answers its text ("" when none); its kind and seconds go
// where asked.
inline CString TakePendingStatus(int *pKind = nullptr, int *pSeconds = nullptr)
{
    CString strText;
    int nKind = 0, nSeconds = 0;
    if (!theApp.TakeStatusMessage(strText, nKind, nSeconds))
        strText.Empty();
    if (pKind)
        *pKind = nKind;
    if (pSeconds)
        *pSeconds = nSeconds;
    return strText;
}
