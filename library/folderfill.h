#pragma once
// Filling a tree item from a folder of the disk, every level down, for the local media folders
// of the talk tree: sub-folders become folder items (image 0), video and audio files file items
// (media kind + 2: 3 video, 4 audio); other files are left out. Entries come in the order the
// folder lists them.

#include <utility>

#include "platform/platform.h"

class CLocalViewTree;

// What a fill keeps while it runs: the folder item inserted last at each level (1 to 10; deeper
// folders count as level 10), the file item inserted last at level 1 and the one inserted last
// deeper down.
struct FolderFillLevels
{
    enum { MAX_LEVEL = 10 };
    HTREEITEM (&hFolders)[MAX_LEVEL + 1];
    HTREEITEM &hTopFile;
    HTREEITEM &hDeepFile;
};

// The entries of strFolder at level nDepth + 1, and below them their own entries. Level 1 goes
// below hParent; a folder at level 2 to 9 below the last folder of the level above, at level 10
// or deeper below the last folder of level 9; a file at level 2 to 10 below the last folder of
// the level above, deeper below the last folder of level 10. With bFolderTitle a folder item
// shows the folder's name without its extension (a name that would then be empty is kept whole),
// and the item keeps the whole name for the paths built from it.
// A folder reached a second time (a link back up) is not entered again, and the fill goes at
// most kMaxFolderWalkDepth levels down, so it always ends.
void FillFolderTree(CLocalViewTree &tree, int nDepth, const CString &strFolder, HTREEITEM hParent,
                    bool bFolderTitle, const FolderFillLevels &levels);

// The folder path with a backslash and "*.*" added, as a listing takes it.
CString FolderPattern(CString strFolder);

// A folder's device and inode, which tell a folder reached again through a link; false when the
// path is no folder.
using FolderId = std::pair<unsigned long long, unsigned long long>;
bool FolderIdOf(const CString &strFolder, FolderId &id);
