#include "platform/pch.h"

#include "world/services/AppServices.h"

#include <map>
#include <string>

IMPLEMENT_DYNAMIC(CGameObjectCreate, CObject)
IMPLEMENT_DYNCREATE(CGameObject, CObject)
IMPLEMENT_DYNAMIC(CGameObjectMap, CObject)

void CGameObject::GetPosition(CPosition3D& out) const {
    out.x = 0.0f;
    out.y = 0.0f;
    out.z = 0.0f;
    out.w = 1.0f;
}

void CGameObject::Release() {
    if (CanDelete()) delete this;
}

CGameObject* CreateGameObject(CRuntimeClass* objectClass, const CGameObjectCreate* record) {
    if (objectClass == NULL || record == NULL) return NULL;
    if (!objectClass->IsDerivedFrom(RUNTIME_CLASS(CGameObject))) return NULL;
    CObject* object = objectClass->CreateObject();
    if (object == NULL) return NULL;
    CGameObject* gameObject = static_cast<CGameObject*>(object);
    gameObject->Create(record);
    return gameObject;
}

CGameObjectMap::~CGameObjectMap() {
    if (m_ownsObjects) DestroyAll();
}

BOOL CGameObjectMap::Remove(int id) {
    CGameObject* object = NULL;
    if (!Lookup(id, object)) return FALSE;
    RemoveKey(id);
    if (object != NULL) {
        object->OnRemove();
        object->Release();
    }
    return TRUE;
}

CGameObject* CGameObjectMap::Detach(int id) {
    CGameObject* object = NULL;
    if (!Lookup(id, object)) return NULL;
    RemoveKey(id);
    return object;
}

void CGameObjectMap::DestroyAll() {
    // Collected first: Release may delete an object whose entry the walk
    // would otherwise still read.
    std::vector<CGameObject*> objects;
    POSITION pos = GetStartPosition();
    while (pos != NULL) {
        int id = 0;
        CGameObject* object = NULL;
        GetNextAssoc(pos, id, object);
        objects.push_back(object);
    }
    RemoveAll();
    for (CGameObject* object : objects) {
        if (object == NULL) continue;
        object->OnRemove();
        object->Release();
    }
}

void CMvCharaCache::CCache::RemovePlayerRecords() {
    std::vector<DWORD> ids;
    POSITION pos = m_versions.GetStartPosition();
    while (pos != NULL) {
        DWORD id = 0;
        BYTE version = 0;
        m_versions.GetNextAssoc(pos, id, version);
        if (id < 0x1000000) ids.push_back(id);
    }
    for (DWORD id : ids) m_versions.RemoveKey(id);
}

void CMvCharaCache::RemoveAll() {
    for (CCache& cache : m_appearance) cache.RemoveAll();
    for (CCache& cache : m_second) cache.RemoveAll();
}

void CMvCharaCache::RemovePlayerRecords() {
    for (CCache& cache : m_appearance) cache.RemovePlayerRecords();
}

namespace {
BOOL g_appEventRunning = FALSE;

std::map<std::string, int>& MemoryProfile() {
    static std::map<std::string, int> values;
    return values;
}

std::string ProfileKey(LPCSTR section, LPCSTR key) {
    return std::string(section ? section : "") + "\\" + (key ? key : "");
}
}  // namespace

BOOL IsAppEventRunning() { return g_appEventRunning; }
void SetAppEventRunning(BOOL running) { g_appEventRunning = running; }

int ReadProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    if (CWinApp* app = AfxGetApp()) return (int)app->GetProfileInt(section, key, defaultValue);
    std::map<std::string, int>& values = MemoryProfile();
    std::map<std::string, int>::const_iterator it = values.find(ProfileKey(section, key));
    return it == values.end() ? defaultValue : it->second;
}

void WriteProfileInt(LPCSTR section, LPCSTR key, int value) {
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(section, key, value);
        return;
    }
    MemoryProfile()[ProfileKey(section, key)] = value;
}
