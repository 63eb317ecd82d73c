#include "vocabulary/wordonlineview.h"

IMPLEMENT_DYNCREATE(CWordOnlineView, CHtmlView)
