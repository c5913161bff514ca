// The character model's requesters of part models, part textures and the
// cloth of a part slot. Each is embedded in the model and lives as long as
// it; the model cancels them all before it goes.
#pragma once

#include "models/common/ResourceRequest.h"

class CMvCharacterPartModel;
class CMvCharacterClothManager;

// The part's model data (kind 1).
class CMvCharaPartModelRequest : public CKindResourceRequest
{
public:
    CMvCharaPartModelRequest() : CKindResourceRequest(kResModel) {}

    void SetTarget(CMvCharacterPartModel* part) { m_pTarget = part; }
    CMvCharacterPartModel* GetPart() const { return static_cast<CMvCharacterPartModel*>(m_pTarget); }

    void OnLoaded(C3DResource* resource) override;
    void OnFailed(UINT id, int reason) override;

protected:
    explicit CMvCharaPartModelRequest(UINT kind) : CKindResourceRequest(kind) {}
};

// The part's texture (kind 7).
class CMvCharaPartTextureRequest : public CMvCharaPartModelRequest
{
public:
    CMvCharaPartTextureRequest() : CMvCharaPartModelRequest(kResCharaTexture) {}

    void OnLoaded(C3DResource* resource) override;
    void OnFailed(UINT id, int reason) override;
};

// The texture of a part variant, then each of its cloth numbers from the
// last to the first (kinds 7 then 3). A variant entry is 12 bytes: u16
// model, u16 texture, u16 cloth count, then room for three cloth numbers.
class CMvCharacterClothRequest : public CResourceRequest
{
public:
    enum { kVariantSize = 12, kMaxClothNumbers = 3 };

    CMvCharacterClothRequest();
    ~CMvCharacterClothRequest() override;

    void SetTarget(CMvCharacterClothManager* manager, WORD slot);
    void Start(const BYTE* variant);
    void Reset();

    void OnLoaded(C3DResource* resource) override;
    void OnFailed(UINT id, int reason) override;

    // The cloth count of a variant entry, capped at the numbers it holds.
    static UINT GetClothCount(const BYTE* variant);
    C3DResource* GetTexture() const { return m_pTexture; }
    UINT GetRemaining() const { return m_remaining; }

private:
    void CancelAll();
    void RequestNext();

    WORD m_slot;
    C3DResource* m_pTexture;
    const BYTE* m_pRecord;
    UINT m_remaining;
};
