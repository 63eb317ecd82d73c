#include "controls/btnst.h"

IMPLEMENT_DYNAMIC(CButtonST, CButton)
