#pragma once
// Registers the program's string table, dialog templates and menus with the layer. Called once
// by the program's main and by the tests' main before anything looks a resource up.

void RegisterProgramResources();
