// Parts, appearance and loading of the character model; the drawable side
// (update, visibility, passes, fading) is in CharacterModelDraw.cpp and the
// links to the character, its controller and the main scene in
// CharacterModelLinks.cpp.
#include "models/character/MvCharacterModel.h"

#include "data/tables/CharaPartTables.h"
#include "engine/model/ModelData.h"
#include "engine/objects/3DResource.h"
#include "engine/resources/ModelMaterial.h"
#include "models/character/GroundAttachment.h"

UINT CMvCharacterModel::s_typeId = NextTypeId();

namespace
{
// Part record fields.
const UINT kRecVariant = 0;
const UINT kRecAlternative = 2;
const UINT kRecFlags = 8;
const UINT kRecColorSlots = 10;
const UINT kRecColorEntries = 16;
const UINT kColorEntrySize = 8;
const UINT kSecondColorOffset = 4;
// A 56-byte record holds five colour entries, whatever its count says.
const UINT kMaxColorEntries = (CCharacterPartData::kSize - kRecColorEntries) / kColorEntrySize;

const WORD kFlagColorCount = 0x000F;
const WORD kFlagHeadGearKind = 0x0030;
const UINT kHeadGearKindShift = 4;
const WORD kFlagCostumeBits67 = 0x00C0;
const UINT kCostumeBits67Shift = 6;
const WORD kFlagCostumeKind = 0x0F00;
const UINT kCostumeKindShift = 8;
const WORD kFlagFollowsEquipment = 0x1000;
const WORD kFlagReplacesFace = 0x2000;
const WORD kFlagCostumeCompare = kFlagCostumeBits67 | kFlagCostumeKind;

// Variant entry fields.
const UINT kVarModel = 0;
const UINT kVarTexture = 2;

// Body record fields.
const UINT kBodyModel = 0;
const UINT kBodySilhouette = 2;
const UINT kBodySize1 = 4;

const int kFaceIdUnit = 1000;
const int kLargeBodyFirst = 200;
const int kLargeBodyKind = 3;

// Colour slots of the part slots' materials.
const UINT kPartColorCount[CMvCharacterModel::kSlotCount] = {0, 0, 3, 2, 1, 1, 0, 0, 0};
const UINT kPartColorStart[CMvCharacterModel::kSlotCount] = {0, 1, 4, 2, 9, 10, 0, 0, 0};
const UINT kBodyColorMaterials[] = {0, 1, 7, 8};

short ReadShort(const BYTE* p) { return (short)(p[0] | (p[1] << 8)); }
WORD ReadWord(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
float ReadFloat(const BYTE* p)
{
    float f;
    memcpy(&f, p, sizeof(f));
    return f;
}

WORD FlagsOf(const CCharacterPartData* record) { return record != NULL ? record->GetFlags() : (WORD)0; }
int NumberOf(const CCharacterPartData* record, UINT index) { return ReadShort(record->bytes + 2 * index); }
UINT HeadGearKind(const CCharacterPartData* record) { return (FlagsOf(record) & kFlagHeadGearKind) >> kHeadGearKindShift; }
UINT CostumeKind(const CCharacterPartData* record) { return (FlagsOf(record) & kFlagCostumeKind) >> kCostumeKindShift; }

const CCharaPartTables* Tables() { return GetCharaPartTables(); }

const BYTE* VariantOf(int bodyId, UINT slot, int number)
{
    if (Tables() == NULL || bodyId < 0 || number < 0 || bodyId > 0xFFFF)
        return NULL;
    return Tables()->GetBodyPartEntry((WORD)bodyId, (int)slot, number);
}

const BYTE* BodyRecordOf(int bodyId)
{
    if (Tables() == NULL || bodyId < 0 || bodyId > 0xFFFF)
        return NULL;
    return Tables()->GetBodyRecord((WORD)bodyId);
}

D3DXCOLOR ColorOfBytes(const BYTE* rgb) { return D3DXCOLOR(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f); }

D3DXCOLOR ColorOfPacked(UINT color)
{
    return D3DXCOLOR((color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, ((color >> 16) & 0xFF) / 255.0f, 1.0f);
}

void ReleaseModel(CDXModelDataBase** slot)
{
    C3DResource::Release(*slot);
    *slot = NULL;
}

// Colours the first count colour materials of a model data from the slots.
void ColorMaterials(CDXModelDataBase* data, const UINT* materials, UINT count, UINT firstSlot,
                    const D3DXCOLOR (*colors)[2])
{
    CDXModelDataXKM2* model = dynamic_cast<CDXModelDataXKM2*>(data);
    if (model == NULL)
        return;
    for (UINT j = 0; j < count; ++j) {
        UINT material = materials != NULL ? materials[j] : j;
        UINT slot = materials != NULL ? materials[j] : firstSlot + j;
        SModelMaterial* m = model->GetColorMaterial(material);
        if (m == NULL || slot >= CMvCharacterModel::kColorSlotCount)
            continue;
        CMvCharacterModel::SetMaterialColorA(m, colors[slot][0].r, colors[slot][0].g, colors[slot][0].b, 1.0f);
        CMvCharacterModel::SetMaterialColorB(m, colors[slot][1].r, colors[slot][1].g, colors[slot][1].b, 1.0f);
    }
}
}  // namespace

CMvCharacterModel::CMvCharacterModel(BOOL inWorld)
    : m_pCharacter(NULL), m_visible(TRUE), m_carriedItemValid(TRUE), m_inWorld(inWorld), m_loading(TRUE),
      m_noFade(FALSE), m_silhouette(FALSE), m_bodyId(-1), m_boundsMin(0.0f, 0.0f, 0.0f, 1.0f),
      m_boundsMax(0.0f, 0.0f, 0.0f, 1.0f), m_pGroundAttachment(NULL), m_pFaceFar(NULL), m_pFaceNear(NULL),
      m_pSilhouetteModel(NULL), m_pMotionController(NULL), m_alpha(1.0f), m_fadeMode(kFadeNone), m_fadeSpeed(0.0f),
      m_shadowAlpha(0.0f), m_partEffectFlags(0), m_otherHandConnector(14), m_carriedConnector(0),
      m_shownHandVariant(-1), m_showsNearFace(FALSE), m_loadingPartId(-1)
{
    // The first ground query always runs.
    memset(&m_groundCache, 0, sizeof(m_groundCache));
    m_groundCache.keyX = -FLT_MAX;
    m_groundCache.normal = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
    for (UINT k = 0; k < kSlotCount; ++k) {
        m_partIds[k] = -1;
        m_partRecords[k] = NULL;
        m_partModelRequests[k].SetTarget(&m_parts[k]);
        m_partTextureRequests[k].SetTarget(&m_parts[k]);
        m_clothRequests[k].SetTarget(&m_clothManager, (WORD)k);
    }
    for (UINT s = 0; s < kColorSlotCount; ++s)
        m_colorSlots[s][0] = m_colorSlots[s][1] = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
    for (UINT i = 0; i < kHandVariantCount; ++i) {
        m_pHands[i] = NULL;
        m_handRequests[i].SetTarget(&m_pHands[i]);
    }
    m_faceRequests[0].SetTarget(&m_pFaceFar);
    m_faceRequests[1].SetTarget(&m_pFaceNear);
    m_silhouetteRequest.SetTarget(&m_pSilhouetteModel);
    // The parts hang on the body (the carried item on the costume) from the start,
    // so that what arrives later binds to the body's bones at once.
    for (UINT k = 0; k < kSlotCarried; ++k)
        m_parts[k].AttachTo(this, GetConnectBone(k == kSlotRightHand ? 19 : k == kSlotOtherHand ? m_otherHandConnector : 0));
    m_parts[kSlotCarried].AttachTo(&m_parts[kSlotCostume], 0);
    CreateLinks();
    m_clothManager.SetAttachment(0, this);
    m_clothManager.SetAttachment(1, &m_parts[kSlotCostume]);
    m_clothManager.SetAttachment(2, m_pGroundAttachment);
}

CMvCharacterModel::~CMvCharacterModel()
{
    for (UINT k = 0; k < kSlotCount; ++k) {
        m_partModelRequests[k].Cancel();
        m_partTextureRequests[k].Cancel();
        m_clothRequests[k].Reset();
    }
    for (UINT i = 0; i < 2; ++i)
        m_faceRequests[i].Cancel();
    for (UINT i = 0; i < kHandVariantCount; ++i) {
        m_handRequests[i].Cancel();
        ReleaseModel(&m_pHands[i]);
    }
    m_silhouetteRequest.Cancel();
    ReleaseModel(&m_pFaceFar);
    ReleaseModel(&m_pFaceNear);
    ReleaseModel(&m_pSilhouetteModel);
    DestroyLinks();
}

const CCharacterPartData* CMvCharacterModel::GetPartRecord(UINT slot, int partId)
{
    if (partId < 0 || partId > 0xFFFF || slot >= kSlotCount || Tables() == NULL)
        return NULL;
    // The held and carried items share the item table.
    UINT table = slot >= kSlotRightHand ? (UINT)kSlotRightHand : slot;
    return Tables()->FindPart((int)table, (WORD)partId);
}

//---------------------------------------------------------------------------
// Body
//---------------------------------------------------------------------------

void CMvCharacterModel::SetBody(int bodyId)
{
    if (bodyId == m_bodyId)
        return;
    if (bodyId < 0) {
        SetModelData(NULL);
        m_bodyId = -1;
        m_silhouetteRequest.Cancel();
        ReleaseModel(&m_pSilhouetteModel);
        for (UINT k = 0; k < kSlotCount; ++k)
            SetPart(k, -1);
    } else {
        const BYTE* record = BodyRecordOf(bodyId);
        if (record == NULL)
            return;
        int modelNumber = ReadShort(record + kBodyModel);
        if (modelNumber < 0) {
            // No model of its own: the default body of its sex.
            bodyId &= 1;
            record = BodyRecordOf(bodyId);
            if (record == NULL)
                return;
            modelNumber = ReadShort(record + kBodyModel);
        }
        CDXModelDataBase* body =
            modelNumber >= 0 ? dynamic_cast<CDXModelDataBase*>(
                                   AcquireModelResource(kResModel, (UINT)modelNumber | kResIdCharaModel))
                             : NULL;
        if (body != NULL) {
            SetModelData(body);
            C3DResource::Release(body);
            m_bodyId = bodyId;
        }
        int silhouette = ReadShort(record + kBodySilhouette);
        if (silhouette > 0) {
            m_silhouetteRequest.Request((UINT)silhouette | kResIdCharaModel);
        } else {
            m_silhouetteRequest.Cancel();
            ReleaseModel(&m_pSilhouetteModel);
        }
        SetCarriedItem(0, FALSE);
        for (UINT k = 0; k < kSlotCount; ++k) {
            if (m_partRecords[k] != NULL && !LoadPart(k, m_partRecords[k]))
                ClearSlot(k);
        }
    }
    ReplayMotion();
}

//---------------------------------------------------------------------------
// Parts
//---------------------------------------------------------------------------

void CMvCharacterModel::SetPart(UINT slot, int partId)
{
    if (slot >= kSlotCount || m_partIds[slot] == partId)
        return;
    if (slot == kSlotEquip4 && m_inWorld && IsEquipmentHidden())
        partId = 0;
    const CCharacterPartData* record = GetPartRecord(slot, partId);
    int carried = -1;
    if (slot == kSlotCostume && m_partIds[kSlotCarried] > 0) {
        carried = m_partIds[kSlotCarried];
        SetCarriedItem(0, FALSE);
    }
    const CCharacterPartData* old = m_partRecords[slot];
    m_loadingPartId = partId;
    BOOL loaded = LoadPart(slot, record);
    m_loadingPartId = -1;
    if (!loaded) {
        ClearSlot(slot);
        return;
    }
    m_partIds[slot] = partId;
    m_partRecords[slot] = record;
    switch (slot) {
    case kSlotHeadGear:
        if (HeadGearKind(old) != HeadGearKind(record))
            ReloadSlot(kSlotSecond);
        if ((FlagsOf(old) & kFlagReplacesFace) != (FlagsOf(record) & kFlagReplacesFace))
            ReloadSlot(kSlotHead);
        SetEffectFlag(kEffectHeadGear, HasPartEffect(kSlotHeadGear, partId));
        break;
    case kSlotCostume:
        if (old == NULL || record == NULL ||
            (FlagsOf(old) & kFlagCostumeCompare) != (FlagsOf(record) & kFlagCostumeCompare)) {
            ReloadSlot(kSlotEquip4);
            RestartCostumeLayer();
        }
        if (carried > 0)
            SetCarriedItem(carried, TRUE);
        SetEffectFlag(kEffectCostume, HasPartEffect(kSlotCostume, partId));
        break;
    case kSlotRightHand:
        SetEffectFlag(kEffectRightHand, HasPartEffect(kSlotRightHand, partId));
        break;
    default:
        break;
    }
    WritePartColors(record);
}

void CMvCharacterModel::ReloadSlot(UINT slot)
{
    m_loadingPartId = m_partIds[slot];
    BOOL loaded = LoadPart(slot, m_partRecords[slot]);
    m_loadingPartId = -1;
    if (!loaded)
        ClearSlot(slot);
}

void CMvCharacterModel::ClearSlot(UINT slot)
{
    m_partIds[slot] = -1;
    m_partRecords[slot] = NULL;
    EmptySlot(slot);
}

void CMvCharacterModel::EmptySlot(UINT slot)
{
    m_partModelRequests[slot].Cancel();
    m_partTextureRequests[slot].Cancel();
    m_clothRequests[slot].Reset();
    m_parts[slot].ReplaceModelData(NULL);
    m_parts[slot].SetTexture(NULL, 0);
    m_clothManager.RemoveSlot(slot);
    if (slot == kSlotHead) {
        m_faceRequests[0].Cancel();
        m_faceRequests[1].Cancel();
        ReleaseModel(&m_pFaceFar);
        ReleaseModel(&m_pFaceNear);
        m_showsNearFace = FALSE;
    } else if (slot == kSlotHands) {
        for (UINT i = 0; i < kHandVariantCount; ++i) {
            m_handRequests[i].Cancel();
            ReleaseModel(&m_pHands[i]);
        }
        m_shownHandVariant = -1;
    }
}

BOOL CMvCharacterModel::LoadPart(UINT slot, const CCharacterPartData* record)
{
    if (slot >= kSlotCount)
        return FALSE;
    if (record == NULL) {
        EmptySlot(slot);
        return TRUE;
    }
    int number = NumberOf(record, 0);
    int faceNumber = -1;
    BOOL cloth = TRUE;
    int partId = m_loadingPartId >= 0 ? m_loadingPartId : m_partIds[slot];
    if (slot == kSlotHead) {
        if ((FlagsOf(m_partRecords[kSlotHeadGear]) & kFlagReplacesFace) && partId >= 0) {
            // The head gear shows the base face of the face's family.
            const CCharacterPartData* base = GetPartRecord(kSlotHead, partId / kFaceIdUnit * kFaceIdUnit);
            if (base != NULL) {
                number = NumberOf(base, 0);
                faceNumber = NumberOf(base, 1);
            }
        }
    } else if (slot == kSlotSecond) {
        UINT kind = HeadGearKind(m_partRecords[kSlotHeadGear]);
        if (kind == 1) {
            number = NumberOf(record, 1);
            cloth = FALSE;
        } else if (kind == 2) {
            number = -1;
        }
    } else if (slot == kSlotEquip4) {
        const CCharacterPartData* costume = m_partRecords[kSlotCostume];
        WORD flags = FlagsOf(record);
        if (costume == NULL) {
            number = NumberOf(record, 1);
        } else if (!(flags & kFlagFollowsEquipment) || CostumeKind(costume) == 1) {
            if (CostumeKind(costume) == 1)
                number = -1;
            else
                number = NumberOf(record, (FlagsOf(costume) & kFlagCostumeBits67) >> kCostumeBits67Shift);
        } else if (CostumeKind(costume) == 4) {
            number = NumberOf(record, 1);
        }
    }
    if (number < 0 || m_bodyId < 0) {
        EmptySlot(slot);
        return TRUE;
    }
    const BYTE* variant = VariantOf(m_bodyId, slot, number);
    if (variant == NULL || ReadShort(variant + kVarModel) < 0)
        return FALSE;
    const UINT modelId = ReadWord(variant + kVarModel) | kResIdCharaModel;
    const BYTE* textureVariant = variant;
    if (slot == kSlotCostume) {
        m_partModelRequests[slot].Cancel();
        CDXModelDataBase* data = dynamic_cast<CDXModelDataBase*>(AcquireModelResource(kResModel, modelId));
        m_parts[slot].ReplaceModelData(data);
        C3DResource::Release(data);
    } else {
        m_partModelRequests[slot].Request(modelId);
    }
    if (slot == kSlotHead) {
        DropFaceMotion();
        m_faceRequests[0].Request(modelId);
        textureVariant = VariantOf(m_bodyId, kSlotHead, faceNumber >= 0 ? faceNumber : NumberOf(record, 1));
        if (textureVariant != NULL && ReadShort(textureVariant + kVarModel) >= 0)
            m_faceRequests[1].Request(ReadWord(textureVariant + kVarModel) | kResIdCharaModel);
        else
            m_faceRequests[1].Request(kResIdNone);
        m_showsNearFace = FALSE;
    } else if (slot == kSlotHands) {
        for (UINT i = 0; i < kHandVariantCount; ++i) {
            m_handRequests[i].Cancel();
            ReleaseModel(&m_pHands[i]);
            textureVariant = VariantOf(m_bodyId, kSlotHands, NumberOf(record, i));
            if (textureVariant != NULL && ReadShort(textureVariant + kVarModel) >= 0)
                m_handRequests[i].Request(ReadWord(textureVariant + kVarModel) | kResIdCharaModel);
        }
        m_shownHandVariant = -1;
    }
    m_clothManager.RemoveSlot(slot);
    if (textureVariant != NULL) {
        m_partTextureRequests[slot].Request(ReadWord(textureVariant + kVarTexture) | kResIdCharaTexture);
        if (cloth)
            m_clothRequests[slot].Start(textureVariant);
        else
            m_clothRequests[slot].Reset();
    } else {
        m_clothRequests[slot].Reset();
    }
    m_loading = TRUE;
    Update(0.0f);
    return TRUE;
}

void CMvCharacterModel::WritePartColors(const CCharacterPartData* record)
{
    if (record == NULL)
        return;
    UINT count = FlagsOf(record) & kFlagColorCount;
    if (count > kMaxColorEntries)
        count = kMaxColorEntries;
    for (UINT i = 0; i < count; ++i) {
        UINT slot = record->bytes[kRecColorSlots + i];
        if (slot >= kColorSlotCount)
            continue;
        const BYTE* entry = record->bytes + kRecColorEntries + kColorEntrySize * i;
        m_colorSlots[slot][0] = ColorOfBytes(entry);
        m_colorSlots[slot][1] = ColorOfBytes(entry + kSecondColorOffset);
    }
}

void CMvCharacterModel::SetColoredPartA(UINT partId, UINT color)
{
    SetPart(kSlotHead, (int)partId);
    SetColorA(color);
}

void CMvCharacterModel::SetColoredPartB(UINT partId, UINT color)
{
    SetPart(kSlotSecond, (int)partId);
    SetColorB(color);
}

void CMvCharacterModel::SetColorA(UINT color) { m_colorSlots[0][0] = m_colorSlots[0][1] = ColorOfPacked(color); }

void CMvCharacterModel::SetColorB(UINT color) { m_colorSlots[1][0] = m_colorSlots[1][1] = ColorOfPacked(color); }

void CMvCharacterModel::ApplyColors()
{
    ColorMaterials(m_pModelData, kBodyColorMaterials, sizeof(kBodyColorMaterials) / sizeof(kBodyColorMaterials[0]),
                   0, m_colorSlots);
    for (UINT k = 0; k < kSlotCount; ++k) {
        if (kPartColorCount[k] > 0)
            ColorMaterials(m_parts[k].GetModelData(), NULL, kPartColorCount[k], kPartColorStart[k], m_colorSlots);
    }
}

void CMvCharacterModel::SetMaterialColorA(void* material, float r, float g, float b, float a)
{
    SModelMaterial* m = static_cast<SModelMaterial*>(material);
    GetMaterialType(m).SetAmbient(m, r, g, b, a);
}

void CMvCharacterModel::SetMaterialColorB(void* material, float r, float g, float b, float a)
{
    SModelMaterial* m = static_cast<SModelMaterial*>(material);
    GetMaterialType(m).SetDiffuse(m, r, g, b, a);
}

//---------------------------------------------------------------------------
// Held and carried items
//---------------------------------------------------------------------------

void CMvCharacterModel::LoadItem(UINT slot, const BYTE* variant)
{
    CMvCharacterPartModel& part = m_parts[slot];
    m_partModelRequests[slot].Cancel();
    m_partTextureRequests[slot].Cancel();
    m_clothRequests[slot].Reset();
    m_clothManager.RemoveSlot(slot);
    if (variant == NULL) {
        part.ReplaceModelData(NULL);
        part.SetTexture(NULL, 0);
        return;
    }
    CDXModelDataBase* data = dynamic_cast<CDXModelDataBase*>(
        AcquireModelResource(kResModel, ReadWord(variant + kVarModel) | kResIdCharaModel));
    C3DResource* texture = AcquireModelResource(kResCharaTexture, ReadWord(variant + kVarTexture) | kResIdCharaTexture);
    part.ReplaceModelData(data);
    C3DResource::Release(data);
    part.SetTexture(texture, 0);
    UINT clothCount = CMvCharacterClothRequest::GetClothCount(variant);
    for (UINT i = 0; i < clothCount; ++i) {
        WORD number = ReadWord(variant + 6 + 2 * i);
        C3DResource* cloth = AcquireModelResource(kResClothSim, number | kResIdClothSim);
        if (cloth != NULL)
            m_clothManager.CreateClothObject(cloth, texture, slot);
        C3DResource::Release(cloth);
    }
    C3DResource::Release(texture);
}

void CMvCharacterModel::SetHandItem(int itemId, UINT hand)
{
    UINT slot = hand == 0 ? (UINT)kSlotRightHand : (UINT)kSlotOtherHand;
    int connector = hand == 0 ? 19 : hand == 1 ? 14 : 0;
    if (hand == 0 && itemId >= 1)
        itemId = RedirectItemId(itemId);
    if (m_partIds[slot] == itemId)
        return;
    const CCharacterPartData* record = itemId >= 0 ? GetPartRecord(slot, itemId) : NULL;
    const BYTE* variant = record != NULL ? VariantOf(m_bodyId, kSlotRightHand, NumberOf(record, 0)) : NULL;
    if (variant != NULL && ReadShort(variant + kVarModel) < 0)
        variant = NULL;
    LoadItem(slot, variant);
    if (variant != NULL)
        m_parts[slot].AttachTo(this, GetConnectBone(connector));
    if (slot == kSlotOtherHand)
        m_otherHandConnector = connector;
    m_partIds[slot] = itemId;
    m_partRecords[slot] = record;
    WritePartColors(record);
    if (HasHandsMotion())
        ShowHandVariant(1);
    else
        SelectHandVariant();
    if (slot == kSlotRightHand)
        SetEffectFlag(kEffectRightHand, HasPartEffect(kSlotRightHand, itemId));
}

void CMvCharacterModel::SetCarriedItem(int itemId, BOOL force)
{
    int kind = -1;
    BOOL valid = FALSE;
    int connector = 0;
    if (itemId >= 1 && GetCarryKind(itemId, &kind)) {
        if (kind == 0 || kind == 1) {
            const CCharaPartTables* tables = Tables();
            int costume = m_partIds[kSlotCostume];
            valid = tables != NULL && costume >= 0 && costume <= 0xFFFF && tables->IsOptionAllowed((WORD)costume, kind);
            connector = kind == 0 ? 1 : 0;
        } else {
            valid = TRUE;
            connector = kind;
        }
    }
    if (!force && itemId == m_partIds[kSlotCarried] && valid == m_carriedItemValid)
        return;
    CDXModelDataBase* costumeModel = m_parts[kSlotCostume].GetModelData();
    if (valid && costumeModel != NULL &&
        (m_parts[kSlotCostume].GetNodeSet().m_count == 0 ||
         (UINT)connector >= m_parts[kSlotCostume].GetNodeSet().m_count))
        return;  // the costume cannot carry it: nothing changes
    const CCharacterPartData* record = NULL;
    const BYTE* variant = NULL;
    if (itemId >= 1 && valid) {
        record = GetPartRecord(kSlotCarried, itemId);
        if (record != NULL)
            variant = VariantOf(m_bodyId, kSlotRightHand, NumberOf(record, 0));
        if (variant != NULL && ReadShort(variant + kVarModel) < 0)
            variant = NULL;
    }
    LoadItem(kSlotCarried, variant);
    m_partIds[kSlotCarried] = itemId;
    m_partRecords[kSlotCarried] = record;
    m_carriedItemValid = valid;
    m_carriedConnector = connector;
    WritePartColors(record);
    if ((valid || variant != NULL || force) && costumeModel != NULL)
        m_parts[kSlotCarried].AttachTo(&m_parts[kSlotCostume], connector);
}

//---------------------------------------------------------------------------
// Queries
//---------------------------------------------------------------------------

BOOL CMvCharacterModel::IsLoading()
{
    for (UINT k = 0; k < kSlotCount; ++k) {
        if (m_partModelRequests[k].IsPending() || m_partTextureRequests[k].IsPending() ||
            m_clothRequests[k].IsPending()) {
            m_loading = TRUE;
            return TRUE;
        }
    }
    m_loading = FALSE;
    return FALSE;
}

BOOL CMvCharacterModel::IsLargeBody() const
{
    if (m_pCharacter != NULL && GetCharacterKind() == kLargeBodyKind)
        return TRUE;
    return m_bodyId >= kLargeBodyFirst;
}

float CMvCharacterModel::GetBodyScale() const
{
    const BYTE* record = BodyRecordOf(m_bodyId);
    return record != NULL ? ReadFloat(record + kBodySize1) : 0.0f;
}

float CMvCharacterModel::GetBodySize2() const
{
    const BYTE* record = BodyRecordOf(m_bodyId);
    return record != NULL ? ReadFloat(record + kBodySize1 + 4) : 0.0f;
}

float CMvCharacterModel::GetBodySize3() const
{
    const BYTE* record = BodyRecordOf(m_bodyId);
    return record != NULL ? ReadFloat(record + kBodySize1 + 8) : 0.0f;
}

void CMvCharacterModel::SelectHandVariant()
{
    UINT variant = 0;
    if ((m_partRecords[kSlotRightHand] != NULL && m_pHands[2] != NULL) ||
        (GetPlayedMotionId() == 2 && m_bodyId >= 0 && (m_bodyId & 1) == 0))
        variant = 2;
    ShowHandVariant(variant);
}

void CMvCharacterModel::ShowHandVariant(UINT variant)
{
    if (variant >= kHandVariantCount || m_pHands[variant] == NULL)
        return;
    CMvCharacterPartModel& hands = m_parts[kSlotHands];
    if (hands.GetModelData() != m_pHands[variant]) {
        hands.ReplaceModelData(m_pHands[variant]);
        hands.AttachTo(this, 0);
    }
    m_shownHandVariant = (int)variant;
}

void CMvCharacterModel::ShowFace(BOOL nearFace)
{
    CDXModelDataBase* face = nearFace ? m_pFaceNear : m_pFaceFar;
    if (face == NULL)
        return;
    CMvCharacterPartModel& head = m_parts[kSlotHead];
    if (head.GetModelData() != face) {
        head.ReplaceModelData(face);
        head.AttachTo(this, 0);
    }
    m_showsNearFace = nearFace;
}

void CMvCharacterModel::ResetCloth() { m_clothManager.ResetAll(); }
