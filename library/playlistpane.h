#pragma once
// The talk playlist pane: a docking pane that shows the talks of the catalogue in a tree.

#include "platform/platform.h"

// The tree of talks. Its image list holds five 16 x 16 pictures: 0 folder, 1 open folder,
// 2 video, 3 audio, 4 the item that plays.
class CLocalViewTree : public CTreeCtrl
{
    DECLARE_DYNAMIC(CLocalViewTree)
public:
    CLocalViewTree() = default;
};

class CPlayListPane : public CDockablePane
{
    DECLARE_DYNAMIC(CPlayListPane)
public:
    enum { IDC_TALK_TREE = 4 };
    CPlayListPane() = default;

    // The interface colours (theApp.m_crText on theApp.m_crBack) on the talk tree.
    void SetTreeColors();

    CLocalViewTree m_wndTalkTree;
    CImageList m_imgTalkTree;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
