#pragma once
// The program's bitmaps, drawn by code and registered with the layer by
// RegisterProgramResources.

void RegisterProgramBitmaps();
