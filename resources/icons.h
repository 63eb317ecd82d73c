#pragma once
// Registers the program's icons with the layer (called by RegisterProgramResources).

void RegisterProgramIcons();
void RegisterPlayerIcons(); // the player window's icons, drawn by code
