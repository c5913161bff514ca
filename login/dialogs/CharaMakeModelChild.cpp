#include "platform/pch.h"

#include "login/dialogs/CharaMakeModelChild.h"

#include "data/objects/PreviewLights.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "login/select/CharaSelectHost.h"
#include "models/character/MotionSubstitution.h"
#include "models/character/MvCharacterModel.h"
#include "models/character/CharacterModelController.h"
#include "data/MessageText.h"
#include "ui/DxButton.h"
#include "ui/ImageFont.h"
#include "ui/DrawPrimitive.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CCharaMakeFaceModelChild, CStartupWindow)
IMPLEMENT_DYNAMIC(CCharaMakeModelChild, CMvBaseWindow)
IMPLEMENT_DYNAMIC(CCharaEnlargeFace, CStartupWindow)

namespace {

const DWORD kChildStyle = 0x20;
const int kChildKind = 1;
const float kFieldOfView = 0.314f;
const float kNear = 15.0f;
const float kFar = 1000.0f;
const D3DXVECTOR4 kStandingPoint(0.0f, -106.0f, -500.0f, 1.0f);
const D3DXVECTOR4 kFirstDirection(0.0f, 0.0f, 0.1f, 0.0f);
const POINT kFaceViewPos = {51, 0};
const int kFaceInset = 4;
const float kFaceDistance = 4.2f;

void AimDefault(CCamera* camera)
{
    camera->SetProjection(kFieldOfView, 1.0f, kNear, kFar);
    const D3DXVECTOR4 eye(0.0f, 0.0f, 280.0f, 1.0f);
    const D3DXVECTOR4 target(0.0f, 0.0f, 0.0f, 1.0f);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    camera->SetLookAt(&eye, &target, &up);
}

// Draws one model with the preview's camera and lights.
void DrawModelInto(CMvCharacterModel* model, CCamera* camera, const RECT& rect)
{
    C3DDevice* device = GetCurrent3DDevice();
    if (device == NULL || device->GetD3DDevice() == NULL || model == NULL || camera == NULL)
        return;
    device->ApplyCamera();
    CPreviewDrawScope scope(device, camera, rect, TRUE);
    if (scope.IsDrawing()) {
        model->Render(device);
        model->RenderTranslucent(device);
    }
}

}  // namespace

void ReleasePreviewCamera(CCamera*& camera)
{
    C3DDevice* device = GetCurrent3DDevice();
    if (device != NULL && camera != NULL && device->GetCamera() == camera)
        device->SetCamera(NULL);
    delete camera;
    camera = NULL;
}

BOOL GetPreviewTargetRect(const CDxWindow& window, RECT* out)
{
    RECT own, screen;
    window.GetWindowScreenRect(&own);
    CDxWindowManager::GetScreenRect(&screen);
    return IntersectRect(out, &own, &screen);
}

