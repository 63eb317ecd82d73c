/*
 * Each class that uses the macros gets one static CRuntimeClass holding its name, its size, an
 * optional creator and a function that returns its base's record. GetRuntimeClass is virtual, so
 * IsKindOf starts from the object's dynamic class. IsDerivedFrom then walks the base functions
 * until a null getter ends the chain. A DECLARE_ macro goes in the class body and the matching
 * IMPLEMENT_ macro in one source file. The DYNCREATE pair also adds a static CreateObject that
 * news the class with its default constructor.
 */
#pragma once
// Run-time class records: class names, kind tests and creation by class for the framework
// (document template, view switching).

#include "platform/core/types.h"

class CObject;

struct CRuntimeClass
{
    // The stringized class name from the macro.
    const char *m_lpszClassName;
    int m_nObjectSize;
    // Null for IMPLEMENT_DYNAMIC classes, in which case CreateObject answers null.
    CObject *(*m_pfnCreateObject)();
    // Called at each step of IsDerivedFrom; a null getter ends the walk.
    CRuntimeClass *(*m_pfnGetBaseClass)();

    CObject *CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass *pBase) const;
};

class CObject
{
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass *GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass *pClass) const
    {
        return GetRuntimeClass()->IsDerivedFrom(pClass);
    }
    static CRuntimeClass classCObject;
    static CRuntimeClass *_GetBaseClass() { return nullptr; }

protected:
    // Protected, so a CObject is only ever made as a base of another class.
    CObject() = default;
};

// Pastes "class" before the name: RUNTIME_CLASS(CProgressCtrl) becomes
// &CProgressCtrl::classCProgressCtrl.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves public access in effect, so members that follow it in the class body are public unless
// another specifier comes next.
#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    CRuntimeClass *GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject *CreateObject();

// The base getter is a captureless lambda, which converts to the function pointer. base_class_name
// must itself have a class##name record.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                \
    CRuntimeClass class_name::class##class_name = {                                                \
        #class_name, int(sizeof(class_name)), pfnNew,                                              \
        []() -> CRuntimeClass * { return RUNTIME_CLASS(base_class_name); }};                       \
    CRuntimeClass *class_name::GetRuntimeClass() const                                             \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// Needs an accessible default constructor; the object is returned as a plain new allocation for
// the caller to own.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject *class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

// object is evaluated up to three times, so pass an expression without side effects. A null object
// yields null.
#define DYNAMIC_DOWNCAST(class_name, object)                                                       \
    ((object) && (object)->IsKindOf(RUNTIME_CLASS(class_name)) ? static_cast<class_name *>(object) \
                                                               : nullptr)
// Casts without checking the run-time class.
#define STATIC_DOWNCAST(class_name, object) static_cast<class_name *>(object)
