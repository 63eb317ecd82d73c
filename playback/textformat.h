#pragma once
// Helpers for the character formats of the reading view and its caption strip.

#include "platform/core/cstring.h"
#include "platform/richedit/richedit.h"

// Copies a face name into a format: at most LF_FACESIZE - 1 bytes, never half a character.
void SetFormatFaceName(CHARFORMAT &cf, const CString &strFace);
