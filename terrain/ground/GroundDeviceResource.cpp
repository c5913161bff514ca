#include "platform/pch.h"

#include "terrain/ground/GroundDeviceResource.h"

#include "data/mempack/MemPack.h"

namespace GroundDeviceResource {
const DWORD kHeightGridOffsetAt = 92;
const DWORD kHeightGridHeaderBytes = 16;
const DWORD kAbsent = 0xFFFFFFFFu;
}  // namespace GroundDeviceResource

CGroundDeviceResource::CGroundDeviceResource() : m_fieldDataId(0), m_bLoaded(FALSE), m_bGrid(FALSE)
{
    memset(&m_grid, 0, sizeof(m_grid));
}

CGroundDeviceResource::~CGroundDeviceResource() {}

BOOL CGroundDeviceResource::Load(C3DDevice* device, DWORD fieldDataId, DWORD flags, int textureOption,
                                 LPCSTR fileName)
{
    (void)device;
    (void)flags;
    (void)textureOption;
    m_bLoaded = FALSE;
    if (fileName == NULL) return FALSE;
    CMemPackReadFile file;
    if (!file.Open(fileName)) return FALSE;
    file.ReadDword();
    const DWORD version = file.ReadDword();
    const DWORD id = file.ReadDword();
    const BOOL ok = !file.IsFailed() && file.GetLength() >= kDeviceHeaderBytes && version == kFileVersion &&
                    id == fieldDataId;
    file.Close();
    if (!ok) return FALSE;
    // The objects, their tree, textures and buffers come with the ground
    // renderer; the checked header is all the scene relies on until then.
    m_fieldDataId = fieldDataId;
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CGroundDeviceResource::ReadEnvironment(const SSceneEnvironmentHeader& header, CMemPack& file)
{
    m_bGrid = FALSE;
    const DWORD offset = header.Word(GroundDeviceResource::kHeightGridOffsetAt);
    if (offset == GroundDeviceResource::kAbsent) return TRUE;
    if ((ULONGLONG)offset + GroundDeviceResource::kHeightGridHeaderBytes > file.GetLength()) return TRUE;
    if (!file.Seek(offset)) return TRUE;
    const int width = file.ReadInt();
    const int depth = file.ReadInt();
    const float sizeX = file.ReadFloat();
    const float sizeZ = file.ReadFloat();
    if (file.IsFailed() || width < 0 || depth < 0) return TRUE;
    m_grid.cellsX = (DWORD)width;
    m_grid.cellsZ = (DWORD)depth;
    m_grid.cellSizeX = sizeX;
    m_grid.cellSizeZ = sizeZ;
    m_bGrid = TRUE;
    return TRUE;
}

void CGroundDeviceResource::Update(float dt)
{
    (void)dt;
}

BOOL CGroundDeviceResource::IntersectRay(const SGroundRay& ray, SGroundHit& hit) const
{
    (void)ray;
    (void)hit;
    return FALSE;
}

float CGroundDeviceResource::GetHeight(float x, float z) const
{
    (void)x;
    (void)z;
    return 0.0f;
}

BOOL CGroundDeviceResource::Query(float x, float z, SGroundQuery& out) const
{
    (void)x;
    (void)z;
    (void)out;
    return FALSE;
}

void CGroundDeviceResource::AddToRenderer(C3DDevice* device, void* renderer)
{
    (void)device;
    (void)renderer;
}

void CGroundDeviceResource::AddUnderWater(C3DDevice* device, void* drawList)
{
    (void)device;
    (void)drawList;
}

void CGroundDeviceResource::DrawShadowReceivers(C3DDevice* device, const D3DXVECTOR4& position)
{
    (void)device;
    (void)position;
}
