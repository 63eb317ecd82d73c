/*
 * Stores the unowned main-player pointer; SetMainPlayer replaces what GetMainPlayer returns.
 */
#include "playback/mainplayer.h"

namespace {

CVlcPlayer *g_pMainPlayer = nullptr;

} // namespace

CVlcPlayer *GetMainPlayer()
{
    return g_pMainPlayer;
}

void SetMainPlayer(CVlcPlayer *pPlayer)
{
    g_pMainPlayer = pPlayer;
}
