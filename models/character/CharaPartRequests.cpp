#include "models/character/CharaPartRequests.h"

#include "engine/model/ModelData.h"
#include "engine/objects/3DResource.h"
#include "models/character/CharacterClothManager.h"
#include "models/character/CharacterPartModel.h"

namespace
{
WORD ReadWord(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

const UINT kVariantTexture = 2;
const UINT kVariantClothCount = 4;
const UINT kVariantClothNumbers = 6;
const WORD kNoClothNumber = 0xFFFF;
}  // namespace

void CMvCharaPartModelRequest::OnLoaded(C3DResource* resource)
{
    CMvCharacterPartModel* part = GetPart();
    CDXModelDataBase* data = dynamic_cast<CDXModelDataBase*>(resource);
    if (part != NULL && data != NULL)
        part->ReplaceModelData(data);
    C3DResource::Release(resource);
}

void CMvCharaPartModelRequest::OnFailed(UINT, int)
{
    if (GetPart() != NULL)
        GetPart()->ReplaceModelData(NULL);
}

void CMvCharaPartTextureRequest::OnLoaded(C3DResource* resource)
{
    if (GetPart() != NULL)
        GetPart()->SetTexture(resource, 0);
    C3DResource::Release(resource);
}

void CMvCharaPartTextureRequest::OnFailed(UINT, int)
{
    if (GetPart() != NULL)
        GetPart()->SetTexture(NULL, 0);
}

CMvCharacterClothRequest::CMvCharacterClothRequest() : m_slot(0), m_pTexture(NULL), m_pRecord(NULL), m_remaining(0) {}

CMvCharacterClothRequest::~CMvCharacterClothRequest()
{
    C3DResource::Release(m_pTexture);
    m_pTexture = NULL;
}

void CMvCharacterClothRequest::SetTarget(CMvCharacterClothManager* manager, WORD slot)
{
    m_pTarget = manager;
    m_slot = slot;
}

UINT CMvCharacterClothRequest::GetClothCount(const BYTE* variant)
{
    if (variant == NULL)
        return 0;
    // The entry has room for three numbers; a larger count would read past it.
    UINT count = ReadWord(variant + kVariantClothCount);
    return count > kMaxClothNumbers ? kMaxClothNumbers : count;
}

void CMvCharacterClothRequest::CancelAll()
{
    IModelResources* resources = GetModelResources();
    if (resources != NULL) {
        resources->Cancel(kResCharaTexture, this);
        resources->Cancel(kResClothSim, this);
    }
    C3DResource::Release(m_pTexture);
    m_pTexture = NULL;
    m_remaining = 0;
    m_wantedId = kResIdNone;
}

void CMvCharacterClothRequest::Start(const BYTE* variant)
{
    CancelAll();
    m_pRecord = variant;
    UINT count = GetClothCount(variant);
    if (count == 0)
        return;
    m_remaining = count;
    m_wantedId = ReadWord(variant + kVariantTexture) | kResIdCharaTexture;
    IModelResources* resources = GetModelResources();
    if (resources == NULL) {
        UINT id = m_wantedId;
        OnFailed(id, kFailedRead);
        OnFinish(id);
        return;
    }
    resources->Request(kResCharaTexture, m_wantedId, this);
}

void CMvCharacterClothRequest::Reset()
{
    CancelAll();
    m_pRecord = NULL;
}

void CMvCharacterClothRequest::OnLoaded(C3DResource* resource)
{
    if (m_pRecord != NULL && m_remaining == GetClothCount(m_pRecord)) {
        // The variant's texture comes first.
        C3DResource::Release(m_pTexture);
        m_pTexture = resource;
    } else {
        CMvCharacterClothManager* manager = static_cast<CMvCharacterClothManager*>(m_pTarget);
        if (manager != NULL)
            manager->CreateClothObject(resource, m_pTexture, m_slot);
        C3DResource::Release(resource);
    }
    RequestNext();
}

void CMvCharacterClothRequest::OnFailed(UINT, int)
{
    RequestNext();
}

void CMvCharacterClothRequest::RequestNext()
{
    // Cloth numbers go from the last to the first; a missing one (0xFFFF)
    // fails at once and the chain moves on.
    while (m_remaining > 0 && m_pRecord != NULL) {
        --m_remaining;
        WORD number = ReadWord(m_pRecord + kVariantClothNumbers + 2 * m_remaining);
        if (number == kNoClothNumber) {
            m_wantedId = kResIdNone;
            continue;
        }
        m_wantedId = number | kResIdClothSim;
        IModelResources* resources = GetModelResources();
        if (resources == NULL) {
            m_wantedId = kResIdNone;
            continue;
        }
        resources->Request(kResClothSim, m_wantedId, this);
        return;
    }
    C3DResource::Release(m_pTexture);
    m_pTexture = NULL;
    m_pRecord = NULL;
    m_wantedId = kResIdNone;
}
