#include "platform/pch.h"

#include "environment/ocean/flat/FlatOcean.h"

#include "engine/device/DX3DDevice.h"
#include "environment/ocean/OceanEnvironment.h"

namespace
{
const UINT kGridColumns = 32;
const UINT kGridRows = 32;
}  // namespace

CDXFlatOcean::CDXFlatOcean()
    : m_clock(0.0f),
      m_minFarDistance(0.0f),
      m_bPixelShader20(FALSE),
      m_pVertexBuffer(NULL),
      m_pIndexBuffer(NULL),
      m_columns(kGridColumns),
      m_rows(kGridRows),
      m_technique(TECHNIQUE_NONE)
{
}

CDXFlatOcean::~CDXFlatOcean()
{
    ClearOceanPasses(&m_passes);
    ReleaseGrid();
}

BOOL CDXFlatOcean::Create(CDX3DDevice* device)
{
    m_clock = 0.0f;
    return CDXOcean::Create(device);
}

void CDXFlatOcean::Update(float elapsed)
{
    m_clock += elapsed;
    const float period = m_pEnvironment != NULL ? m_pEnvironment->GetFarDistance() : 50000.0f;
    if (period > 0.0f && m_clock > period)
        m_clock -= period;
}

float CDXFlatOcean::GetHeight(const D3DXVECTOR4&)
{
    // The water level only moves the drawn plane.
    return 0.0f;
}

float CDXFlatOcean::GetHeightAndNormal(const D3DXVECTOR4&, D3DXVECTOR4* normal)
{
    if (normal != NULL)
        *normal = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
    return 0.0f;
}

float CDXFlatOcean::RowHeight(UINT row, UINT rows)
{
    // Quarter steps for the first rows, which the draw puts at the far edge.
    const float d = 2.0f / (float)(rows - 5);
    if (row <= 4)
        return 1.0f - (float)row * d / 4.0f;
    if (row == 5)
        return 1.0f - 1.5f * d;
    return 1.0f - (float)(row - 4) * d;
}

void CDXFlatOcean::ReleaseGrid()
{
    if (m_pVertexBuffer != NULL)
    {
        m_pVertexBuffer->Release();
        m_pVertexBuffer = NULL;
    }
    if (m_pIndexBuffer != NULL)
    {
        m_pIndexBuffer->Release();
        m_pIndexBuffer = NULL;
    }
}

BOOL CDXFlatOcean::BuildGrid(CDX3DDevice* device)
{
    ReleaseGrid();
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d == NULL || m_columns < 2 || m_rows < 6)
        return FALSE;
    DWORD usage = D3DUSAGE_WRITEONLY;
    if (device->GetCaps().VertexShaderVersion < D3DVS_VERSION(1, 1))
        usage |= D3DUSAGE_SOFTWAREPROCESSING;

    const UINT vertexBytes = GetVertexCount() * sizeof(SFlatOceanVertex);
    if (FAILED(d3d->CreateVertexBuffer(vertexBytes, usage, 0, D3DPOOL_MANAGED, &m_pVertexBuffer, NULL)))
    {
        m_pVertexBuffer = NULL;
        return FALSE;
    }
    void* bits = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, &bits, 0)))
        return FALSE;
    SFlatOceanVertex* vertex = static_cast<SFlatOceanVertex*>(bits);
    for (UINT j = 0; j < m_rows; ++j)
    {
        const float y = RowHeight(j, m_rows);
        for (UINT i = 0; i < m_columns; ++i, ++vertex)
        {
            vertex->x = (float)i * 2.0f / (float)(m_columns - 1) - 1.0f;
            vertex->y = y;
            vertex->z = -1.0f;
        }
    }
    m_pVertexBuffer->Unlock();

    const UINT indexCount = GetIndexCount();
    if (FAILED(d3d->CreateIndexBuffer(indexCount * sizeof(WORD), usage, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                      &m_pIndexBuffer, NULL)))
    {
        m_pIndexBuffer = NULL;
        return FALSE;
    }
    if (FAILED(m_pIndexBuffer->Lock(0, 0, &bits, 0)))
        return FALSE;
    // One strip snaking left-right-left; each band starts with the index that
    // ended the previous one, so the joins are degenerate triangles.
    WORD* index = static_cast<WORD*>(bits);
    for (UINT s = 0; s + 1 < m_rows; ++s)
    {
        const UINT b = s * m_columns;
        if (s % 2 == 0)
        {
            if (s > 0)
                *index++ = (WORD)b;
            for (UINT k = 0; k < m_columns; ++k)
            {
                *index++ = (WORD)(b + k);
                *index++ = (WORD)(b + m_columns + k);
            }
        }
        else
        {
            *index++ = (WORD)(b + m_columns - 1);
            for (UINT k = m_columns; k-- > 0;)
            {
                *index++ = (WORD)(b + k);
                *index++ = (WORD)(b + m_columns + k);
            }
        }
    }
    m_pIndexBuffer->Unlock();
    return TRUE;
}

BOOL CDXFlatOcean::RestoreDeviceObjects(CDX3DDevice* device)
{
    if (!BuildGrid(device))
        return FALSE;
    return CDXOcean::RestoreDeviceObjects(device);
}

void CDXFlatOcean::ReleaseShaders()
{
    ClearOceanPasses(&m_passes);
    m_technique = TECHNIQUE_NONE;
    CDXOcean::ReleaseShaders();
}

void CDXFlatOcean::OnDestroyDevice(CDX3DDevice* device)
{
    ReleaseGrid();
    CDXOcean::OnDestroyDevice(device);
}
