#include "platform/pch.h"

#include "login/create/CharaBody.h"

#include "data/SoundEffects.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/objects/ShapeTests.h"
#include "login/dialogs/CharaMakeModelChild.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "login/select/CharaSelectHost.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelTables.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CCharaBody, CMvBaseWindow)

namespace {

const float kFieldOfView = 0.175f;
const float kNear = 1000.0f;
const float kFar = 10000.0f;
const float kCylinderRadius = 20.0f;
const float kDefaultHeight = 160.0f;
const int kHeightLowConnector = 0;
const int kHeightHighConnector = 9;
// Place indexes the creation data may name; anything else is ignored.
const int kLastPlace = 254;
const WORD kClickSound = 1536;

const D3DXVECTOR4 kNoPlace(0.0f, 0.0f, 0.0f, 1.0f);
const D3DXVECTOR4 kNoDirection(0.0f, 0.0f, 1.0f, 0.0f);

}  // namespace

CCharaBody::CCharaBody() : m_nSelection(0), m_bDirty(FALSE), m_pCamera(NULL) {}

CCharaBody::~CCharaBody()
{
    ReleaseBodies();
    delete m_pCamera;
}

void CCharaBody::CreateBodies(CList<CCharaMakeParam>& params)
{
    for (POSITION pos = params.GetHeadPosition(); pos != NULL;) {
        const CCharaMakeParam& param = params.GetNext(pos);
        CInfo info;
        info.pModel = new CMvCharacterModel(FALSE);
        info.pParam = &param;
        m_bodies.AddTail(info);
    }
    m_bDirty = TRUE;
}

void CCharaBody::ReleaseBodies()
{
    while (!m_bodies.IsEmpty()) {
        CInfo info = m_bodies.RemoveHead();
        delete info.pModel;
    }
}

D3DXVECTOR4 CCharaBody::GetPlace(int i) const
{
    if (i < 0 || i >= (int)m_places.GetSize())
        return kNoPlace;
    return m_places[i];
}

D3DXVECTOR4 CCharaBody::GetDirection(int i) const
{
    if (i < 0 || i >= (int)m_directions.GetSize())
        return kNoDirection;
    return m_directions[i];
}

CMvCharacterModel* CCharaBody::GetBodyModel(int i) const
{
    int k = 0;
    for (POSITION pos = m_bodies.GetHeadPosition(); pos != NULL; ++k) {
        const CInfo& info = m_bodies.GetNext(pos);
        if (k == i)
            return info.pModel;
    }
    return NULL;
}

float CCharaBody::GetBodyHeight(int i) const
{
    CMvCharacterModel* model = GetBodyModel(i);
    if (model == NULL)
        return kDefaultHeight;
    const CModelNode* low = model->GetNodeMatrix(GetPartConnectIndex(model->GetBodyId(), kHeightLowConnector));
    const CModelNode* high = model->GetNodeMatrix(GetPartConnectIndex(model->GetBodyId(), kHeightHighConnector));
    if (low == NULL || high == NULL)
        return kDefaultHeight;
    return fabsf(high->m_world._42 - low->m_world._42);
}

int CCharaBody::HitTest(const POINT* clientPt)
{
    if (clientPt == NULL || m_pCamera == NULL || !IsActive())
        return -1;
    const RECT& client = GetClientRect();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return -1;
    D3DXVECTOR4 ray[2];
    ray[0] = m_pCamera->GetEye();
    ray[0].w = 1.0f;
    m_pCamera->GetScreenRay(&ray[1], clientPt->x, clientPt->y, (UINT)width, (UINT)height);
    const int count = GetBodyCount();
    for (int i = 0; i < count; ++i) {
        SCylinder cylinder;
        cylinder.base = GetPlace(i);
        cylinder.axis = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
        cylinder.length = GetBodyHeight(i);
        cylinder.radius = kCylinderRadius;
        if (RayHitsCylinder(&cylinder, ray))
            return i;
    }
    return -1;
}

void CCharaBody::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pCamera == NULL)
        m_pCamera = new CCamera;
    m_pCamera->SetProjection(kFieldOfView, 1.0f, kNear, kFar);
    const D3DXVECTOR4 eye(0.0f, 0.0f, 300.0f, 1.0f);
    const D3DXVECTOR4 target(0.0f, 0.0f, 0.0f, 1.0f);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    m_pCamera->SetLookAt(&eye, &target, &up);
    ReadPlaces();
}

