#include "platform/pch.h"

#include "login/dialogs/StatupInfoModelChild.h"

#include <stdlib.h>

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "login/dialogs/CharaMakeModelChild.h"
#include "login/select/CharaMakeParam.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MotionSubstitution.h"
#include "models/character/MvCharacterModel.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CStatupInfoModelChild, CMvBaseWindow)

namespace {

const DWORD kChildStyle = 0x20;
const int kChildKind = 1;
const D3DXVECTOR4 kFirstPosition(-2.0f, -96.0f, 58.0f, 1.0f);
const D3DXVECTOR4 kCloserPosition(-2.0f, -80.0f, 58.0f, 1.0f);
const D3DXVECTOR4 kFacing(-0.407f, 0.0f, 0.914f, 0.0f);
const int kCloserRecord = 11;
const float kFieldOfView = 0.7853982f;
const float kNear = 1.0f;
const float kFar = 100000.0f;
const float kEyeDistance = 340.0f;
const float kCloserEyeDistance = 300.0f;

// A built-in look: the first 16 bytes of a record plus the high body byte,
// and the two equipment items with their colours.
struct SBuiltInLook
{
    BYTE look[17];
    DWORD itemA;
    BYTE colorA[3];
    DWORD itemB;
    BYTE colorB[3];
};

const SBuiltInLook kBuiltInLookTable[CStatupInfoModelChild::kBuiltInLooks] = {
    {{2, 0xCA, 0xB6, 0xAE, 0, 0, 0, 1, 6, 6, 0xC8, 0x82, 0x6E, 0, 0, 0, 0},
     801, {0xB4, 0xB4, 0xB4}, 801, {0xB4, 0xB4, 0xB4}},
    {{5, 0xCA, 0xB6, 0xAE, 0, 0, 0, 1, 0, 13, 0xCA, 0xCA, 0x40, 0, 0, 0, 0},
     700, {0x80, 0x40, 0x40}, 102700, {0xFF, 0x80, 0x80}},
    {{7, 0xF0, 0xF0, 0xDE, 0, 0, 0, 1, 7, 13, 0xE6, 0xAA, 0xF0, 0, 0, 0, 0},
     5404, {0xFF, 0xB4, 0xFF}, 105900, {0xFF, 0xB4, 0xFF}},
};

// A value from 0 to n inclusive, as the application draws them.
int DrawUpTo(int n)
{
    return (int)((LONGLONG)rand() * ((LONGLONG)n + 1) / 32768);
}

// The look id of an item in the application's item look table (0 when the
// table does not know it).
WORD ItemLookId(DWORD itemId)
{
    WORD lookId = 0;
    return FindItemLookId(itemId, lookId) ? lookId : 0;
}

void SetEntry(SCharaLookEntry& entry, WORD id, const BYTE* color, BYTE fourth)
{
    entry.index = id;
    entry.red = color[0];
    entry.green = color[1];
    entry.blue = color[2];
    entry.fourth = fourth;
}

// The first 16 bytes of a record and the high body byte into a look.
void UnpackLook(SCharaLook& look, const BYTE* bytes, BYTE highBody)
{
    look.Clear();
    SetEntry(look.entries[0], (WORD)(bytes[0] | (highBody << 8)), bytes + 1, 0xFF);
    look.entries[1].index = (WORD)(bytes[7] * 1000 + bytes[8]);
    SetEntry(look.entries[2], bytes[9], bytes + 10, 0xFF);
}

}  // namespace

CStatupInfoModelChild::CStatupInfoModelChild()
    : m_bRebuild(TRUE), m_pModel(NULL), m_pCamera(NULL), m_nModelIndex(0), m_position(kFirstPosition)
{
}

CStatupInfoModelChild::~CStatupInfoModelChild()
{
    ClearModelList();
    delete m_pModel;
    delete m_pCamera;
}

int CStatupInfoModelChild::LoadModelList()
{
    ClearModelList();
    CString path;
    if (!GetDataFileName(kDataFileIndex, path))
        return -1;
    CMemPackReadFile file;
    if (!file.Open(path))
        return -1;
    const DWORD count = file.ReadDword();
    // The count must fit in what the file holds before anything is made for it.
    if (file.IsFailed() || count > file.GetRemaining() / sizeof(SStartupModel) || count > INT_MAX) {
        file.Close();
        return -1;
    }
    m_records.SetSize((INT_PTR)count);
    for (DWORD i = 0; i < count; ++i) {
        SStartupModel* record = new SStartupModel;
        if (!file.ReadBytes(record, sizeof(SStartupModel))) {
            delete record;
            m_records.SetSize((INT_PTR)i);
            file.Close();
            ClearModelList();
            return -1;
        }
        m_records[(INT_PTR)i] = record;
    }
    file.Close();
    return (int)count;
}

void CStatupInfoModelChild::ClearModelList()
{
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        delete m_records[i];
    m_records.RemoveAll();
}

