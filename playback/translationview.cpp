/*
 * Registers the empty translation view for dynamic creation, with no message handlers.
 */
#include "playback/translationview.h"

IMPLEMENT_DYNCREATE(CTranslationView, CFormView)

BEGIN_MESSAGE_MAP(CTranslationView, CFormView)
END_MESSAGE_MAP()
