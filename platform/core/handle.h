#pragma once
// Kernel-object handles of the layer (process snapshots, opened processes). Each is a
// heap object behind an opaque HANDLE that CloseHandle releases.

#include "platform/core/types.h"

class AfxKernelObject
{
public:
    AfxKernelObject() = default;
    AfxKernelObject(const AfxKernelObject &) = delete;
    AfxKernelObject &operator=(const AfxKernelObject &) = delete;
    virtual ~AfxKernelObject() = default;

    HANDLE Handle() { return static_cast<HANDLE>(this); }
    // The object behind a handle made by Handle(), or nullptr for a null or invalid handle.
    static AfxKernelObject *FromHandle(HANDLE h);
};

// Releases a handle made by the layer; FALSE for a null or INVALID_HANDLE_VALUE handle.
BOOL CloseHandle(HANDLE hObject);
