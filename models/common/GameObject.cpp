#include "models/common/GameObject.h"

#include <vector>

IMPLEMENT_DYNAMIC(CGameObjectCreate, CObject)
IMPLEMENT_DYNCREATE(CGameObject, CObject)
IMPLEMENT_DYNCREATE(CMvObject, CGameObject)
IMPLEMENT_DYNAMIC(CGameObjectMap, CObject)

void CGameObject::GetPosition(float& x, float& y, float& z, float& w) const
{
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    w = 1.0f;
}

void CGameObject::Create(const CGameObjectCreate* record)
{
    if (record != NULL)
        SetID(record->m_nID);
}

void CGameObject::Release()
{
    if (CanDelete())
        delete this;
}

CGameObject* CreateGameObject(CRuntimeClass* objectClass, const CGameObjectCreate* record)
{
    if (objectClass == NULL)
        return NULL;
    CObject* object = objectClass->CreateObject();
    if (object == NULL)
        return NULL;
    if (!object->IsKindOf(RUNTIME_CLASS(CGameObject))) {
        delete object;
        return NULL;
    }
    CGameObject* gameObject = static_cast<CGameObject*>(object);
    gameObject->Create(record);
    return gameObject;
}

CGameObjectMap::CGameObjectMap() : CMap(kBlockSize), m_bOwnsObjects(FALSE)
{
    InitHashTable(kHashTableSize, FALSE);
}

CGameObjectMap::~CGameObjectMap()
{
    if (m_bOwnsObjects)
        DestroyAll();
}

BOOL CGameObjectMap::Remove(int id)
{
    CGameObject* object = NULL;
    if (!Lookup(id, object))
        return FALSE;
    RemoveKey(id);
    if (object != NULL) {
        object->OnRemove();
        object->Release();
    }
    return TRUE;
}

void CGameObjectMap::DestroyAll()
{
    // Collected first, so that the walk does not depend on what the calls do.
    std::vector<CGameObject*> objects;
    objects.reserve((size_t)GetCount());
    POSITION pos = GetStartPosition();
    while (pos != NULL) {
        int id;
        CGameObject* object;
        GetNextAssoc(pos, id, object);
        objects.push_back(object);
    }
    for (CGameObject* object : objects) {
        if (object != NULL) {
            object->OnRemove();
            object->Release();
        }
    }
    RemoveAll();
}
