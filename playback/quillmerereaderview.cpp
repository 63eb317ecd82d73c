#include "playback/quillmerereaderview.h"

IMPLEMENT_DYNCREATE(CQuillmereReaderView, CView)

BEGIN_MESSAGE_MAP(CQuillmereReaderView, CView)
END_MESSAGE_MAP()
