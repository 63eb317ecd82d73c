/*
 * Fills a tree control with the folders and media files below a folder, recursively.
 * FillFolderTree seeds a Fill with the caller's parent item and the starting folder's device and
 * inode. Level then inserts an item for each folder and descends unless the folder was already
 * visited or is too deep. It also inserts an item for each file of media kind 1 or 2. Parents come
 * from the per-level handles in levels.hFolders, which Level overwrites as it goes, so an entry
 * hangs below the latest folder inserted one level up.
 */
#include "library/folderfill.h"

#include <algorithm>
#include <set>
#include <utility>

#include <sys/stat.h>

#include "app/quillmerereader.h"
#include "library/playlistpane.h"

namespace {

struct Fill
{
    CLocalViewTree &tree;
    HTREEITEM hParent;
    bool bFolderTitle;
    const FolderFillLevels &levels;
    int nStartDepth;
    // The device and inode of every folder entered, so a folder reached again through a link or
    // loop is skipped.
    std::set<FolderId> visited;

    // The item below which an entry of the level goes, the deepest level capped at nLastLevel.
    HTREEITEM ParentAt(int nLevel, int nLastLevel) const
    {
        if (nLevel <= 1)
            return hParent;
        // Folders look up at most index 9 and files at most 10; a null handle there falls back to
        // hParent.
        const HTREEITEM hFolder = levels.hFolders[std::min(nLevel - 1, nLastLevel)];
        return hFolder ? hFolder : hParent;
    }

    void Level(int nDepth, const CString &strFolder)
    {
        const int nLevel = nDepth + 1;
        CFileFind finder;
        BOOL bWorking = finder.FindFile(FolderPattern(strFolder));
        while (bWorking) {
            bWorking = finder.FindNextFile();
            if (finder.IsDots())
                continue;
            const CString strPath = finder.GetFilePath();
            if (finder.IsDirectory()) {
                FolderId id;
                if (!FolderIdOf(strPath, id) || !visited.insert(id).second)
                    continue;
                const CString strName = finder.GetFileName();
                CString strText = strName;
                // With bFolderTitle, the text drops the last dot and what follows unless the dot
                // is first: Show.s1 shows as Show, while .hidden keeps its name. SetItemName keeps
                // the full name either way.
                const int nDot = strText.ReverseFind('.');
                if (bFolderTitle && nDot > 0)
                    strText = strText.Left(nDot);
                const HTREEITEM hItem =
                    tree.InsertItem(strText, 0, 0, ParentAt(nLevel, 9), TVI_LAST);
                tree.SetItemName(hItem, strName);
                levels.hFolders[std::min(nLevel, int(FolderFillLevels::MAX_LEVEL))] = hItem;
                // Depth is counted from nStartDepth, so recursion stops kMaxFolderWalkDepth levels
                // below the starting folder whatever depth it began at.
                if (nLevel - nStartDepth < kMaxFolderWalkDepth)
                    Level(nLevel, strPath);
            } else {
                const int nKind = theApp.GetMediaKind(strPath);
                if (nKind != 1 && nKind != 2)
                    continue;
                // The image index nKind + 2 gives 3 or 4 for the two kinds accepted.
                const HTREEITEM hItem = tree.InsertItem(finder.GetFileName(), nKind + 2, nKind + 2,
                                                        ParentAt(nLevel, 10), TVI_LAST);
                (nLevel == 1 ? levels.hTopFile : levels.hDeepFile) = hItem;
            }
        }
    }
};

} // namespace

CString FolderPattern(CString strFolder)
{
    // A backslash is added only when missing, so a folder with or without a trailing backslash
    // gives the same pattern.
    if (strFolder.Right(1) != "\\")
        strFolder += "\\";
    return strFolder + "*.*";
}

void FillFolderTree(CLocalViewTree &tree, int nDepth, const CString &strFolder, HTREEITEM hParent,
                    bool bFolderTitle, const FolderFillLevels &levels)
{
    Fill fill{tree, hParent, bFolderTitle, levels, nDepth, {}};
    FolderId id;
    // The starting folder is marked visited first, so a link back to it is not walked again; if
    // its stat fails, the walk still runs.
    if (FolderIdOf(strFolder, id))
        fill.visited.insert(id);
    fill.Level(nDepth, strFolder);
}

bool FolderIdOf(const CString &strFolder, FolderId &id)
{
    struct stat st;
    // stat follows links, so a linked folder gets its target's id and is caught as a repeat.
    if (stat(ToOsPath(strFolder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return true;
}
