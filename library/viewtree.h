#pragma once
// A tree with the multiple selection of CMultiSelTree and nothing else: clicks open nothing and
// a double-click is the tree's own.

#include "library/multiseltree.h"

class CViewTree : public CMultiSelTree
{
    DECLARE_DYNAMIC(CViewTree)
public:
    CViewTree() = default;
};
