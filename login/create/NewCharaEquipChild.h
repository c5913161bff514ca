// The equipment page of the creation wizard: a grid of the starting items
// the creation data offers for the chosen job and body type, and a column of
// the four equipment slots (one per item class) with the fixed starting item
// below them. Clicking a candidate equips it in the slot of its class, or
// takes it off when it is equipped; clicking a slot takes its item off.
#pragma once

#include <vector>

#include "login/create/NewCharaChild.h"
#include "ui/command/SelectGridChild.h"

class CStillShadowLampButton;

// One candidate: whether it is one of the record's equipment items, and the
// item with its look id from the item look table. Candidates the table does
// not know are not listed: the preview could not dress the character in them.
struct SNewEquip
{
    DWORD bEquipped;
    DWORD itemId;
    WORD lookId;
};

// The page owns the candidates; the grid keeps pointers to the same ones.
typedef std::vector<SNewEquip*> CNewCharaEquipList;

// One grid cell; its item id is the candidate's index in the page's list
// (a 32-bit value the grid can post, where a pointer would not fit).
class CNewCharaEquipGridChildItem : public CSelectGridItem
{
public:
    enum { kFramePicture = 1076, kEquippedPicture = 551, kLayer = 7 };

    CNewCharaEquipGridChildItem(const SNewEquip* equip, DWORD index);
    void Render(const RECT* cellRect, CDrawPrimitiveLink* link) override;
    const SNewEquip* GetEquip() const { return m_pEquip; }

private:
    const SNewEquip* m_pEquip;
};

class CNewCharaEquipGridChild : public CSelectGridChild
{
    DECLARE_DYNAMIC(CNewCharaEquipGridChild)

public:
    CNewCharaEquipGridChild();
    // One cell per candidate in list order, the scroll position kept.
    void Refill(const CNewCharaEquipList& list);
    void OnItemHover(CSelectGridItem* cell) override;

private:
    CNewCharaEquipList m_list;
};

// The slot column: slot 0 holds the class 1 item, 1 the class 0 item, 2 the
// class 3 item, 3 the class 2 item; the fixed item sits below them.
class CNewCharaEquipSetChild : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CNewCharaEquipSetChild)

public:
    enum
    {
        kSlotCount = 4,
        kSlotButtonId = 12000,
        kFixedButtonId = 12009,
        kStepWithFixed = 56,
        kStepWithoutFixed = 62,
    };

    // The icons' primitive id; their user value is the tip's text id.
    static const DWORD kIconMark = 0x80000000;

    CNewCharaEquipSetChild();
    ~CNewCharaEquipSetChild() override;

    void OnCreate() override;
    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    // The item of each slot (0 when empty).
    void SetSlotItem(int slot, DWORD itemId);
    DWORD GetSlotItem(int slot) const;
    // The slot buttons again, for the slots' present objects.
    void RebuildButtons();
    int GetStep() const { return m_nStep; }
    CStillShadowLampButton* GetSlotButton(int slot) const;
    CStillShadowLampButton* GetFixedButton() const { return m_pFixedButton; }

    // The item class each slot holds.
    static int SlotClass(int slot);

private:
    void DestroyButtons();
    void ShowItemDetail(DWORD itemId, const CDxWindow* button);

    DWORD m_slotItems[kSlotCount];
    CStillShadowLampButton* m_pSlotButtons[kSlotCount];
    CStillShadowLampButton* m_pFixedButton;
    int m_nStep;
};

class CNewCharaEquipChild : public CNewCharaChild
{
    DECLARE_DYNAMIC(CNewCharaEquipChild)

public:
    enum
    {
        kWindowId = 10104,
        kGridId = 10090,
        kSetId = 10091,
    };

    explicit CNewCharaEquipChild(CCharaMakeParam* record);
    ~CNewCharaEquipChild() override;

    BOOL Create(CDxWindow* parent) override;
    using CNewCharaChild::Create;
    void OnCreate() override;
    void OnDestroy() override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    void BuildCandidates();
    void RefreshSet();
    void RefreshGrid();
    // Equips the candidate at index in its class's field, or takes it off;
    // classes above 3 change nothing.
    void ToggleCandidate(DWORD index);
    // Empties the field of the item's class (nothing for 0).
    void TakeOff(DWORD itemId);

    const CNewCharaEquipList& GetCandidates() const { return m_candidates; }
    CNewCharaEquipGridChild& GetGrid() { return m_grid; }
    CNewCharaEquipSetChild& GetSet() { return m_set; }

private:
    void ClearCandidates();

    CNewCharaEquipList m_candidates;
    CNewCharaEquipGridChild m_grid;
    CNewCharaEquipSetChild m_set;
};
