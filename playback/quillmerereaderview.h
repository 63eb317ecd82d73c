#pragma once
// The reading view: the talk's text, following playback.

#include "platform/platform.h"

class CQuillmereReaderView : public CView
{
    DECLARE_DYNCREATE(CQuillmereReaderView)
public:
    CQuillmereReaderView() = default;

    DECLARE_MESSAGE_MAP()
};
