#pragma once
// The main frame's message bar: one line of text with an icon on a background of the message's
// colour, drawn by the bar itself.

#include "platform/platform.h"

class CMyCaptionBar : public CMFCCaptionBar
{
    DECLARE_DYNAMIC(CMyCaptionBar)
public:
    CMyCaptionBar();
    ~CMyCaptionBar() override;

protected:
    void OnDrawBackground(CDC *pDC, CRect rect) override;

    DECLARE_MESSAGE_MAP()
};
