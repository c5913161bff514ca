// The right half of the start-up information dialog: a character, dressed
// from a randomly chosen record of data file 27 (or one of three built-in
// looks when the file gives none), standing in its own viewport and playing
// its idle motion.
#pragma once

#include <d3dx9math.h>

#include "models/character/CharaLook.h"
#include "ui/MvBaseWindow.h"

class CCamera;
class CMvCharacterModel;

// One record of data file 27, as stored (32 bytes).
#pragma pack(push, 1)
struct SStartupModel
{
    BYTE body;            // low byte of the body id
    BYTE colorA[3];       // first byte lowest
    BYTE unused4[3];
    BYTE partAThousands;  // part A = thousands x 1000 + units
    BYTE partAUnits;
    BYTE partB;
    BYTE colorB[3];
    BYTE unused13[3];
    DWORD itemA;          // little-endian
    BYTE itemAColor[3];
    BYTE unused23;
    DWORD itemB;
    BYTE itemBColor[3];
    BYTE unused31;
};
#pragma pack(pop)

static_assert(sizeof(SStartupModel) == 32, "start-up model records are 32 bytes");

class CStatupInfoModelChild : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CStatupInfoModelChild)

public:
    enum
    {
        kWidth = 342,
        kHeight = 552,
        kDataFileIndex = 27,
        kBuiltInLooks = 3,
    };

    CStatupInfoModelChild();
    ~CStatupInfoModelChild() override;

    // Chooses the look, then creates the window.
    BOOL Create(POINT pos, UINT id, CDxWindow* parent);
    // The record count of data file 27, or -1 when it cannot be read whole.
    int LoadModelList();
    void ClearModelList();

    void OnCreate() override;
    void Update(DWORD elapsedMs) override;
    void Draw() override;
    void OnDestroy() override;
    void CreateFrameBrush() override {}

    int GetModelIndex() const { return m_nModelIndex; }
    int GetRecordCount() const { return (int)m_records.GetSize(); }
    const SStartupModel* GetRecord(int i) const { return m_records[i]; }
    const SCharaLook& GetLook() const { return m_look; }
    const SCharaEquipLook& GetEquipLook() const { return m_equipLook; }
    const D3DXVECTOR4& GetPosition() const { return m_position; }
    CMvCharacterModel* GetModel() const { return m_pModel; }
    CCamera* GetCamera() const { return m_pCamera; }
    BOOL NeedsRebuild() const { return m_bRebuild; }

private:
    void ChooseLook();
    void SetLookFromRecord(const SStartupModel& record);
    void SetBuiltInLook(int index);

    BOOL m_bRebuild;
    CMvCharacterModel* m_pModel;
    CCamera* m_pCamera;
    SCharaLook m_look;
    SCharaEquipLook m_equipLook;
    CArray<SStartupModel*> m_records;
    int m_nModelIndex;
    D3DXVECTOR4 m_position;
};

// The motion played for a base motion with weapon model `weaponId`.
int GetWeaponMotion(int weaponId, int motion);
