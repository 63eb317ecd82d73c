#include "vocabulary/myhtmlview.h"

IMPLEMENT_DYNCREATE(CMyHtmlView, CHtmlView)
