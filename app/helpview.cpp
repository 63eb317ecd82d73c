/*
 * Registers both web views so they can be created from their runtime class.
 */
#include "app/helpview.h"

IMPLEMENT_DYNCREATE(CHelpView, CHtmlView)
IMPLEMENT_DYNCREATE(CEscapeDutyView, CHtmlView)
