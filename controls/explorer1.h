#pragma once
// Wrapper of the embedded web-browser control.

#include "platform/platform.h"

class CExplorer1 : public CWnd
{
    DECLARE_DYNCREATE(CExplorer1)
public:
    CExplorer1() = default;
};
