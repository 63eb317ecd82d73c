/*
 * CObject's record has no creator and a null base getter, so IsDerivedFrom follows each class's
 * base getter until it reaches this record and then stops.
 */
#include "platform/win/object.h"

CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), nullptr, nullptr};

CRuntimeClass *CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass *pBase) const
{
    for (const CRuntimeClass *p = this; p;
         p = p->m_pfnGetBaseClass ? p->m_pfnGetBaseClass() : nullptr)
        if (p == pBase)
            return TRUE;
    return FALSE;
}
