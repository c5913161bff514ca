// The base of the scenes' tables of models by object id. The character, ship
// and fixed-model tables derive from it; a table that owns its models deletes
// them when it goes.
#pragma once

class CModelObject;

class CModelObjectTableBase : public CMap<int, int, CModelObject*, CModelObject*>
{
    DECLARE_DYNAMIC(CModelObjectTableBase)

public:
    CModelObjectTableBase();
    ~CModelObjectTableBase() override;

    CModelObject* Find(int id) const;
    // Enters or replaces the id's entry; a replaced model is not deleted.
    void Set(int id, CModelObject* model);
    // Takes the id's model out of the table without deleting it; NULL when absent.
    CModelObject* Remove(int id);
    // Removes the id's entry and deletes its model; FALSE when the id is absent.
    BOOL Delete(int id);
    // Deletes every model, then empties the table.
    void DeleteAll();

    BOOL IsOwningModels() const { return m_bOwnsModels; }
    void SetOwningModels(BOOL owns) { m_bOwnsModels = owns; }

protected:
    BOOL m_bOwnsModels;
};
