/*
 * Type tests follow the base-class links from the class itself, so a class counts as derived from
 * itself.
 */
#include "afx/object.h"

const CRuntimeClass CObject::classCObject = CRuntimeClass::Named("CObject", nullptr);

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass)
        if (cls == base)
            return true;
    return false;
}
