#include "platform/core/handle.h"

AfxKernelObject *AfxKernelObject::FromHandle(HANDLE h)
{
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<AfxKernelObject *>(h);
}

BOOL CloseHandle(HANDLE hObject)
{
    AfxKernelObject *object = AfxKernelObject::FromHandle(hObject);
    if (object == nullptr)
        return FALSE;
    delete object;
    return TRUE;
}
