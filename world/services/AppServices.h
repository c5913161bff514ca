// Services of the application layer that the world state relies on.
//
// The application is built above the world state, so until it provides these
// the world state carries minimal versions of them here. Each keeps only what
// the world state reads or writes, and records what it is asked so that tests
// can check it. Replace a class here by the application's own when it lands.
#pragma once

// A position or direction of four floats (w is 1.0 for positions).
struct CPosition3D {
    float x, y, z, w;
};

class CGameObjectCreate : public CObject {
    DECLARE_DYNAMIC(CGameObjectCreate)
public:
    CGameObjectCreate() : m_id(0) {}
    explicit CGameObjectCreate(int id) : m_id(id) {}
    int m_id;
};

// Base of every object that the server names by a game object id.
class CGameObject : public CObject {
    DECLARE_DYNCREATE(CGameObject)
public:
    CGameObject() : m_id(0) {}

    virtual int GetID() const { return m_id; }
    virtual void SetID(int id) { m_id = id; }
    virtual void GetPosition(CPosition3D& out) const;
    virtual int GetIntQuery() const { return -1; }
    virtual BOOL GetFlagQuery() const { return FALSE; }
    virtual void Create(const CGameObjectCreate* record) { SetID(record->m_id); }
    // Frees what the object holds (models); the object stays.
    virtual void OnRemove() {}
    // Deletes the object when CanDelete allows it.
    virtual void Release();
    virtual void ClearID() { m_id = 0; }
    virtual BOOL CanDelete() const { return FALSE; }

protected:
    int m_id;
};

// Creates an object of the class and lets it take the record; NULL when the
// class cannot create objects or is not a game object class.
CGameObject* CreateGameObject(CRuntimeClass* objectClass, const CGameObjectCreate* record);

// Id -> object. With the owns-objects flag on, the map releases its objects
// when it is destroyed.
class CGameObjectMap : public CMap<int, int, CGameObject*, CGameObject*> {
    DECLARE_DYNAMIC(CGameObjectMap)
public:
    CGameObjectMap() : m_ownsObjects(FALSE) {}
    ~CGameObjectMap();

    void SetOwnsObjects(BOOL owns) { m_ownsObjects = owns; }
    BOOL OwnsObjects() const { return m_ownsObjects; }

    // FALSE when absent; else the entry leaves first, then the object gets
    // OnRemove and Release.
    BOOL Remove(int id);
    // Takes the entry out without releasing the object; NULL when absent.
    CGameObject* Detach(int id);
    // OnRemove and Release for every object in walk order, then empty.
    void DestroyAll();

private:
    BOOL m_ownsObjects;
};

// The value stored under the key of an int-keyed pointer map, or NULL.
template <class MAP>
typename MAP::BASE_VALUE MapFindPtr(const MAP& map, typename MAP::BASE_ARG_KEY key) {
    typename MAP::BASE_VALUE value = NULL;
    if (!map.Lookup(key, value)) return NULL;
    return value;
}

// Class of an item or record id: id / 100000.
inline int GetIdClass(DWORD id) { return (int)(id / 100000); }

// The deck-battle state of the game core.
class CDeckBattleInfo {
public:
    CDeckBattleInfo() : m_running(FALSE), m_resets(0) {}
    BOOL IsRunning() const { return m_running; }
    void Reset() { m_running = FALSE; ++m_resets; }
    BOOL m_running;
    int m_resets;
};

// The character outline cache: two appearance caches (land and sea) and a
// second pair, keyed by game object id, each entry with a version byte.
class CMvCharaCache {
public:
    class CCache {
    public:
        void SetAt(DWORD id, BYTE version) { m_versions[id] = version; }
        BOOL Lookup(DWORD id, BYTE& version) const { return m_versions.Lookup(id, version); }
        INT_PTR GetCount() const { return m_versions.GetCount(); }
        void RemoveAll() { m_versions.RemoveAll(); }
        // Drops the records of player characters (ids below 0x1000000).
        void RemovePlayerRecords();

    private:
        CMap<DWORD, DWORD, BYTE, BYTE> m_versions;
    };

    CCache m_appearance[2];
    CCache m_second[2];

    void RemoveAll();
    void RemovePlayerRecords();
};

// The application's test of its two event players: TRUE while either runs a
// script.
BOOL IsAppEventRunning();
void SetAppEventRunning(BOOL running);

// Profile integers of the application (section, key). Without an application
// object they live in memory.
int ReadProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
void WriteProfileInt(LPCSTR section, LPCSTR key, int value);
