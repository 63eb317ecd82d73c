#pragma once
// Handles of the layer. Kernel objects (process snapshots, opened processes) are heap objects
// behind an opaque HANDLE; file handles are descriptor numbers (platform/core/filehandle.h).
// CloseHandle releases either kind.

#include "platform/core/types.h"

class AfxKernelObject
{
public:
    AfxKernelObject();
    AfxKernelObject(const AfxKernelObject &) = delete;
    AfxKernelObject &operator=(const AfxKernelObject &) = delete;
    virtual ~AfxKernelObject();

    HANDLE Handle() { return static_cast<HANDLE>(this); }
    // The live object behind a handle made by Handle(), or nullptr for any other handle.
    static AfxKernelObject *FromHandle(HANDLE h);
};

// Releases a kernel object or closes a file handle; FALSE for anything else.
BOOL CloseHandle(HANDLE hObject);
