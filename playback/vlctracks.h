#pragma once
// The track lists of the player: libvlc's track descriptions as the player window shows them,
// and the way back from a position in such a list to libvlc's track id.

#include <vlc/vlc.h>

#include "platform/core/collections.h"

constexpr int kMaxAudioTracks = 5;
constexpr int kMaxSubtitleTracks = 9;

// Empties the list, then, when nCount is from 1 to nMaxCount, appends "name::id" for each of
// the first nCount nodes whose name, trimmed at both ends, is at least two characters long.
void FillTrackList(CStringArray &tracks, int nCount, int nMaxCount,
                   const libvlc_track_description_t *list);

// The id of the entry at a position of the list that FillTrackList makes from the same nodes
// (without the count limit); false when no entry has that position.
bool TrackIdAt(const libvlc_track_description_t *list, int nCount, int nPosition, int &nId);

// The position in such a list of the entry with libvlc's track id nId; -1 when no entry has it.
int TrackPositionOf(const libvlc_track_description_t *list, int nCount, int nId);
