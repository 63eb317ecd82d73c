#include "controls/explorer1.h"

IMPLEMENT_DYNCREATE(CExplorer1, CWnd)
