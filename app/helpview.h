#pragma once
// Two web views of the central area with no content of their own.

#include "platform/platform.h"

class CHelpView : public CHtmlView
{
    DECLARE_DYNCREATE(CHelpView)
public:
    CHelpView() = default;
};

class CEscapeDutyView : public CHtmlView
{
    DECLARE_DYNCREATE(CEscapeDutyView)
public:
    CEscapeDutyView() = default;
};
