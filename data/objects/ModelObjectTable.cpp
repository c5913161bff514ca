#include "data/objects/ModelObjectTable.h"

#include "engine/objects/ModelObject.h"

IMPLEMENT_DYNAMIC(CModelObjectTableBase, CObject)

CModelObjectTableBase::CModelObjectTableBase() : m_bOwnsModels(FALSE) {}

CModelObjectTableBase::~CModelObjectTableBase()
{
    if (m_bOwnsModels)
        DeleteAll();
    RemoveAll();
}

CModelObject* CModelObjectTableBase::Find(int id) const
{
    CModelObject* model = NULL;
    return Lookup(id, model) ? model : NULL;
}

void CModelObjectTableBase::Set(int id, CModelObject* model) { SetAt(id, model); }

CModelObject* CModelObjectTableBase::Remove(int id)
{
    CModelObject* model = NULL;
    if (!Lookup(id, model))
        return NULL;
    RemoveKey(id);
    return model;
}

BOOL CModelObjectTableBase::Delete(int id)
{
    CModelObject* model = NULL;
    if (!Lookup(id, model))
        return FALSE;
    RemoveKey(id);
    delete model;
    return TRUE;
}

void CModelObjectTableBase::DeleteAll()
{
    POSITION pos = GetStartPosition();
    while (pos != NULL) {
        int id = 0;
        CModelObject* model = NULL;
        GetNextAssoc(pos, id, model);
        delete model;
    }
    RemoveAll();
}
