#pragma once
// A central web view for web dictionaries and translation sites.

#include "platform/platform.h"

class CMyHtmlView : public CHtmlView
{
    DECLARE_DYNCREATE(CMyHtmlView)
public:
    CMyHtmlView() = default;
};
