// The item appearances of data file 65 ("0000/bin/idata.bin"): a u32 count
// (at least 1), then per record u32 item id, u16 appearance, u16 extra. Each
// record is its own allocation, owned by the table and mapped by its id; a
// later record of the same id replaces (and frees) the earlier one.
#pragma once

#include "world/services/ItemAppearances.h"

class CItemAppearanceTable : public IItemAppearanceTable
{
public:
    CItemAppearanceTable() {}
    ~CItemAppearanceTable() override { ClearItemAppearances(); }

    BOOL LoadItemAppearances() override;
    void ClearItemAppearances() override;
    const SItemAppearance* FindItemAppearance(DWORD itemId) const override;

    // The records of a file; those read before a failure stay.
    BOOL LoadFrom(LPCSTR path);
    // Takes the record into the table, freeing one it replaces.
    void AddRecord(SItemAppearance* record);
    int GetCount() const { return static_cast<int>(m_records.GetCount()); }

private:
    CItemAppearanceTable(const CItemAppearanceTable&) = delete;
    CItemAppearanceTable& operator=(const CItemAppearanceTable&) = delete;

    CMap<DWORD, DWORD, SItemAppearance*, SItemAppearance*> m_records;
};
