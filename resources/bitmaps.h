#pragma once
// The program's bitmaps, drawn by code and registered with the layer by
// RegisterProgramResources.

void RegisterProgramBitmaps();
// The word-detail pane's toolbar images (the bitmap of the toolbar's id).
void RegisterWordToolBarBitmap();
void RegisterPanToolBarBitmap();
