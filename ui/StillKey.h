// Still keys: which still set, group and number show a game object's picture.
// Each function fills the key and returns TRUE when the key is valid.
#pragma once

struct SStillKey
{
    int set;  // slot of GetStillSets, 0 to 14
    UINT group;
    UINT number;
};

BOOL GetStillKey(SStillKey* key, int number);
BOOL GetItemStillKey(SStillKey* key, int itemId);
BOOL GetFlowItemStillKey(SStillKey* key, int n);
BOOL GetStillKey99(SStillKey* key, int number);
BOOL GetStillKey5(SStillKey* key, int number);
BOOL GetStillKey900(SStillKey* key);
BOOL GetStillKey901(SStillKey* key);
BOOL GetStillKey2401(SStillKey* key);
BOOL GetStillKey1200(SStillKey* key, int n);
BOOL GetStillKey15(SStillKey* key, int code);
BOOL GetStillKey20(SStillKey* key, int n);
BOOL GetStillKey22(SStillKey* key, int n);
BOOL GetStillKey23(SStillKey* key, int n);
BOOL GetStillKey24(SStillKey* key, int n);
BOOL GetSet0StillKey2(SStillKey* key, int n);
BOOL GetLoreStillKey(SStillKey* key, int id, BOOL fromLore);

// The lore table's picture numbers: the application registers the lookup;
// FALSE (or none registered) means no lore record for the id.
typedef BOOL (*PLorePictureLookup)(int loreId, WORD* picture);
void SetLorePictureLookup(PLorePictureLookup lookup);
