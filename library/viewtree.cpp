/*
 * Registers CViewTree's runtime class, with CMultiSelTree as its base.
 */
#include "library/viewtree.h"

IMPLEMENT_DYNAMIC(CViewTree, CMultiSelTree)
