#pragma once
// What became of a print job, for a view's OnEndPrinting: the layer's addition to the
// framework's print information.

#include "platform/richedit/richedit.h"

// TRUE when the job's output could not be made: a printer that failed, or a print file that
// could not be written whole (the file keeps its old content; no part of the new one is left).
// pstrFile, when given, receives the print file (empty for a printer).
BOOL AfxPrintJobFailed(const CPrintInfo *pInfo, CString *pstrFile = nullptr);
