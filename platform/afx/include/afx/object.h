// Run-time class records and the root of the framework's class tree.
//
// A class that the framework creates by itself (documents, frames, views)
// carries a static CRuntimeClass record naming it, its base, and a factory.
// Classes declare the record as `static const CRuntimeClass classCName;`,
// return it from GetRuntimeClass(), and define it with
// CRuntimeClass::Dynamic<T>(...) (creatable) or CRuntimeClass::Named(...).
#pragma once

#include "wintypes/wintypes.h"

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)();

    // A new object of this class, or null when the class is not creatable.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    template <class T>
    static constexpr CRuntimeClass Dynamic(LPCSTR name, const CRuntimeClass* base)
    {
        return {name, base, []() -> CObject* { return new T; }};
    }
    static constexpr CRuntimeClass Named(LPCSTR name, const CRuntimeClass* base) { return {name, base, nullptr}; }
};

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
