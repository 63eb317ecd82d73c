#pragma once
// The program's string table: ids mapped to GBK texts, registered once at start-up by the
// resources and read by CString::LoadString and the rest of the layer.

#include <cstddef>
#include <utility>

#include "platform/core/types.h"

// Adds the entries (the texts must outlive the program, e.g. literals); a later entry for an id
// replaces an earlier one. Safe to call from any thread.
void AfxRegisterStringTable(const std::pair<UINT, const char *> *entries, size_t count);

// The text for the id, or nullptr when no table has it.
const char *AfxLookupString(UINT id);