void CStatupInfoModelChild::SetLookFromRecord(const SStartupModel& record)
{
    UnpackLook(m_look, reinterpret_cast<const BYTE*>(&record), 0);
    m_equipLook.Clear();
    SetEntry(m_equipLook.entries[0], ItemLookId(record.itemA), record.itemAColor, 0xFF);
    SetEntry(m_equipLook.entries[1], ItemLookId(record.itemB), record.itemBColor, 0xFF);
}

void CStatupInfoModelChild::SetBuiltInLook(int index)
{
    const SBuiltInLook& builtIn = kBuiltInLookTable[index];
    UnpackLook(m_look, builtIn.look, builtIn.look[16]);
    m_equipLook.Clear();
    SetEntry(m_equipLook.entries[0], ItemLookId(builtIn.itemA), builtIn.colorA, 0xFF);
    SetEntry(m_equipLook.entries[1], ItemLookId(builtIn.itemB), builtIn.colorB, 0xFF);
}

void CStatupInfoModelChild::ChooseLook()
{
    m_bRebuild = TRUE;
    delete m_pModel;
    m_pModel = NULL;
    m_position = kFirstPosition;
    const int n = LoadModelList();
    if (n > 0) {
        m_nModelIndex = DrawUpTo(n - 1);
        if (m_nModelIndex >= n)
            m_nModelIndex = n - 1;
        SetLookFromRecord(*m_records[m_nModelIndex]);
    } else {
        m_nModelIndex = DrawUpTo(210) / 100;
        if (m_nModelIndex >= kBuiltInLooks)
            m_nModelIndex = kBuiltInLooks - 1;
        SetBuiltInLook(m_nModelIndex);
    }
}

BOOL CStatupInfoModelChild::Create(POINT pos, UINT id, CDxWindow* parent)
{
    ChooseLook();
    if (m_pCamera == NULL)
        m_pCamera = new CCamera;
    const RECT rect = {pos.x, pos.y, pos.x + kWidth, pos.y + kHeight};
    return CDxWindow::Create(&rect, kChildKind, kChildStyle, id, parent);
}

void CStatupInfoModelChild::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pCamera == NULL)
        return;
    m_pCamera->SetProjection(kFieldOfView, 1.0f, kNear, kFar);
    float distance = kEyeDistance;
    if (m_nModelIndex == kCloserRecord) {
        distance = kCloserEyeDistance;
        m_position = kCloserPosition;
    }
    const D3DXVECTOR4 eye(0.0f, 0.0f, distance, 1.0f);
    const D3DXVECTOR4 target(0.0f, 0.0f, 0.0f, 1.0f);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    m_pCamera->SetLookAt(&eye, &target, &up);
}

void CStatupInfoModelChild::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    if (m_bRebuild) {
        if (m_pModel == NULL)
            m_pModel = new CMvCharacterModel(FALSE);
        const SCharaLookEntry* look = m_look.entries;
        const SCharaLookEntry* equip = m_equipLook.entries;
        m_pModel->SetBody(look[0].index);
        m_pModel->SetColoredPartA(look[1].index, look[0].GetColor());
        m_pModel->SetPart(3, equip[1].index);
        m_pModel->SetColoredPartB(look[2].index, look[2].GetColor());
        m_pModel->SetPart(2, equip[0].index);
        m_pModel->SetPart(4, equip[2].index);
        m_pModel->SetPart(5, equip[3].index);
        const int weapon = m_pModel->GetPartId(CMvCharacterModel::kSlotRightHand);
        if (m_pModel->GetMotionController() != NULL)
            m_pModel->GetMotionController()->PlayMotion(m_pModel, GetWeaponMotion(weapon > 0 ? weapon : 0, 0),
                                                        FALSE, FALSE);
        m_pModel->ResetCloth();
        m_bRebuild = FALSE;
    }
    if (m_pModel != NULL) {
        m_pModel->SetPositionDirection(&m_position, &kFacing);
        m_pModel->Update((float)elapsedMs * 0.001f);
    }
}

void CStatupInfoModelChild::Draw()
{
    C3DDevice* device = GetCurrent3DDevice();
    RECT rect;
    if (m_pModel != NULL && m_pCamera != NULL && device != NULL && device->GetD3DDevice() != NULL &&
        GetPreviewTargetRect(*this, &rect)) {
        // The start-up view draws without multi-sampling.
        CPreviewDrawScope scope(device, m_pCamera, rect, FALSE);
        if (scope.IsDrawing()) {
            m_pModel->Render(device);
            m_pModel->RenderTranslucent(device);
        }
    }
    CMvBaseWindow::Draw();
}

void CStatupInfoModelChild::OnDestroy()
{
    m_bRebuild = FALSE;
    ReleasePreviewCamera(m_pCamera);
    delete m_pModel;
    m_pModel = NULL;
    CMvBaseWindow::OnDestroy();
}

int GetWeaponMotion(int weaponId, int motion)
{
    if (weaponId < 0 || weaponId > 0xFFFF)
        return motion;
    return RemapMotionForBody((uint16_t)weaponId, motion);
}