CPreviewDrawScope::CPreviewDrawScope(C3DDevice* device, CCamera* camera, const RECT& rect, BOOL antiAlias)
    : m_pDevice(device), m_pPrevious(NULL), m_bAntiAlias(antiAlias), m_bDrawing(FALSE)
{
    m_pDevice->SetViewport(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_pPrevious = m_pDevice->GetCamera();
    m_pDevice->SetCamera(camera);
    m_savedLights = m_pDevice->GetLights();
    m_pDevice->DisableAllLights();
    ApplyPreviewLights(GetPreviewLightSet(), m_pDevice);
    if (m_bAntiAlias)
        m_pDevice->SetMultiSampleAntiAlias(TRUE);
    m_pDevice->SetZEnable(TRUE);
    m_pDevice->SetZWriteEnable(TRUE);
    m_pDevice->SetFogEnable(FALSE);
    m_pDevice->SetLightingEnable(TRUE);
    m_pDevice->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    m_bDrawing = BeginDeviceScene(m_pDevice->GetD3DDevice());
}

CPreviewDrawScope::~CPreviewDrawScope()
{
    if (m_bDrawing)
        EndDeviceScene(m_pDevice->GetD3DDevice());
    m_pDevice->SetZEnable(FALSE);
    m_pDevice->SetZWriteEnable(FALSE);
    m_pDevice->SetLightingEnable(FALSE);
    if (m_bAntiAlias)
        m_pDevice->SetMultiSampleAntiAlias(FALSE);
    m_pDevice->RestoreLights(m_savedLights);
    m_pDevice->SetCamera(m_pPrevious);
    m_pDevice->SetFullViewport();
}

// ---------------------------------------------------------------------------
// Face view

CCharaMakeFaceModelChild::CCharaMakeFaceModelChild() : m_bRefocus(TRUE), m_pModel(NULL), m_pCamera(NULL) {}

CCharaMakeFaceModelChild::~CCharaMakeFaceModelChild() { ReleasePreviewCamera(m_pCamera); }

BOOL CCharaMakeFaceModelChild::Create(POINT pos, UINT id, CDxWindow* parent)
{
    if (m_pCamera == NULL)
        m_pCamera = new CCamera;
    const RECT rect = {pos.x, pos.y, pos.x + kSize, pos.y + kSize};
    return CDxWindow::Create(&rect, kChildKind, kChildStyle, id, parent);
}

void CCharaMakeFaceModelChild::OnCreate()
{
    CStartupWindow::OnCreate();
    if (m_pCamera != NULL)
        AimDefault(m_pCamera);
}

void CCharaMakeFaceModelChild::OnDestroy()
{
    ReleasePreviewCamera(m_pCamera);
    CStartupWindow::OnDestroy();
}

void CCharaMakeFaceModelChild::UpdateShown(DWORD elapsedMs)
{
    CStartupWindow::UpdateShown(elapsedMs);
    if (!m_bRefocus || m_pModel == NULL || m_pCamera == NULL || m_pModel->GetModelData() == NULL)
        return;
    CMvCharacterPartModel* face = m_pModel->GetPart(0);
    if (face == NULL)
        return;
    D3DXVECTOR4 lo, hi;
    face->GetBoundingBox(&lo, &hi);
    const float cy = (lo.y + hi.y) * 0.5f + m_pModel->GetWorldMatrix()._42;
    const D3DXVECTOR4 eye(0.0f, cy, (hi.y - lo.y) * kFaceDistance + kStandingPoint.z + hi.z, 1.0f);
    const D3DXVECTOR4 target(0.0f, cy, kStandingPoint.z, 1.0f);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    m_pCamera->SetLookAt(&eye, &target, &up);
    m_bRefocus = FALSE;
}

void CCharaMakeFaceModelChild::Draw()
{
    CStartupWindow::Draw();
    RECT rect;
    if (!GetPreviewTargetRect(*this, &rect))
        return;
    InflateRect(&rect, -kFaceInset, -kFaceInset);
    if (m_pModel != NULL && IsWindowVisible() && rect.right > rect.left && rect.bottom > rect.top)
        DrawModelInto(m_pModel, m_pCamera, rect);
}

// ---------------------------------------------------------------------------
// Preview

CCharaMakeModelChild::CCharaMakeModelChild()
    : m_bRebuild(TRUE), m_nMotion(0), m_pModel(NULL), m_pCamera(NULL), m_pLook(NULL), m_pEquipLook(NULL),
      m_nTurning(0)
{
}

CCharaMakeModelChild::~CCharaMakeModelChild()
{
    // The face view must not keep a model it does not own.
    m_faceView.SetModel(NULL);
    delete m_pModel;
    ReleasePreviewCamera(m_pCamera);
}

BOOL CCharaMakeModelChild::Create(POINT pos, UINT id, CDxWindow* parent)
{
    m_bRebuild = TRUE;
    m_nMotion = 0;
    DeleteModel();
    m_pLook = NULL;
    m_pEquipLook = NULL;
    if (m_pCamera == NULL)
        m_pCamera = new CCamera;
    const RECT rect = {pos.x, pos.y, pos.x + kWidth, pos.y + kHeight};
    return CDxWindow::Create(&rect, kChildKind, kChildStyle, id, parent);
}

void CCharaMakeModelChild::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pCamera != NULL)
        AimDefault(m_pCamera);
    if (m_faceView.Create(kFaceViewPos, kFaceViewId, this))
        m_faceView.ShowWindow(1);
}

