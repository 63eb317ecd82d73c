#pragma once
// The program speaks simplified Chinese, and so do the toolkit's own windows (file, colour and
// print dialogs, message-box buttons, the standard context menus of text fields and web views):
// the toolkit's translation for the program's language is loaded when the application starts.

#include "platform/core/types.h"

// Loads the toolkit's translation (qtbase, simplified Chinese) from the folder (a path of the
// machine, UTF-8), or from the toolkit's own translations folder for nullptr or "", in place of
// the one in use. FALSE when the folder holds none: the toolkit then keeps the texts it has (its
// own English ones, or the translation loaded before), and nothing else changes.
BOOL AfxLoadToolkitTranslation(const char *osFolder = nullptr);
