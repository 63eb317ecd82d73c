#pragma once
// The framework's exception base. Exceptions are thrown as pointers to heap objects
// (throw new CSomeException(...)); the handler that catches one calls Delete().

#include "platform/core/types.h"
#include "platform/win/object.h"

class CException : public CObject
{
public:
    DECLARE_DYNAMIC(CException)

    ~CException() override = default;

    // Frees the exception; call it once in the handler that catches the pointer.
    void Delete() { delete this; }
    // Copies a text describing the error (GBK, cut to fit and always terminated). FALSE when
    // there is no text; pnHelpContext, when given, is set to 0.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                 UINT *pnHelpContext = nullptr) const;

protected:
    CException() = default;
};
