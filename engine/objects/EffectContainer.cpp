#include "engine/objects/EffectContainer.h"

#include <cstring>
#include <vector>

#include "engine/model/effect/EffectEngine.h"
#include "engine/shader/MatrixBuilders.h"

UINT CEffectContainer::s_typeId = NextTypeId();

namespace
{
const size_t kMatrixBytes = 64;
const int kAllPieces = 255;
}  // namespace

CEffectContainer::CEffectContainer()
    : m_time(0), m_delay(0), m_endTime(-1.0f), m_flags(kActive), m_effectId(0), m_pMemory(NULL), m_pPieces(NULL),
      m_pieceCount(0), m_pConnector(NULL), m_connectorPointBase(0), m_drawFlags(3)
{
    D3DXMatrixIdentity(&m_matrix);
    memset(m_connections, 0, sizeof(m_connections));
}

CEffectContainer::~CEffectContainer()
{
    DestroyPieces();
}

void CEffectContainer::GetMatrix(D3DXMATRIX* out, int point)
{
    if (m_pConnector)
        m_pConnector->MultiplyMatrix(out, &m_matrix, (int)m_connectorPointBase + point);
    else
        *out = m_matrix;
}

void CEffectContainer::GetInverseMatrix(D3DXMATRIX* out, int point)
{
    D3DXMATRIX m;
    GetMatrix(&m, point);
    MatrixInverseGeneral(out, &m);
}

void CEffectContainer::TransformVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    D3DXMATRIX m;
    GetMatrix(&m, point);
    D3DXVec3Transform(out, in, &m);
}

void CEffectContainer::MultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    D3DXMATRIX m;
    GetMatrix(&m, point);
    D3DXMatrixMultiply(out, in, &m);
}

BOOL CEffectContainer::Build(const BYTE* block, size_t size, CEffectMemory* memory)
{
    m_pMemory = memory;
    m_connections[0] = this;
    if (!block || size < kMatrixBytes)
        return FALSE;
    memcpy(&m_matrix, block, kMatrixBytes);
    SElementTiming timing;
    std::vector<const SEffectPieceRecord*> records;
    if (!ReadElementBlock(block + kMatrixBytes, size - kMatrixBytes, &timing, &records))
        return FALSE;
    m_delay = timing.delay;
    m_endTime = timing.endTime;
    if (records.empty())
        return TRUE;
    m_pPieces = static_cast<IEffectPiece**>(AlignedAllocZero16(records.size() * sizeof(IEffectPiece*)));
    if (!m_pPieces)
        return FALSE;
    for (size_t i = 0; i < records.size(); ++i)
    {
        IEffectPiece* piece = CreateEffectPiece(records[i]->type);
        if (!piece)
            return FALSE;
        piece->m_pOwner = this;
        piece->m_pConnector = this;
        if (!piece->Initialize(records[i], memory))
        {
            delete piece;
            return FALSE;
        }
        m_pPieces[m_pieceCount++] = piece;
    }
    return TRUE;
}

void CEffectContainer::SetActive(BOOL on)
{
    if (on)
        m_flags |= kActive;
    else
        m_flags &= ~kActive;
    for (int i = 0; i < m_pieceCount; ++i)
    {
        if (on)
            m_pPieces[i]->m_flags |= IEffectPiece::kActive;
        else
            m_pPieces[i]->m_flags &= ~IEffectPiece::kActive;
    }
}

void CEffectContainer::Start(const void* data)
{
    m_flags |= kActive;
    for (int i = 0; i < m_pieceCount; ++i)
        m_pPieces[i]->m_flags |= IEffectPiece::kActive;
    for (int i = 0; i < m_pieceCount; ++i)
        m_pPieces[i]->Start(data);
}

void CEffectContainer::Stop()
{
    m_flags &= ~kPlaying;
    m_time = 0;
    for (int i = 0; i < m_pieceCount; ++i)
        m_pPieces[i]->Reset();
}

void CEffectContainer::Terminate()
{
    for (int i = 0; i < m_pieceCount; ++i)
        m_pPieces[i]->Terminate();
}

