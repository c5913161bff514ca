#include "platform/pch.h"

#include "login/create/CharaBody.h"

#include "engine/objects/Camera.h"
#include "models/character/MvCharacterModel.h"

IMPLEMENT_DYNAMIC(CCharaBody, CMvBaseWindow)

CCharaBody::CCharaBody() : m_nSelection(0), m_bDirty(FALSE), m_pCamera(NULL) {}

CCharaBody::~CCharaBody()
{
    ReleaseBodies();
    delete m_pCamera;
}

void CCharaBody::CreateBodies(CList<CCharaMakeParam>& params)
{
    (void)params;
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
        return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    return m_places[i];
}

D3DXVECTOR4 CCharaBody::GetDirection(int i) const
{
    if (i < 0 || i >= (int)m_directions.GetSize())
        return D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    return m_directions[i];
}

CMvCharacterModel* CCharaBody::GetBodyModel(int i) const
{
    (void)i;
    return NULL;
}

int CCharaBody::HitTest(const POINT* clientPt)
{
    (void)clientPt;
    return -1;
}

float CCharaBody::GetBodyHeight(int i) const
{
    (void)i;
    return 160.0f;
}

void CCharaBody::ReadPlaces() {}
void CCharaBody::DressBodies() {}

void CCharaBody::OnCreate() { CMvBaseWindow::OnCreate(); }

BOOL CCharaBody::OnLButtonDown(UINT, const POINT*) { return TRUE; }

void CCharaBody::Update(DWORD elapsedMs) { CMvBaseWindow::Update(elapsedMs); }

void CCharaBody::Draw() { CMvBaseWindow::Draw(); }

void CCharaBody::OnDestroy()
{
    delete m_pCamera;
    m_pCamera = NULL;
    ReleaseBodies();
    CMvBaseWindow::OnDestroy();
}
