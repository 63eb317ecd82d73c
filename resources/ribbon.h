#pragma once
// Registers the program's ribbon resource (called by RegisterProgramResources).

void RegisterProgramRibbon();