void CCharaMakeModelChild::SetLook(const SCharaLook* look, const SCharaEquipLook* equipLook)
{
    if (look != NULL && equipLook != NULL) {
        m_look = *look;
        m_equipLook = *equipLook;
        m_pLook = &m_look;
        m_pEquipLook = &m_equipLook;
    } else {
        m_pLook = NULL;
        m_pEquipLook = NULL;
    }
    m_bRebuild = TRUE;
    m_faceView.SetModel(m_pModel);
    m_faceView.SetRefocus(TRUE);
}

void CCharaMakeModelChild::ShowFaceView(BOOL show)
{
    if (m_faceView.IsCreated())
        m_faceView.ShowWindow(show ? 0 : 1);
}

void CCharaMakeModelChild::ResetDirection()
{
    if (m_pModel != NULL)
        m_pModel->SetPositionDirection(&kStandingPoint, &kFirstDirection);
}

void CCharaMakeModelChild::DeleteModel()
{
    // The face view forgets the model before it goes.
    m_faceView.SetModel(NULL);
    m_faceView.SetRefocus(TRUE);
    delete m_pModel;
    m_pModel = NULL;
}

void CCharaMakeModelChild::RebuildModel()
{
    if (m_pLook == NULL || m_pEquipLook == NULL) {
        DeleteModel();
        return;
    }
    if (m_pModel == NULL)
        m_pModel = new CMvCharacterModel(FALSE);
    const SCharaLookEntry* look = m_pLook->entries;
    const SCharaLookEntry* equip = m_pEquipLook->entries;
    ICharaSelectHost* host = GetCharaSelectHost();
    host->SetModelLoadFlag(0);
    m_pModel->SetBody(look[0].index);
    m_pModel->SetColoredPartA(look[1].index, look[0].GetColor());
    m_pModel->SetPart(3, equip[1].index);
    m_pModel->SetColoredPartB(look[2].index, look[2].GetColor());
    m_pModel->SetPart(2, equip[0].index);
    m_pModel->SetPart(4, equip[2].index);
    m_pModel->SetPart(5, equip[3].index);
    m_pModel->SetCarriedItem(equip[4].index, FALSE);
    host->SetModelLoadFlag(1);
    m_pModel->ResetCloth();
    m_faceView.SetModel(m_pModel);
    m_faceView.SetRefocus(TRUE);
    m_pModel->SetPositionDirection(&kStandingPoint, &kFirstDirection);
}

void CCharaMakeModelChild::UpdateShown(DWORD elapsedMs)
{
    CMvBaseWindow::UpdateShown(elapsedMs);
    if (m_bRebuild) {
        RebuildModel();
        m_bRebuild = FALSE;
    }
    if (m_pModel == NULL)
        return;
    const int motion = m_pModel->GetBodyId() >= 0 ? SubstituteCostumeMotion(m_pModel->GetBodyId(), m_nMotion)
                                                   : m_nMotion;
    if (m_pModel->GetMotionController() != NULL)
        m_pModel->GetMotionController()->PlayMotion(m_pModel, motion, TRUE, FALSE);
    const D3DXMATRIX& world = m_pModel->GetWorldMatrix();
    D3DXVECTOR4 direction(world._31, world._32, world._33, 0.0f);
    if (m_nTurning != 0) {
        float s = 0.0f, c = 1.0f;
        SinCosHalfAngle(&s, &c, (float)elapsedMs * 0.001f);
        const D3DXVECTOR4 axis(0.0f, 1.0f, 0.0f, 0.0f);
        const D3DXVECTOR4 from = direction;
        VectorRotateAxis(&direction, &axis, &from, 1.0f - 2.0f * s * s, 2.0f * s * c);
    }
    m_pModel->SetPositionDirection(&kStandingPoint, &direction);
    m_pModel->Update((float)elapsedMs * 0.001f);
}

void CCharaMakeModelChild::Draw()
{
    RECT rect;
    if (m_pModel != NULL && GetPreviewTargetRect(*this, &rect))
        DrawModelInto(m_pModel, m_pCamera, rect);
    CMvBaseWindow::Draw();
}

void CCharaMakeModelChild::OnDestroy()
{
    m_bRebuild = FALSE;
    m_pLook = NULL;
    m_pEquipLook = NULL;
    ReleasePreviewCamera(m_pCamera);
    DeleteModel();
    CMvBaseWindow::OnDestroy();
}

// ---------------------------------------------------------------------------
// Strip

