#include "platform/pch.h"

#include "tests/models/RecordingModelScene.h"

#include <cstdarg>
#include <cstdio>

CRecordingModelScene::CRecordingModelScene()
    : hasGround(TRUE),
      groundHeight(0.0f),
      groundNormal(0.0f, 1.0f, 0.0f, 0.0f),
      groundKind(0),
      groundShade(1.0f),
      groundExtra(0),
      walkMesh(NULL),
      walkMeshLoaded(FALSE),
      movementLocked(FALSE),
      exclusive(FALSE),
      phenomenonFlow(NULL),
      overlayTakesInput(FALSE),
      hasCamera(FALSE),
      seaScene(FALSE),
      seaHeight(0.0f),
      m_previous(GetModelScene())
{
    for (int i = 0; i < kEffectSystemCount; ++i)
        effectSystems[i] = NULL;
    SetModelScene(this);
}

CRecordingModelScene::~CRecordingModelScene()
{
    SetModelScene(m_previous);
}

void CRecordingModelScene::Log(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    m_calls.push_back(line);
}

bool CRecordingModelScene::HasCall(const std::string& line) const
{
    for (const std::string& call : m_calls)
        if (call == line)
            return true;
    return false;
}

int CRecordingModelScene::CountCalls(const std::string& prefix) const
{
    int count = 0;
    for (const std::string& call : m_calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            ++count;
    return count;
}

BOOL CRecordingModelScene::HasGround()
{
    return hasGround;
}

float CRecordingModelScene::GetGroundHeight(float x, float z)
{
    Log("GetGroundHeight(%.2f,%.2f)", x, z);
    if (!hasGround)
        return 0.0f;
    if (groundFunction)
    {
        SGroundInfo info = {};
        groundFunction(x, z, &info);
        return info.height;
    }
    return groundHeight;
}

void CRecordingModelScene::GetGroundInfo(float x, float z, SGroundInfo* out)
{
    Log("GetGroundInfo(%.2f,%.2f)", x, z);
    if (!hasGround || !out)
        return;
    if (groundFunction)
    {
        groundFunction(x, z, out);
    }
    else
    {
        out->height = groundHeight;
        out->normal = groundNormal;
        out->kind = groundKind;
        out->shade = groundShade;
        out->extra = groundExtra;
    }
    out->keyX = x;
    out->keyZ = z;
}

void CRecordingModelScene::DrawGroundShadow(C3DDevice*, const D3DXVECTOR4* position, float alpha)
{
    if (position)
        Log("DrawGroundShadow(%.2f,%.2f,%.2f,%.2f)", position->x, position->y, position->z, alpha);
}

const SReservedSeat* CRecordingModelScene::FindReservedSeat(int characterId, int mode)
{
    Log("FindReservedSeat(%d,%d)", characterId, mode);
    std::map<int, SReservedSeat>::const_iterator it = seats.find(characterId);
    return it == seats.end() ? NULL : &it->second;
}

IWalkMesh* CRecordingModelScene::GetWalkMesh()
{
    return walkMeshLoaded ? walkMesh : NULL;
}

BOOL CRecordingModelScene::IsWalkMeshLoaded()
{
    return walkMeshLoaded && walkMesh != NULL;
}

BOOL CRecordingModelScene::IsMovementLocked()
{
    return movementLocked;
}

BOOL CRecordingModelScene::IsExclusive()
{
    return exclusive;
}

CPhenomenonFlow* CRecordingModelScene::GetPhenomenonFlow()
{
    return phenomenonFlow;
}

BOOL CRecordingModelScene::IsOverlayTakingInput()
{
    return overlayTakesInput;
}

IModelEffectSystem* CRecordingModelScene::GetEffectSystem(int index)
{
    Log("GetEffectSystem(%d)", index);
    if (index < 0 || index >= kEffectSystemCount)
        return NULL;
    return effectSystems[index];
}

void CRecordingModelScene::ApplyPointLighting(C3DDevice*, const D3DXVECTOR4* position)
{
    if (position)
        Log("PointLighting(%.2f,%.2f,%.2f)", position->x, position->y, position->z);
}

void CRecordingModelScene::ApplyModelLighting(C3DDevice*, CModelObject*)
{
    Log("ModelLighting");
}

const CCamera* CRecordingModelScene::GetCamera()
{
    return hasCamera ? &camera : NULL;
}

BOOL CRecordingModelScene::IsSeaScene()
{
    return seaScene;
}

float CRecordingModelScene::GetSeaHeight(const D3DXVECTOR4*)
{
    return seaScene ? seaHeight : 0.0f;
}

CMvMonster* CRecordingModelScene::FindMonster(int characterId)
{
    if (!seaScene)
        return NULL;
    std::map<int, CMvMonster*>::const_iterator it = monsters.find(characterId);
    return it == monsters.end() ? NULL : it->second;
}
