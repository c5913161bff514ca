// Objects the server names by a game object id (characters, field objects),
// their creation record and factory, and the id-keyed maps that hold them.
#pragma once

// A position or direction of four floats (w is 1.0 for positions).
struct CPosition3D {
    float x, y, z, w;
};

class CGameObjectCreate : public CObject
{
    DECLARE_DYNAMIC(CGameObjectCreate)

public:
    CGameObjectCreate() : m_nID(0) {}
    virtual ~CGameObjectCreate() {}

    int m_nID;  // filled by the caller before the record is passed on
};

class CGameObject : public CObject
{
    DECLARE_DYNCREATE(CGameObject)

public:
    CGameObject() : m_nID(0) {}
    virtual ~CGameObject() {}

    virtual int GetID() const { return m_nID; }
    virtual void SetID(int id) { m_nID = id; }
    virtual void GetPosition(float& x, float& y, float& z, float& w) const;
    virtual void Create(const CGameObjectCreate* record);
    // TRUE once the object has what it needs to be shown.
    virtual BOOL IsReady() const { return FALSE; }
    virtual void OnRemove() {}
    // Deletes the object when CanDelete answers TRUE.
    virtual void Release();
    virtual void ClearID() { m_nID = 0; }
    // FALSE here; objects that somebody else owns (the player's own
    // character) keep answering FALSE.
    virtual BOOL CanDelete() const { return FALSE; }

protected:
    int m_nID;
};

// The base of everything the game places in the world for the server's sake
// (characters, the field objects of harbor battles); creatable by class.
class CMvObject : public CGameObject
{
    DECLARE_DYNCREATE(CMvObject)

public:
    CMvObject() {}
    virtual ~CMvObject() {}
};

// The position of a game object as four floats.
inline CPosition3D GetObjectPosition(const CGameObject& object)
{
    CPosition3D position;
    object.GetPosition(position.x, position.y, position.z, position.w);
    return position;
}

// An object of the class with Create(record) called; NULL when the class
// cannot create one (or creates something that is not a game object).
CGameObject* CreateGameObject(CRuntimeClass* objectClass, const CGameObjectCreate* record);

// The value stored under the key, or NULL when the key is absent (a stored
// NULL answers the same).
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE MapFindPtr(const CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>& map, ARG_KEY key)
{
    VALUE value = NULL;
    return map.Lookup(key, value) ? value : NULL;
}

class CGameObjectMap : public CMap<int, int, CGameObject*, CGameObject*>
{
    DECLARE_DYNAMIC(CGameObjectMap)

public:
    static const UINT kHashTableSize = 17;
    static const INT_PTR kBlockSize = 10;

    CGameObjectMap();
    virtual ~CGameObjectMap();

    // Stores or replaces; a replaced object is not released.
    void SetAt(int id, CGameObject* object) { CMap::SetAt(id, object); }
    CGameObject* Find(int id) const { return MapFindPtr(*this, id); }
    // Takes the entry out first, then OnRemove and Release; FALSE when absent.
    BOOL Remove(int id);
    // OnRemove and Release of every object in the map's order, then empties it.
    void DestroyAll();

    BOOL m_bOwnsObjects;  // destruction runs DestroyAll first
};

// One typed map per object class.
template <class TYPE>
class CGameObjectMapTemplate : public CGameObjectMap
{
public:
    TYPE* Find(int id) const { return static_cast<TYPE*>(CGameObjectMap::Find(id)); }
    void SetAt(int id, TYPE* object) { CGameObjectMap::SetAt(id, object); }
};
