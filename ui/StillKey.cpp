#include "ui/StillKey.h"

#include "world/services/AppServices.h"

namespace {

const int kItemClassNoPicture = 27;
const int kItemClassSet2 = 16;

PLorePictureLookup g_lorePictureLookup = NULL;

BOOL Fill(SStillKey* key, int set, UINT group, UINT number, BOOL valid)
{
    key->set = set;
    key->group = group;
    key->number = number;
    return valid;
}

// {2, group, n} for n from 1 to last; otherwise {2, group, 1} and FALSE.
BOOL FillSet2Range(SStillKey* key, UINT group, int n, int last)
{
    const BOOL valid = n >= 1 && n <= last;
    return Fill(key, 2, group, valid ? n : 1, valid);
}

}  // namespace

BOOL GetStillKey(SStillKey* key, int number) { return Fill(key, 0, 0, number, TRUE); }

BOOL GetItemStillKey(SStillKey* key, int itemId)
{
    const int itemClass = GetIdClass(static_cast<DWORD>(itemId));
    if (itemClass == kItemClassNoPicture)
        return FALSE;
    if (itemClass == kItemClassSet2)
        return Fill(key, 2, 0, itemId, TRUE);
    return Fill(key, 1, itemClass, itemId, TRUE);
}

BOOL GetFlowItemStillKey(SStillKey* key, int n)
{
    if (n < 0 || n > 3)
        return Fill(key, key->set, key->group, 0, FALSE);
    return Fill(key, 1, 14, 1400100 + 100 * n, TRUE);
}

BOOL GetStillKey99(SStillKey* key, int number) { return Fill(key, 2, 99, number, TRUE); }
BOOL GetStillKey5(SStillKey* key, int number) { return Fill(key, 2, 5, number, TRUE); }
BOOL GetStillKey900(SStillKey* key) { return Fill(key, 2, 99, 900, TRUE); }
BOOL GetStillKey901(SStillKey* key) { return Fill(key, 2, 99, 901, TRUE); }
BOOL GetStillKey2401(SStillKey* key) { return Fill(key, 2, 99, 2401, TRUE); }

BOOL GetStillKey1200(SStillKey* key, int n)
{
    const BOOL valid = n >= 1 && n <= 32;
    return Fill(key, 2, 99, valid ? 1200 + n : 1201, valid);
}

BOOL GetStillKey15(SStillKey* key, int code)
{
    static const int kCodes[][2] = {{42, 8}, {72, 1}, {73, 2}, {74, 3}, {78, 4}, {81, 5}, {82, 6}, {121, 7}};
    key->set = 2;
    key->group = 15;
    for (const auto& entry : kCodes) {
        if (entry[0] == code) {
            key->number = entry[1];
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetStillKey20(SStillKey* key, int n) { return FillSet2Range(key, 20, n, 512); }
BOOL GetStillKey22(SStillKey* key, int n) { return FillSet2Range(key, 22, n, 0x7FFFFFFF); }
BOOL GetStillKey23(SStillKey* key, int n) { return FillSet2Range(key, 23, n, 0x7FFFFFFF); }
BOOL GetStillKey24(SStillKey* key, int n) { return FillSet2Range(key, 24, n, 0x7FFFFFFF); }

BOOL GetSet0StillKey2(SStillKey* key, int n)
{
    const BOOL valid = n >= 1;
    return Fill(key, 0, 2, valid ? n : 1, valid);
}

BOOL GetLoreStillKey(SStillKey* key, int id, BOOL fromLore)
{
    if (!fromLore) {
        Fill(key, 2, 31, id > 1 ? id : 1, TRUE);
        return TRUE;
    }
    WORD picture = 0;
    if (g_lorePictureLookup != NULL && g_lorePictureLookup(id, &picture))
        Fill(key, 2, 11, picture, TRUE);
    return TRUE;
}

void SetLorePictureLookup(PLorePictureLookup lookup) { g_lorePictureLookup = lookup; }