void CEffectContainer::Update(float dt)
{
    if (!(m_flags & kActive))
        return;
    m_time += dt;
    if (m_time >= m_delay)
        m_flags |= kPlaying;
    if (!(m_flags & kPlaying))
        return;
    for (int i = 0; i < m_pieceCount; ++i)
    {
        IEffectPiece* piece = m_pPieces[i];
        if (!(piece->m_flags & IEffectPiece::kActive))
            continue;
        piece->m_time += dt;
        if (piece->m_time >= piece->m_delay)
            piece->m_flags |= IEffectPiece::kPlaying;
        if (piece->m_flags & IEffectPiece::kPlaying)
            piece->Update(dt);
    }
}

BOOL CEffectContainer::IsFinished()
{
    if (!(m_flags & kActive))
        return TRUE;
    if (m_endTime >= 0)
        return m_time >= m_endTime;
    for (int i = 0; i < m_pieceCount; ++i)
    {
        if ((m_pPieces[i]->m_flags & IEffectPiece::kActive) && m_pPieces[i]->IsPlaying())
            return FALSE;
    }
    return TRUE;
}

void CEffectContainer::SubmitPieces(IEffectEngine* system, CEffectCamera* camera)
{
    if (!(m_flags & kPlaying) || !(m_drawFlags & kVisible))
        return;
    for (int i = 0; i < m_pieceCount; ++i)
    {
        if (m_pPieces[i]->m_flags & IEffectPiece::kPlaying)
            m_pPieces[i]->Submit(system, camera);
    }
}

void CEffectContainer::SetVisible(BOOL on)
{
    if (on)
        m_drawFlags |= kVisible;
    else
        m_drawFlags &= ~kVisible;
}

void* CEffectContainer::GetConnection(int i) const
{
    return (i >= 0 && i < kConnectionCount) ? m_connections[i] : NULL;
}

void CEffectContainer::SetConnection(int i, void* object)
{
    if (i >= 0 && i < kConnectionCount)
        m_connections[i] = object;
}

void CEffectContainer::DestroyPieces()
{
    for (int i = 0; i < m_pieceCount; ++i)
        delete m_pPieces[i];
    AlignedFree(m_pPieces);
    m_pPieces = NULL;
    m_pieceCount = 0;
}

void CEffectContainer::SetConnector(orx::IConnector* connector, UINT pointBase)
{
    m_pConnector = connector;
    m_connectorPointBase = pointBase;
}

void CEffectContainer::Command(int code, const void* data)
{
    const UINT command = (UINT)code & 0xFF;
    const UINT forPieces = ((UINT)code >> 8) & 0xFF;
    const int index = (int)(((UINT)code >> 16) & 0xFF);
    if (forPieces)
    {
        if (index < kAllPieces)
        {
            // A piece the element does not have takes no command.
            if (index < m_pieceCount)
                m_pPieces[index]->Command(code, data);
            return;
        }
        for (int i = 0; i < m_pieceCount; ++i)
            m_pPieces[i]->Command(code, data);
        return;
    }
    switch (command)
    {
    case 0:
        SetActive(data && *static_cast<const BOOL*>(data));
        break;
    case 1:
        Stop();
        break;
    case 2:
        if (data)
            memcpy(&m_matrix.m[3][0], data, 4 * sizeof(float));
        break;
    case 3:
        if (data)
            memcpy(&m_matrix, data, sizeof(m_matrix));
        break;
    case 4:
        Start(data);
        break;
    case 6:
    {
        const SEffectParameter* parameter = static_cast<const SEffectParameter*>(data);
        if (!parameter || !parameter->value)
            break;
        if (parameter->kind == 0)
            memcpy(&m_matrix.m[3][0], parameter->value, 4 * sizeof(float));
        else if (parameter->kind == 1)
            memcpy(&m_matrix, parameter->value, sizeof(m_matrix));
        else if (parameter->kind == 14)
            memcpy(&m_effectId, parameter->value, sizeof(m_effectId));
        break;
    }
    default:
        break;
    }
}
