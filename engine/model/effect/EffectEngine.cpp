#include "engine/model/effect/EffectEngine.h"

#include <cstring>

#include "engine/shader/MatrixBuilders.h"
#include "engine/ByteOrder.h"

namespace
{
void* s_sharedPool = NULL;
IEffectPieceFactory* s_pieceFactory = NULL;
PFNFieldEvaluate s_fieldEvaluate = NULL;

float ReadFloat(const BYTE* p)
{
    const DWORD bits = ReadLe32(p);
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

const size_t kElementMatrixBytes = 64;
const size_t kElementTimingBytes = 12;
}  // namespace

BOOL CEffectMemory::CreateSharedPool(size_t bytes)
{
    if (s_sharedPool)
        return TRUE;
    s_sharedPool = AlignedAlloc16(bytes);
    return s_sharedPool != NULL;
}

void CEffectMemory::FreeSharedPool()
{
    AlignedFree(s_sharedPool);
    s_sharedPool = NULL;
}

BOOL CEffectMemory::HasSharedPool()
{
    return s_sharedPool != NULL;
}

void* CEffectMemory::Allocate(size_t bytes)
{
    return AlignedAlloc16(bytes);
}

void CEffectMemory::Free(void* block)
{
    AlignedFree(block);
}

CEffectDevice::CEffectDevice() : m_ambient(1, 1, 1, 1), m_pDevice(NULL), m_pTextures(NULL), m_capacity(0)
{
    memset(m_drawRoutines, 0, sizeof(m_drawRoutines));
    for (UINT i = 0; i < kLightCount; ++i)
    {
        m_lights[i].direction = D3DXVECTOR4(0, -1, 0, 0);
        m_lights[i].colour = D3DXCOLOR(0, 0, 0, 0);
    }
}

BOOL CEffectDevice::Initialize(C3DDevice* device, std::vector<C3DResource*>* textures, UINT capacity)
{
    m_pDevice = device;
    m_pTextures = textures;
    m_capacity = capacity;
    return TRUE;
}

BOOL CEffectDevice::Begin(const CEffectCamera*)
{
    return m_pDevice != NULL;
}

void CEffectDevice::End() {}

void CEffectDevice::Draw(SEffectRenderItem* item)
{
    if (item->kind >= 0 && item->kind < kDrawKindCount && m_drawRoutines[item->kind])
        m_drawRoutines[item->kind](this, item);
}

void CEffectDevice::ReleaseResources()
{
    m_pDevice = NULL;
    m_pTextures = NULL;
}

void CEffectDuplicator::FreeInstancePools(CEffectMemory*) {}

BOOL CEffectDuplicator::SetInstancePools(const void*, CEffectMemory*)
{
    return FALSE;
}

BOOL CEffectDuplicator::AllocateInstancePools(UINT, UINT, UINT, CEffectMemory*)
{
    return FALSE;
}

void CEffectDuplicator::ForgetElement(CEffectContainer*) {}
void CEffectDuplicator::DropAll() {}
void CEffectDuplicator::Submit(IEffectEngine*, CEffectCamera*) {}

IEffectPiece* CreateEffectPiece(DWORD type)
{
    return s_pieceFactory ? s_pieceFactory->Create(type) : NULL;
}

IEffectPieceFactory* SetEffectPieceFactory(IEffectPieceFactory* factory)
{
    IEffectPieceFactory* previous = s_pieceFactory;
    s_pieceFactory = factory;
    return previous;
}

BOOL ReadElementBlock(const BYTE* rest, size_t size, SElementTiming* timing,
                      std::vector<const SEffectPieceRecord*>* pieces)
{
    pieces->clear();
    if (size < kElementTimingBytes)
        return FALSE;
    timing->delay = ReadFloat(rest);
    timing->endTime = ReadFloat(rest + 4);
    const DWORD count = ReadLe32(rest + 8);
    size_t at = kElementTimingBytes;
    // Every record takes at least its 8-byte head, which bounds the count.
    if (count > (size - at) / sizeof(SEffectPieceRecord))
        return FALSE;
    for (DWORD i = 0; i < count; ++i)
    {
        if (size - at < sizeof(SEffectPieceRecord))
            return FALSE;
        const DWORD dataSize = ReadLe32(rest + at + 4);
        if (dataSize > size - at - sizeof(SEffectPieceRecord))
            return FALSE;
        pieces->push_back(reinterpret_cast<const SEffectPieceRecord*>(rest + at));
        at += sizeof(SEffectPieceRecord) + dataSize;
    }
    return TRUE;
}

UINT CEffectData::GetElementCount() const
{
    if (m_image.size() < 4)
        return 0;
    const DWORD count = ReadLe32(&m_image[0]);
    if (count > (m_image.size() - 4) / 4)
        return 0;
    return count;
}

BOOL CEffectData::GetElementBlock(UINT i, const BYTE** block, size_t* size) const
{
    if (i >= GetElementCount())
        return FALSE;
    const DWORD offset = ReadLe32(&m_image[4 + 4 * (size_t)i]);
    if (offset > m_image.size() || m_image.size() - offset < kElementMatrixBytes)
        return FALSE;
    *block = &m_image[offset];
    *size = m_image.size() - offset;
    return TRUE;
}

PFNFieldEvaluate SetFieldEvaluator(PFNFieldEvaluate evaluate)
{
    PFNFieldEvaluate previous = s_fieldEvaluate;
    s_fieldEvaluate = evaluate;
    return previous;
}

void EvaluateField(SFieldNode* field, D3DXVECTOR4* out, const D3DXVECTOR4* point)
{
    if (s_fieldEvaluate)
        s_fieldEvaluate(field, out, point);
    else
        *out = D3DXVECTOR4(0, 0, 0, 0);
}

BOOL BindParameterNode(SParameterNode*)
{
    return FALSE;
}

void ReadParameterNode(SParameterNode*, const SElementLayout*, BYTE*, D3DXVECTOR4* out)
{
    *out = D3DXVECTOR4(0, 0, 0, 0);
}

BOOL BindEffectObject(SEffectOpHeader*)
{
    return FALSE;
}

void ApplyEffectObject(SEffectOpHeader*, const SElementLayout*, BYTE*, float) {}
void ApplyNoiseForce(SEffectOpHeader*, const SElementLayout*, BYTE*, D3DXVECTOR4*, float) {}

void MatrixInverseGeneral(D3DXMATRIX* out, const D3DXMATRIX* in)
{
    if (!D3DXMatrixInverse(out, NULL, in))
        D3DXMatrixIdentity(out);
}
