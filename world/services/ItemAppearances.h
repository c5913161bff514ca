// The item appearance table as the world state reaches it: per item id the
// model part that shows the item on a character. The table itself lives with
// the scenes' records (scenes/records/ItemAppearanceTable.h).
#pragma once

struct SItemAppearance
{
    DWORD itemId;
    WORD appearance;  // the model part number
    WORD extra;
};

class IItemAppearanceTable
{
public:
    virtual ~IItemAppearanceTable() {}
    // Data file 65; TRUE only when the file opened and every record was read.
    virtual BOOL LoadItemAppearances() = 0;
    virtual void ClearItemAppearances() = 0;
    // NULL when the id is not in the table.
    virtual const SItemAppearance* FindItemAppearance(DWORD itemId) const = 0;
};
