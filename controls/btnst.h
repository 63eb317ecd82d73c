#pragma once
// Owner-drawn bitmap button with icons, colours and a tooltip.

#include "platform/platform.h"

class CButtonST : public CButton
{
    DECLARE_DYNAMIC(CButtonST)
public:
    CButtonST() = default;
};
