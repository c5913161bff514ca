// Still keys of game objects, as one table.
#include <gtest/gtest.h>

#include <functional>

#include "ui/StillKey.h"

namespace {

BOOL LoreFive(int id, WORD* picture)
{
    if (id != 5)
        return FALSE;
    *picture = 77;
    return TRUE;
}

}  // namespace

TEST(StillKeyTest, KeysOfGameObjects)
{
    struct SCase
    {
        const char* name;
        std::function<BOOL(SStillKey*)> make;
        BOOL valid;
        SStillKey key;  // expected (the key starts as {9, 9, 9})
    };
    const SCase cases[] = {
        {"plain", [](SStillKey* k) { return GetStillKey(k, 42); }, TRUE, {0, 0, 42}},
        {"item of class 14", [](SStillKey* k) { return GetItemStillKey(k, 1400100); }, TRUE, {1, 14, 1400100}},
        {"item of class 16", [](SStillKey* k) { return GetItemStillKey(k, 1600007); }, TRUE, {2, 0, 1600007}},
        {"item of class 27", [](SStillKey* k) { return GetItemStillKey(k, 2700001); }, FALSE, {9, 9, 9}},
        {"flow item 0", [](SStillKey* k) { return GetFlowItemStillKey(k, 0); }, TRUE, {1, 14, 1400100}},
        {"flow item 3", [](SStillKey* k) { return GetFlowItemStillKey(k, 3); }, TRUE, {1, 14, 1400400}},
        {"flow item 4", [](SStillKey* k) { return GetFlowItemStillKey(k, 4); }, FALSE, {9, 9, 0}},
        {"group 99", [](SStillKey* k) { return GetStillKey99(k, 7); }, TRUE, {2, 99, 7}},
        {"group 5", [](SStillKey* k) { return GetStillKey5(k, 3); }, TRUE, {2, 5, 3}},
        {"900", [](SStillKey* k) { return GetStillKey900(k); }, TRUE, {2, 99, 900}},
        {"901", [](SStillKey* k) { return GetStillKey901(k); }, TRUE, {2, 99, 901}},
        {"2401", [](SStillKey* k) { return GetStillKey2401(k); }, TRUE, {2, 99, 2401}},
        {"1200 + 1", [](SStillKey* k) { return GetStillKey1200(k, 1); }, TRUE, {2, 99, 1201}},
        {"1200 + 32", [](SStillKey* k) { return GetStillKey1200(k, 32); }, TRUE, {2, 99, 1232}},
        {"1200 + 0", [](SStillKey* k) { return GetStillKey1200(k, 0); }, FALSE, {2, 99, 1201}},
        {"1200 + 33", [](SStillKey* k) { return GetStillKey1200(k, 33); }, FALSE, {2, 99, 1201}},
        {"code 42", [](SStillKey* k) { return GetStillKey15(k, 42); }, TRUE, {2, 15, 8}},
        {"code 121", [](SStillKey* k) { return GetStillKey15(k, 121); }, TRUE, {2, 15, 7}},
        {"unknown code", [](SStillKey* k) { return GetStillKey15(k, 43); }, FALSE, {2, 15, 9}},
        {"group 20 at 512", [](SStillKey* k) { return GetStillKey20(k, 512); }, TRUE, {2, 20, 512}},
        {"group 20 at 513", [](SStillKey* k) { return GetStillKey20(k, 513); }, FALSE, {2, 20, 1}},
        {"group 22 at 0", [](SStillKey* k) { return GetStillKey22(k, 0); }, FALSE, {2, 22, 1}},
        {"group 23", [](SStillKey* k) { return GetStillKey23(k, 1000); }, TRUE, {2, 23, 1000}},
        {"group 24 at -1", [](SStillKey* k) { return GetStillKey24(k, -1); }, FALSE, {2, 24, 1}},
        {"set 0 group 2", [](SStillKey* k) { return GetSet0StillKey2(k, 6); }, TRUE, {0, 2, 6}},
        {"set 0 group 2 at 0", [](SStillKey* k) { return GetSet0StillKey2(k, 0); }, FALSE, {0, 2, 1}},
        {"lore 1", [](SStillKey* k) { return GetLoreStillKey(k, 1, FALSE); }, TRUE, {2, 31, 1}},
        {"lore 0", [](SStillKey* k) { return GetLoreStillKey(k, 0, FALSE); }, TRUE, {2, 31, 1}},
        {"lore 5", [](SStillKey* k) { return GetLoreStillKey(k, 5, FALSE); }, TRUE, {2, 31, 5}},
        {"lore record", [](SStillKey* k) { return GetLoreStillKey(k, 5, TRUE); }, TRUE, {2, 11, 77}},
        {"no lore record", [](SStillKey* k) { return GetLoreStillKey(k, 6, TRUE); }, TRUE, {9, 9, 9}},
    };
    SetLorePictureLookup(LoreFive);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SStillKey key = {9, 9, 9};
        EXPECT_EQ(c.valid, c.make(&key));
        EXPECT_EQ(c.key.set, key.set);
        EXPECT_EQ(c.key.group, key.group);
        EXPECT_EQ(c.key.number, key.number);
    }
    SetLorePictureLookup(NULL);
}