void CCharaBody::ReadPlaces()
{
    m_places.RemoveAll();
    m_directions.RemoveAll();
    CList<CCharaMakePos> positions;
    GetCharaSelectData().GetStartPositions(positions);
    for (POSITION pos = positions.GetHeadPosition(); pos != NULL;) {
        const CCharaMakePos& p = positions.GetNext(pos);
        // A hostile index would size the arrays past all memory or write
        // before them.
        if (p.place < 0 || p.place > kLastPlace)
            continue;
        while ((int)m_places.GetSize() <= p.place) {
            m_places.Add(kNoPlace);
            m_directions.Add(kNoDirection);
        }
        m_places[p.place] = D3DXVECTOR4(p.pos[0], p.pos[1], p.pos[2], p.pos[3]);
        m_directions[p.place] = D3DXVECTOR4(p.dir[0], p.dir[1], p.dir[2], p.dir[3]);
    }
}

BOOL CCharaBody::OnLButtonDown(UINT, const POINT* pt)
{
    if (m_bDirty)
        return TRUE;
    const int hit = HitTest(pt);
    if (hit < 0)
        return TRUE;
    const int count = GetBodyCount();
    m_nSelection = hit % (count > 1 ? count : 1);
    PlaySoundEffect(kClickSound);
    if (GetParent() != NULL)
        GetParent()->OnCommand(GetId(), kChosenCode, 0);
    return TRUE;
}

void CCharaBody::DressBodies()
{
    ICharaSelectHost* host = GetCharaSelectHost();
    for (POSITION pos = m_bodies.GetHeadPosition(); pos != NULL;) {
        CInfo& info = m_bodies.GetNext(pos);
        if (info.pModel == NULL || info.pParam == NULL)
            continue;
        SCharaLook look;
        SCharaEquipLook equip;
        info.pParam->GetLook(look);
        info.pParam->GetEquipLook(equip);
        host->SetModelLoadFlag(0);
        CMvCharacterModel* model = info.pModel;
        model->SetBody(look.entries[0].index);
        model->SetColoredPartA(look.entries[1].index, look.entries[0].GetColor());
        model->SetPart(3, equip.entries[1].index);
        model->SetColoredPartB(look.entries[2].index, look.entries[2].GetColor());
        model->SetPart(2, equip.entries[0].index);
        model->SetPart(4, equip.entries[2].index);
        model->SetPart(5, equip.entries[3].index);
        host->SetModelLoadFlag(1);
    }
}

void CCharaBody::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    if (m_bDirty && !m_bodies.IsEmpty()) {
        DressBodies();
        m_bDirty = FALSE;
    }
    POINT cursor = CDxWindowManager::GetCursorPoint();
    ScreenToClient(&cursor);
    const int hovered = HitTest(&cursor);
    if (hovered >= 0)
        GetCharaSelectHost()->SetCursorShape(kHoverCursor);
    int i = 0;
    for (POSITION pos = m_bodies.GetHeadPosition(); pos != NULL; ++i) {
        CInfo& info = m_bodies.GetNext(pos);
        CMvCharacterModel* model = info.pModel;
        if (model == NULL)
            continue;
        int motion = i == hovered ? kHoverMotion : 0;
        if (model->GetBodyId() >= 0)
            motion = SubstituteCostumeMotion(model->GetBodyId(), motion);
        if (model->GetMotionController() != NULL)
            model->GetMotionController()->PlayMotion(model, motion, TRUE, FALSE);
        const D3DXVECTOR4 place = GetPlace(i);
        const D3DXVECTOR4 direction = GetDirection(i);
        model->SetPositionDirection(&place, &direction);
        model->Update((float)elapsedMs * 0.001f);
    }
}

void CCharaBody::Draw()
{
    C3DDevice* device = GetCurrent3DDevice();
    RECT rect;
    if (!m_bodies.IsEmpty() && m_pCamera != NULL && device != NULL && device->GetD3DDevice() != NULL &&
        GetPreviewTargetRect(*this, &rect)) {
        CPreviewDrawScope scope(device, m_pCamera, rect, TRUE);
        if (scope.IsDrawing()) {
            for (POSITION pos = m_bodies.GetHeadPosition(); pos != NULL;) {
                CInfo& info = m_bodies.GetNext(pos);
                if (info.pModel != NULL)
                    info.pModel->Render(device);
            }
            for (POSITION pos = m_bodies.GetHeadPosition(); pos != NULL;) {
                CInfo& info = m_bodies.GetNext(pos);
                if (info.pModel != NULL)
                    info.pModel->RenderTranslucent(device);
            }
        }
    }
    CMvBaseWindow::Draw();
}

void CCharaBody::OnDestroy()
{
    ReleasePreviewCamera(m_pCamera);
    ReleaseBodies();
    CMvBaseWindow::OnDestroy();
}
