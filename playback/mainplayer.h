#pragma once
// The main player: the one in the main frame's player pane, which the reading view and the other
// views poll while a talk plays. The frame names it once it has made the pane; until then there
// is none.

class CVlcPlayer;

// The main player, or null while none has been named.
CVlcPlayer *GetMainPlayer();
// Names the main player (null: none); the caller keeps it alive while it is named.
void SetMainPlayer(CVlcPlayer *pPlayer);
