#pragma once
// Helpers for the character formats of the reading view and its caption strip, and for
// positions in rich-edit text.

#include "platform/core/cstring.h"
#include "platform/richedit/richedit.h"

// Copies a face name into a format: at most LF_FACESIZE - 1 bytes, never half a character.
void SetFormatFaceName(CHARFORMAT &cf, const CString &strFace);

// Characters (not bytes) of a program text: rich-edit positions count characters.
int CharCount(const CString &strText);
