#pragma once
// Registers the program's icons with the layer (called by RegisterProgramResources).

void RegisterProgramIcons();
