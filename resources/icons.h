#pragma once
// Registers the program's icons with the layer (called by RegisterProgramResources).

void RegisterProgramIcons();
// The main window's pictures (status-bar panes, talk tree); called by RegisterProgramIcons.
void RegisterFrameIcons();
void RegisterPlayerIcons(); // the player window's icons, drawn by code
// The caption bar's icons by message kind and its first picture; called by RegisterProgramIcons.
void RegisterCaptionImages();
// The ribbon's pictures and the program icon; called by RegisterProgramIcons.
void RegisterRibbonIcons();
// The mini word window's buttons; called by RegisterProgramIcons.
void RegisterMiniWordIcons();
