#pragma once
// A small pop-up of an earlier dictionary layout that says no data was found: an icon and
// "Sorry!\nNO Data!" (template 324). Nothing in the program constructs it.

#include "platform/platform.h"
#include "resources/resource.h"

class CMyPopDict : public CDialogEx
{
    DECLARE_DYNAMIC(CMyPopDict)
public:
    enum { IDD = IDD_POPDICT };
    explicit CMyPopDict(CWnd *pParent = nullptr) : CDialogEx(IDD, pParent) {}
};