namespace {

const RECT kStripOffset = {146, 520, 342, 552};
const POINT kCheckPos = {8, 8};
const DWORD kCheckStyle = 0x10000;
const int kFaceTextId = 5115;
const int kTextX = 28;
const int kTextY = 8;
const int kButtonRight = 116;
const int kButtonTop = 4;
const int kTurnPicture = 238;
const int kStopPicture = 241;
const int kCheckSize = 16;
const DWORD kTextColor = 0xFFFFFFFF;

}  // namespace

CCharaEnlargeFace::CCharaEnlargeFace() : m_pTurnButton(NULL), m_pStopButton(NULL), m_pFaceCheck(NULL) {}

BOOL CCharaEnlargeFace::Create(POINT pos, CDxWindow* parent)
{
    const RECT rect = {pos.x + kStripOffset.left, pos.y + kStripOffset.top, pos.x + kStripOffset.right,
                       pos.y + kStripOffset.bottom};
    return CDxWindow::Create(&rect, kChildKind, kChildStyle, kWindowId, parent);
}

void CCharaEnlargeFace::OnCreate()
{
    CStartupWindow::OnCreate();
    const RECT checkRect = {kCheckPos.x, kCheckPos.y, kCheckPos.x + kCheckSize, kCheckPos.y + kCheckSize};
    CDxButton* check = new CDxButton;
    if (check->Create(&checkRect, kCheckStyle, kFaceCheckId, this)) {
        check->SetCheck(FALSE);
        check->ShowWindow(0);
        AdoptButton(check);
    } else {
        delete check;
        check = NULL;
    }
    int textWidth = 0;
    if (GetClientLink() != NULL) {
        const POINT textPos = {kTextX, kTextY};
        CImageFont* text = GetClientLink()->AddTextAt(GetMessageText(kFaceTextId), textPos, 1, kTextColor, 0);
        if (text != NULL)
            textWidth = text->GetWidth();
    }
    m_pTurnButton = CreateButtonRightAligned(kTurnPicture, kTurnButtonId, kButtonRight + textWidth, kButtonTop);
    m_pStopButton = CreateButtonRightAligned(kStopPicture, kStopButtonId, kButtonRight + textWidth, kButtonTop);
    if (m_pTurnButton != NULL)
        m_pTurnButton->ShowWindow(0);
    if (m_pStopButton != NULL)
        m_pStopButton->ShowWindow(1);
    // Last: commands count only once the check button is there.
    m_pFaceCheck = check;
}

void CCharaEnlargeFace::OnCommand(UINT id, UINT code, UINT param)
{
    if (m_pFaceCheck == NULL)
        return;
    if (id < kFaceCheckId || id > kStopButtonId) {
        CStartupWindow::OnCommand(id, code, param);
        return;
    }
    if (code != 0)
        return;
    CDxWindow* parent = GetParent();
    switch (id) {
    case kFaceCheckId:
        if (parent != NULL)
            parent->SendCommand(GetId(), kFaceViewCode, m_pFaceCheck->GetCheck() ? TRUE : FALSE);
        break;
    case kTurnButtonId:
        if (m_pTurnButton != NULL)
            m_pTurnButton->ShowWindow(1);
        if (m_pStopButton != NULL)
            m_pStopButton->ShowWindow(0);
        if (parent != NULL)
            parent->SendCommand(GetId(), kTurnCode, 1);
        break;
    case kStopButtonId:
        if (m_pTurnButton != NULL)
            m_pTurnButton->ShowWindow(0);
        if (m_pStopButton != NULL)
            m_pStopButton->ShowWindow(1);
        if (parent != NULL)
            parent->SendCommand(GetId(), kTurnCode, 0);
        break;
    }
}

void CCharaEnlargeFace::OnShowWindow(int cmd)
{
    CStartupWindow::OnShowWindow(cmd);
    if (cmd != 1 || m_pFaceCheck == NULL)
        return;
    // Hidden: back to the first state, and the parent hears of it.
    m_pFaceCheck->SetCheck(FALSE);
    OnCommand(kFaceCheckId, 0, 0);
    OnCommand(kStopButtonId, 0, 0);
}

int SubstituteCostumeMotion(int bodyId, int motion)
{
    if (bodyId < 0 || bodyId > 0xFFFF)
        return motion;
    return RemapMotionForBody((uint16_t)bodyId, motion);
}
