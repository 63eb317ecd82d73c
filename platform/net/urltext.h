#pragma once
// Text placed into a web address.

#include "platform/core/cstring.h"

// Percent-encodes a GBK text as UTF-8 for a web address: every byte outside A-Z, a-z, 0-9, "-",
// ".", "_" and "~" becomes %XX (upper-case hex), so blanks, "&", "#" and non-ASCII text cannot
// change the address around it.
CString AfxEncodeUrlText(const CString &strText);
